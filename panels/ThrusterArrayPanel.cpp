#include "panels/ThrusterArrayPanel.h"
#include "modules/ThrusterArray.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Channel c's controls sit 96 pixels below channel c - 1's; the rows place channel 1's. The ids put
// the channel number between the instance key and the suffix; channel c's jacks are port c.
constexpr int bandPitch = 96;

const KnobRow attackRow { "ATTACK", ".attack", { 64, 54, 56, 80 } };
const KnobRow decayRow { "DECAY", ".decay", { 122, 54, 56, 80 } };
const ModeBoxRow modeRow { ".mode", { "TRANSIENT", "SUSTAINED", "CYCLIC" }, { 182, 86, 64, 20 } };
const juce::Rectangle<int> pulseBounds { 16, 56, 46, 20 };
const JackRow trigRow { "TRIG", 0, 0, PortKind::gate, { 14, 84 } };
const JackRow outRow { "OUT", 0, 1, PortKind::controlVoltage, { 248, 84 } };
const juce::Rectangle<int> lampBounds { 261, 51, 24, 24 };
} // namespace

ThrusterArrayPanel::ThrusterArrayPanel (juce::AudioProcessorValueTreeState& state, CableHost* host,
                                        int moduleIndex, const VexlorEditor::ModuleEntry& entry,
                                        ThrusterArray* module, const juce::String& bay)
    : PanelBase ("THRUSTER ARRAY", "FOUR INDEPENDENT ENVELOPES", bay)
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const auto prefix = entry.key + juce::String ((int) c + 1);
        attackKnobs[c] = makeKnob (state, prefix, attackRow);
        decayKnobs[c] = makeKnob (state, prefix, decayRow);
        modeBoxes[c] = makeModeBox (state, prefix, modeRow);
        pulseButtons[c] = std::make_unique<HoldButton> ("PULSE");
        trigJacks[c] = makeJack (host, moduleIndex, trigRow, (int) c);
        outJacks[c] = makeJack (host, moduleIndex, outRow, (int) c);

        // While held, the button is the channel's trigger; the module reads the flag once a block.
        pulseButtons[c]->onHoldChange = [module, c] (bool isDown)
        {
            if (module != nullptr)
                module->panelTrigger[c].exchange (isDown);
        };

        showChildren (*this, attackKnobs[c], decayKnobs[c], modeBoxes[c], pulseButtons[c], trigJacks[c], outJacks[c],
                      channelLamps[c]);
    }
}

ThrusterArrayPanel::~ThrusterArrayPanel() = default;

void ThrusterArrayPanel::resized()
{
    placeInBands (attackKnobs, attackRow, bandPitch);
    placeInBands (decayKnobs, decayRow, bandPitch);
    placeInBands (modeBoxes, modeRow, bandPitch);
    placeInBands (pulseButtons, pulseBounds, bandPitch);
    placeInBands (trigJacks, trigRow, bandPitch);
    placeInBands (outJacks, outRow, bandPitch);
    placeInBands (channelLamps, lampBounds, bandPitch);
}

void ThrusterArrayPanel::paintContents (juce::Graphics& g)
{
    drawChannelSections (g);
}

void ThrusterArrayPanel::update (const ThrusterArray& module)
{
    for (size_t c = 0; c < numChannels; ++c)
        channelLamps[c].follow (module.envLamps[c].load());
}

// Each box ends clear of the tab that captions the next one.
void drawChannelSections (juce::Graphics& g)
{
    for (int k = 1; k <= 4; ++k)
        PanelBase::drawSection (g, { 8, 46 + bandPitch * (k - 1), 284, 90 }, "CH " + juce::String (k));
}
} // namespace vexlor
