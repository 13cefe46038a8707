#include "panels/CableOverlay.h"
#include "engine/ModuleGraph.h"
#include "panels/Theme.h"
#include <cstring>

namespace vexlor
{
namespace
{
juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// The room between a hanging cable and the overlay's bottom edge; it also keeps the cable's
// repaint region (which ignores the floor) at least as tall as the drawn cable.
constexpr float floorMargin = 12.0f;
constexpr float minimumSag = 8.0f;

float freeSag (juce::Point<float> start, juce::Point<float> end) { return 0.16f * start.getDistanceFrom (end) + 26.0f; }

constexpr float shadowThickness = 6.5f, shadowDrop = 3.0f;

// How far from its curve a cable lying still draws, plugs aside: its shadow's half thickness
// below its drop, and a pixel of anti-aliasing.
constexpr float bodyReach = shadowDrop + 0.5f * shadowThickness + 1.0f;

// All a plug draws: its body, and its shadow 9.6 pixels down.
juce::Rectangle<int> plugArea (juce::Point<float> at)
{
    return juce::Rectangle<float> (at.x - 10.0f, at.y - 10.0f, 20.0f, 22.0f).getSmallestIntegerContainer();
}

// How far anything drawn for a cable lies from its curve at most: the scope trace's 14 pixels
// and its line, the plugs' 8 and their shadow's 9.6, with room for anti-aliasing.
constexpr float reachMargin = 16.0f;

// Draws once, clipped to the bounds of those of the regions that meet the area being painted, and
// not at all when none does. The renderer sizes its work for every shape to the bounds of the
// clip and then cuts it to each rectangle of the clip: narrowed to one rectangle around the
// regions first, a stroke meets only the few areas that lie there.
template <typename Drawing>
void drawWithin (juce::Graphics& g, const std::vector<juce::Rectangle<int>>& regions, Drawing&& drawing)
{
    juce::Rectangle<int> bounds;
    for (const auto& region : regions)
        bounds = bounds.getUnion (region);
    if (! g.clipRegionIntersects (bounds))
        return;

    juce::Rectangle<int> reached;
    for (const auto& region : regions)
        if (g.clipRegionIntersects (region))
            reached = reached.getUnion (region);
    if (reached.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (reached))
        drawing();
}

// How strongly an audio or control-voltage signal shows, 0 to 1; below the minimum it does not.
constexpr float minimumStrength = 0.02f;

float signalStrength (const CableVisual& visual)
{
    return std::min ((visual.isAudio ? 0.25f : 0.1f) * visual.level, 1.0f);
}

// A point moved off the curve along its normal, for the scope trace.
juce::Point<float> offsetAlongNormal (const CableCurve& curve, float u, float offset)
{
    const auto here = curve.pointAt (u);
    const auto ahead = curve.pointAt (std::min (u + 0.02f, 1.0f)) - here;
    const float length = std::max (ahead.getDistanceFromOrigin(), 0.001f);
    return here + juce::Point<float> (-ahead.y, ahead.x) * (offset / length);
}
} // namespace

juce::Point<float> CableCurve::pointAt (float t) const noexcept
{
    const float u = 1.0f - t;
    return start * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) + end * (t * t * t);
}

// Between two samples the curve strays from the straight line by at most an eighth of the
// parameter step squared times its largest second derivative, which is 1.5 |dx| across and 6
// times its depth downwards.
CurveSamples::CurveSamples (const CableCurve& curve)
{
    for (int i = 0; i <= segments; ++i)
        points[(size_t) i] = curve.pointAt ((float) i / (float) segments);
    const float depth = curve.control1.y - std::min (curve.start.y, curve.end.y);
    deviation = (1.5f * std::abs (curve.end.x - curve.start.x) + 6.0f * depth) / (8.0f * segments * segments);
    bounds = juce::Rectangle<float>::findAreaContainingPoints (points.data(), (int) points.size());
}

