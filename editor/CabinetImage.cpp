#include "editor/CabinetImage.h"
#include "editor/ImageLayers.h"
#include "panels/CableOverlay.h"
#include "panels/ControlFaces.h"
#include "panels/Drift.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace vexlor
{
namespace
{
// Copies an area of one image into another of the same pixel format; the area is in the
// coordinates in which the images' top-left corners lie at the origins given.
void copyPixels (const juce::Image& from, juce::Point<int> fromOrigin, juce::Image& to, juce::Point<int> toOrigin,
                 juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    const juce::Image::BitmapData source (from, area.getX() - fromOrigin.x, area.getY() - fromOrigin.y, area.getWidth(),
                                          area.getHeight());
    juce::Image::BitmapData target (to, area.getX() - toOrigin.x, area.getY() - toOrigin.y, area.getWidth(),
                                    area.getHeight(), juce::Image::BitmapData::writeOnly);
    const auto bytes = (size_t) area.getWidth() * (size_t) source.pixelStride;
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (target.getLinePointer (y), source.getLinePointer (y), bytes);
}

// Joins the rectangles lying in a row at one height, or in a column at one width, with no more
// than the spare number of pixels between two of them, into the rectangle around them: the areas a
// drift repaints lie in rows and columns of controls and outlines, and each repaint costs the
// window about as much as copying that many pixels more, and more the more of them it holds.
void joinNeighbours (std::vector<juce::Rectangle<int>>& areas, int spare = 800)
{
    for (const bool rows : { true, false })
    {
        // Where a rectangle lies across its row (or column), and where it starts and ends along it.
        const auto across = [rows] (juce::Rectangle<int> r)
        {
            return rows ? std::pair (r.getY(), r.getHeight()) : std::pair (r.getX(), r.getWidth());
        };
        const auto start = [rows] (juce::Rectangle<int> r) { return rows ? r.getX() : r.getY(); };
        const auto end = [rows] (juce::Rectangle<int> r) { return rows ? r.getRight() : r.getBottom(); };
        std::sort (areas.begin(), areas.end(),
                   [&] (auto a, auto b) { return std::pair (across (a), start (a)) < std::pair (across (b), start (b)); });

        size_t joined = 0;
        for (const auto r : areas)
        {
            if (auto* last = joined > 0 ? &areas[joined - 1] : nullptr;
                last != nullptr && across (r) == across (*last) && (start (r) - end (*last)) * across (r).second <= spare)
            {
                *last = last->getUnion (r);
                continue;
            }
            areas[joined++] = r;
        }
        areas.resize (joined);
    }
}

// For each row of an ARGB image, from its first pixel that is not clear to its last.
std::vector<juce::Range<int>> inkedRows (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::Range<int>> rows ((size_t) pixels.height);
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));
        int start = 0, end = pixels.width;
        while (start < end && row[start] == 0)
            ++start;
        while (end > start && row[end - 1] == 0)
            --end;
        rows[(size_t) y] = { start, end };
    }
    return rows;
}

