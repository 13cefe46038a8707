/*
 * Draws a shelf tile as a small module face and turns the mouse events on it into a drag report in
 * three phases. The mouse handlers all go through report(), which hands the tile, the phase and
 * the pointer's position to the callback, if one is set.
 */
#include "editor/ShelfTile.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"

namespace vexlor
{
ShelfTile::ShelfTile (const juce::String& text, const juce::String& moduleTitle, const juce::String& moduleSubtitle)
    : dragText (text), title (moduleTitle), subtitle (moduleSubtitle)
{
    setSize (width, height);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ShelfTile::mouseDown (const juce::MouseEvent& e) { report (0, e); }
void ShelfTile::mouseDrag (const juce::MouseEvent& e) { report (1, e); }
void ShelfTile::mouseUp (const juce::MouseEvent& e) { report (2, e); }

// Screen coordinates keep their meaning when the drag leaves the tile, which receives the events
// until the button is released.
void ShelfTile::report (int phase, const juce::MouseEvent& e)
{
    // A drop rebuilds the shelf and deletes this tile while the callback runs: it runs from a copy.
    if (auto callback = onDrag)
        callback (this, phase, e.getScreenPosition());
}

void ShelfTile::paint (juce::Graphics& g)
{
    const auto& t = currentTheme;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (t.caseBackground.brighter (0.18f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 4.0f, 1.5f);

    // The face is inset by 7 on each side, so a tile of 150 by 104 has a face of 136 by 90. The
    // limits at zero keep sizes from turning negative on a tile smaller than its margins.
    const juce::Rectangle<float> face (7.0f, 7.0f, std::max (0.0f, w - 14.0f), std::max (0.0f, h - 14.0f));
    g.setGradientFill (juce::ColourGradient (t.faceTop, 7.0f, 7.0f, t.faceBottom, 7.0f, 7.0f + face.getHeight(), false));
    g.fillRoundedRectangle (face, 2.0f);
    g.setColour (t.outline);
    g.drawRoundedRectangle (face, 2.0f, 1.0f);

    const auto r = face.toNearestInt();
    // The title gets at most the top 46 of the face. With a face 90 high, 90 - (46 + 8) = 36
    // remain for the subtitle.
    const int titleHeight = std::min (r.getHeight(), 46);

    g.setColour (inkOnFace (t.text));
    g.setFont (withKerning (juce::Font (12.5f, juce::Font::bold), 0.03f));
    g.drawFittedText (title.toUpperCase(), r.getX() + 5, r.getY() + 3, std::max (0, r.getWidth() - 10),
                      std::max (0, titleHeight - 6), juce::Justification::centredBottom, 2);

    g.setColour (inkOnFace (t.legend));
    g.setFont (withKerning (juce::Font (7.5f, juce::Font::plain), 0.05f));
    g.drawFittedText (subtitle.toUpperCase(), r.getX() + 6, r.getY() + titleHeight + 4, std::max (0, r.getWidth() - 12),
                      std::max (0, r.getHeight() - (titleHeight + 8)), juce::Justification::centredTop, 3);
}
} // namespace vexlor
