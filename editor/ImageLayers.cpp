#include "editor/ImageLayers.h"
#include "panels/ControlFaces.h"
#include <cstring>

namespace vexlor
{
namespace
{
// JUCE's software renderer copies an image through an edge table of its clip, blending every
// pixel as if it might be clear. Its current state (its target, its clip, its transform) is the
// renderer's own; read from here, an opaque picture can go straight into its pixels.
class SoftwareRendererState : private juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using State = juce::RenderingHelpers::SoftwareRendererSavedState;
    using ClipList = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;

    // Null where the graphics draw through another renderer.
    static State* of (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        return renderer != nullptr ? &*(renderer->*(&SoftwareRendererState::stack)) : nullptr;
    }
};
} // namespace

ImageLayers::ImageLayers (juce::Rectangle<int> area)
{
    reset (area);
}

void ImageLayers::reset (juce::Rectangle<int> area)
{
    static const juce::Font font; // made once: a font is dear to make and cheap to copy
    states.clear();
    states.push_back ({ {}, area, juce::FillType (juce::Colours::black), font });
    layers.clear();
    simple = true;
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

void ImageLayers::blendInto (juce::Image::BitmapData& picture, juce::Rectangle<int> area, size_t firstLayer) const
{
    for (auto layer = layers.begin() + (std::ptrdiff_t) juce::jmin (firstLayer, layers.size()); layer != layers.end(); ++layer)
        blend (picture, layer->image, layer->position, layer->shown.getIntersection (area));
}

void ImageLayers::blend (juce::Image::BitmapData& picture, const juce::Image& image, juce::Point<int> position,
                         juce::Rectangle<int> area, std::optional<Beneath> beneath)
{
    jassert (picture.pixelFormat == juce::Image::ARGB && image.getFormat() == juce::Image::ARGB);
    auto r = area.getIntersection (image.getBounds() + position);
    if (beneath)
        r = r.getIntersection (beneath->pixels.getBounds() + beneath->position);
    if (r.isEmpty())
        return;

    // Each pixel blended over the picture's, whatever its alpha: the blend leaves the picture's
    // pixel under one of nothing and replaces it under an opaque one.
    const juce::Image::BitmapData source (image, r.getX() - position.x, r.getY() - position.y, r.getWidth(), r.getHeight());
    std::optional<juce::Image::BitmapData> under;
    if (beneath)
        under.emplace (beneath->pixels, r.getX() - beneath->position.x, r.getY() - beneath->position.y, r.getWidth(), r.getHeight());
    for (int row = 0; row < r.getHeight(); ++row)
    {
        auto* to = reinterpret_cast<juce::PixelARGB*> (picture.getPixelPointer (r.getX(), r.getY() + row));
        blendRow (to, under ? reinterpret_cast<const juce::PixelARGB*> (under->getLinePointer (row)) : to,
                  reinterpret_cast<const juce::PixelARGB*> (source.getLinePointer (row)), r.getWidth());
    }
}

bool ImageLayers::copyOpaque (juce::Graphics& g, const juce::Image& picture, juce::Point<int> origin, juce::Rectangle<int> area)
{
    auto* state = SoftwareRendererState::of (g);
    if (state == nullptr || picture.getFormat() != juce::Image::ARGB)
        return false;
    if (state->clip == nullptr)
        return true;
    const auto* clip = dynamic_cast<const SoftwareRendererState::ClipList*> (state->clip.get());
    const auto format = state->image.getFormat();
    if (clip == nullptr || ! state->transform.isOnlyTranslated || (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;

    // Opaque pixels blend to themselves: each row is copied as it is, or without its alpha.
    const auto shift = state->transform.offset;
    const auto shown = area.getIntersection (picture.getBounds() + origin) + shift;
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    for (const auto& r : clip->clip)
    {
        const auto piece = r.getIntersection (shown).getIntersection (state->image.getBounds());
        if (piece.isEmpty())
            continue;
        juce::Image::BitmapData target (state->image, piece.getX(), piece.getY(), piece.getWidth(), piece.getHeight(),
                                        juce::Image::BitmapData::writeOnly);
        const auto from = piece.getPosition() - shift - origin;
        for (int y = 0; y < piece.getHeight(); ++y)
        {
            const auto* in = reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (from.x, from.y + y));
            if (format == juce::Image::ARGB)
            {
                std::memcpy (target.getLinePointer (y), in, (size_t) piece.getWidth() * sizeof (juce::PixelARGB));
                continue;
            }
            auto* out = reinterpret_cast<juce::PixelRGB*> (target.getLinePointer (y));
            for (int x = 0; x < piece.getWidth(); ++x)
                out[x].set (in[x]);
        }
    }
    return true;
}
} // namespace vexlor