void paintWithin (juce::Graphics& g, juce::Component& child, const std::function<void()>& painting)
{
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (child.getTransform());
    if (g.reduceClipRegion (child.getBounds()))
    {
        g.setOrigin (child.getPosition());
        painting();
    }
}
} // namespace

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
    beneath.clear();
    numDrifted = 0;
    layers.reset ({});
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
    pictureShown = ! area.isEmpty();
    if (area.isEmpty())
        return;

    // Moved, resized or released, or drawn in another finish: the whole picture is drawn again.
    if (! image.isValid() || area != imageArea || finishStamp != themeChangeCounter)
    {
        if (image.getBounds() != area.withZeroOrigin())
            image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
        imageArea = area;
        finishStamp = themeChangeCounter;
        stale = area;
        beneath.clear();
        numDrifted = 0;
    }

    // Taken off the stale list before they are drawn: a repaint asked for while drawing stays due.
    const auto clip = g.getClipBounds();
    auto due = stale;
    due.clipTo (clip);
    if (! due.isEmpty())
    {
        stale.subtract (due);
        drawStaleParts (due);
    }

    // The drifted parts, each from what lay beneath it (a control of images alone straight into the
    // picture's pixels); where that was not kept, as stale areas.
    juce::RectangleList<int> notKept;
    std::unique_ptr<juce::Graphics> redrawing;
    const auto cablesStamp = numDrifted == 0 || ! overlay.isVisible() ? -2 : overlay.stillCablesStamp();
    const auto dueNow = std::exchange (numDrifted, 0);
    for (size_t i = 0; i < dueNow; ++i)
    {
        const auto& part = drifted[i];
        auto* component = part.part.getComponent();
        const auto found = beneath.find (part.key);
        if (found != beneath.end())
            found->second.due = -1;
        const bool kept = component != nullptr && found != beneath.end() && found->second.part == component
                          && found->second.placed == placementOf (*component)
                          && std::all_of (part.area.begin(), part.area.end(),
                                          [&] (const auto& r) { return found->second.kept.containsRectangle (r); });
        if (kept && composeDrifted (part, cablesStamp))
            continue;
        if (kept)
        {
            if (redrawing == nullptr)
            {
                redrawing = std::make_unique<juce::Graphics> (image);
                redrawing->setOrigin (-imageArea.getPosition());
            }
            redrawDrifted (*redrawing, part, cablesStamp);
        }
        else
        {
            notKept.add (part.area);
        }
    }
    redrawing.reset();
    notKept.clipTo (imageArea);
    if (! notKept.isEmpty())
    {
        auto now = notKept;
        now.clipTo (clip);
        notKept.subtract (now);
        stale.add (notKept);
        drawStaleParts (now);
    }

    const juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (area))
    {
        copyToScreen (g);
        paintContent (g, Layer::above);
    }
}

// Through JUCE's software renderer, which draws every window, the picture's rows go straight into
// the renderer's pixels; through any other renderer or clip it is drawn as any image is.
void CabinetImage::copyToScreen (juce::Graphics& g) const
{
    if (ImageLayers::copyOpaque (g, image, imageArea.getPosition(), g.getClipBounds().getIntersection (imageArea)))
        return;

    // The image is drawn at the opacity of the colour.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.drawImageAt (image, imageArea.getX(), imageArea.getY());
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
        // What lay beneath a drifting part is kept anew where its painting passes through this
        // part; elsewhere in the part it is kept no more.
        for (auto& [key, kept] : beneath)
            if (kept.areas.getBounds().intersects (part))
                kept.kept.subtract (part);

        const juce::ScopedValueSetter<juce::RectangleList<int>> drawingPart (drawing, juce::RectangleList<int> (part));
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

    const int overlayIndex = content.getIndexOfChildComponent (&overlay);
    if (layer == Layer::beneath)
    {
        {
            const juce::Graphics::ScopedSaveState state (g);
            content.paint (g);
        }
        paintChildren (g, content, 0, overlayIndex);
        if (overlay.isVisible())
            paintWithin (g, overlay, [&] { overlay.paintCables (g); });
        return;
    }

    if (overlay.isVisible())
        paintWithin (g, overlay, [&] { overlay.paintMotion (g); });

    const auto clip = g.getClipBounds();
    for (int i = overlayIndex + 1; i < content.getNumChildComponents(); ++i)
        if (auto* child = content.getChildComponent (i);
            child->isVisible() && (child->isTransformed() || clip.intersects (child->getBounds())))
            paintWithin (g, *child, [&] { child->paintEntireComponent (g, false); });

    content.paintOverChildren (g);
}

//==============================================================================
// As Component::paintComponentAndChildren lays out one child's painting. No component beneath the
// cables is opaque, so none hides another from JUCE's painting either.
bool CabinetImage::enterChild (juce::Graphics& g, juce::Component& parent, int index, juce::Rectangle<int> parentClip)
{
    auto& child = *parent.getChildComponent (index);
    if (! child.isVisible())
        return false;

    if (child.isTransformed())
    {
        g.addTransform (child.getTransform());
        if (! (child.isPaintingUnclipped() && ! g.isClipEmpty()) && ! g.reduceClipRegion (child.getBounds()))
            return false;
    }
    else
    {
        if (! parentClip.intersects (child.getBounds()))
            return false;
        if (! child.isPaintingUnclipped() && ! g.reduceClipRegion (child.getBounds()))
            return false;
    }

    g.setOrigin (child.getPosition());
    return true;
}

