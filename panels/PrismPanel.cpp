#include "panels/PrismPanel.h"
#include "modules/Prism.h"
#include "panels/PanelTables.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
// Channel c's band lies 124 pixels below channel c - 1's; the tables are for the band at the top.
int bandTop (int c) { return 56 + 124 * c; }

// The ids put the channel number between the instance key and the suffix.
const KnobRow channelKnobs[] {
    { "FREQ", ".freq", { 12, -4, 62, 84 } },
    { "Q", ".q", { 78, 0, 52, 76 } },
    { "LEVEL", ".lev", { 134, 0, 52, 76 } },
    { "MORPH", ".morph", { 190, 0, 52, 76 } },
};

// Channel c's ports are these plus c: the module lists all three audio inputs before the three
// cutoff controls.
const JackRow channelJacks[] {
    { "IN", 0, 0, PortKind::audio, { 252, -8 } },
    { "CV", PrismPanel::numChannels, 0, PortKind::controlVoltage, { 252, 32 } },
    { "OUT", 0, 1, PortKind::audio, { 252, 72 } },
};

const juce::Rectangle<int> lampBounds { 226, 80, 22, 22 };
} // namespace

PrismPanel::PrismPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                        const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("PRISM", "TRIPLE MORPHING FILTER", bay)
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& channel = channels[(size_t) c];
        addKnobs (channel.knobs, state, entry.key + juce::String (c + 1), channelKnobs);
        addJacks (channel.jacks, host, moduleIndex, channelJacks, c);
    }

    showMakerBadge = false;

    for (auto& channel : channels)
        showChildren (*this, channel.knobs, channel.jacks, channel.lamp);
}

PrismPanel::~PrismPanel() = default;

void PrismPanel::resized()
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& channel = channels[(size_t) c];
        const juce::Point<int> band { 0, bandTop (c) };
        place (channel.knobs, channelKnobs, band);
        place (channel.jacks, channelJacks, band);
        channel.lamp.setBounds (lampBounds + band);
    }
}

void PrismPanel::paintContents (juce::Graphics& g)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto t = 41 + 124 * c;
        drawSection (g, { 8, t + 5, 284, 118 }, "CH " + juce::String (c + 1)); // clear of the next tab

        g.setColour (inkOnFace (currentTheme.legend));
        g.setFont (juce::Font (7.0f));
        g.drawText ("LP - BP - HP", 190, t + 93, 60, 8, juce::Justification::centred, true);
    }
}

void PrismPanel::update (const Prism& module)
{
    for (size_t c = 0; c < numChannels; ++c)
        channels[c].lamp.follow (module.channelLevels[c].load());
}
} // namespace vexlor
