#pragma once

#include "editor/VexlorEditor.h"
#include "panels/PanelTables.h"
#include <vector>

namespace vexlor
{
// The arrangement both oscillator faceplates share: a primary section with the tuning knobs, two
// tone knobs, the transpose stepper and two control inputs; a modulation section with its rate and
// index knobs, its mode boxes and its lamp; and a box of audio outputs. Each oscillator's panel
// gives its own tone knobs, mode boxes, jacks and places, and the order its children show in.
class OscillatorPanel : public PanelBase
{
public:
    struct Arrangement
    {
        const char* title;
        const char* subtitle;
        std::array<KnobRow, 2> toneKnobs; // between the tuning knobs and the modulation knobs
        std::vector<ModeBoxRow> modeBoxes;
        juce::Rectangle<int> transpose;
        std::vector<JackRow> jacks;
        juce::Rectangle<int> modLamp;
        juce::Rectangle<int> outputs; // the OUTPUTS section box
        std::vector<LegendRow> legends;
    };

    OscillatorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const juce::String& key, const juce::String& bayLabel, const Arrangement& arrangement);
    ~OscillatorPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    juce::OwnedArray<LabeledKnob> knobs; // frequency, fine, the two tone knobs, mod frequency, mod index
    juce::OwnedArray<ModeBox> modeBoxes;
    SemitoneStepper transposeStepper;
    juce::OwnedArray<Jack> jacks;         // the two control inputs, then the outputs
    Led modLamp;                          // the module's modLamp

private:
    const Arrangement& arrangement;
    std::array<KnobRow, 6> knobRows;
};
} // namespace vexlor
