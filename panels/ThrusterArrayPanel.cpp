#include "panels/ThrusterArrayPanel.h"
#include "modules/ThrusterArray.h"

namespace vexlor
{
namespace
{
// Channel c's band lies 96 pixels below channel c - 1's; the positions below are within a band.
int bandTop (int c) { return 54 + 96 * c; }

const juce::Rectangle<int> attackBounds { 64, 0, 56, 80 };
const juce::Rectangle<int> decayBounds { 122, 0, 56, 80 };
const juce::Rectangle<int> modeBounds { 182, 32, 64, 20 };
const juce::Rectangle<int> pulseBounds { 16, 2, 46, 20 };
const juce::Point<int> trigTopLeft { 14, 30 };
const juce::Point<int> outTopLeft { 248, 30 };
const juce::Rectangle<int> lampBounds { 261, -3, 24, 24 };
} // namespace

ThrusterArrayPanel::ThrusterArrayPanel (juce::AudioProcessorValueTreeState& state, CableHost* host,
                                        int moduleIndex, const VexlorEditor::ModuleEntry& entry,
                                        ThrusterArray* module, const juce::String& bay)
    : PanelBase ("THRUSTER ARRAY", "FOUR INDEPENDENT ENVELOPES", bay)
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const int channel = (int) c;
        const auto prefix = entry.key + juce::String (channel + 1);
        attackKnobs[c] = std::make_unique<LabeledKnob> (state, prefix + ".attack", "ATTACK", 0);
        decayKnobs[c] = std::make_unique<LabeledKnob> (state, prefix + ".decay", "DECAY", 0);
        modeBoxes[c] = std::make_unique<ModeBox> (state, prefix + ".mode", juce::StringArray { "TRANSIENT", "SUSTAINED", "CYCLIC" });
        pulseButtons[c] = std::make_unique<HoldButton> ("PULSE");
        trigJacks[c] = std::make_unique<Jack> (host, moduleIndex, channel, 0, PortKind::gate, "TRIG");
        outJacks[c] = std::make_unique<Jack> (host, moduleIndex, channel, 1, PortKind::controlVoltage, "OUT");

        // While held, the button is the channel's trigger; the module reads the flag once a block.
        pulseButtons[c]->onHoldChange = [module, c] (bool isDown)
        {
            if (module != nullptr)
                module->panelTrigger[c].exchange (isDown);
        };
    }

    for (size_t c = 0; c < numChannels; ++c)
    {
        addAndMakeVisible (*attackKnobs[c]);
        addAndMakeVisible (*decayKnobs[c]);
        addAndMakeVisible (*modeBoxes[c]);
        addAndMakeVisible (*pulseButtons[c]);
        addAndMakeVisible (*trigJacks[c]);
        addAndMakeVisible (*outJacks[c]);
        addAndMakeVisible (channelLamps[c]);
    }
}

ThrusterArrayPanel::~ThrusterArrayPanel() = default;

void ThrusterArrayPanel::resized()
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const auto y = bandTop ((int) c);
        attackKnobs[c]->setBounds (attackBounds.translated (0, y));
        decayKnobs[c]->setBounds (decayBounds.translated (0, y));
        modeBoxes[c]->setBounds (modeBounds.translated (0, y));
        pulseButtons[c]->setBounds (pulseBounds.translated (0, y));
        trigJacks[c]->setTopLeftPosition (trigTopLeft.translated (0, y));
        outJacks[c]->setTopLeftPosition (outTopLeft.translated (0, y));
        channelLamps[c].setBounds (lampBounds.translated (0, y));
    }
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

void drawChannelSections (juce::Graphics& g)
{
    for (int k = 1; k <= 4; ++k)
        PanelBase::drawSection (g, { 8, 46 + 96 * (k - 1), 284, 92 }, "CH " + juce::String (k));
}
} // namespace vexlor
