/*
 * Builds the sequencer's faceplate as two equal rows, one per track, each owning its knobs,
 * switches, boxes, jacks and stage lamps. Both rows use one layout in row-relative coordinates,
 * and rowTop() supplies the offset that resized() adds to place them. The constructor first builds
 * the rows, then makes their controls children of the panel. The editor's poll calls update(),
 * which hands each track's current step to its row's lamps.
 */
#include "panels/FlightPathPanel.h"
#include "modules/FlightPath.h"
#include "modules/SharedTables.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
juce::StringArray rootNames() { return juce::StringArray (rootNoteNames, rootNoteCount); }

// The names keep the table's order because the box matches its entries to the parameter's choices
// by position; sorting them would select the wrong scales.
juce::StringArray scaleNames()
{
    juce::StringArray names;
    for (const auto& scale : scales)
        names.add (scale.name);
    return names;
}

constexpr int stagesPerRow = 16;

// Row-relative: each row sits 192 pixels below the one before, track A's at y = 68.
int rowTop (int row) { return 68 + 192 * row; }

// Stages are 36 pixels apart, so the last knob (k = 15) spans x = 554 to 588, inside the section's
// right edge at 592. A 20-pixel lamp starts 7 pixels in from its 34-pixel knob, which centres it
// above.
const FlightPathPanel::Row::Layout rowLayout {
    { {
        { "RATE", ".rate", { 14, -10, 58, 64 } },
        { "GLIDE", ".glide", { 76, -10, 58, 64 } },
        { "STAGES", ".steps", { 138, -10, 58, 64 } },
    } },
    { 206, 10, 46, 22 },
    { 536, 10, 48, 22 },
    { 368, 10, 52, 22 },
    { 424, 10, 108, 22 },
    { { { 262, 0 }, { 298, 0 }, { 334, 0 } } }, // PULSE ends where the root box begins
    stagesPerRow,
    [] (int k) { return juce::Rectangle<int> (14 + 36 * k, 84, 34, 34); },
    [] (int k) { return juce::Rectangle<int> (21 + 36 * k, 62, 20, 20); },
};
} // namespace

//==============================================================================
FlightPathPanel::Row::Row (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                           const juce::String& trackId, int track, const Layout& rowLayout)
    : runButton (state, trackId + ".run", "RUN"),
      quantButton (state, trackId + ".quant", "QUANT"),
      rootBox (state, trackId + ".root", rootNames()),
      scaleBox (state, trackId + ".scale", scaleNames()),
      layout (rowLayout)
{
    addKnobs (knobs, state, trackId, layout.knobs);

    // Each track has one clock input but two outputs, so outputs are numbered in pairs: track 0
    // has CV 0 and PULSE 1, track 1 has CV 2 and PULSE 3.
    jacks.add (new Jack (host, moduleIndex, track, 0, PortKind::gate, "CLK"));
    jacks.add (new Jack (host, moduleIndex, 2 * track, 1, PortKind::controlVoltage, "CV"));
    jacks.add (new Jack (host, moduleIndex, 2 * track + 1, 1, PortKind::gate, "PULSE"));

    // Parameter ids count from 1 and the arrays from 0, so ".s1" is stageKnobs[0]. Knob and lamp
    // are added together because place() and addTo() use one index for both.
    for (int s = 1; s <= layout.stageCount; ++s)
    {
        stageKnobs.add (new MiniKnob (state, trackId + ".s" + juce::String (s), 0));
        stageLamps.add (new Led());
    }
}

FlightPathPanel::Row::~Row() = default;

void FlightPathPanel::Row::place (juce::Point<int> offset)
{
    // Qualified because this method's own name hides the free function.
    vexlor::place (knobs, layout.knobs, offset);
    runButton.setBounds (layout.run + offset);
    quantButton.setBounds (layout.quant + offset);
    rootBox.setBounds (layout.root + offset);
    scaleBox.setBounds (layout.scale + offset);
    // The loop runs over the layout's positions, so the constructor must have made a jack for
    // each, in the same order: CLK, CV, PULSE. Only the corner is set; the jack keeps its size.
    for (size_t i = 0; i < layout.jacks.size(); ++i)
        jacks[(int) i]->setTopLeftPosition (layout.jacks[i] + offset);
    for (int k = 0; k < stageKnobs.size(); ++k)
    {
        stageKnobs[k]->setBounds (layout.stageKnob (k) + offset);
        stageLamps[k]->setBounds (layout.stageLamp (k) + offset);
    }
}

void FlightPathPanel::Row::addTo (juce::Component& panel, std::initializer_list<juce::Component*> togglesAndBoxes)
{
    showChildren (panel, knobs);
    for (auto* control : togglesAndBoxes)
        showChildren (panel, *control);
    showChildren (panel, jacks);
    for (int k = 0; k < stageKnobs.size(); ++k)
        showChildren (panel, *stageKnobs[k], *stageLamps[k]);
}

void FlightPathPanel::Row::showStage (int stage)
{
    // A stage outside the row, such as -1, matches no lamp and turns them all off.
    for (int k = 0; k < stageLamps.size(); ++k)
        stageLamps[k]->follow (k == stage ? 1.0f : 0.0f);
}

//==============================================================================
FlightPathPanel::FlightPathPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                  const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("FLIGHT PATH", "16-STAGE SEQUENCER", bay),
      rows { Row (state, host, moduleIndex, entry.key + "A", 0, rowLayout),
             Row (state, host, moduleIndex, entry.key + "B", 1, rowLayout) }
{
    showMakerBadge = false;

    for (auto& row : rows)
        row.addTo (*this, { &row.runButton, &row.rootBox, &row.scaleBox, &row.quantButton });
}

FlightPathPanel::~FlightPathPanel() = default;

void FlightPathPanel::resized()
{
    // Row 0 is offset by 68 and row 1 by 260, so the second row's stage knobs start at y = 260 +
    // 84 = 344.
    for (int r = 0; r < (int) rows.size(); ++r)
        rows[(size_t) r].place ({ 0, rowTop (r) });
}

void FlightPathPanel::paintContents (juce::Graphics& g)
{
    for (int r = 0; r < (int) rows.size(); ++r)
    {
        // For row 0 this is 66: the frame spans y = 46 to 230, and the next starts at 238. The
        // stage numbers land at y = 190, just below knobs that end at 186.
        const auto a = rowTop (r) - 2;
        drawSection (g, { 8, a - 20, 584, 184 }, juce::String ("SEQUENCE ") + (r == 0 ? "A" : "B"));

        g.setColour (inkOnFace (currentTheme.legend));
        g.setFont (juce::Font (7.0f));
        // The x positions and widths here and below repeat those in rowLayout, so moving a box or
        // the stage knobs means changing both places.
        g.drawText ("ROOT", 368, a, 52, 9, juce::Justification::centredLeft, true);
        g.drawText ("SCALE", 424, a, 108, 9, juce::Justification::centredLeft, true);
        for (int k = 0; k < stagesPerRow; ++k)
            g.drawText (juce::String (k + 1), 14 + 36 * k, a + 124, 34, 8, juce::Justification::centred, true);
    }
}

void FlightPathPanel::setStepLeds (int row, int stage)
{
    // A row other than 0 or 1 is ignored; the stage needs no check, as showStage() accepts any
    // value.
    if (juce::isPositiveAndBelow (row, (int) rows.size()))
        rows[(size_t) row].showStage (stage);
}

void FlightPathPanel::update (const FlightPath& module)
{
    setStepLeds (0, module.currentStep[0].load());
    setStepLeds (1, module.currentStep[1].load());
}
} // namespace vexlor
