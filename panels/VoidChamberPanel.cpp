/*
 * Builds a reverb's faceplate from constant tables: the constructor makes the knobs and jacks from
 * them, resized places the same controls from the same tables, and paintContents draws the
 * captioned boxes. The lamp has no table row and is placed by its own rectangle; update passes the
 * module's level to it.
 */
#include "panels/VoidChamberPanel.h"
#include "modules/VoidChamber.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow voidChamberKnobs[] {
    { "DECAY", ".decay", { 14, 58, 96, 104 } },
    { "SIZE", ".size", { 118, 62, 76, 96 } },
    { "PRE-DLY", ".pre", { 200, 62, 76, 96 } },
    { "DAMP", ".damp", { 14, 224, 70, 82 } },
    { "DIFFUSE", ".diff", { 88, 224, 70, 82 } },
    { "MOD", ".mod", { 162, 224, 64, 82 } },
    { "MIX", ".mix", { 14, 336, 56, 78 } },
};

// Inputs and outputs are numbered separately, so IN L and OUT L are both 0 and the second number
// tells them apart.
const JackRow voidChamberJacks[] {
    { "IN L", 0, 0, PortKind::audio, { 96, 344 } },
    { "IN R", 1, 0, PortKind::audio, { 134, 344 } },
    { "OUT L", 0, 1, PortKind::audio, { 206, 344 } },
    { "OUT R", 1, 1, PortKind::audio, { 244, 344 } },
};

// In the top right corner of the COLOR box, which spans x 8 to 292 from y 214; the MOD knob to its
// left ends at x 226.
const juce::Rectangle<int> levelLampBounds { 263, 217, 24, 24 };

const SectionRow voidChamberSections[] {
    { { 8, 46, 284, 160 }, "SPACE" },
    { { 8, 214, 284, 102 }, "COLOR" },
    { { 8, 326, 284, 100 }, "SIGNAL" },
};
} // namespace

VoidChamberPanel::VoidChamberPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                    const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("VOID CHAMBER", "REVERB", bay)
{
    addKnobs (knobs, state, entry.key, voidChamberKnobs);
    addJacks (jacks, host, moduleIndex, voidChamberJacks);

    showChildren (*this, knobs, jacks, levelLamp);
}

VoidChamberPanel::~VoidChamberPanel() = default;

void VoidChamberPanel::resized()
{
    place (knobs, voidChamberKnobs);
    place (jacks, voidChamberJacks);
    levelLamp.setBounds (levelLampBounds);
}

void VoidChamberPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, voidChamberSections);
}

void VoidChamberPanel::update (const VoidChamber& module)
{
    levelLamp.follow (module.reverbLevel.load());
}
} // namespace vexlor