void CabinetImage::paintChildren (juce::Graphics& g, juce::Component& parent, int first, int last)
{
    const auto clip = g.getClipBounds();
    for (int i = first; i < last; ++i)
    {
        // Most children lie away from a small part, or between the thin bands of a panel's
        // outlines: they cost no saving of the graphics' state.
        if (const auto* child = parent.getChildComponent (i);
            ! child->isVisible() || (! child->isTransformed() && ! g.clipRegionIntersects (child->getBounds())))
            continue;

        const juce::Graphics::ScopedSaveState state (g);
        if (! enterChild (g, parent, i, clip))
            continue;

        auto& child = *parent.getChildComponent (i);
        if (auto* cached = child.getCachedComponentImage())
            cached->paint (g);
        else
            paintKeeping (g, child);
    }
}

void CabinetImage::paintKeeping (juce::Graphics& g, juce::Component& component, bool keepItsOwn)
{
    // Effects and translucency go through JUCE's own painting, and keep nothing.
    if (component.getComponentEffect() != nullptr || component.getAlpha() < 1.0f)
    {
        component.paintEntireComponent (g, false);
        return;
    }

    auto* panel = dynamic_cast<PanelBase*> (&component);
    if (keepItsOwn && panel == nullptr && drift::mayShow (component))
        keepBeneath (component);

    {
        const juce::Graphics::ScopedSaveState state (g);
        if (panel != nullptr)
        {
            panel->paintFace (g);
            keepBeneath (*panel);
            panel->paintPrinting (g);
        }
        else
        {
            component.paint (g);
        }
    }

    paintChildren (g, component, 0, component.getNumChildComponents());

    const juce::Graphics::ScopedSaveState state (g);
    component.paintOverChildren (g);
}

//==============================================================================
juce::Rectangle<int> CabinetImage::placementOf (juce::Component& component) const
{
    return holder.getLocalArea (&component, component.getLocalBounds().toFloat()).getSmallestIntegerContainer();
}

juce::RectangleList<int> CabinetImage::driftingAreasOf (juce::Component& part, unsigned colours) const
{
    juce::RectangleList<int> areas;
    for (const auto& area : drift::areasOf (part, colours))
        areas.add (holder.getLocalArea (&part, area.toFloat()).getSmallestIntegerContainer());
    areas.clipTo (imageArea);
    return areas;
}

bool CabinetImage::isShownInContent (juce::Component& component) const
{
    for (auto* c = &component; c != nullptr && c != &content; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return content.isVisible();
}

void CabinetImage::keepBeneath (juce::Component& part)
{
    // Only the animated finish drifts; a change to it draws the whole picture again.
    if (drawing.isEmpty() || currentThemeIndex != auroraThemeIndex)
        return;

    auto& kept = beneath[&part];
    if (const auto placed = placementOf (part); kept.part != &part || kept.placed != placed)
    {
        if (kept.part != &part)
            kept.due = -1;
        kept.part = &part;
        kept.placed = placed;
        kept.areas.clear();
        kept.colours = 0;
        for (size_t i = 0; i < kept.areasOfColour.size(); ++i)
        {
            kept.areasOfColour[i] = driftingAreasOf (part, 1u << i);
            kept.areas.add (kept.areasOfColour[i]);
            if (! kept.areasOfColour[i].isEmpty())
                kept.colours |= 1u << i;
        }
        kept.kept.clear();
        kept.pixels.clear();
        for (const auto& area : kept.areas)
            kept.pixels.emplace_back (image.getFormat(), area.getWidth(), area.getHeight(), false);
    }

    if (! kept.areas.getBounds().intersects (drawing.getBounds()))
        return;

    auto pixels = kept.pixels.begin();
    for (const auto& area : kept.areas)
    {
        for (const auto& piece : drawing)
            copyPixels (image, imageArea.getPosition(), *pixels, area.getPosition(), area.getIntersection (piece));
        ++pixels;
    }

    auto now = kept.areas;
    now.clipTo (drawing);
    kept.kept.add (now);
}

void CabinetImage::repaintDrift (unsigned colours)
{
    // Painted afresh, the parts that show the colours are repainted as any change is.
    if (! pictureShown)
    {
        std::function<void (juce::Component&)> repaintShown = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (! child->isVisible() || child == &overlay)
                    continue;
                if (drift::mayShow (*child))
                    for (const auto& area : drift::areasOf (*child, colours))
                        child->repaint (area);
                repaintShown (*child);
            }
        };
        repaintShown (content);
        return;
    }

    for (auto it = beneath.begin(); it != beneath.end();)
    {
        auto& kept = it->second;
        auto* part = kept.part.getComponent();
        if (part == nullptr)
        {
            it = beneath.erase (it);
            continue;
        }
        ++it;

        // Most parts show one drifting colour, or none of those that moved.
        const auto shown = colours & kept.colours;
        if (shown == 0 || ! isShownInContent (*part))
            continue;
        const auto* area = &driftArea;
        if (juce::isPowerOfTwo (shown))
        {
            area = &kept.areasOfColour[(size_t) juce::findHighestSetBit (shown)];
        }
        else
        {
            driftArea.clear();
            for (size_t i = 0; i < kept.areasOfColour.size(); ++i)
                if ((shown & (1u << i)) != 0)
                    driftArea.add (kept.areasOfColour[i]);
        }

        repaintAreas.insert (repaintAreas.end(), area->begin(), area->end());
        if (kept.due < 0)
        {
            if (numDrifted == drifted.size())
                drifted.emplace_back();
            kept.due = (int) numDrifted++;
            auto& due = drifted[(size_t) kept.due];
            due.key = part;
            due.part = part;
            due.area.clear();
        }
        drifted[(size_t) kept.due].area.add (*area);
    }

    // The picture beneath stays as it is until the parts are drawn again.
    joinNeighbours (repaintAreas);
    const juce::ScopedValueSetter<bool> motion (motionOnly, true);
    for (const auto& r : repaintAreas)
        holder.repaint (r);
    repaintAreas.clear();
}

