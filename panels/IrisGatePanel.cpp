#include "panels/IrisGatePanel.h"
#include "modules/IrisGate.h"
#include "panels/ThrusterArrayPanel.h"

namespace vexlor
{
namespace
{
// Channel c's band lies 96 pixels below channel c - 1's; the positions below are within a band.
int bandTop (int c) { return 82 + 96 * c; }

const juce::Rectangle<int> levelBounds { 96, -30, 64, 84 };
const juce::Rectangle<int> modeBounds { 166, 4, 76, 20 };
const juce::Point<int> inTopLeft { 14, 0 };
const juce::Point<int> cvTopLeft { 52, 0 };
const juce::Point<int> outTopLeft { 248, 0 };
const juce::Rectangle<int> lampBounds { 261, -31, 24, 24 };
} // namespace

IrisGatePanel::IrisGatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("IRIS GATE", "FOUR OPTOCOUPLER GATES", bay)
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const int channel = (int) c;
        const auto prefix = entry.key + juce::String (channel + 1);
        levelKnobs[c] = std::make_unique<LabeledKnob> (state, prefix + ".level", "LEVEL", 0);
        modeBoxes[c] = std::make_unique<ModeBox> (state, prefix + ".mode", juce::StringArray { "GATE", "COMBO", "FILTER" });
        // The control inputs follow the four audio inputs in the module's input list.
        inJacks[c] = std::make_unique<Jack> (host, moduleIndex, channel, 0, PortKind::audio, "IN");
        cvJacks[c] = std::make_unique<Jack> (host, moduleIndex, channel + numChannels, 0, PortKind::controlVoltage, "CV");
        outJacks[c] = std::make_unique<Jack> (host, moduleIndex, channel, 1, PortKind::audio, "OUT");
    }

    for (size_t c = 0; c < numChannels; ++c)
    {
        addAndMakeVisible (*levelKnobs[c]);
        addAndMakeVisible (*modeBoxes[c]);
        addAndMakeVisible (*inJacks[c]);
        addAndMakeVisible (*cvJacks[c]);
        addAndMakeVisible (*outJacks[c]);
        addAndMakeVisible (channelLamps[c]);
    }
}

IrisGatePanel::~IrisGatePanel() = default;

void IrisGatePanel::resized()
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        const auto y = bandTop ((int) c);
        levelKnobs[c]->setBounds (levelBounds.translated (0, y));
        modeBoxes[c]->setBounds (modeBounds.translated (0, y));
        inJacks[c]->setTopLeftPosition (inTopLeft.translated (0, y));
        cvJacks[c]->setTopLeftPosition (cvTopLeft.translated (0, y));
        outJacks[c]->setTopLeftPosition (outTopLeft.translated (0, y));
        channelLamps[c].setBounds (lampBounds.translated (0, y));
    }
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
