/*
 * Builds, places and paints the controls of four panned sources, one band of knobs and jacks for
 * each, and draws the sources as numbered dots in a field. The constructor and resized share the
 * row constants. update copies levels and positions from the module into sources and asks for a
 * repaint; paintContents draws the dots from that copy, without touching the module.
 * addDriftingAreas names the places paintContents draws in the detail colour, so the two must
 * change together.
 */
#include "panels/VectorFieldPanel.h"
#include "modules/VectorField.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Channel c (from 0) sits one 84-pixel row below channel c - 1; the rows place channel 1's. The
// ids put the channel number between the instance key and the suffix; channel c's jacks are the
// row's input plus c.
constexpr int rowPitch = 84;

const KnobRow levelRow { "LEVEL", ".level", { 12, 51, 50, 56 } }; // below the channel's tab
const KnobRow angleRow { "ANGLE", ".angle", { 64, 52, 46, 52 } };
const KnobRow radiusRow { "RADIUS", ".radius", { 112, 52, 46, 52 } };
const KnobRow rateRow { "RATE", ".rate", { 160, 52, 46, 52 } };
const SwitchRow reverseRow { "REV", ".dir", { 210, 64, 38, 20 } };
// Input numbers run in groups of four: 0 to 3 for IN, 4 to 7 for X, 8 to 11 for Y. Channel 3 (c =
// 2) has inputs 2, 6 and 10; a fifth channel would run into the next group.
const JackRow inputRow { "IN", 0, 0, PortKind::audio, { 254, 48 } };
const JackRow xRow { "X", 4, 0, PortKind::controlVoltage, { 254, 88 } };
const JackRow yRow { "Y", 8, 0, PortKind::controlVoltage, { 292, 88 } };

// Two to a row.
const JackRow outputRows[] {
    { "FRONT L", 0, 1, PortKind::audio, { 340, 300 } },
    { "FRONT R", 1, 1, PortKind::audio, { 386, 300 } },
    { "REAR L", 2, 1, PortKind::audio, { 340, 360 } },
    { "REAR R", 3, 1, PortKind::audio, { 386, 360 } },
};

const SectionRow outputAndFieldSections[] {
    { { 338, 290, 246, 138 }, "QUAD OUTPUTS" },
    { { 344, 54, 234, 222 }, "SPATIAL FIELD" },
};

// The largest dot (level 1) has radius 9; its outline reaches 0.6 further and smoothing one pixel.
constexpr int dotReach = 11;
} // namespace

// Must stay above sourceRepaintArea: statics of one file are initialised in order of definition,
// and the next line reads this one. Grown by 11 on each side, it gives 339, 49, 244 by 232.
const juce::Rectangle<int> VectorFieldPanel::fieldArea { 350, 60, 222, 210 };
const juce::Rectangle<int> VectorFieldPanel::sourceRepaintArea = fieldArea.expanded (dotReach);

VectorFieldPanel::VectorFieldPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                    const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("VECTOR FIELD", "QUAD SPATIAL ROUTER", bay)
{
    showMakerBadge = false;

    for (size_t c = 0; c < numSources; ++c)
    {
        const auto prefix = entry.key + juce::String ((int) c + 1);
        levelKnobs[c] = makeKnob (state, prefix, levelRow);
        angleKnobs[c] = makeKnob (state, prefix, angleRow);
        radiusKnobs[c] = makeKnob (state, prefix, radiusRow);
        rateKnobs[c] = makeKnob (state, prefix, rateRow);
        reverseButtons[c] = makeSwitch (state, prefix, reverseRow);
        inputJacks[c] = makeJack (host, moduleIndex, inputRow, (int) c);
        xJacks[c] = makeJack (host, moduleIndex, xRow, (int) c);
        yJacks[c] = makeJack (host, moduleIndex, yRow, (int) c);

        showChildren (*this, levelKnobs[c], angleKnobs[c], radiusKnobs[c], rateKnobs[c], reverseButtons[c],
                      inputJacks[c], xJacks[c], yJacks[c]);
    }

    addJacks (outputJacks, host, moduleIndex, outputRows);
    showChildren (*this, outputJacks);
}

VectorFieldPanel::~VectorFieldPanel() = default;

// Each row needs the table it was built from, and the rowPitch that paintContents uses for the
// boxes. Channel 4's LEVEL knob belongs at y 51 + 3 * 84 = 303, five pixels inside its box, which
// starts at 46 + 252 = 298.
void VectorFieldPanel::resized()
{
    placeInBands (levelKnobs, levelRow, rowPitch);
    placeInBands (angleKnobs, angleRow, rowPitch);
    placeInBands (radiusKnobs, radiusRow, rowPitch);
    placeInBands (rateKnobs, rateRow, rowPitch);
    placeInBands (reverseButtons, reverseRow, rowPitch);
    placeInBands (inputJacks, inputRow, rowPitch);
    placeInBands (xJacks, xRow, rowPitch);
    placeInBands (yJacks, yRow, rowPitch);
    place (outputJacks, outputRows);
}

