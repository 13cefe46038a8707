#include "panels/PulsarPanel.h"
#include "modules/Pulsar.h"
#include "modules/SharedTables.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
struct KnobSpec
{
    const char* caption;
    const char* suffix;
    juce::Rectangle<int> bounds;
};

const KnobSpec pulsarKnobs[] {
    { "RATE", ".rate", { 14, 58, 62, 86 } },
    { "SWING", ".swing", { 80, 60, 56, 82 } },
    { "DIV A", ".divA", { 14, 210, 56, 80 } },
    { "DIV B", ".divB", { 74, 210, 56, 80 } },
    { "LIMIT", ".limit", { 116, 314, 58, 78 } },
    { "DENSITY", ".density", { 140, 60, 56, 82 } },
};

juce::StringArray ruleNames() { return { "UP", "DOWN", "UP/DOWN", "RANDOM", "DRUNK" }; }

juce::StringArray divisionSetNames()
{
    juce::StringArray names;
    for (const auto& set : divisionSets)
        names.add (set.name);
    return names;
}

struct ModeBoxSpec
{
    const char* suffix;
    juce::StringArray (*items)();
    juce::Rectangle<int> bounds;
};

const ModeBoxSpec pulsarModeBoxes[] {
    { ".rule", ruleNames, { 14, 326, 94, 22 } },
    { ".set", divisionSetNames, { 134, 226, 62, 20 } },
};

const juce::Rectangle<int> runBounds { 202, 64, 44, 22 };

// Every port of the clock carries gates; ports are named after the module's lists.
struct JackSpec
{
    const char* caption;
    int port;
    int isOutput;
    juce::Point<int> topLeft;
};

const JackSpec pulsarJacks[] {
    { "CLK", 0, 0, { 202, 94 } },      // clkIn
    { "RAT IN", 1, 0, { 182, 320 } },  // ratIn
    { "TICK", 0, 1, { 240, 94 } },     // tick
    { "TOCK", 4, 1, { 240, 140 } },    // tock
    { "DIV A", 1, 1, { 202, 210 } },   // divA
    { "DIV B", 2, 1, { 242, 210 } },   // divB
    { "RATCHET", 3, 1, { 222, 320 } }, // ratchet
};

// In the order of the module's pulseLamps; the tock has none.
const juce::Rectangle<int> lampBounds[] {
    { 206, 146, 22, 22 },
    { 206, 254, 22, 22 },
    { 246, 254, 22, 22 },
    { 258, 326, 22, 22 },
};
} // namespace

PulsarPanel::PulsarPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("PULSAR", "CLOCK + RATCHET", bay)
{
    const auto& key = entry.key;
    for (const auto& spec : pulsarKnobs)
        knobs.add (new LabeledKnob (state, key + spec.suffix, spec.caption, 0));
    for (const auto& spec : pulsarModeBoxes)
        modeBoxes.add (new ModeBox (state, key + spec.suffix, spec.items()));

    runButton.setClickingTogglesState (true);
    if (state.getParameter (key + ".run") != nullptr)
        runAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, key + ".run", runButton);

    for (const auto& spec : pulsarJacks)
        jacks.add (new Jack (host, moduleIndex, spec.port, spec.isOutput, PortKind::gate, spec.caption));

    showMakerBadge = false;

    for (auto* knob : knobs)
        addAndMakeVisible (knob);
    for (auto* box : modeBoxes)
        addAndMakeVisible (box);
    addAndMakeVisible (runButton);
    for (auto* jack : jacks)
        addAndMakeVisible (jack);
    for (auto& lamp : lamps)
        addAndMakeVisible (lamp);
}

PulsarPanel::~PulsarPanel() = default;

void PulsarPanel::resized()
{
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (pulsarKnobs[i].bounds);
    for (int i = 0; i < modeBoxes.size(); ++i)
        modeBoxes[i]->setBounds (pulsarModeBoxes[i].bounds);
    runButton.setBounds (runBounds);
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setTopLeftPosition (pulsarJacks[i].topLeft);
    for (size_t i = 0; i < lamps.size(); ++i)
        lamps[i].setBounds (lampBounds[i]);
}

void PulsarPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 148 }, "PENDULUM");
    drawSection (g, { 8, 200, 284, 100 }, "DIVIDERS");
    drawSection (g, { 8, 306, 284, 104 }, "RATCHET");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.0f));
    g.drawText ("RULE", 14, 314, 94, 9, juce::Justification::centredLeft, true);
    g.drawText ("SET", 134, 214, 62, 9, juce::Justification::centredLeft, true);
}

void PulsarPanel::update (const Pulsar& module)
{
    for (size_t i = 0; i < lamps.size(); ++i)
        lamps[i].follow (module.pulseLamps[i].load());
}
} // namespace vexlor
