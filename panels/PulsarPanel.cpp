/*
 * Builds, places and refreshes the clock's faceplate from constant tables that hold captions,
 * parameter suffixes, ports and bounds. The constructor makes the controls from the rows, and
 * resized() goes back to the same rows for their places, so a control and its row are paired by
 * position in the list. paintContents() draws the frames and legends around them, and update()
 * carries the module's levels to the lamps.
 */
#include "panels/PulsarPanel.h"
#include "modules/Pulsar.h"
#include "modules/SharedTables.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow pulsarKnobs[] {
    { "RATE", ".rate", { 14, 58, 62, 86 } },
    { "SWING", ".swing", { 80, 60, 56, 82 } },
    { "DIV A", ".divA", { 14, 210, 56, 80 } },
    { "DIV B", ".divB", { 74, 210, 56, 80 } },
    { "LIMIT", ".limit", { 116, 314, 58, 78 } },
    { "DENSITY", ".density", { 140, 60, 56, 82 } },
};

// Takes the names in the order of divisionSets, so the SET box lists them as that table does. It
// runs while this file's constants are being initialised, as pulsarModeBoxes calls it.
juce::StringArray divisionSetNames()
{
    juce::StringArray names;
    for (const auto& set : divisionSets)
        names.add (set.name);
    return names;
}

const ModeBoxRow pulsarModeBoxes[] {
    { ".rule", { "UP", "DOWN", "UP/DOWN", "RANDOM", "DRUNK" }, { 14, 326, 94, 22 } },
    { ".set", divisionSetNames(), { 134, 226, 62, 20 } },
};

const SwitchRow runRow { "RUN", ".run", { 202, 64, 44, 22 } };

// Every port of the clock carries gates; ports are named after the module's lists.
const JackRow pulsarJacks[] {
    { "CLK", 0, 0, PortKind::gate, { 202, 94 } },      // clkIn
    { "RAT IN", 1, 0, PortKind::gate, { 182, 320 } },  // ratIn
    { "TICK", 0, 1, PortKind::gate, { 240, 94 } },     // tick
    { "TOCK", 4, 1, PortKind::gate, { 240, 140 } },    // tock
    { "DIV A", 1, 1, PortKind::gate, { 202, 210 } },   // divA
    { "DIV B", 2, 1, PortKind::gate, { 242, 210 } },   // divB
    { "RATCHET", 3, 1, PortKind::gate, { 222, 320 } }, // ratchet
};

// In the order of the module's pulseLamps; the tock has none.
const juce::Rectangle<int> lampBounds[] {
    { 206, 146, 22, 22 },
    { 206, 254, 22, 22 },
    { 246, 254, 22, 22 },
    { 258, 326, 22, 22 },
};

const SectionRow pulsarSections[] {
    { { 8, 46, 284, 148 }, "PENDULUM" },
    { { 8, 200, 284, 100 }, "DIVIDERS" },
    { { 8, 306, 284, 104 }, "RATCHET" },
};

const LegendRow pulsarLegends[] {
    { "RULE", { 14, 314, 94, 9 }, 7.0f },
    { "SET", { 134, 214, 62, 9 }, 7.0f },
};
} // namespace

PulsarPanel::PulsarPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("PULSAR", "CLOCK + RATCHET", bay)
{
    addKnobs (knobs, state, entry.key, pulsarKnobs);
    addModeBoxes (modeBoxes, state, entry.key, pulsarModeBoxes);
    runButton = makeSwitch (state, entry.key, runRow);
    addJacks (jacks, host, moduleIndex, pulsarJacks);

    showMakerBadge = false;
    // Comes last because the knobs, boxes, button and jacks must exist before they can be added.
    showChildren (*this, knobs, modeBoxes, runButton, jacks, lamps);
}

PulsarPanel::~PulsarPanel() = default;

void PulsarPanel::resized()
{
    place (knobs, pulsarKnobs);
    place (modeBoxes, pulsarModeBoxes);
    runButton->setBounds (runRow.bounds);
    place (jacks, pulsarJacks);
    // Pairs by index: lamps[0], the tick, goes to the first rectangle and lamps[3], the ratchet,
    // to the last.
    place (lamps, lampBounds);
}

void PulsarPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, pulsarSections);
    printLegends (g, pulsarLegends);
}

void PulsarPanel::update (const Pulsar& module)
{
    // Indexes both arrays alike, so pulseLamps needs at least four entries in the order of
    // lampBounds.
    for (size_t i = 0; i < lamps.size(); ++i)
        lamps[i].follow (module.pulseLamps[i].load());
}
} // namespace vexlor
