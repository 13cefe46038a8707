#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class VoidChamber;

// The faceplate of the reverb (type code "rev"): the space and colour knobs, the mix, the stereo
// inputs and outputs and the level lamp.
class VoidChamberPanel : public PanelBase
{
public:
    VoidChamberPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                      const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~VoidChamberPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const VoidChamber& module);

    juce::OwnedArray<LabeledKnob> knobs; // DECAY, SIZE, PRE-DLY, DAMP, DIFFUSE, MOD, MIX
    juce::OwnedArray<Jack> jacks;        // IN L, IN R, then OUT L, OUT R
    Led levelLamp;                       // the module's reverbLevel
};
} // namespace vexlor
