#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class WarpCore;

// The faceplate of the wavefolding oscillator (type code "tws"): the primary oscillator's tuning,
// twist, crush, transpose and control inputs, the modulation oscillator with its destination and
// lamp, and the two audio outputs.
class WarpCorePanel : public PanelBase
{
public:
    WarpCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~WarpCorePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WarpCore& module);

    juce::OwnedArray<LabeledKnob> knobs; // frequency, fine, twist, crush, mod frequency, mod index
    SemitoneStepper transposeStepper;
    ModeBox destinationBox;
    juce::OwnedArray<Jack> jacks;        // 1.2V/OCT, TWIST, then the outputs OUT, MOD
    Led modLamp;                         // the module's modLamp
};
} // namespace vexlor