bool CurveSamples::passesNear (juce::Rectangle<int> area, float distance) const
{
    // Edges count as inside: a cable hanging straight down has bounds without width.
    const auto box = area.toFloat().expanded (distance + deviation);
    const auto overlaps = [&box] (juce::Rectangle<float> r)
    {
        return r.getRight() >= box.getX() && r.getX() <= box.getRight() && r.getBottom() >= box.getY() && r.getY() <= box.getBottom();
    };
    if (! overlaps (bounds))
        return false;

    for (size_t i = 0; i < segments; ++i)
    {
        const juce::Line<float> piece (points[i], points[i + 1]);
        if (overlaps ({ piece.getStart(), piece.getEnd() }) && box.intersects (piece))
            return true;
    }
    return false;
}

juce::Rectangle<int> cableBounds (juce::Point<float> start, juce::Point<float> end)
{
    const float left = std::min (start.x, end.x) - 14.0f;
    const float top = std::min (start.y, end.y) - 14.0f;
    const float width = std::max (std::abs (end.x - start.x) + 28.0f, 0.0f);
    const float height = std::max (freeSag (start, end) + std::abs (end.y - start.y) + 28.0f, 0.0f);
    return juce::Rectangle<float> (left, top, width, height).getSmallestIntegerContainer();
}

juce::Path sampleCableBezier (const CableCurve& curve, float t0, float t1, int count)
{
    juce::Path path;
    for (int i = 0; i <= count; ++i)
    {
        const auto point = curve.pointAt (juce::jlimit (0.0f, 1.0f, t0 + (float) i * (t1 - t0) / (float) count));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    return path;
}

void drawCablePlug (juce::Graphics& g, juce::Point<float> at, juce::Colour colour, float alpha)
{
    const float px = at.x, py = at.y;

    // The renderer sizes its work for every shape to the whole clip: clipped to the plug's own
    // square, a plug on a long cable stays cheap.
    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (plugArea (at)))
        return;

    g.setColour (juce::Colours::black.withAlpha (0.3f * alpha));
    g.fillEllipse (px - 8.0f, py - 6.4f, 16.0f, 16.0f);

    const juce::Rectangle<float> body (px - 8.0f, py - 8.0f, 16.0f, 16.0f);
    g.setGradientFill ({ colour.brighter (0.5f).withAlpha (alpha), px - 3.0f, py - 4.0f,
                         colour.darker (0.4f).withAlpha (alpha), px + 4.0f, py + 5.0f, true });
    g.fillEllipse (body);
    g.setColour (colour.darker (0.65f).withAlpha (alpha));
    g.drawEllipse (body, 1.3f);

    g.setColour (juce::Colour (0xff141416).withAlpha (alpha));
    g.fillEllipse (px - 2.7f, py - 2.7f, 5.4f, 5.4f);

    g.setColour (juce::Colours::white.withAlpha (0.55f * alpha));
    g.fillEllipse (px - 4.6f, py - 5.2f, 2.8f, 2.1f);
}

//==============================================================================
CableOverlay::CableOverlay()
{
    setInterceptsMouseClicks (false, false);
}

CableOverlay::~CableOverlay() = default;

float CableOverlay::cableSag (juce::Point<float> start, juce::Point<float> end) const
{
    const float room = (float) getHeight() - floorMargin - std::max (start.y, end.y);
    if (room < minimumSag)
        return minimumSag;
    return std::min (freeSag (start, end), room);
}

CableCurve CableOverlay::makeCableCurve (juce::Point<float> start, juce::Point<float> end) const
{
    const float controlY = std::max (start.y, end.y) + cableSag (start, end);
    const float dx = end.x - start.x;
    return { start, { start.x + 0.25f * dx, controlY }, { start.x + 0.75f * dx, controlY }, end };
}

juce::Path CableOverlay::makeCablePath (juce::Point<float> start, juce::Point<float> end) const
{
    const auto curve = makeCableCurve (start, end);
    juce::Path path;
    path.startNewSubPath (curve.start);
    path.cubicTo (curve.control1, curve.control2, curve.end);
    return path;
}

