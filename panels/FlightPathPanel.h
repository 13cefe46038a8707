#pragma once

#include "editor/VexlorEditor.h"
#include "panels/PanelTables.h"

namespace vexlor
{
class FlightPath;

// The faceplate of the dual step sequencer (type code "seq"): one row of controls per track, A
// above B, each with its sixteen stage knobs and the lamps that follow the stage being played.
class FlightPathPanel : public PanelBase
{
public:
    FlightPathPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~FlightPathPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the stages both tracks are playing; called by the editor's poll.
    void update (const FlightPath& module);

    // Lights the lamp of the row's current stage and darkens the rest of the row; a stage outside
    // 0..15 darkens the whole row.
    void setStepLeds (int row, int stage);

    // The controls of one sequencer track: RATE, GLIDE and STAGES, the RUN and QUANT toggles, the
    // root and scale boxes, the clock input with the CV and pulse outputs, and a knob and a lamp
    // per stage. The circular sequencer builds its single track the same way.
    class Row
    {
    public:
        // Where a panel puts the track's controls; stage k counts from 0.
        struct Layout
        {
            std::array<KnobRow, 3> knobs; // RATE, GLIDE, STAGES
            juce::Rectangle<int> run, quant, root, scale;
            std::array<juce::Point<int>, 3> jacks;
            int stageCount;
            juce::Rectangle<int> (*stageKnob) (int k);
            juce::Rectangle<int> (*stageLamp) (int k);
        };

        // trackId is the start of the track's parameter ids ("seqA"); track t listens on input t
        // and drives outputs 2t (CV) and 2t + 1 (pulse).
        Row (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex, const juce::String& trackId,
             int track, const Layout& layout);
        ~Row();

        // Puts the controls where the layout says, moved by the offset.
        void place (juce::Point<int> offset);

        // Adds the controls to the panel as visible children: the knobs, then the toggles and
        // boxes in the order given, the jacks, then each stage's knob followed by its lamp.
        void addTo (juce::Component& panel, std::initializer_list<juce::Component*> togglesAndBoxes);

        // Lamp k lit when k is the stage, the others dark, each repainted only when it changes.
        void showStage (int stage);

        juce::OwnedArray<LabeledKnob> knobs; // RATE, GLIDE, STAGES
        SwitchButton runButton, quantButton;
        ModeBox rootBox, scaleBox;
        juce::OwnedArray<Jack> jacks; // CLK, CV, PULSE
        juce::OwnedArray<MiniKnob> stageKnobs;
        juce::OwnedArray<Led> stageLamps;

    private:
        const Layout& layout;

        JUCE_DECLARE_NON_COPYABLE (Row)
    };

    std::array<Row, 2> rows; // track A, track B

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlightPathPanel)
};
} // namespace vexlor
