#include "panels/FlightComputerPanel.h"
#include "modules/FlightComputer.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
struct KnobSpec
{
    const char* caption;
    const char* suffix;
    int capRole;
    juce::Rectangle<int> bounds;
};

const KnobSpec computerKnobs[] {
    { "RATE", ".rate", 0, { 20, 56, 74, 84 } },
    { "SLOTS", ".slots", 0, { 104, 56, 74, 84 } },
    { "MORPH", ".morph", 1, { 188, 56, 74, 84 } },
};

const juce::Rectangle<int> orderBounds { 20, 158, 152, 22 };
const juce::Rectangle<int> runBounds { 188, 158, 74, 22 };

// The jacks are given six pixels more than their own height.
struct JackSpec
{
    const char* caption;
    int port;
    int isOutput;
    juce::Rectangle<int> bounds;
};

const JackSpec computerJacks[] {
    { "ADV", FlightComputer::advIn, 0, { 24, 372, 34, 46 } },
    { "CHG", FlightComputer::chgOut, 1, { 232, 372, 34, 46 } },
};

juce::Font kernedLegendFont() { return withKerning (juce::Font (7.0f), 0.08f); }
} // namespace

FlightComputerPanel::FlightComputerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                          const juce::String& key, FlightComputer* computer, const juce::String& bay)
    : PanelBase ("FLIGHT COMPUTER", "8-SLOT PRESET COMPUTER", bay), module (computer)
{
    for (const auto& spec : computerKnobs)
        knobs.add (new LabeledKnob (state, key + spec.suffix, spec.caption, spec.capRole));
    orderBox = std::make_unique<ModeBox> (state, key + ".order", juce::StringArray { "FORWARD", "PING-PONG", "RANDOM" });

    runButton.setClickingTogglesState (true);
    if (state.getParameter (key + ".run") != nullptr)
        runAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, key + ".run", runButton);

    for (const auto& spec : computerJacks)
        jacks.add (new Jack (host, moduleIndex, spec.port, spec.isOutput, PortKind::gate, spec.caption));

    showMakerBadge = false;

    for (auto* knob : knobs)
        addAndMakeVisible (knob);
    addAndMakeVisible (*orderBox);
    addAndMakeVisible (runButton);
    for (auto* jack : jacks)
        addAndMakeVisible (jack);
}

FlightComputerPanel::~FlightComputerPanel() = default;

void FlightComputerPanel::resized()
{
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (computerKnobs[i].bounds);
    orderBox->setBounds (orderBounds);
    runButton.setBounds (runBounds);
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setBounds (computerJacks[i].bounds);
}

juce::Rectangle<float> FlightComputerPanel::slotSquare (int i)
{
    return { (float) ((i % 4) * 62 + 26), (float) ((i / 4) * 62 + 226), 26.0f, 26.0f };
}

int FlightComputerPanel::litSlot() const
{
    const int loaded = module != nullptr ? module->loadedSlot.load() : -1;
    return loaded >= 0 ? juce::jmin (loaded, slotCount - 1) : 0;
}

void FlightComputerPanel::paintContents (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto& t = currentTheme;

    drawSection (g, { 8, 40, w - 16, 150 }, "PROGRAM");
    drawSection (g, { 8, 200, w - 16, 156 }, "SLOTS");
    drawSection (g, { 8, 358, w - 16, 66 }, "CONTROL");

    g.setColour (t.legend);
    g.setFont (kernedLegendFont());
    g.drawText ("MIDI PROGRAM CHANGE PICKS A SLOT", 8, 426, w - 16, 10, juce::Justification::centred, true);

    const auto lit = litSlot();
    for (int i = 0; i < slotCount; ++i)
    {
        const auto square = slotSquare (i);
        g.setColour (i == lit ? t.accent : t.detail.withAlpha (0.45f));
        g.fillEllipse (square);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (square, 1.2f);

        g.setColour (i == lit ? juce::Colours::black : t.legend);
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText (juce::String (i + 1), square, juce::Justification::centred, true);
    }

    g.setColour (t.legend);
    g.setFont (kernedLegendFont());
    g.drawText ("CLICK A SLOT TO CHOOSE ITS PATCH", 8, 336, w - 16, 10, juce::Justification::centred, true);
}

void FlightComputerPanel::mouseDown (const juce::MouseEvent& e)
{
    if (slotCallback)
    {
        for (int i = 0; i < slotCount; ++i)
        {
            if (slotSquare (i).contains (e.position))
            {
                slotCallback (i);
                return;
            }
        }
    }
    PanelBase::mouseDown (e);
}
} // namespace vexlor
