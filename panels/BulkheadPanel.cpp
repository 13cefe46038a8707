#include "panels/BulkheadPanel.h"
#include "modules/Bulkhead.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
using Knobs = std::array<std::unique_ptr<LabeledKnob>, BulkheadPanel::numBays>;
using Jacks = std::array<std::unique_ptr<Jack>, BulkheadPanel::numBays>;

// Bay b (from 0) sits one band below bay b - 1; bounds are bay 1's.
constexpr int bandPitch = 96;

bool carriesAudio (int bay) { return bay >= 2; }

const char* const typeSuffix = ".type";
const juce::StringArray typeNames { "ATTEN", "SLEW", "AR", "VCA", "LFO" };
const juce::Rectangle<int> firstTypeBox { 14, 56, 76, 20 };

struct BayKnob
{
    Knobs BulkheadPanel::*knobs;
    const char* suffix;
    const char* caption;
    juce::Rectangle<int> bounds;
};

const BayKnob bayKnobs[] {
    { &BulkheadPanel::k1Knobs, ".k1", "K1", { 96, 50, 52, 76 } },
    { &BulkheadPanel::k2Knobs, ".k2", "K2", { 152, 50, 52, 76 } },
};

// Bay b's jack of a kind is port portStep * b + portOffset; the input and output carry the bay's
// signal, the modulation input always a control voltage.
struct BayJack
{
    Jacks BulkheadPanel::*jacks;
    int portStep, portOffset, isOutput;
    bool carriesBaySignal;
    const char* caption;
    juce::Point<int> topLeft;
};

const BayJack bayJacks[] {
    { &BulkheadPanel::inputJacks, 2, 0, 0, true, "IN", { 210, 50 } },
    { &BulkheadPanel::modJacks, 2, 1, 0, false, "MOD", { 210, 92 } },
    { &BulkheadPanel::outputJacks, 1, 0, 1, true, "OUT", { 248, 50 } },
};

const juce::Rectangle<int> firstBayLamp { 252, 98, 22, 22 };
} // namespace

BulkheadPanel::BulkheadPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("UTILITY BAY", "FOUR SWAPPABLE BAYS", bay)
{
    for (int b = 0; b < numBays; ++b)
    {
        const auto channel = entry.key + juce::String (b + 1);
        typeBoxes[(size_t) b] = std::make_unique<ModeBox> (state, channel + typeSuffix, typeNames);
        for (const auto& spec : bayKnobs)
            (this->*spec.knobs)[(size_t) b] = std::make_unique<LabeledKnob> (state, channel + spec.suffix, spec.caption, 0);
        for (const auto& spec : bayJacks)
        {
            const auto kind = spec.carriesBaySignal && carriesAudio (b) ? PortKind::audio : PortKind::controlVoltage;
            (this->*spec.jacks)[(size_t) b] = std::make_unique<Jack> (host, moduleIndex, spec.portStep * b + spec.portOffset,
                                                                      spec.isOutput, kind, spec.caption);
        }
    }

    showMakerBadge = false;

    for (size_t b = 0; b < numBays; ++b)
    {
        addAndMakeVisible (*typeBoxes[b]);
        for (const auto& spec : bayKnobs)
            addAndMakeVisible (*(this->*spec.knobs)[b]);
        for (const auto& spec : bayJacks)
            addAndMakeVisible (*(this->*spec.jacks)[b]);
        addAndMakeVisible (bayLamps[b]);
    }
}

BulkheadPanel::~BulkheadPanel() = default;

void BulkheadPanel::resized()
{
    for (int b = 0; b < numBays; ++b)
    {
        const auto band = bandPitch * b;
        typeBoxes[(size_t) b]->setBounds (firstTypeBox.translated (0, band));
        for (const auto& spec : bayKnobs)
            (this->*spec.knobs)[(size_t) b]->setBounds (spec.bounds.translated (0, band));
        for (const auto& spec : bayJacks)
            (this->*spec.jacks)[(size_t) b]->setTopLeftPosition (spec.topLeft.translated (0, band));
        bayLamps[(size_t) b].setBounds (firstBayLamp.translated (0, band));
    }
}

void BulkheadPanel::paintContents (juce::Graphics& g)
{
    for (int b = 0; b < numBays; ++b)
        drawSection (g, { 8, 46 + bandPitch * b, 284, 92 },
                     "BAY " + juce::String (b + 1) + (carriesAudio (b) ? "  AUDIO" : "  CV"));
}

void BulkheadPanel::update (const Bulkhead& module)
{
    for (size_t b = 0; b < numBays; ++b)
        bayLamps[b].follow (module.channelLevels[b].load());
}
} // namespace vexlor
