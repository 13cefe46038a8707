#pragma once

#include "panels/Theme.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace vexlor::test
{
// A graphics context that draws nothing and records where a paint call prints, in the painted
// component's pixels: every text it draws, measured with the font it is drawn in, and the
// section boxes with the tabs their captions sit on. Section boxes are the paths filled in the
// finish's detail colour (a stroke reaches the context as the path of its outline), tabs the
// rectangles filled in its faceMid colour. Rectangular clips count as a renderer's do, so a part
// of a large component can be painted alone.
class PrintRecorder : public juce::LowLevelGraphicsContext
{
public:
    struct Text
    {
        juce::String letters;        // the characters drawn, without the blanks between words
        juce::Rectangle<float> area; // the ink's width by the font's height; a caption's tab with it
        int ownBox = -1;             // the section box whose tab the text is the caption of
    };

    std::vector<juce::Path> boxes;

    // The texts in the order they were drawn; a section caption takes in the tab under it.
    std::vector<Text> texts() const
    {
        auto result = printed;
        for (auto& text : result)
            for (const auto& tab : tabs)
                if (tab.area.contains (text.area.getCentre()))
                {
                    text.area = text.area.getUnion (tab.area);
                    text.ownBox = tab.box;
                }
        return result;
    }

    //==============================================================================
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { addTransform (juce::AffineTransform::translation (o.toFloat())); }
    void addTransform (const juce::AffineTransform& t) override { current.transform = t.followedBy (current.transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        current.clip = current.clip.getIntersection (r.toFloat().transformedBy (current.transform));
        return ! isClipEmpty();
    }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return clipToRectangle (r.getBounds()); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}

    // Every drawText and drawFittedText asks this first: the glyphs that follow are a new text.
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        startsText = true;
        return current.clip.intersects (r.toFloat().transformedBy (current.transform));
    }

    juce::Rectangle<int> getClipBounds() const override
    {
        return current.clip.transformedBy (current.transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override { return current.clip.isEmpty(); }

    void saveState() override { saved.push_back (current); }
    void restoreState() override
    {
        if (! saved.empty())
        {
            current = saved.back();
            saved.pop_back();
        }
    }

    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }

    void setFill (const juce::FillType& fill) override { current.fill = fill; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override { fillRect (r.toFloat()); }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        if (isFilledIn (currentTheme.faceMid))
            tabs.push_back ({ r.transformedBy (current.transform), (int) boxes.size() - 1 });
    }

    void fillRectList (const juce::RectangleList<float>&) override {}

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        if (isFilledIn (currentTheme.detail))
        {
            boxes.push_back (path);
            boxes.back().applyTransform (t.followedBy (current.transform));
        }
    }

    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}

    void setFont (const juce::Font& font) override { current.font = font; }
    const juce::Font& getFont() override { return current.font; }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        const auto& font = current.font;
        const auto toComponent = t.followedBy (current.transform);

        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyph, outline);
        outline.applyTransform (juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                    .followedBy (toComponent));

        auto origin = juce::Point<float>().transformedBy (toComponent);
        const auto ink = outline.isEmpty() ? juce::Rectangle<float> (origin.x, origin.y, 0.0f, 0.0f) : outline.getBounds();
        const juce::Rectangle<float> line (ink.getX(), origin.y - font.getAscent(), ink.getWidth(), font.getHeight());

        if (startsText || printed.empty() || font != textFont)
        {
            printed.push_back ({ {}, line });
            textFont = font;
            startsText = false;
        }

        // The typefaces here number their glyphs by character, which names the text in a failure.
        auto& text = printed.back();
        text.area = text.area.getUnion (line);
        text.letters << juce::String::charToString ((juce::juce_wchar) glyph);
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip { -10000.0f, -10000.0f, 20000.0f, 20000.0f }; // in the painted component's pixels
        juce::FillType fill;
        juce::Font font;
    };

    struct Tab
    {
        juce::Rectangle<float> area;
        int box; // the box drawn last before the tab: the one it captions
    };

    bool isFilledIn (juce::Colour colour) const { return current.fill.isColour() && current.fill.colour == colour; }

    State current;
    std::vector<State> saved;
    std::vector<Text> printed;
    std::vector<Tab> tabs;
    juce::Font textFont;
    bool startsText = true;
};
} // namespace vexlor::test
