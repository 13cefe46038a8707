#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Doppler;

// The faceplate of the frequency shifter (type code "shf"): the large SHIFT knob, the dry/wet
// mix, the input with its shift control, the up, down and ring outputs, and the level lamp.
class DopplerPanel : public PanelBase
{
public:
    DopplerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~DopplerPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Doppler& module);

    juce::OwnedArray<LabeledKnob> knobs; // SHIFT, MIX
    juce::OwnedArray<Jack> jacks;        // IN, CV, then UP, DOWN, RING
    Led levelLamp;                       // the module's shiftLevel
};
} // namespace vexlor
