#include "editor/CabinetImage.h"
#include "panels/CableOverlay.h"
#include "panels/Theme.h"

namespace vexlor
{
CabinetImage::CabinetImage (juce::Component& holderComponent, juce::Component& contentComponent, CableOverlay& cableOverlay)
    : holder (holderComponent), content (contentComponent), overlay (cableOverlay)
{
}

CabinetImage::~CabinetImage() = default;

void CabinetImage::repaintMotion (juce::Rectangle<int> area)
{
    const juce::ScopedValueSetter<bool> motion (motionOnly, true);
    overlay.repaint (area);
}

bool CabinetImage::invalidateAll()
{
    stale = imageArea;
    return true;
}

bool CabinetImage::invalidate (const juce::Rectangle<int>& area)
{
    if (! motionOnly)
        stale.add (area.getIntersection (imageArea));
    return true;
}

void CabinetImage::releaseResources()
{
    image = {};
}

juce::Rectangle<int> CabinetImage::pictureArea (juce::Graphics& g) const
{
    // Scaled again on its way to the screen, the copy would be resampled and blur; and a case that
    // lets the window show through could not be kept in an opaque picture.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || ! currentTheme.caseBackground.isOpaque())
        return {};

    // A zoomed content covers the pixels at its edges only in part.
    const auto covered = content.getBounds().toFloat().transformedBy (content.getTransform());
    const auto whole = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()),
                                                                (int) std::floor (covered.getRight()),
                                                                (int) std::floor (covered.getBottom()));

    // A viewport shows only some of a zoomed cabinet.
    auto shown = holder.getLocalBounds();
    if (auto* parent = holder.getParentComponent())
        shown = shown.getIntersection (holder.getLocalArea (parent, parent->getLocalBounds()));

    return whole.getIntersection (shown);
}

void CabinetImage::paint (juce::Graphics& g)
{
    const auto area = pictureArea (g);

    // Around the picture, and where there is none, everything is painted as usual.
    if (! area.contains (g.getClipBounds()))
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.excludeClipRegion (area);
        holder.paintEntireComponent (g, false);
    }
    if (area.isEmpty())
        return;

    // Moved, resized or released, or drawn in another finish: the whole picture is drawn again.
    if (! image.isValid() || area != imageArea || finishStamp != themeChangeCounter)
    {
        if (image.getBounds() != area.withZeroOrigin())
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        imageArea = area;
        finishStamp = themeChangeCounter;
        stale = area;
    }

    // Taken off the stale list before they are drawn: a repaint asked for while drawing stays due.
    auto due = stale;
    due.clipTo (g.getClipBounds());
    if (! due.isEmpty())
    {
        stale.subtract (due);
        drawStaleParts (due);
    }

    const juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (area))
    {
        copyToScreen (g);
        paintContent (g, Layer::above);
    }
}

// Band by band, each band only from the first to the last of its tiles that the clip meets: the
// renderer sizes its work for an image to the whole image, whatever the clip, and the clip of a
// few lamps spread over the cabinet is a long list of rectangles to cut that work to.
void CabinetImage::copyToScreen (juce::Graphics& g) const
{
    constexpr int tile = 64;
    const auto area = g.getClipBounds().getIntersection (imageArea);
    const auto copy = [&] (juce::Rectangle<int> run)
    {
        if (! run.isEmpty())
            g.drawImage (image, run.getX(), run.getY(), run.getWidth(), run.getHeight(), run.getX() - imageArea.getX(),
                         run.getY() - imageArea.getY(), run.getWidth(), run.getHeight());
    };

    g.setColour (juce::Colours::black);
    for (int y = area.getY(); y < area.getBottom(); y += tile)
    {
        juce::Rectangle<int> run;
        for (int x = area.getX(); x < area.getRight(); x += tile)
        {
            const auto cell = juce::Rectangle<int> (x, y, tile, tile).getIntersection (area);
            if (g.clipRegionIntersects (cell))
            {
                run = run.isEmpty() ? cell : run.getUnion (cell);
            }
            else
            {
                copy (run);
                run = {};
            }
        }
        copy (run);
    }
}

// One part at a time: the renderer sizes its work for every shape to the bounds of the clip, and
// the bounds of a few lamps spread over the cabinet are most of the cabinet.
void CabinetImage::drawStaleParts (const juce::RectangleList<int>& parts)
{
    const auto origin = imageArea.getPosition();
    juce::Graphics g (image);
    g.setOrigin (-origin);

    for (const auto& part : parts)
    {
        image.clear (part - origin);
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (part);
        paintContent (g, Layer::beneath);
    }
}

// What JUCE does for the holder's child and the child's children, split at the cable overlay: the
// content's own painting, the children beneath the overlay and the cables lying still make the
// picture; the overlay's moving layer and the children above it are painted over the picture.
void CabinetImage::paintContent (juce::Graphics& g, Layer layer)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (content.getTransform());
    if (! g.reduceClipRegion (content.getBounds()))
        return;
    g.setOrigin (content.getPosition());

    const auto within = [&g] (juce::Component& child, auto&& painting)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (child.getTransform());
        if (g.reduceClipRegion (child.getBounds()))
        {
            g.setOrigin (child.getPosition());
            painting();
        }
    };

    if (layer == Layer::beneath)
    {
        const juce::Graphics::ScopedSaveState state (g);
        content.paint (g);
    }

    const auto clip = g.getClipBounds();
    bool beneathOverlay = true;
    for (auto* child : content.getChildren())
    {
        if (child == &overlay)
        {
            beneathOverlay = false;
            if (overlay.isVisible())
                within (overlay, [&] { layer == Layer::beneath ? overlay.paintCables (g) : overlay.paintMotion (g); });
        }
        else if (beneathOverlay == (layer == Layer::beneath) && child->isVisible()
                 && (child->isTransformed() || clip.intersects (child->getBounds())))
        {
            within (*child, [&] { child->paintEntireComponent (g, false); });
        }
    }

    if (layer == Layer::above)
        content.paintOverChildren (g);
}
} // namespace vexlor
