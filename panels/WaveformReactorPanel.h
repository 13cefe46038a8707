#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class WaveformReactor;

// The faceplate of the dual folding oscillator (type code "osc"): the primary oscillator's tuning,
// tone, transpose and control inputs, the modulation oscillator with its destination and lamp, and
// the three audio outputs.
class WaveformReactorPanel : public PanelBase
{
public:
    WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~WaveformReactorPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WaveformReactor& module);

    juce::OwnedArray<LabeledKnob> knobs;    // frequency, fine, timbre, symmetry, mod frequency, mod index
    juce::OwnedArray<ModeBox> modeBoxes;    // order, mod wave, mod destination
    SemitoneStepper transposeStepper;
    juce::OwnedArray<Jack> jacks;           // 1.2V/OCT, TIMBRE, then the outputs MOD, SINE, OUT
    Led modLamp;                            // the module's modLamp
};
} // namespace vexlor
