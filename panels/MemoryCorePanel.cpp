/*
 * Builds a loop recorder's controls from constant tables and draws its take from copies of the
 * module's published state. The constructor and resized read the same tables, so a control's
 * parameter and place are changed in one row. The poll calls update, which compares the module's
 * values with the shown copies, stores them and asks for repaints; painting then reads only those
 * copies. The repainted areas are fixed rectangles, so whatever paintContents draws from the
 * copies has to stay inside them.
 */
#include "panels/MemoryCorePanel.h"
#include "modules/MemoryCore.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow tempoRow { "TEMPO", ".tempo", { 244, 46, 62, 66 } };

// The texts name the catalogue's choices in order; "FREE" is its "Off", no quantising.
const ModeBoxRow barsRow { ".bars", { "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }, { 14, 58, 120, 22 } };
const ModeBoxRow quantiseRow { ".quant", { "FREE", "1/4", "1/8", "1/16", "1/32" }, { 142, 58, 96, 22 } };

// The transport: three switches bound to their parameters, then CLEAR, which has none.
const SwitchRow recRow { "REC", ".rec", { 14, 214, 68, 26 } };
const SwitchRow playRow { "PLAY", ".play", { 88, 214, 68, 26 } };
const SwitchRow overdubRow { "OVERDUB", ".overdub", { 162, 214, 84, 26 } };
const juce::Rectangle<int> clearBounds { 252, 214, 54, 26 };

// The three inputs come first, then the three outputs; port numbers start again at 0 for the
// outputs, and the third value tells the two groups apart.
const JackRow looperJacks[] {
    { "PITCH", 0, 0, PortKind::controlVoltage, { 20, 290 } },
    { "GATE", 1, 0, PortKind::gate, { 64, 290 } },
    { "RESET", 2, 0, PortKind::gate, { 108, 290 } },
    { "PITCH", 0, 1, PortKind::controlVoltage, { 180, 290 } },
    { "GATE", 1, 1, PortKind::gate, { 224, 290 } },
    { "BAR", 2, 1, PortKind::gate, { 268, 290 } },
};

// TAKE ends clear of the TRANSPORT tab below it; IN / OUT starts above its outputs' legend.
const SectionRow looperSections[] {
    { { 8, 46, 570, 76 }, "LOOP" },
    { { 8, 132, 570, 70 }, "TAKE" },
    { { 8, 208, 570, 38 }, "TRANSPORT" },
    { { 8, 279, 570, 63 }, "IN / OUT" },
};

// The take strip, and the play position's travel along it.
const juce::Rectangle<float> strip { 20.0f, 146.0f, 546.0f, 40.0f };
} // namespace

// The strip grown by 2 pixels on every side, which leaves room for its outline and for the play
// position at either end: at 0 the marker covers x 19 to 21, at 1 it covers 565 to 567.
const juce::Rectangle<int> MemoryCorePanel::takeStripArea { 18, 144, 550, 44 };
// Starts at y 188, just where the strip's area ends (144 + 44), so the text can be repainted apart
// from the strip.
const juce::Rectangle<int> MemoryCorePanel::takeLineArea { 20, 188, 240, 10 };

MemoryCorePanel::MemoryCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                  const VexlorEditor::ModuleEntry& entry, const juce::String& bay, MemoryCore* looper)
    : PanelBase ("MEMORY CORE", "LOOP RECORDER", bay),
      module (looper)
{
    const auto& key = entry.key;
    tempoKnob = makeKnob (state, key, tempoRow);
    barsBox = makeModeBox (state, key, barsRow);
    quantiseBox = makeModeBox (state, key, quantiseRow);
    recButton = makeSwitch (state, key, recRow);
    playButton = makeSwitch (state, key, playRow);
    overdubButton = makeSwitch (state, key, overdubRow);
    addJacks (jacks, host, moduleIndex, looperJacks);

    // REC lights in the same theme colour that the play position takes while recording.
    recButton->setColour (juce::TextButton::buttonOnColourId, currentTheme.capColour1);
    clearButton.onClick = [this] { clearTake(); };

    showMakerBadge = false;
    showChildren (*this, tempoKnob, barsBox, quantiseBox, recButton, playButton, overdubButton, clearButton, jacks);
}

MemoryCorePanel::~MemoryCorePanel() = default;

void MemoryCorePanel::resized()
{
    tempoKnob->setBounds (tempoRow.bounds);
    barsBox->setBounds (barsRow.bounds);
    quantiseBox->setBounds (quantiseRow.bounds);
    recButton->setBounds (recRow.bounds);
    playButton->setBounds (playRow.bounds);
    overdubButton->setBounds (overdubRow.bounds);
    clearButton.setBounds (clearBounds);
    place (jacks, looperJacks);
}

void MemoryCorePanel::clearTake()
{
    // The panel may be built without a module; CLEAR then only repaints. The shown count is not
    // touched here but follows in update.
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
    drawSections (g, looperSections);

    g.setColour (juce::Colour (0xff17171a));
    g.fillRoundedRectangle (strip, 3.0f);
    g.setColour (currentTheme.detail.withAlpha (0.55f));
    g.drawRoundedRectangle (strip, 3.0f, 1.0f);
    for (int quarter = 1; quarter <= 3; ++quarter)
    {
        // The lines fall at x 156.5, 293 and 429.5, marking quarters of the loop whatever its
        // length in bars.
        const auto x = (float) quarter * strip.getWidth() * 0.25f + strip.getX();
        g.drawLine (x, 148.0f, x, 184.0f, 0.6f);
    }

    g.setColour (shownRecording ? currentTheme.capColour1 : currentTheme.accent);
    // The marker is 2 pixels wide and centred on the position: 0.5 gives a left edge of 0.5 * 546
    // + 20 - 1 = 292, so it straddles the middle quarter line at 293.
    g.fillRect (juce::Rectangle<float> (shownPosition * strip.getWidth() + strip.getX() - 1.0f, 147.0f, 2.0f, 38.0f));

    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (7.5f));
    g.drawText (getTakeLine(), takeLineArea, juce::Justification::centredLeft, true);
    g.drawText ("LOOP OUT / TRIGGERS", 180, 280, 200, 8, juce::Justification::centredLeft, true);
}

void MemoryCorePanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    PanelBase::addDriftingAreas (areas, colours);

    // The strip's outline and quarter lines, and the play position while not recording.
    if ((colours & (drift::detail | drift::accent)) != 0)
        areas.add (takeStripArea);
}

void MemoryCorePanel::update (const MemoryCore& looper)
{
    // Each value is loaded once, so the value compared below is also the one stored and shown.
    const auto position = looper.loopPosition.load();
    const auto count = looper.eventCount.load();
    const auto isRecording = looper.recording.load();

    // On the 546-pixel strip 0.004 is about 2.2 pixels, so smaller moves cause no repaint. The
    // copy stays unchanged on this early return, so slow movement adds up until it passes the
    // limit. The absolute difference also catches the jump back at the loop's start.
    if (std::abs (position - shownPosition) <= 0.004f && count == shownCount && isRecording == shownRecording)
        return;

    // Has to come before the copies are overwritten, or the counts would always match and the text
    // would never be refreshed.
    if (count != shownCount)
        repaint (takeLineArea);
    shownPosition = position;
    shownCount = count;
    shownRecording = isRecording;
    repaint (takeStripArea);
}
} // namespace vexlor