void CabinetImage::redrawDrifted (juce::Graphics& g, const Drifted& part, int cablesStamp)
{
    auto* component = part.part.getComponent();
    const auto& chain = chainTo (component);
    if (chain.isEmpty())
        return;

    auto& kept = beneath[component];
    const auto overlayIndex = content.getIndexOfChildComponent (&overlay);

    // A control one area at a time, as stale parts are drawn: every shape's work is sized to the
    // clip's bounds. A panel's printing at once: the areas are thin bands spread over the panel,
    // and its printing is costly to lay out, however little of it shows.
    std::vector<juce::RectangleList<int>> pieces;
    if (dynamic_cast<PanelBase*> (component) != nullptr)
        pieces.push_back (part.area);
    else
        for (const auto& area : part.area)
            pieces.emplace_back (area);

    for (const auto& area : pieces)
    {
        for (const auto& piece : area)
            putBack (kept, piece);

        const juce::ScopedValueSetter<juce::RectangleList<int>> drawingPart (drawing, area);
        const juce::Graphics::ScopedSaveState saved (g);
        if (! g.reduceClipRegion (area))
            continue;
        g.addTransform (content.getTransform());
        if (! g.reduceClipRegion (content.getBounds()))
            continue;
        g.setOrigin (content.getPosition());

        if (content.isTransformed())
            paintFrom (g, chain, 0);
        else
            paintOnward (g, chain);

        paintChildren (g, content, content.getIndexOfChildComponent (chain.getFirst()) + 1, overlayIndex);
        if (! overlay.isVisible())
            continue;

        // Untransformed, the still cables go straight into the picture's pixels.
        if (cablesKeptFor (kept, area, cablesStamp))
        {
            blendKeptCables (kept, area);
            continue;
        }
        paintWithin (g, overlay, [&] { overlay.paintCables (g); });
    }
}

