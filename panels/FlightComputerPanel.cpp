/*
 * Builds the program computer's faceplate: knobs, order box, run switch and jacks are components
 * made from tables, while the eight slots are only painted. slotSquare() is the one source of slot
 * geometry, shared by painting, click testing and the areas redrawn when colours drift, so the
 * three stay aligned. Clicks leave through slotCallback, and the lit slot is read from the module,
 * which may be null.
 */
#include "panels/FlightComputerPanel.h"
#include "modules/FlightComputer.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow computerKnobs[] {
    { "RATE", ".rate", { 20, 56, 74, 84 } },
    { "SLOTS", ".slots", { 104, 56, 74, 84 } },
    { "MORPH", ".morph", { 188, 56, 74, 84 }, 1 },
};

const ModeBoxRow orderRow { ".order", { "FORWARD", "PING-PONG", "RANDOM" }, { 20, 158, 152, 22 } };
const SwitchRow runRow { "RUN", ".run", { 188, 158, 74, 22 } };

// The jacks are given six pixels more than their own height.
const JackRow computerJacks[] {
    { "ADV", FlightComputer::advIn, 0, PortKind::gate, { 24, 372 } },
    { "CHG", FlightComputer::chgOut, 1, PortKind::gate, { 232, 372 } },
};
// 40 + 6 = 46 pixels, so a jack placed at y = 372 ends at 418, inside the CONTROL frame that ends
// at 424.
constexpr int jackHeight = Jack::height + 6;

juce::Font kernedLegendFont() { return withKerning (juce::Font (7.0f), 0.08f); }
} // namespace

FlightComputerPanel::FlightComputerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                          const juce::String& key, FlightComputer* computer, const juce::String& bay)
    : PanelBase ("FLIGHT COMPUTER", "8-SLOT PRESET COMPUTER", bay), module (computer)
{
    addKnobs (knobs, state, key, computerKnobs);
    orderBox = makeModeBox (state, key, orderRow);
    runButton = makeSwitch (state, key, runRow);
    addJacks (jacks, host, moduleIndex, computerJacks);

    showMakerBadge = false;
    showChildren (*this, knobs, orderBox, runButton, jacks);
}

FlightComputerPanel::~FlightComputerPanel() = default;

void FlightComputerPanel::resized()
{
    place (knobs, computerKnobs);
    orderBox->setBounds (orderRow.bounds);
    runButton->setBounds (runRow.bounds);
    // Jacks and rows are paired by index, so the jacks must keep the table's order.
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setBounds (boundsOf (computerJacks[i]).withHeight (jackHeight));
}

juce::Rectangle<float> FlightComputerPanel::slotSquare (int i)
{
    // Integer division picks the row and the remainder the column: slot 5 is column 1, row 1, at x
    // = 88, y = 288.
    return { (float) ((i % 4) * 62 + 26), (float) ((i / 4) * 62 + 226), 26.0f, 26.0f };
}

int FlightComputerPanel::litSlot() const
{
    // A null module counts as -1, and a negative slot lights the first one; 12 would light the
    // last, index 7.
    const int loaded = module != nullptr ? module->loadedSlot.load() : -1;
    return loaded >= 0 ? juce::jmin (loaded, slotCount - 1) : 0;
}

void FlightComputerPanel::paintContents (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto& t = currentTheme;

    drawSection (g, { 8, 40, w - 16, 150 }, "PROGRAM");
    drawSection (g, { 8, 200, w - 16, 152 }, "SLOTS"); // clear of the CONTROL tab
    drawSection (g, { 8, 358, w - 16, 66 }, "CONTROL");

    g.setColour (inkOnFace (t.legend));
    g.setFont (kernedLegendFont());
    g.drawText ("MIDI PROGRAM CHANGE PICKS A SLOT", 8, 426, w - 16, 10, juce::Justification::centred, true);

    // Read once before the loop, so exactly one slot is lit even if the module loads another
    // during painting.
    const auto lit = litSlot();
    for (int i = 0; i < slotCount; ++i)
    {
        const auto square = slotSquare (i);
        const auto fill = i == lit ? t.accent : t.detail.withAlpha (0.45f);
        g.setColour (fill);
        g.fillEllipse (square);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (square, 1.2f);

        g.setColour (i == lit ? readableTextOn (fill, juce::Colours::black) : inkOnFace (t.legend, fill));
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText (juce::String (i + 1), square, juce::Justification::centred, true);
    }

    // The loop leaves the last number's ink and bold font set, so both are set again.
    g.setColour (inkOnFace (t.legend));
    g.setFont (kernedLegendFont());
    g.drawText ("CLICK A SLOT TO CHOOSE ITS PATCH", 8, 336, w - 16, 10, juce::Justification::centred, true);
}

void FlightComputerPanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    // The base class adds its own areas first. Which slot is lit is not looked up, so either
    // colour adds all eight. The outline is 1.2 pixels wide and reaches 0.6 beyond the square,
    // which the 2-pixel margin covers.
    PanelBase::addDriftingAreas (areas, colours);

    // The lit slot in the accent colour, the others in the detail colour.
    if ((colours & (drift::detail | drift::accent)) != 0)
        for (int i = 0; i < slotCount; ++i)
            areas.add (slotSquare (i).expanded (2.0f).getSmallestIntegerContainer());
}

void FlightComputerPanel::mouseDown (const juce::MouseEvent& e)
{
    if (slotCallback)
    {
        for (int i = 0; i < slotCount; ++i)
        {
            // The whole square counts, corners outside the circle included. Squares lie 36 pixels
            // apart, so at most one can match.
            if (slotSquare (i).contains (e.position))
            {
                slotCallback (i);
                // A slot click ends here; the base class gets clicks that miss the slots, and
                // every click while no callback is set.
                return;
            }
        }
    }
    PanelBase::mouseDown (e);
}
} // namespace vexlor
