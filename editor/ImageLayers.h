#pragma once

#include <juce_graphics/juce_graphics.h>
#include <optional>
#include <vector>

namespace vexlor
{
// Stands in for the renderer while components paint over an area of a picture at its own pixels,
// to learn what they lay over it. Where all of that is opaque images at whole pixels, the layers
// can be blended straight into the picture, pixel for pixel as the renderer would; anything else
// drawn within the area (a shape, text, a clip that is not a rectangle, a transform) makes the
// painting one the renderer has to do.
class ImageLayers : public juce::LowLevelGraphicsContext
{
public:
    // The painting starts in the picture's coordinates, clipped to the area.
    explicit ImageLayers (juce::Rectangle<int> area);

    // Starts another painting as the constructor does, forgetting the last one; the room made for
    // its states and layers stays, so that painting one part after another costs no allocation.
    void reset (juce::Rectangle<int> area);

    struct Layer
    {
        juce::Image image;             // ARGB
        juce::Point<int> position;     // of its top-left pixel
        juce::Rectangle<int> shown;    // where it is blended: its bounds within the clip
    };

    // False once anything but an opaque ARGB image at whole pixels was drawn within the area.
    bool onlyImages() const noexcept { return simple; }
    const std::vector<Layer>& getLayers() const noexcept { return layers; }

    // Blends the layers from the one given on over the picture within the area given, as the
    // software renderer draws them.
    void blendInto (juce::Image::BitmapData& picture, juce::Rectangle<int> area, size_t firstLayer = 0) const;

    // Blends an ARGB image with its top-left pixel at the position over an opaque ARGB picture
    // within the area, as the software renderer blits it at full opacity. Given pixels beneath
    // (an image of the picture's format, its top-left pixel at the position given), the image is
    // blended over those instead and the result written into the picture.
    struct Beneath
    {
        const juce::Image& pixels;
        juce::Point<int> position;
    };
    static void blend (juce::Image::BitmapData& picture, const juce::Image& image, juce::Point<int> position,
                       juce::Rectangle<int> area, std::optional<Beneath> beneath = {});

    // Copies the area of an opaque ARGB picture, whose top-left pixel lies at the origin in the
    // graphics' coordinates, where the graphics' clip lets it, as drawing it would: straight into
    // JUCE's software renderer's pixels where it draws at whole pixels through a clip of
    // rectangles. False, having copied nothing, where the graphics are not drawn that way.
    static bool copyOpaque (juce::Graphics& g, const juce::Image& picture, juce::Point<int> origin, juce::Rectangle<int> area);

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> delta) override;
    void addTransform (const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>& r) override;
    bool clipToRectangleList (const juce::RectangleList<int>& list) override;
    void excludeClipRectangle (const juce::Rectangle<int>& r) override;
    void clipToPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform) override;
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override { return state().clip.isEmpty(); }

    void saveState() override { states.push_back (state()); }
    void restoreState() override;
    void beginTransparencyLayer (float) override { simple = false; }
    void endTransparencyLayer() override {}

    void setFill (const juce::FillType& fill) override { state().fill = fill; }
    void setOpacity (float opacity) override { state().fill.setOpacity (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override { drawnWithin (r.toFloat()); }
    void fillRect (const juce::Rectangle<float>& r) override { drawnWithin (r); }
    void fillRectList (const juce::RectangleList<float>& list) override { drawnWithin (list.getBounds()); }
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawLine (const juce::Line<float>& line) override;

    void setFont (const juce::Font& font) override { state().font = font; }
    const juce::Font& getFont() override { return state().font; }
    // Where a glyph lands is the font's business: one drawn anywhere near the area counts.
    void drawGlyph (int, const juce::AffineTransform&) override { simple = simple && state().clip.isEmpty(); }

private:
    struct State
    {
        juce::AffineTransform transform; // from the painting's coordinates to the picture's
        juce::Rectangle<int> clip;       // in the picture's coordinates
        juce::FillType fill;
        juce::Font font;
    };

    State& state() noexcept { return states.back(); }
    const State& state() const noexcept { return states.back(); }

    // The painting's transform as a shift by whole pixels, when it is one.
    bool wholeShift (juce::Point<int>& shift) const;
    // Something other than an image drawn over the bounds given, in the painting's coordinates.
    void drawnWithin (juce::Rectangle<float> bounds);

    std::vector<State> states;
    std::vector<Layer> layers;
    bool simple = true;
};
} // namespace vexlor
