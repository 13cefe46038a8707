#include "panels/MemoryCorePanel.h"
#include "modules/MemoryCore.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

const char* const tempoSuffix = ".tempo";
const juce::Rectangle<int> tempoBounds { 244, 46, 62, 66 };

struct ModeBoxSpec
{
    ModeBox MemoryCorePanel::*box;
    const char* suffix;
    juce::StringArray items;
    juce::Rectangle<int> bounds;
};

// The texts name the catalogue's choices in order; "FREE" is its "Off", no quantising.
const ModeBoxSpec modeBoxSpecs[] {
    { &MemoryCorePanel::barsBox, ".bars", { "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }, { 14, 58, 120, 22 } },
    { &MemoryCorePanel::quantiseBox, ".quant", { "FREE", "1/4", "1/8", "1/16", "1/32" }, { 142, 58, 96, 22 } },
};

// The transport: three switches bound to their parameters, then CLEAR, which has none.
struct ButtonSpec
{
    juce::TextButton MemoryCorePanel::*button;
    std::unique_ptr<ButtonAttachment> MemoryCorePanel::*attachment;
    const char* suffix;
    juce::Rectangle<int> bounds;
};

const ButtonSpec buttonSpecs[] {
    { &MemoryCorePanel::recButton, &MemoryCorePanel::recAttachment, ".rec", { 14, 214, 68, 26 } },
    { &MemoryCorePanel::playButton, &MemoryCorePanel::playAttachment, ".play", { 88, 214, 68, 26 } },
    { &MemoryCorePanel::overdubButton, &MemoryCorePanel::overdubAttachment, ".overdub", { 162, 214, 84, 26 } },
    { &MemoryCorePanel::clearButton, nullptr, nullptr, { 252, 214, 54, 26 } },
};

struct JackSpec
{
    int port;
    int isOutput;
    PortKind kind;
    const char* caption;
    juce::Point<int> topLeft;
};

const JackSpec jackSpecs[] {
    { 0, 0, PortKind::controlVoltage, "PITCH", { 20, 290 } },
    { 1, 0, PortKind::gate, "GATE", { 64, 290 } },
    { 2, 0, PortKind::gate, "RESET", { 108, 290 } },
    { 0, 1, PortKind::controlVoltage, "PITCH", { 180, 290 } },
    { 1, 1, PortKind::gate, "GATE", { 224, 290 } },
    { 2, 1, PortKind::gate, "BAR", { 268, 290 } },
};

// The take strip, and the play position's travel along it.
const juce::Rectangle<float> strip { 20.0f, 146.0f, 546.0f, 40.0f };
} // namespace

const juce::Rectangle<int> MemoryCorePanel::takeStripArea { 18, 144, 550, 44 };
const juce::Rectangle<int> MemoryCorePanel::takeLineArea { 20, 188, 240, 10 };

MemoryCorePanel::MemoryCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                  const VexlorEditor::ModuleEntry& entry, const juce::String& bay, MemoryCore* looper)
    : PanelBase ("MEMORY CORE", "LOOP RECORDER", bay),
      module (looper),
      tempoKnob (state, entry.key + tempoSuffix, "TEMPO", 0),
      barsBox (state, entry.key + modeBoxSpecs[0].suffix, modeBoxSpecs[0].items),
      quantiseBox (state, entry.key + modeBoxSpecs[1].suffix, modeBoxSpecs[1].items)
{
    recButton.setColour (juce::TextButton::buttonOnColourId, currentTheme.capColour1);
    for (const auto& spec : buttonSpecs)
        if (spec.attachment != nullptr)
        {
            auto& button = this->*spec.button;
            button.setClickingTogglesState (true);
            this->*spec.attachment = std::make_unique<ButtonAttachment> (state, entry.key + spec.suffix, button);
        }
    clearButton.onClick = [this] { clearTake(); };

    for (size_t j = 0; j < jacks.size(); ++j)
    {
        const auto& spec = jackSpecs[j];
        jacks[j] = std::make_unique<Jack> (host, moduleIndex, spec.port, spec.isOutput, spec.kind, spec.caption);
    }

    showMakerBadge = false;

    addAndMakeVisible (tempoKnob);
    for (const auto& spec : modeBoxSpecs)
        addAndMakeVisible (this->*spec.box);
    for (const auto& spec : buttonSpecs)
        addAndMakeVisible (this->*spec.button);
    for (auto& jack : jacks)
        addAndMakeVisible (*jack);
}

MemoryCorePanel::~MemoryCorePanel() = default;

void MemoryCorePanel::resized()
{
    tempoKnob.setBounds (tempoBounds);
    for (const auto& spec : modeBoxSpecs)
        (this->*spec.box).setBounds (spec.bounds);
    for (const auto& spec : buttonSpecs)
        (this->*spec.button).setBounds (spec.bounds);
    for (size_t j = 0; j < jacks.size(); ++j)
        jacks[j]->setTopLeftPosition (jackSpecs[j].topLeft);
}

void MemoryCorePanel::clearTake()
{
    if (module != nullptr)
        module->clearLoop();
    repaint();
}

juce::String MemoryCorePanel::getTakeLine() const
{
    return shownCount > 0 ? juce::String (shownCount) + " notes recorded" : "empty  -  arm REC and play";
}

void MemoryCorePanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 570, 76 }, "LOOP");
    drawSection (g, { 8, 132, 570, 74 }, "TAKE");
    drawSection (g, { 8, 208, 570, 38 }, "TRANSPORT");
    drawSection (g, { 8, 282, 570, 60 }, "IN / OUT");

    g.setColour (juce::Colour (0xff17171a));
    g.fillRoundedRectangle (strip, 3.0f);
    g.setColour (currentTheme.detail.withAlpha (0.55f));
    g.drawRoundedRectangle (strip, 3.0f, 1.0f);
    for (int quarter = 1; quarter <= 3; ++quarter)
    {
        const auto x = (float) quarter * strip.getWidth() * 0.25f + strip.getX();
        g.drawLine (x, 148.0f, x, 184.0f, 0.6f);
    }

    g.setColour (shownRecording ? currentTheme.capColour1 : currentTheme.accent);
    g.fillRect (juce::Rectangle<float> (shownPosition * strip.getWidth() + strip.getX() - 1.0f, 147.0f, 2.0f, 38.0f));

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.5f));
    g.drawText (getTakeLine(), takeLineArea, juce::Justification::centredLeft, true);
    g.drawText ("LOOP OUT / TRIGGERS", 180, 280, 200, 8, juce::Justification::centredLeft, true);
}

void MemoryCorePanel::update (const MemoryCore& looper)
{
    const auto position = looper.loopPosition.load();
    const auto count = looper.eventCount.load();
    const auto isRecording = looper.recording.load();

    if (std::abs (position - shownPosition) <= 0.004f && count == shownCount && isRecording == shownRecording)
        return;

    if (count != shownCount)
        repaint (takeLineArea);
    shownPosition = position;
    shownCount = count;
    shownRecording = isRecording;
    repaint (takeStripArea);
}
} // namespace vexlor