bool CabinetImage::composeDrifted (const Drifted& part, int cablesStamp)
{
    auto* component = part.part.getComponent();
    if (component == nullptr || dynamic_cast<PanelBase*> (component) != nullptr || content.isTransformed()
        || overlay.isTransformed() || currentThemeIndex != auroraThemeIndex)
        return false;

    const auto& chain = chainTo (component);
    if (chain.isEmpty())
        return false;

    // Where the part shows, as its parents clip it; its origin in the holder.
    auto clip = part.area.getBounds().getIntersection (content.getBounds()).getIntersection (imageArea);
    auto origin = content.getPosition();
    for (auto* c : chain)
    {
        if (! c->isVisible() || c->isTransformed() || c->isPaintingUnclipped() || c->getComponentEffect() != nullptr
            || c->getAlpha() < 1.0f)
            return false;
        clip = clip.getIntersection (c->getBounds() + origin);
        origin += c->getPosition();
    }

    // Anything painted over the part by a sibling or a child is painted by the renderer.
    const auto coversClip = [&] (juce::Component& parent, int from, int to, juce::Point<int> parentOrigin)
    {
        const auto& children = parent.getChildren();
        return from < to && std::any_of (children.begin() + from, children.begin() + to, [&] (const juce::Component* child)
        {
            return child->isVisible() && (child->isTransformed() || clip.intersects (child->getBounds() + parentOrigin));
        });
    };
    if (coversClip (*component, 0, component->getNumChildComponents(), origin))
        return false;

    // What the part and its parents lay over it there, in the picture's coordinates.
    layers.reset (clip - imageArea.getPosition());
    {
        juce::Graphics g (layers);
        g.setOrigin (origin - imageArea.getPosition());
        {
            const juce::Graphics::ScopedSaveState state (g);
            component->paint (g);
        }
        {
            const juce::Graphics::ScopedSaveState state (g);
            component->paintOverChildren (g);
        }
        for (int level = chain.size() - 1; level > 0; --level)
        {
            auto& parent = *chain[level - 1];
            origin -= chain[level]->getPosition();
            if (coversClip (parent, parent.getIndexOfChildComponent (chain[level]) + 1, parent.getNumChildComponents(), origin))
                return false;
            g.setOrigin (-chain[level]->getPosition());
            const juce::Graphics::ScopedSaveState over (g);
            parent.paintOverChildren (g);
        }
    }
    if (! layers.onlyImages()
        || coversClip (content, content.getIndexOfChildComponent (chain.getFirst()) + 1, content.getIndexOfChildComponent (&overlay),
                       content.getPosition()))
        return false;

    // What lay beneath, the part's layers over it, area by area; the still cables over them.
    auto& kept = beneath[component];
    if (overlay.isVisible() && ! cablesKeptFor (kept, part.area, cablesStamp))
        return false;

    {
        juce::Image::BitmapData picture (image, juce::Image::BitmapData::readWrite);
        const auto at = imageArea.getPosition();
        for (const auto& area : part.area)
        {
            const auto piece = area.getIntersection (imageArea);
            const auto shown = piece.getIntersection (clip) - at;

            // Where the first layer covers the piece, it is blended over what lay beneath as that
            // is put back, in one pass.
            const auto* first = layers.getLayers().empty() ? nullptr : &layers.getLayers().front();
            const auto keptArea = std::find_if (kept.areas.begin(), kept.areas.end(), [&] (const auto& r) { return r.contains (piece); });
            if (first != nullptr && piece == shown + at && first->shown.contains (shown) && keptArea != kept.areas.end())
            {
                const auto& pixels = kept.pixels[(size_t) (keptArea - kept.areas.begin())];
                ImageLayers::blend (picture, first->image, first->position, shown, ImageLayers::Beneath { pixels, keptArea->getPosition() - at });
                layers.blendInto (picture, shown, 1);
                continue;
            }
            putBack (kept, piece);
            layers.blendInto (picture, shown);
        }
    }
    if (overlay.isVisible())
        blendKeptCables (kept, part.area);
    return true;
}

bool CabinetImage::cablesKeptFor (Beneath& kept, const juce::RectangleList<int>& area, int cablesStamp)
{
    // The overlay's picture of them holds what the overlay paints, where it lies in the content.
    const auto lying = content.getBounds().getIntersection (overlay.getBounds() + content.getPosition());
    if (content.isTransformed() || overlay.isTransformed() || currentThemeIndex != auroraThemeIndex
        || ! std::all_of (area.begin(), area.end(), [&] (const auto& r) { return lying.contains (r.getIntersection (imageArea)); }))
        return false;

    if (kept.cablesStamp != cablesStamp)
    {
        kept.cablesStamp = cablesStamp;
        kept.cables.clear();
        const auto cablesAt = content.getPosition() + overlay.getPosition();
        for (const auto& keptArea : kept.areas)
        {
            Beneath::Cables cables;
            cables.image = overlay.stillCablesWithin (keptArea - cablesAt, cables.position);
            cables.position += cablesAt;
            if (cables.image.isValid())
                cables.inked = inkedRows (cables.image);
            kept.cables.push_back (std::move (cables));
        }
    }
    return true;
}

