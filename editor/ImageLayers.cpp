#include "editor/ImageLayers.h"

namespace vexlor
{
ImageLayers::ImageLayers (juce::Rectangle<int> area)
{
    states.push_back ({ {}, area, juce::FillType (juce::Colours::black), juce::Font() });
}

void ImageLayers::setOrigin (juce::Point<int> delta)
{
    state().transform = juce::AffineTransform::translation (delta.toFloat()).followedBy (state().transform);
}

void ImageLayers::addTransform (const juce::AffineTransform& transform)
{
    state().transform = transform.followedBy (state().transform);
}

bool ImageLayers::wholeShift (juce::Point<int>& shift) const
{
    const auto& t = state().transform;
    if (! t.isOnlyTranslation() || t.getTranslationX() != std::floor (t.getTranslationX())
        || t.getTranslationY() != std::floor (t.getTranslationY()))
        return false;
    shift = { (int) t.getTranslationX(), (int) t.getTranslationY() };
    return true;
}

bool ImageLayers::clipToRectangle (const juce::Rectangle<int>& r)
{
    if (juce::Point<int> shift; wholeShift (shift))
        state().clip = state().clip.getIntersection (r + shift);
    else
        simple = false;
    return ! state().clip.isEmpty();
}

bool ImageLayers::clipToRectangleList (const juce::RectangleList<int>& list)
{
    if (list.getNumRectangles() == 1)
        return clipToRectangle (list.getRectangle (0));

    // A clip of many pieces is followed only where none of them meets the area.
    if (juce::Point<int> shift; wholeShift (shift) && ! (list.getBounds() + shift).intersects (state().clip))
        state().clip = {};
    else
        simple = false;
    return ! state().clip.isEmpty();
}

void ImageLayers::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    if (juce::Point<int> shift; ! wholeShift (shift) || (r + shift).intersects (state().clip))
        simple = false;
}

void ImageLayers::clipToPath (const juce::Path&, const juce::AffineTransform&)
{
    simple = false;
}

void ImageLayers::clipToImageAlpha (const juce::Image&, const juce::AffineTransform&)
{
    simple = false;
}

bool ImageLayers::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return r.toFloat().transformedBy (state().transform).getSmallestIntegerContainer().intersects (state().clip);
}

juce::Rectangle<int> ImageLayers::getClipBounds() const
{
    return state().clip.toFloat().transformedBy (state().transform.inverted()).getSmallestIntegerContainer();
}

void ImageLayers::restoreState()
{
    if (states.size() > 1)
        states.pop_back();
}

void ImageLayers::drawnWithin (juce::Rectangle<float> bounds)
{
    // A pixel around the shape for its anti-aliasing.
    if (bounds.transformedBy (state().transform).getSmallestIntegerContainer().expanded (1).intersects (state().clip))
        simple = false;
}

void ImageLayers::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    drawnWithin (path.getBoundsTransformed (transform));
}

void ImageLayers::drawLine (const juce::Line<float>& line)
{
    drawnWithin ({ line.getStart(), line.getEnd() });
}

void ImageLayers::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    const auto placed = transform.followedBy (state().transform);
    const auto x = placed.getTranslationX(), y = placed.getTranslationY();
    const auto whole = placed.isOnlyTranslation() && x == std::floor (x) && y == std::floor (y);

    if (! whole || image.getFormat() != juce::Image::ARGB || state().fill.colour.getAlpha() != 255)
    {
        drawnWithin (image.getBounds().toFloat().transformedBy (transform));
        return;
    }

    const juce::Point<int> position ((int) x, (int) y);
    if (const auto shown = state().clip.getIntersection (image.getBounds() + position); ! shown.isEmpty())
        layers.push_back ({ image, position, shown });
}

void ImageLayers::blendInto (juce::Image::BitmapData& picture, juce::Rectangle<int> area) const
{
    for (const auto& layer : layers)
        blend (picture, layer.image, layer.position, layer.shown.getIntersection (area));
}

void ImageLayers::blend (juce::Image::BitmapData& picture, const juce::Image& image, juce::Point<int> position,
                         juce::Rectangle<int> area)
{
    jassert (picture.pixelFormat == juce::Image::RGB && image.getFormat() == juce::Image::ARGB);
    const auto r = area.getIntersection (image.getBounds() + position);
    if (r.isEmpty())
        return;

    // Each pixel blended over the picture's; one of nothing leaves it and an opaque one replaces
    // it, as the blend comes out for them.
    const juce::Image::BitmapData source (image, r.getX() - position.x, r.getY() - position.y, r.getWidth(), r.getHeight());
    for (int row = 0; row < r.getHeight(); ++row)
    {
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (source.getLinePointer (row));
        auto* to = reinterpret_cast<juce::PixelRGB*> (picture.getPixelPointer (r.getX(), r.getY() + row));
        for (int x = 0; x < r.getWidth(); ++x)
        {
            if (const auto pixel = from[x]; pixel.getAlpha() == 255)
                to[x].set (pixel);
            else if (pixel.getNativeARGB() != 0)
                to[x].blend (pixel);
        }
    }
}
} // namespace vexlor
