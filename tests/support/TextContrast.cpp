/*
 * Measures the contrast of the texts a component paints. paintedTexts paints once into a
 * PrintRecorder to learn where texts lie, then paints each spot twice, enlarged: through the plain
 * software renderer and through WithoutGlyphs, which draws the rest and notes where the glyphs
 * would go. measure compares the two pictures pixel by pixel. Both go through paintInto with the
 * same area and scale, since a difference from elsewhere would count as ink.
 */
#include "support/TextContrast.h"
#include "panels/Theme.h"
#include "support/PrintRecorder.h"
#include "support/WindowTest.h"
#include <optional>

namespace vexlor::test
{
namespace
{
// A software renderer that leaves every glyph out and notes where each would have gone, in the
// picture's pixels. A drawText or drawFittedText asks whether its area meets the clip before its
// glyphs: each such question starts a new text, as does a change of colour or font.
class WithoutGlyphs : public juce::LowLevelGraphicsContext
{
public:
    struct Text
    {
        juce::String letters;
        juce::Rectangle<float> area;
    };

    explicit WithoutGlyphs (const juce::Image& image) : renderer (image) {}

    std::vector<Text> texts;

    // The same answer as the software renderer's, so a component that asks paints alike in both
    // pictures.
    bool isVectorDevice() const override { return false; }
    // The renderer's own transform cannot be read back, so a copy is kept in step here. The new
    // step applies before the older ones: under a scale of 3, an origin of (10, 5) takes the local
    // point (0, 0) to (30, 15).
    void setOrigin (juce::Point<int> o) override
    {
        renderer.setOrigin (o);
        current.transform = juce::AffineTransform::translation (o.toFloat()).followedBy (current.transform);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        renderer.addTransform (t);
        current.transform = t.followedBy (current.transform);
    }
    float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }

    bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { renderer.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        startsText = true;
        return renderer.clipRegionIntersects (r);
    }
    juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
    bool isClipEmpty() const override { return renderer.isClipEmpty(); }

    // Both stacks must grow and shrink together, or the noted glyph areas drift from what the
    // renderer draws. A transparency layer saves the state too, so it pushes and pops in the same
    // way.
    void saveState() override
    {
        renderer.saveState();
        saved.push_back (current);
    }
    void restoreState() override
    {
        renderer.restoreState();
        popState();
    }
    void beginTransparencyLayer (float opacity) override
    {
        renderer.beginTransparencyLayer (opacity);
        saved.push_back (current);
    }
    void endTransparencyLayer() override
    {
        renderer.endTransparencyLayer();
        popState();
    }

