#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Pulsar;

// The faceplate of the clock with dividers and ratchets (type code "pen"): the pendulum's rate,
// swing, tock density and RUN; the two dividers and their division set; the ratchet's rule and
// limit; a lamp on every output but the tock.
class PulsarPanel : public PanelBase
{
public:
    PulsarPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                 const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~PulsarPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const Pulsar& module);

    juce::OwnedArray<LabeledKnob> knobs; // RATE, SWING, DIV A, DIV B, LIMIT, DENSITY
    juce::OwnedArray<ModeBox> modeBoxes; // the ratchet rule, the division set
    std::unique_ptr<SwitchButton> runButton;
    juce::OwnedArray<Jack> jacks;        // CLK, RAT IN, TICK, TOCK, DIV A, DIV B, RATCHET
    std::array<Led, 4> lamps;            // the module's pulseLamps: tick, divA, divB, ratchet

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PulsarPanel)
};
} // namespace vexlor
