#include "panels/ConfluxPanel.h"
#include "modules/Conflux.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
using Knobs = std::array<std::unique_ptr<LabeledKnob>, ConfluxPanel::numChannels>;

struct KnobSpec
{
    const char* suffix;
    const char* caption;
    juce::Rectangle<int> bounds;
};

struct ChannelKnob
{
    Knobs ConfluxPanel::*knobs;
    KnobSpec spec; // bounds are channel 1's
};

struct JackSpec
{
    int port;
    int isOutput;
    PortKind kind;
    const char* caption;
    juce::Point<int> topLeft;
};

// Channel c (from 0) sits one row below channel c - 1.
constexpr int rowPitch = 52;

const ChannelKnob channelKnobs[] {
    { &ConfluxPanel::levelKnobs, { ".level", "LEVEL", { 52, 46, 52, 56 } } },
    { &ConfluxPanel::panKnobs, { ".pan", "PAN", { 108, 48, 48, 52 } } },
};
const juce::Point<int> firstInputJack { 12, 54 };
const juce::Rectangle<int> firstChannelLamp { 162, 56, 20, 20 };

const KnobSpec preampSpec { ".gain", "PREAMP", { 232, 48, 52, 60 } };
const KnobSpec masterSpec { ".master", "MASTER", { 190, 370, 56, 60 } };

const JackSpec otherJackSpecs[] {
    { 6, 0, PortKind::controlVoltage, "PAN 1", { 190, 54 } },
    { 7, 0, PortKind::controlVoltage, "PAN 2", { 190, 100 } },
    { 0, 1, PortKind::audio, "L", { 20, 384 } },
    { 1, 1, PortKind::audio, "R", { 60, 384 } },
    { 2, 1, PortKind::controlVoltage, "ENV", { 238, 118 } },
};

const juce::Rectangle<int> outputLampLeftBounds { 104, 388, 20, 20 };
const juce::Rectangle<int> outputLampRightBounds { 128, 388, 20, 20 };

juce::Rectangle<int> inRow (juce::Rectangle<int> firstRow, int c) { return firstRow.translated (0, rowPitch * c); }
} // namespace

ConfluxPanel::ConfluxPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                            const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("CONFLUX", "MIXER + PREAMP", bay),
      preampKnob (state, entry.key + preampSpec.suffix, preampSpec.caption, 0),
      masterKnob (state, entry.key + masterSpec.suffix, masterSpec.caption, 0)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto n = juce::String (c + 1);
        for (const auto& [knobs, spec] : channelKnobs)
            (this->*knobs)[(size_t) c] = std::make_unique<LabeledKnob> (state, entry.key + n + spec.suffix, spec.caption, 0);
        inputJacks[(size_t) c] = std::make_unique<Jack> (host, moduleIndex, c, 0, PortKind::audio, n);
    }
    for (size_t j = 0; j < otherJacks.size(); ++j)
    {
        const auto& spec = otherJackSpecs[j];
        otherJacks[j] = std::make_unique<Jack> (host, moduleIndex, spec.port, spec.isOutput, spec.kind, spec.caption);
    }

    showMakerBadge = false;

    addAndMakeVisible (preampKnob);
    addAndMakeVisible (masterKnob);
    for (size_t c = 0; c < numChannels; ++c)
    {
        for (const auto& channelKnob : channelKnobs)
            addAndMakeVisible (*(this->*channelKnob.knobs)[c]);
        addAndMakeVisible (*inputJacks[c]);
        addAndMakeVisible (channelLamps[c]);
    }
    for (auto& jack : otherJacks)
        addAndMakeVisible (*jack);
    addAndMakeVisible (outputLampLeft);
    addAndMakeVisible (outputLampRight);
}

ConfluxPanel::~ConfluxPanel() = default;

void ConfluxPanel::resized()
{
    preampKnob.setBounds (preampSpec.bounds);
    masterKnob.setBounds (masterSpec.bounds);
    for (int c = 0; c < numChannels; ++c)
    {
        for (const auto& [knobs, spec] : channelKnobs)
            (this->*knobs)[(size_t) c]->setBounds (inRow (spec.bounds, c));
        inputJacks[(size_t) c]->setTopLeftPosition (firstInputJack.translated (0, rowPitch * c));
        channelLamps[(size_t) c].setBounds (inRow (firstChannelLamp, c));
    }
    for (size_t j = 0; j < otherJacks.size(); ++j)
        otherJacks[j]->setTopLeftPosition (otherJackSpecs[j].topLeft);
    outputLampLeft.setBounds (outputLampLeftBounds);
    outputLampRight.setBounds (outputLampRightBounds);
}

void ConfluxPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 40, 284, 324 }, "INPUTS");
    drawSection (g, { 8, 372, 284, 56 }, "MAIN OUT");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.0f));
    g.drawText ("PAN CV 1-2", 186, 44, 80, 8, juce::Justification::centredLeft, true);
    // The preamp acts on channel 1 alone.
    g.drawText ("CH 1 GAIN", 232, 110, 60, 8, juce::Justification::centred, true);
}

void ConfluxPanel::update (const Conflux& module)
{
    for (size_t c = 0; c < numChannels; ++c)
        channelLamps[c].follow (module.channelLevels[c].load());
    outputLampLeft.follow (module.outLevels[0].load());
    outputLampRight.follow (module.outLevels[1].load());
}
} // namespace vexlor