// The outlines that strokePath would fill, made as it makes them: for the scale the graphics
// context draws at, so that filling them lays down the very same pixels.
CableOverlay::CableOutlines CableOverlay::outlineCable (juce::Point<float> start, juce::Point<float> end,
                                                       float scale) const
{
    const auto path = makeCablePath (start, end);
    CableOutlines outlines;
    roundStroke (shadowThickness).createStrokedPath (outlines.shadow, path, juce::AffineTransform::translation (0.0f, shadowDrop), scale);
    roundStroke (5.6f).createStrokedPath (outlines.rim, path, {}, scale);
    roundStroke (4.0f).createStrokedPath (outlines.core, path, {}, scale);
    roundStroke (1.4f).createStrokedPath (outlines.highlight, path, juce::AffineTransform::translation (-0.5f, -1.1f), scale);
    return outlines;
}

void CableOverlay::fillCable (juce::Graphics& g, const CableOutlines& outlines, juce::Point<float> start,
                              juce::Point<float> end, juce::Colour colour, float alpha)
{
    g.setColour (colour.darker (0.5f).withAlpha (alpha));
    g.fillPath (outlines.rim);
    g.setColour (colour.withAlpha (alpha));
    g.fillPath (outlines.core);
    g.setColour (colour.brighter (0.6f).withAlpha (0.8f * alpha));
    g.fillPath (outlines.highlight);

    drawCablePlug (g, start, colour, alpha);
    drawCablePlug (g, end, colour, alpha);
}

void CableOverlay::drawCable (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end,
                              juce::Colour colour, float alpha) const
{
    fillCable (g, outlineCable (start, end, g.getInternalContext().getPhysicalPixelScaleFactor()), start, end, colour, alpha);
}

void CableOverlay::drawCableShadow (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end,
                                    juce::Colour colour, float thickness, float drop) const
{
    g.setColour (colour);
    g.strokePath (makeCablePath (start, end), roundStroke (thickness), juce::AffineTransform::translation (0.0f, drop));
}

CableOverlay::StillCable& CableOverlay::stillCable (int index, float scale)
{
    if ((int) stillCables.size() != visuals.size())
        stillCables.resize ((size_t) visuals.size());

    const auto& visual = visuals.getReference (index);
    auto& still = stillCables[(size_t) index];
    if (still.start != visual.start || still.end != visual.end || still.height != getHeight() || still.scale != scale)
    {
        const CurveSamples samples (makeCableCurve (visual.start, visual.end));
        still = { visual.start, visual.end, getHeight(), scale, samples, cableReach (samples, reachMargin), {} };
    }
    return still;
}

bool CableOverlay::StillCable::liesIn (juce::Rectangle<int> area) const
{
    return plugArea (start).intersects (area) || plugArea (end).intersects (area) || samples.passesNear (area, bodyReach);
}

const CableOverlay::CableOutlines& CableOverlay::outlinesOf (StillCable& still)
{
    if (still.outlines.rim.isEmpty())
        still.outlines = outlineCable (still.start, still.end, still.scale);
    return still.outlines;
}

//==============================================================================
std::vector<juce::Rectangle<int>> CableOverlay::cableReach (juce::Point<float> start, juce::Point<float> end,
                                                            float margin) const
{
    return cableReach (CurveSamples (makeCableCurve (start, end)), margin);
}

