#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace vexlor::test
{
// A text a component paints, read from its pixels: the component is painted twice, once as it
// is and once with every glyph left out. Where the two pictures differ is the text's ink; the
// ink's colour is its most strongly inked pixel, the background the median of what lies under
// the ink in the picture without it.
struct PaintedText
{
    juce::String letters;
    juce::Rectangle<int> area; // in the component's own pixels
    juce::Colour ink, background;
    float contrast = 0.0f;

    juce::String describe() const;
};

// Every text the component and its children paint in the area (the whole component when empty),
// measured at the scale, large enough for the strokes of small fonts to cover whole pixels. A
// text that leaves no pixel changed (drawn outside the area, or under something opaque) is left out.
std::vector<PaintedText> paintedTexts (juce::Component& component, juce::Rectangle<int> area = {}, float scale = 3.0f);
} // namespace vexlor::test
