/*
 * Shows a single sequencer track with its stages set around a circle. The controls come from
 * FlightPathPanel::Row, which gets its places from the layout here; onRing supplies the position
 * of each knob, lamp and printed number, so all three line up on the same spoke.
 */
#include "panels/OrbitPanel.h"
#include "modules/Orbit.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
// Also the centre of the circle drawn in paintContents, whose box starts at (278, 134) and is 184
// across; move them together.
const juce::Point<int> ringCentre { 370, 226 };
// Straight up from the centre, the numbers sit at 78, inside the drawn circle at 92; the 34-pixel
// knobs span 121 to 155 and the 20-pixel lamps 160 to 180, so they stay apart.
constexpr float knobRing = 138.0f, lampRing = 170.0f, numberRing = 78.0f;

// Row keeps a reference to its layout, so this has to outlive every panel.
const FlightPathPanel::Row::Layout orbitLayout {
    { {
        { "RATE", ".rate", { 14, 54, 58, 66 } },
        { "GLIDE", ".glide", { 14, 124, 58, 66 } },
        { "STAGES", ".steps", { 14, 194, 58, 66 } },
    } },
    { 14, 266, 58, 22 },
    { 14, 292, 58, 22 },
    { 14, 320, 58, 20 },
    { 14, 344, 108, 20 },
    { { { 14, 372 }, { 52, 372 }, { 90, 372 } } },
    OrbitPanel::stageCount,
    [] (int k) { return juce::Rectangle<int> (34, 34).withCentre ({}) + OrbitPanel::onRing (k, knobRing); },
    [] (int k) { return juce::Rectangle<int> (20, 20).withCentre ({}) + OrbitPanel::onRing (k, lampRing); },
};
} // namespace

OrbitPanel::OrbitPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                        const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("ORBIT", "TWELVE-STAGE CIRCULAR SEQUENCER", bay),
      track (state, host, moduleIndex, entry.key, 0, orbitLayout)
{
    showMakerBadge = false;
    track.addTo (*this, { &track.runButton, &track.quantButton, &track.rootBox, &track.scaleBox });
}

OrbitPanel::~OrbitPanel() = default;

juce::Point<int> OrbitPanel::onRing (int k, float radius)
{
    // Single precision throughout, so every stage lands on the same pixel on every platform.
    const float theta = (float) k * 6.2831855f / 12.0f - 1.5707964f;
    // The centre is added before the cast, so these positive sums all round down; casting the
    // offset alone would pull points towards the centre. With radius 138, stage 0 lands at (370,
    // 88) and stage 3 at (508, 226): clockwise, as y grows downwards.
    return { (int) (std::cos (theta) * radius + (float) ringCentre.x),
             (int) (std::sin (theta) * radius + (float) ringCentre.y) };
}

void OrbitPanel::resized()
{
    track.place ({});
}

void OrbitPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 132, 46, 460, 380 }, "STAGES");

    g.setColour (currentTheme.detail);
    g.drawEllipse (278.0f, 134.0f, 184.0f, 184.0f, 1.2f);

    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (7.0f));
    for (int k = 0; k < stageCount; ++k)
    {
        const auto centre = onRing (k, numberRing);
        g.drawText (juce::String (k + 1), centre.x - 8, centre.y - 4, 16, 8, juce::Justification::centred, true);
    }
}

void OrbitPanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    PanelBase::addDriftingAreas (areas, colours);

    // The ring, 184 pixels across: its square less the square well inside it.
    if ((colours & drift::detail) != 0)
    {
        const auto ring = juce::Rectangle<int> (278, 134, 184, 184);
        juce::RectangleList<int> band (ring.expanded (2));
        // The cut-out's corners lie about 88 pixels from the centre, short of the circle's inner
        // edge at 91.4, so no part of the line is lost.
        band.subtract (ring.withSizeKeepingCentre (124, 124));
        areas.add (band);
    }
}

void OrbitPanel::update (const Orbit& module)
{
    track.showStage (module.currentStep.load());
}
} // namespace vexlor