std::vector<juce::Rectangle<int>> CableOverlay::cableReach (const CurveSamples& samples, float margin)
{
    const auto& points = samples.points;
    const auto start = points.front(), end = points.back();
    const float reach = margin + samples.deviation;

    // Columns side by side, about 96 pixels wide, each as tall as the curve within reach of it.
    // The curve runs left to right (or right to left) without turning back.
    const int left = (int) std::floor (std::min (start.x, end.x) - reach);
    const int right = (int) std::ceil (std::max (start.x, end.x) + reach);
    const int columns = juce::jmax (1, (right - left + 48) / 96);

    std::vector<juce::Rectangle<int>> boxes;
    boxes.reserve ((size_t) columns);
    for (int c = 0; c < columns; ++c)
    {
        const int x0 = left + (right - left) * c / columns, x1 = left + (right - left) * (c + 1) / columns;
        float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < CurveSamples::segments; ++i)
        {
            const auto a = points[i], b = points[i + 1];
            if (std::max (a.x, b.x) >= (float) x0 - reach && std::min (a.x, b.x) <= (float) x1 + reach)
            {
                top = std::min ({ top, a.y, b.y });
                bottom = std::max ({ bottom, a.y, b.y });
            }
        }
        if (top <= bottom)
            boxes.push_back (juce::Rectangle<int>::leftTopRightBottom (x0, (int) std::floor (top - reach), x1,
                                                                        (int) std::ceil (bottom + reach)));
    }
    return boxes;
}

void CableOverlay::addSignalArea (juce::RectangleList<int>& area, const CableVisual& visual, float reach) const
{
    // Whole cells of a coarse grid: where many cables move, their areas merge into few rectangles,
    // and every stroke painted under them is clipped against only those few.
    constexpr int cell = 64;
    const auto down = [] (int v) { return v >= 0 ? v / cell * cell : -((-v + cell - 1) / cell * cell); };
    if (reach > 0.0f)
        for (const auto& box : cableReach (visual.start, visual.end, reach))
            area.add (juce::Rectangle<int>::leftTopRightBottom (down (box.getX()), down (box.getY()),
                                                                down (box.getRight() + cell - 1), down (box.getBottom() + cell - 1)));
}

//==============================================================================
void CableOverlay::paint (juce::Graphics& g)
{
    paintCables (g);
    paintMotion (g);
}

// A cable is drawn only where it lies in the area being painted, within the columns of its reach
// that meet the area: a repaint of a few lamps leaves most cables out, and clips each stroke to a
// small region. The repaint of a lamp under a cable fills the outlines the cable's first painting
// made.
void CableOverlay::paintCables (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto clip = g.getClipBounds();

    // In the animated finish at the scale of one, where cables drew in the layer's tiles, band by
    // band, each band from the first such place in the clip to the last. A still finish repaints
    // too little beneath the cables to pay for the layer's drawing.
    if (scale == 1.0f && currentThemeIndex == auroraThemeIndex)
    {
        const auto& layer = stillCablesLayer();
        constexpr int tile = Layer::tile;
        const auto area = clip.getIntersection (layer.image.getBounds());
        for (int row = area.getY() / tile; row * tile < area.getBottom(); ++row)
        {
            juce::Rectangle<int> run;
            for (int column = area.getX() / tile; column * tile < area.getRight(); ++column)
                if (const auto inked = layer.inked[(size_t) (row * layer.columns + column)].getIntersection (area); ! inked.isEmpty())
                    run = run.getUnion (inked);
            if (! run.isEmpty())
                g.drawImage (layer.image, run.getX(), run.getY(), run.getWidth(), run.getHeight(), run.getX(), run.getY(),
                             run.getWidth(), run.getHeight());
        }
        return;
    }

    std::vector<int> reached;
    for (int i = 0; i < visuals.size(); ++i)
        if (stillCable (i, scale).liesIn (clip))
            reached.push_back (i);
    drawStillCables (g, reached);
}

