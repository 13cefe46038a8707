/*
 * Paints two accent-coloured hexagons, one above the other, on a panel with empty titles, and
 * reports the rectangles they cover to callers tracking the accent colour.
 */
#include "panels/BlankPanel.h"
#include "panels/Theme.h"

namespace vexlor
{
BlankPanel::BlankPanel() : PanelBase ({}, {}, {}) {}

BlankPanel::~BlankPanel() = default;

void BlankPanel::paintContents (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (currentTheme.accent.withAlpha (0.85f));
    strokeHexagon (g, w * 0.5f, h * 0.30f, 44.0f);
    strokeHexagon (g, w * 0.5f, h * 0.62f, 44.0f);
}

// Centres and size must follow paintContents: 94 is twice the 44 passed there plus 3 pixels on
// each side. Without the accent bit, nothing is added.
void BlankPanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    // The hexagons' corners with half their stroke and a pixel of anti-aliasing.
    if ((colours & drift::accent) != 0)
        for (const auto height : { 0.30f, 0.62f })
            areas.add (juce::Rectangle<float> (94.0f, 94.0f)
                           .withCentre ({ (float) getWidth() * 0.5f, (float) getHeight() * height })
                           .getSmallestIntegerContainer());
}
} // namespace vexlor
