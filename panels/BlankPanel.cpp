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
} // namespace vexlor