juce::Image CableOverlay::stillCablesWithin (juce::Rectangle<int> area, juce::Point<int>& position)
{
    if (currentThemeIndex != auroraThemeIndex)
        return {};

    // Only where the tiles the area meets hold ink.
    const auto& layer = stillCablesLayer();
    const auto r = area.getIntersection (layer.image.getBounds());
    constexpr int tile = Layer::tile;
    juce::Rectangle<int> inked;
    for (int row = r.getY() / tile; ! r.isEmpty() && row <= (r.getBottom() - 1) / tile; ++row)
        for (int column = r.getX() / tile; column <= (r.getRight() - 1) / tile; ++column)
            if (const auto ink = layer.inked[(size_t) (row * layer.columns + column)].getIntersection (r); ! ink.isEmpty())
                inked = inked.isEmpty() ? ink : inked.getUnion (ink);
    if (inked.isEmpty())
        return {};

    position = inked.getPosition();
    juce::Image within (juce::Image::ARGB, inked.getWidth(), inked.getHeight(), false);
    const juce::Image::BitmapData source (layer.image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (within, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < inked.getHeight(); ++y)
        std::memcpy (target.getLinePointer (y), source.getPixelPointer (inked.getX(), inked.getY() + y),
                     (size_t) inked.getWidth() * sizeof (juce::PixelARGB));
    return within;
}

void CableOverlay::drawStillCables (juce::Graphics& g, const std::vector<int>& cables)
{
    const auto shadow = juce::Colours::black.withAlpha (0.26f);
    for (const int i : cables)
        drawWithin (g, stillCables[(size_t) i].reach, [&]
        {
            g.setColour (shadow);
            g.fillPath (outlinesOf (stillCables[(size_t) i]).shadow);
        });

    for (const int i : cables)
    {
        auto& still = stillCables[(size_t) i];
        drawWithin (g, still.reach, [&]
        {
            fillCable (g, outlinesOf (still), still.start, still.end, juce::Colour (visuals.getReference (i).colour), 1.0f);
        });
    }
}

const CableOverlay::Layer& CableOverlay::stillCablesLayer()
{
    std::vector<std::tuple<juce::Point<float>, juce::Point<float>, juce::uint32>> cables;
    cables.reserve ((size_t) visuals.size());
    for (const auto& visual : visuals)
        cables.emplace_back (visual.start, visual.end, visual.colour);

    const auto size = juce::Rectangle<int> (juce::jmax (1, getWidth()), juce::jmax (1, getHeight()));
    if (stillLayer.image.getBounds() == size && stillLayer.cables == cables)
        return stillLayer;

    stillLayer.cables = std::move (cables);
    ++stillLayer.stamp;
    stillLayer.image = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    {
        juce::Graphics g (stillLayer.image);
        std::vector<int> all;
        for (int i = 0; i < visuals.size(); ++i)
        {
            stillCable (i, 1.0f);
            all.push_back (i);
        }
        drawStillCables (g, all);
    }

    constexpr int tile = Layer::tile;
    stillLayer.columns = (size.getWidth() + tile - 1) / tile;
    const int rows = (size.getHeight() + tile - 1) / tile;
    stillLayer.inked.assign ((size_t) (stillLayer.columns * rows), {});
    const juce::Image::BitmapData pixels (stillLayer.image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < size.getHeight(); ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < size.getWidth(); ++x)
            if (line[x].getAlpha() != 0)
            {
                auto& inked = stillLayer.inked[(size_t) ((y / tile) * stillLayer.columns + x / tile)];
                inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });
            }
    }
    return stillLayer;
}

void CableOverlay::paintMotion (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (animateSignals)
        for (int i = 0; i < visuals.size(); ++i)
            if (const auto& visual = visuals.getReference (i); showsSignal (visual))
                drawWithin (g, stillCable (i, scale).reach, [&] { drawSignal (g, visual); });

    if (dragging)
    {
        drawWithin (g, cableReach (dragStart, dragEnd, reachMargin), [&]
        {
            drawCableShadow (g, dragStart, dragEnd, juce::Colours::black.withAlpha (0.18f), shadowThickness, shadowDrop);
            drawCable (g, dragStart, dragEnd, juce::Colour (dragColour), 0.8f);
        });
    }

    if (hintShown)
        drawDropHint (g);
}

bool CableOverlay::showsSignal (const CableVisual& visual)
{
    // Only the first cables have telemetry; the rest are drawn still.
    if (! juce::isPositiveAndBelow (visual.cableIndex, CableTelemetry::slots))
        return false;
    if (visual.isGate)
        return ! visual.pulses.isEmpty();
    return signalStrength (visual) >= minimumStrength;
}