const std::array<juce::Colour, 4>& VectorFieldPanel::sourceColours()
{
    static const std::array<juce::Colour, 4> colours { currentTheme.capColour1, currentTheme.accent,
                                                       juce::Colour (0xff5f9e6e), juce::Colour (0xffd0802e) };
    return colours;
}

void VectorFieldPanel::paintContents (juce::Graphics& g)
{
    // Each box ends clear of the tab that captions the next one.
    for (int k = 1; k <= numSources; ++k)
        drawSection (g, { 8, 46 + rowPitch * (k - 1), 322, 78 }, "CH " + juce::String (k));
    drawSections (g, outputAndFieldSections);

    const auto field = fieldArea.toFloat();
    const auto centre = field.getCentre();
    const auto fieldColour = currentTheme.detail.withAlpha (0.5f);
    g.setColour (fieldColour);
    g.drawRect (field, 1.0f);
    g.drawLine (centre.x, field.getY(), centre.x, field.getBottom(), 0.6f);
    g.drawLine (field.getX(), centre.y, field.getRight(), centre.y, 0.6f);
    g.setColour (inkOnFace (fieldColour));
    g.setFont (juce::Font (6.5f));
    g.drawText ("FL", 352, 62, 20, 8, juce::Justification::left, true);
    g.drawText ("FR", 550, 62, 20, 8, juce::Justification::right, true);
    g.drawText ("RL", 352, 260, 20, 8, juce::Justification::left, true);
    g.drawText ("RR", 550, 260, 20, 8, juce::Justification::right, true);

    const auto& colours = sourceColours();
    g.setFont (juce::Font (7.0f, juce::Font::bold));
    for (size_t i = 0; i < numSources; ++i)
    {
        const auto& source = sources[i];
        // Positions from -1 to 1 span the whole field, and y is subtracted so that positive values
        // go up the screen. With the centre at 461, 165, a source at x 0.5, y -0.5 lands at 516.5,
        // 217.5.
        const auto cx = source.x * field.getWidth() * 0.5f + centre.x;
        const auto cy = centre.y - source.y * field.getHeight() * 0.5f;
        // The radius runs from 4 at level 0 to 9 at level 1, so a silent source still shows. A
        // larger maximum needs a larger dotReach, or a moving dot leaves traces outside the
        // repainted area.
        const auto r = source.level * 5.0f + 4.0f;
        const juce::Rectangle<float> dot { cx - r, cy - r, 2.0f * r, 2.0f * r };

        // Opacity follows the level too: 0.25 at 0, 0.6 at 0.5, 0.95 at 1. The limit keeps an
        // out-of-range level from giving withAlpha an invalid value.
        const auto fill = colours[i].withAlpha (juce::jlimit (0.0f, 1.0f, source.level * 0.7f + 0.25f));
        g.setColour (fill);
        g.fillEllipse (dot);
        g.setColour (colours[i]);
        g.drawEllipse (dot, 1.2f);
        g.setColour (inkOnFace (colours[i], fill));
        g.drawText (juce::String (i + 1), (int) cx - 6, (int) cy - 4, 12, 8, juce::Justification::centred, true);
    }
}

void VectorFieldPanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    PanelBase::addDriftingAreas (areas, colours);

    // The field's outline, its cross and its corner names.
    if ((colours & drift::detail) != 0)
    {
        areas.add (outlineBand (fieldArea, 2, 2));
        areas.add ({ fieldArea.getCentreX() - 2, fieldArea.getY(), 4, fieldArea.getHeight() });
        areas.add ({ fieldArea.getX(), fieldArea.getCentreY() - 2, fieldArea.getWidth(), 4 });
        // These rectangles repeat those of the corner names in paintContents and must move with
        // them.
        for (const auto corner : { juce::Rectangle<int> (352, 62, 20, 8), { 550, 62, 20, 8 }, { 352, 260, 20, 8 }, { 550, 260, 20, 8 } })
            areas.add (corner.expanded (1));
    }
}

void VectorFieldPanel::update (const VectorField& module)
{
    for (size_t c = 0; c < numSources; ++c)
    {
        const SourceDot now { module.sourceLevels[c].load(), module.sourceX[c].load(), module.sourceY[c].load() };
        auto& shown = sources[c];
        // shown holds the values last accepted for drawing, not those of the last poll, so slow
        // movement adds up: x rising by 0.004 a poll repaints at the third, at 0.012. An x step of
        // 0.01 is about one pixel (0.01 * 111); a level step of 0.02 changes the radius by 0.1.
        if (std::abs (now.level - shown.level) > 0.02f || std::abs (now.x - shown.x) > 0.01f
            || std::abs (now.y - shown.y) > 0.01f)
        {
            shown = now;
            repaint (sourceRepaintArea);
        }
    }
}
} // namespace vexlor
