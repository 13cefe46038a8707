#include "panels/IrisGatePanel.h"
#include "modules/IrisGate.h"
#include "panels/PanelTables.h"
#include "panels/ThrusterArrayPanel.h"

namespace vexlor
{
namespace
{
// Channel c's controls sit 96 pixels below channel c - 1's; the rows place channel 1's. The ids put
// the channel number between the instance key and the suffix; channel c's jacks are port c of
// their kind, and the control inputs follow the four audio inputs in the module's input list.
constexpr int bandPitch = 96;

const KnobRow levelRow { "LEVEL", ".level", { 96, 52, 64, 84 } };
const ModeBoxRow modeRow { ".mode", { "GATE", "COMBO", "FILTER" }, { 166, 86, 76, 20 } };
const JackRow inRow { "IN", 0, 0, PortKind::audio, { 14, 82 } };
const JackRow cvRow { "CV", IrisGatePanel::numChannels, 0, PortKind::controlVoltage, { 52, 82 } };
const JackRow outRow { "OUT", 0, 1, PortKind::audio, { 248, 82 } };
const juce::Rectangle<int> lampBounds { 261, 51, 24, 24 };
} // namespace

IrisGatePanel::IrisGatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("IRIS GATE", "FOUR OPTOCOUPLER GATES", bay)
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const auto prefix = entry.key + juce::String ((int) c + 1);
        levelKnobs[c] = makeKnob (state, prefix, levelRow);
        modeBoxes[c] = makeModeBox (state, prefix, modeRow);
        inJacks[c] = makeJack (host, moduleIndex, inRow, (int) c);
        cvJacks[c] = makeJack (host, moduleIndex, cvRow, (int) c);
        outJacks[c] = makeJack (host, moduleIndex, outRow, (int) c);

        showChildren (*this, levelKnobs[c], modeBoxes[c], inJacks[c], cvJacks[c], outJacks[c], channelLamps[c]);
    }
}

IrisGatePanel::~IrisGatePanel() = default;

void IrisGatePanel::resized()
{
    placeInBands (levelKnobs, levelRow, bandPitch);
    placeInBands (modeBoxes, modeRow, bandPitch);
    placeInBands (inJacks, inRow, bandPitch);
    placeInBands (cvJacks, cvRow, bandPitch);
    placeInBands (outJacks, outRow, bandPitch);
    placeInBands (channelLamps, lampBounds, bandPitch);
}

void IrisGatePanel::paintContents (juce::Graphics& g)
{
    drawChannelSections (g);
}

void IrisGatePanel::update (const IrisGate& module)
{
    for (size_t c = 0; c < numChannels; ++c)
        channelLamps[c].follow (module.gateLevels[c].load());
}
} // namespace vexlor