    // Setting the same fill again does not split a text; only a change does.
    void setFill (const juce::FillType& fill) override
    {
        renderer.setFill (fill);
        if (! (fill == current.fill))
            startsText = true;
        current.fill = fill;
    }
    void setOpacity (float o) override { renderer.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override { renderer.fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { renderer.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { renderer.fillRectList (r); }
    // Lettering filled as a path is drawn here as well, so it appears in both pictures and is not
    // measured.
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { renderer.drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { renderer.drawLine (l); }

    void setFont (const juce::Font& font) override
    {
        renderer.setFont (font);
        if (font != current.font)
            startsText = true;
        current.font = font;
    }
    const juce::Font& getFont() override { return current.font; }

    // The glyph is not passed to the renderer, so its picture shows what lies under the text.
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        const auto& font = current.font;
        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyph, outline);
        // Spaces have no outline; they neither open a text nor widen one.
        if (outline.isEmpty())
            return;

        // JUCE gives outlines for a font height of 1, so the size comes first, then the glyph's
        // place, then the context's transform. A font of height 12 in a picture at scale 3 ends up
        // 36 pixels high.
        outline.applyTransform (juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                    .followedBy (t)
                                    .followedBy (current.transform));
        // A text is opened by its first visible glyph, so a clip question or colour change with no
        // glyph after it leaves no empty entry. The second test keeps back() valid.
        if (startsText || texts.empty())
        {
            texts.push_back ({});
            startsText = false;
        }
        auto& text = texts.back();
        text.area = text.area.isEmpty() ? outline.getBounds() : text.area.getUnion (outline.getBounds());
        text.letters << juce::String::charToString ((juce::juce_wchar) glyph);
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        juce::Font font;
    };

    void popState()
    {
        if (! saved.empty())
        {
            current = saved.back();
            saved.pop_back();
        }
    }

    juce::LowLevelGraphicsSoftwareRenderer renderer;
    State current;
    std::vector<State> saved;
    bool startsText = true;
};

// Maps the area's top left corner to the picture's: with the area at x 20 and scale 3, component x
// 25 lands on picture x 15. The black goes down before the transform and clip, so it fills the
// whole picture and gives see-through components the same ground both times.
void paintInto (juce::Component& component, juce::LowLevelGraphicsContext& context, juce::Rectangle<int> area, float scale)
{
    juce::Graphics g (context);
    g.setColour (juce::Colours::black);
    g.fillAll();
    g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
    g.reduceClipRegion (area);
    // True ignores the component's own alpha, so a faded component is measured as if fully opaque.
    component.paintEntireComponent (g, true);
}

// The ink is the most strongly inked pixel; the background the median, from dark to light, of the
// pixels the text changed, as they are without it.
std::optional<PaintedText> measure (const WithoutGlyphs::Text& text, const juce::Image& withText, const juce::Image& withoutText)
{
    // One pixel more on each side takes in antialiased edges; the intersection keeps the reads
    // inside both pictures.
    const auto pixels = text.area.getSmallestIntegerContainer().expanded (1).getIntersection (withText.getBounds());
    juce::Colour ink;
    int strongest = 0;
    std::vector<juce::Colour> under;
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
        {
            const auto inked = withText.getPixelAt (x, y), bare = withoutText.getPixelAt (x, y);
            const auto difference = colourDistance (inked, bare);
            // Small differences count as unchanged, so the faintest edge pixels weigh on neither
            // the ink nor the background.
            if (difference <= 8)
                continue;
            under.push_back (bare);
            if (difference > strongest)
            {
                strongest = difference;
                ink = inked;
            }
        }
    // Nothing changed visibly: the text was clipped away, covered, or of nearly the colour beneath
    // it.
    if (under.empty())
        return {};

    // With five pixels this is the third darkest, with four also the third. The median is a colour
    // really present under the text, and a few stray bright or dark pixels do not shift it as they
    // would a mean.
    const auto middle = under.begin() + (long) under.size() / 2;
    std::nth_element (under.begin(), middle, under.end(),
                      [] (auto a, auto b) { return a.getPerceivedBrightness() < b.getPerceivedBrightness(); });
    PaintedText painted;
    painted.letters = text.letters;
    painted.ink = ink;
    painted.background = *middle;
    painted.contrast = vexlor::contrastRatio (ink, *middle);
    return painted;
}
} // namespace

juce::String PaintedText::describe() const
{
    return "\"" + letters + "\" at " + area.toString() + ": " + ink.toDisplayString (false) + " on "
           + background.toDisplayString (false) + ", " + juce::String (contrast, 2) + ":1";
}

std::vector<PaintedText> paintedTexts (juce::Component& component, juce::Rectangle<int> area, float scale)
{
    if (area.isEmpty())
        area = component.getLocalBounds();

    // Where the texts are, found cheaply by painting into a recorder; then each text's own spot is
    // painted both ways. The rest of a panel (knobs, jacks, gradients) costs far more to draw.
    PrintRecorder printing;
    {
        juce::Graphics g (printing);
        g.reduceClipRegion (area);
        component.paintEntireComponent (g, true);
    }

    std::vector<PaintedText> found;
    for (const auto& spot : printing.texts())
    {
        // The margin leaves room for ink that reaches past the noted area, within the area asked
        // for.
        const auto place = spot.area.getSmallestIntegerContainer().expanded (2).getIntersection (area);
        if (place.isEmpty())
            continue;

        const auto width = juce::roundToInt ((float) place.getWidth() * scale);
        const auto height = juce::roundToInt ((float) place.getHeight() * scale);
        // A juce::Image is a handle to shared pixels, so the renderer can draw into one declared
        // const. The software type keeps those pixels in memory.
        const juce::Image withText (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        const juce::Image withoutText (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        juce::LowLevelGraphicsSoftwareRenderer plain (withText);
        paintInto (component, plain, place, scale);
        WithoutGlyphs recorder (withoutText);
        paintInto (component, recorder, place, scale);

        // The spot's text is the one painted over most of it; a neighbour reaching into the spot is
        // measured at its own.
        const WithoutGlyphs::Text* here = nullptr;
        // Starting from zero with a strict comparison leaves out texts that merely touch the spot,
        // and the first of equal overlaps wins.
        float overlap = 0.0f;
        for (const auto& text : recorder.texts)
        {
            // Brings the text from picture pixels back to component coordinates: at scale 3 in a
            // place at x 20, picture x 30 becomes 30 / 3 + 20 = 30.
            const auto common = (text.area / scale).translated ((float) place.getX(), (float) place.getY()).getIntersection (spot.area);
            if (common.getWidth() * common.getHeight() > overlap)
            {
                overlap = common.getWidth() * common.getHeight();
                here = &text;
            }
        }
        if (here == nullptr)
            continue;
        if (auto measured = measure (*here, withText, withoutText))
        {
            // Replaces the empty area measure left, rounded outwards to whole component pixels.
            measured->area = (here->area / scale).getSmallestIntegerContainer().translated (place.getX(), place.getY());
            found.push_back (*measured);
        }
    }
    return found;
}
} // namespace vexlor::test
