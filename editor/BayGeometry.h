#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the cabinet's bays stand, in unzoomed content pixels: rows of six bays below the toolbar,
// a 12-pixel gap between rows. Column 0 starts at the cabinet's left edge, which moves with the
// shelf drawer.
namespace vexlor::bayGeometry
{
constexpr int bayWidth = 300;
constexpr int bayHeight = 432;
constexpr int rowPitch = 444;
constexpr int firstRowTop = 40;

// The bounds of a module of the given width (in bays) whose first bay is bay.
inline juce::Rectangle<int> bayBounds (int left, int bay, int width)
{
    return { left + (bay % 6) * bayWidth, firstRowTop + (bay / 6) * rowPitch, width * bayWidth, bayHeight };
}
} // namespace vexlor::bayGeometry