void CabinetImage::blendKeptCables (const Beneath& kept, const juce::RectangleList<int>& area)
{
    juce::Image::BitmapData picture (image, juce::Image::BitmapData::readWrite);
    for (const auto& cables : kept.cables)
    {
        if (! cables.image.isValid())
            continue;
        const juce::Image::BitmapData source (cables.image, juce::Image::BitmapData::readOnly);
        const auto lying = cables.image.getBounds() + cables.position;
        for (const auto& r : area)
        {
            const auto piece = lying.getIntersection (r).getIntersection (imageArea);
            for (int y = piece.getY(); y < piece.getBottom(); ++y)
            {
                // Over a knob a cable is a stroke across it: a few pixels of each row.
                const auto row = y - cables.position.y;
                const auto inked = (cables.inked[(size_t) row] + cables.position.x).getIntersectionWith ({ piece.getX(), piece.getRight() });
                if (inked.isEmpty())
                    continue;
                auto* to = reinterpret_cast<juce::PixelARGB*> (picture.getPixelPointer (inked.getStart() - imageArea.getX(), y - imageArea.getY()));
                blendRow (to, reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (inked.getStart() - cables.position.x, row)),
                          inked.getLength());
            }
        }
    }
}

void CabinetImage::putBack (const Beneath& kept, juce::Rectangle<int> area)
{
    auto pixels = kept.pixels.begin();
    for (const auto& keptArea : kept.areas)
        copyPixels (*pixels++, keptArea.getPosition(), image, imageArea.getPosition(), keptArea.getIntersection (area));
}

const juce::Array<juce::Component*>& CabinetImage::chainTo (juce::Component* part)
{
    partChain.clearQuick();
    for (auto* c = part; c != nullptr && c != &content; c = c->getParentComponent())
        partChain.insert (0, c);
    if (partChain.isEmpty() || partChain.getFirst()->getParentComponent() != &content)
        partChain.clearQuick();
    return partChain;
}

// The part painted from where its drifting painting begins, over what lay beneath it, which was
// just put back: a panel from its printing on, anything else whole.
void CabinetImage::paintPartAgain (juce::Graphics& g, juce::Component& part)
{
    auto* panel = dynamic_cast<PanelBase*> (&part);
    if (panel == nullptr)
    {
        paintKeeping (g, part, false);
        return;
    }

    {
        const juce::Graphics::ScopedSaveState printing (g);
        panel->paintPrinting (g);
    }
    paintChildren (g, part, 0, part.getNumChildComponents());
    const juce::Graphics::ScopedSaveState over (g);
    part.paintOverChildren (g);
}

// Where no transform lies between the content and the part, straight to the part: the graphics go
// to its coordinates and clip to where its parents show it, as their painting would have them.
// Then back up through its parents, each painting what follows the part. The graphics end in the
// content's coordinates.
void CabinetImage::paintOnward (juce::Graphics& g, const juce::Array<juce::Component*>& chain)
{
    juce::Point<int> origin;
    for (auto* c : chain)
    {
        if (! c->isVisible() || ! g.reduceClipRegion (c->getBounds() + origin))
            return;
        origin += c->getPosition();
    }
    g.setOrigin (origin);

    paintPartAgain (g, *chain.getLast());

    for (int level = chain.size() - 1; level > 0; --level)
    {
        auto& parent = *chain[level - 1];
        g.setOrigin (-chain[level]->getPosition());
        paintChildren (g, parent, parent.getIndexOfChildComponent (chain[level]) + 1, parent.getNumChildComponents());
        const juce::Graphics::ScopedSaveState over (g);
        parent.paintOverChildren (g);
    }
    g.setOrigin (-chain.getFirst()->getPosition());
}

// The element of the chain at the level, painted from where its drifting painting begins, then
// what its parent paints after it; the graphics are in the parent's coordinates.
void CabinetImage::paintFrom (juce::Graphics& g, const juce::Array<juce::Component*>& chain, int level)
{
    auto& node = *chain[level];
    auto& parent = *node.getParentComponent();
    const juce::Graphics::ScopedSaveState state (g);
    if (! enterChild (g, parent, parent.getIndexOfChildComponent (&node), g.getClipBounds()))
        return;

    if (level == chain.size() - 1)
    {
        paintPartAgain (g, node);
        return;
    }

    paintFrom (g, chain, level + 1);
    paintChildren (g, node, node.getIndexOfChildComponent (chain[level + 1]) + 1, node.getNumChildComponents());
    const juce::Graphics::ScopedSaveState over (g);
    node.paintOverChildren (g);
}
} // namespace vexlor
