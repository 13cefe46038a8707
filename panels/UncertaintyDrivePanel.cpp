/*
 * Builds the faceplate of the noise and random voltage module in four framed sections. The jacks
 * are created one at a time through addJack(), which relies on the host and module index stored by
 * the constructor, while the knobs come straight from their table. resized() places both by
 * matching list positions with table rows, and update() passes two of the module's levels to the
 * lamps.
 */
#include "panels/UncertaintyDrivePanel.h"
#include "modules/UncertaintyDrive.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// RATE 1 and RATE 2 belong to the smooth random section, N to the stepped one and SKEW to the held
// one, as their heights show.
const KnobRow uncertaintyKnobs[] {
    { "RATE 1", ".rate1", { 12, 124, 56, 62 } },
    { "RATE 2", ".rate2", { 12, 188, 56, 62 } },
    { "N", ".n", { 12, 270, 56, 64 } },
    { "SKEW", ".skew", { 12, 356, 56, 64 } },
};

// In list order: each section's inputs next to the outputs they drive.
const JackRow uncertaintyJacks[] {
    { "WHITE", 0, 1, PortKind::audio, { 24, 58 } },
    { "PINK", 1, 1, PortKind::audio, { 72, 58 } },
    { "RED", 2, 1, PortKind::audio, { 120, 58 } },
    { "CV", 0, 0, PortKind::controlVoltage, { 76, 132 } },
    { "OUT", 3, 1, PortKind::controlVoltage, { 114, 132 } },
    { "CV", 1, 0, PortKind::controlVoltage, { 76, 196 } },
    { "OUT", 4, 1, PortKind::controlVoltage, { 114, 196 } },
    { "PULSE", 2, 0, PortKind::gate, { 80, 276 } },
    { "OUT", 5, 1, PortKind::controlVoltage, { 124, 276 } },
    { "IN 1", 3, 0, PortKind::gate, { 76, 354 } },
    { "OUT 1", 6, 1, PortKind::controlVoltage, { 112, 354 } },
    { "IN 2", 4, 0, PortKind::gate, { 150, 354 } },
    { "OUT 2", 7, 1, PortKind::controlVoltage, { 186, 354 } },
};

// Lines up with the RATE 1 row, right of its output jack; the second lamp does the same for RATE
// 2.
const juce::Rectangle<int> smoothLamp1Bounds { 156, 128, 24, 24 };
const juce::Rectangle<int> smoothLamp2Bounds { 156, 192, 24, 24 };

const SectionRow uncertaintySections[] {
    { { 8, 46, 284, 64 }, "NOISE" },
    { { 8, 116, 284, 140 }, "SMOOTH RANDOM" },
    { { 8, 262, 284, 80 }, "STEPPED RANDOM" },
    { { 8, 348, 284, 80 }, "HELD RANDOM" },
};

const LegendRow uncertaintyLegends[] { { "2^N STATES", { 158, 296, 66, 9 }, 7.5f } };
} // namespace

UncertaintyDrivePanel::UncertaintyDrivePanel (juce::AudioProcessorValueTreeState& state, CableHost* cableHost,
                                              int module, const VexlorEditor::ModuleEntry& entry,
                                              const juce::String& bay)
    : PanelBase ("UNCERTAINTY DRIVE", "NOISE + RANDOM VOLTAGES", bay),
      host (cableHost),
      moduleIndex (module)
{
    addKnobs (knobs, state, entry.key, uncertaintyKnobs);

    showMakerBadge = false;

    showChildren (*this, knobs);
    // Keep the table's order here: place() in resized() pairs the jacks with the same rows. Inputs
    // and outputs are mixed in it, since the order follows the faceplate and not the port numbers.
    for (const auto& row : uncertaintyJacks)
        addJack (row.port, row.isOutput, row.kind, row.caption);
    showChildren (*this, smoothLamp1, smoothLamp2);
}

UncertaintyDrivePanel::~UncertaintyDrivePanel() = default;

// Port numbers run separately for inputs and outputs, so index 0 is both WHITE and the first CV;
// isOutput, 0 or 1, tells them apart. Captions such as "CV" and "OUT" repeat and cannot identify a
// jack.
void UncertaintyDrivePanel::addJack (int jackIndex, int isOutput, int signalKind, const juce::String& caption)
{
    // The jacks list owns the new jack; adding it as a child component only makes it visible and
    // does not take ownership.
    addAndMakeVisible (jacks.add (new Jack (host, moduleIndex, jackIndex, isOutput, signalKind, caption)));
}

void UncertaintyDrivePanel::resized()
{
    place (knobs, uncertaintyKnobs);
    place (jacks, uncertaintyJacks);
    smoothLamp1.setBounds (smoothLamp1Bounds);
    smoothLamp2.setBounds (smoothLamp2Bounds);
}

void UncertaintyDrivePanel::paintContents (juce::Graphics& g)
{
    drawSections (g, uncertaintySections);
    printLegends (g, uncertaintyLegends);
}

void UncertaintyDrivePanel::update (const UncertaintyDrive& module)
{
    // Entry 0 goes to the lamp beside RATE 1 and entry 1 to the lamp beside RATE 2.
    smoothLamp1.follow (module.fluctLamps[0].load());
    smoothLamp2.follow (module.fluctLamps[1].load());
}
} // namespace vexlor
