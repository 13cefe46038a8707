/*
 * Builds the mixer's faceplate from constant tables and mirrors the module's levels on its lamps.
 * The constructor creates the controls from the tables, and resized places them from those same
 * tables, so a control's name, parameter suffix and position are changed in one spot. Knobs are
 * bound to the plugin's parameter state and jacks to the cable host, while update only reads
 * levels the module has published and writes nothing back.
 */
#include "panels/ConfluxPanel.h"
#include "modules/Conflux.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Channel c (from 0) sits one 52-pixel row below channel c - 1; the rows place channel 1's. The
// ids put the channel number between the instance key and the suffix.
constexpr int rowPitch = 52;

// A level knob fills its channel's row, level with the pan knob beside it.
const KnobRow levelRow { "LEVEL", ".level", { 52, 48, 52, 52 } };
const KnobRow panRow { "PAN", ".pan", { 108, 48, 48, 52 } };
// The rectangle is channel 1's; channel 6 lies five rows lower, at y = 54 + 5 * 52 = 314.
const juce::Rectangle<int> firstInputJack { 12, 54, Jack::width, Jack::height };
const juce::Rectangle<int> firstChannelLamp { 162, 56, 20, 20 };

const KnobRow preampRow { "PREAMP", ".gain", { 232, 48, 52, 60 } };
const KnobRow masterRow { "MASTER", ".master", { 190, 370, 56, 60 } };

// The numbers after the name are the port index and the direction, 0 for an input and 1 for an
// output. Inputs 0 to 5 are the channel jacks made in the constructor, so the pan inputs carry on
// at 6.
const JackRow otherJackRows[] {
    { "PAN 1", 6, 0, PortKind::controlVoltage, { 190, 54 } },
    { "PAN 2", 7, 0, PortKind::controlVoltage, { 190, 100 } },
    { "L", 0, 1, PortKind::audio, { 20, 384 } },
    { "R", 1, 1, PortKind::audio, { 60, 384 } },
    { "ENV", 2, 1, PortKind::controlVoltage, { 238, 118 } },
};

const juce::Rectangle<int> outputLampLeftBounds { 104, 388, 20, 20 };
const juce::Rectangle<int> outputLampRightBounds { 128, 388, 20, 20 };

// The INPUTS frame ends at y = 364, just below the sixth row of knobs, which ends at 48 + 5 * 52 +
// 52 = 360.
const SectionRow confluxSections[] {
    { { 8, 40, 284, 324 }, "INPUTS" },
    { { 8, 372, 284, 56 }, "MAIN OUT" },
};

// The preamp acts on channel 1 alone.
const LegendRow confluxLegends[] {
    { "PAN CV 1-2", { 186, 44, 80, 8 }, 7.0f },
    { "CH 1 GAIN", { 232, 110, 60, 8 }, 7.0f, juce::Justification::centred },
};
} // namespace

ConfluxPanel::ConfluxPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                            const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("CONFLUX", "MIXER + PREAMP", bay)
{
    preampKnob = makeKnob (state, entry.key, preampRow);
    masterKnob = makeKnob (state, entry.key, masterRow);
    showMakerBadge = false;
    showChildren (*this, preampKnob, masterKnob);

    for (size_t c = 0; c < numChannels; ++c)
    {
        // Printed names and parameter ids count from 1, ports and arrays from 0: c = 2 gives the
        // label 3, an id made of the key, 3 and .level, and input port 2.
        const auto n = juce::String ((int) c + 1);
        levelKnobs[c] = makeKnob (state, entry.key + n, levelRow);
        panKnobs[c] = makeKnob (state, entry.key + n, panRow);
        inputJacks[c] = std::make_unique<Jack> (host, moduleIndex, (int) c, 0, PortKind::audio, n);
        showChildren (*this, levelKnobs[c], panKnobs[c], inputJacks[c], channelLamps[c]);
    }

    // The jacks must exist before showChildren is given them, and resized has to use the same
    // table so that each jack meets its own row.
    addJacks (otherJacks, host, moduleIndex, otherJackRows);
    showChildren (*this, otherJacks, outputLampLeft, outputLampRight);
}

ConfluxPanel::~ConfluxPanel() = default;

void ConfluxPanel::resized()
{
    preampKnob->setBounds (preampRow.bounds);
    masterKnob->setBounds (masterRow.bounds);
    placeInBands (levelKnobs, levelRow, rowPitch);
    placeInBands (panKnobs, panRow, rowPitch);
    placeInBands (inputJacks, firstInputJack, rowPitch);
    placeInBands (channelLamps, firstChannelLamp, rowPitch);
    place (otherJacks, otherJackRows);
    outputLampLeft.setBounds (outputLampLeftBounds);
    outputLampRight.setBounds (outputLampRightBounds);
}

void ConfluxPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, confluxSections);
    printLegends (g, confluxLegends);
}

void ConfluxPanel::update (const Conflux& module)
{
    for (size_t c = 0; c < numChannels; ++c)
        channelLamps[c].follow (module.channelLevels[c].load());
    outputLampLeft.follow (module.outLevels[0].load());
    outputLampRight.follow (module.outLevels[1].load());
}
} // namespace vexlor
