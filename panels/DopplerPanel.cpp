/*
 * Builds the frequency shifter's faceplate from constant tables. The constructor makes the knobs
 * and jacks from the same rows that resized() places them by, so a control's binding and position
 * are edited together. Section frames and the legend come from two further tables, and the
 * editor's poll feeds the lamp through update().
 */
#include "panels/DopplerPanel.h"
#include "modules/Doppler.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow dopplerKnobs[] {
    { "SHIFT", ".shift", { 50, 70, 200, 190 } },
    { "MIX", ".mix", { 24, 292, 70, 90 } },
};

// The first number is the port's index, the second 0 for an input or 1 for an output. Indices
// restart for outputs, so IN is input 0 and UP is output 0.
const JackRow dopplerJacks[] {
    { "IN", 0, 0, PortKind::audio, { 120, 300 } },
    { "CV", 1, 0, PortKind::controlVoltage, { 160, 300 } },
    { "UP", 0, 1, PortKind::audio, { 120, 372 } },
    { "DOWN", 1, 1, PortKind::audio, { 164, 372 } },
    { "RING", 2, 1, PortKind::audio, { 208, 372 } },
};

const juce::Rectangle<int> levelLampBounds { 250, 306, 24, 24 };

const SectionRow dopplerSections[] {
    { { 8, 46, 284, 232 }, "SHIFT  (HZ, ALL PARTIALS)" },
    { { 8, 286, 284, 142 }, "SIGNAL" },
};

const LegendRow dopplerLegends[] { { "SSB OUT", { 124, 360, 130, 9 }, 7.5f } };
} // namespace

DopplerPanel::DopplerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                            const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("DOPPLER", "FREQUENCY SHIFTER", bay)
{
    addKnobs (knobs, state, entry.key, dopplerKnobs);
    addJacks (jacks, host, moduleIndex, dopplerJacks);

    showMakerBadge = false;
    showChildren (*this, knobs, jacks, levelLamp);
}

DopplerPanel::~DopplerPanel() = default;

void DopplerPanel::resized()
{
    place (knobs, dopplerKnobs);
    place (jacks, dopplerJacks);
    levelLamp.setBounds (levelLampBounds);
}

void DopplerPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, dopplerSections);
    printLegends (g, dopplerLegends);
}

void DopplerPanel::update (const Doppler& module)
{
    levelLamp.follow (module.shiftLevel.load());
}
} // namespace vexlor