float CableOverlay::signalReach (const CableVisual& visual)
{
    if (! showsSignal (visual))
        return 0.0f;

    // Half the widest stroke, or the scope trace's offset and half its line, and a pixel or two
    // of anti-aliasing.
    constexpr float antiAliasing = 2.0f;
    if (visual.isGate)
        return 4.1f + antiAliasing;
    if (! visual.isAudio)
        return 0.5f * (3.5f * signalStrength (visual) + 4.0f) + antiAliasing;

    float largest = 0.0f;
    for (const float s : visual.scope)
        largest = std::max (largest, std::abs (s));
    return std::max (1.8f, std::min (2.4f * largest, 14.0f) + 0.8f) + antiAliasing;
}

void CableOverlay::drawSignal (juce::Graphics& g, const CableVisual& visual) const
{
    if (! showsSignal (visual))
        return;

    const auto curve = makeCableCurve (visual.start, visual.end);
    const juce::Colour colour (visual.colour);
    const float t = signalStrength (visual);

    if (visual.isAudio)
    {

        const auto signal = currentTheme.signalColourA.interpolatedWith (currentTheme.signalColourB, visual.colourMix);
        g.setColour (signal.withAlpha (0.4f * t + 0.1f));
        g.strokePath (sampleCableBezier (curve, 0.0f, 1.0f, 24), roundStroke (3.6f));

        juce::Path trace;
        constexpr int points = CableTelemetry::scopePoints;
        for (int i = 0; i < points; ++i)
        {
            const float u = (float) i / (float) (points - 1);
            const auto point = offsetAlongNormal (curve, u, juce::jlimit (-14.0f, 14.0f, 2.4f * visual.scope[i]));
            if (i == 0)
                trace.startNewSubPath (point);
            else
                trace.lineTo (point);
        }
        g.setColour (signal.brighter (0.3f).withAlpha (0.55f * t + 0.35f));
        g.strokePath (trace, { 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    }
    else if (visual.isGate)
    {
        for (const float p : visual.pulses)
        {
            const auto pulse = sampleCableBezier (curve, p - 0.05f, p + 0.05f, 6);
            g.setColour (colour.withAlpha (0.95f));
            g.strokePath (pulse, roundStroke (8.2f));
            g.setColour (colour.brighter (0.55f));
            g.strokePath (pulse, roundStroke (4.6f));

            const auto head = curve.pointAt (juce::jlimit (0.0f, 1.0f, p));
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.fillEllipse (head.x - 2.2f, head.y - 2.2f, 4.4f, 4.4f);
        }
    }
    else
    {
        g.setColour (colour.brighter (0.45f).withAlpha (0.45f * t + 0.12f));
        g.strokePath (sampleCableBezier (curve, 0.0f, 1.0f, 24), roundStroke (3.5f * t + 4.0f));
    }
}

void CableOverlay::drawDropHint (juce::Graphics& g) const
{
    const auto& theme = currentTheme;

    if (dropBay.getWidth() > 0.0f && dropBay.getHeight() > 0.0f)
    {
        g.setColour (theme.accent.withAlpha (0.15f));
        g.fillRoundedRectangle (dropBay, 4.0f);
        g.setColour (theme.accent);
        g.drawRoundedRectangle (dropBay, 4.0f, 2.5f);
    }

    const auto box = hintRemove ? juce::Colour (0xffb43a32).withAlpha (0.88f) : theme.faceMid.withAlpha (0.85f);
    g.setColour (box);
    g.fillRoundedRectangle (hintBox, 4.0f);

    // The box is not quite opaque: whatever lies beneath, from black to white, shows a little.
    const auto ink = readableTextOn ({ juce::Colours::black.overlaidWith (box), juce::Colours::white.overlaidWith (box) },
                                     hintRemove ? juce::Colours::white : theme.text);
    g.setColour (ink);
    g.drawRoundedRectangle (hintBox, 4.0f, 1.5f);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (hintRemove ? juce::String ("REMOVE") : hintLabel, hintBox, juce::Justification::centred, true);
}
} // namespace vexlor
