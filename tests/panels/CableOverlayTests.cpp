/*
 * Measures what the cable overlay paints, pixel by pixel, and checks the geometry behind it. The
 * fixture paints straight into an image, without a window, and tests compare single pixels with
 * expected colours or whole pictures with each other. To isolate a signal, a picture with
 * animation off is set against one with it on, so the cable, shadow and plugs cancel out. The
 * later tests tie painting to its bounds: nothing may land outside the region given for a cable,
 * and painting through a clip must give the same pixels as painting everything.
 */
#include "panels/CableOverlay.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
const juce::Colour caseGrey { 0xff404040 };
const juce::Colour blue { 0xff3a7bd5 };

// The overlay painted over a plain case, so that every colour it lays down can be measured.
struct CableOverlayDrawing : ::testing::Test
{
    CableOverlay overlay;

    void SetUp() override
    {
        // Theme and cable way are set through free functions and outlive a single test, so each
        // test starts by putting them back to a known choice.
        setTheme (0);
        setCableWay (0);
        overlay.setSize (400, 400);
    }

    juce::Image render (juce::Colour background = caseGrey)
    {
        // The image starts out cleared. With a transparent background nothing is filled in, so
        // afterwards a pixel with any alpha is one the overlay painted.
        juce::Image image (juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
        juce::Graphics g (image);
        if (! background.isTransparent())
            g.fillAll (background);
        overlay.paint (g);
        return image;
    }

    // A level cable 100 pixels long, whose lowest point (its middle) falls on a pixel's centre.
    CableVisual& addLevelCable (int cableIndex = 0)
    {
        CableVisual visual;
        visual.start = { 100.5f, 100.0f };
        visual.end = { 200.5f, 100.0f };
        visual.colour = blue.getARGB();
        visual.cableIndex = cableIndex;
        overlay.visuals.add (visual);
        // The reference points into the array itself. Adding another cable may move the elements
        // and clearing removes them, so fetch a new one after either.
        return overlay.visuals.getReference (overlay.visuals.size() - 1);
    }

    juce::Point<int> pixelAt (const CableVisual& visual, float t, float down = 0.0f)
    {
        // Rounding down gives the pixel that contains the point: the level cable's middle, (150.5,
        // 131.5), lies in pixel (150, 131).
        const auto p = overlay.makeCableCurve (visual.start, visual.end).pointAt (t);
        return { (int) std::floor (p.x), (int) std::floor (p.y + down) };
    }
};

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Compares exactly, without tolerance, and walks the size of the first image, so both must be
    // equally large.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

::testing::AssertionResult looksLike (juce::Colour seen, juce::Colour expected, int tolerance = 4)
{
    // The tolerance absorbs rounding when translucent layers are blended. The failure text gives
    // both colours in hex without their alpha.
    if (colourDistance (seen, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw " << seen.toDisplayString (false) << ", expected "
                                         << expected.toDisplayString (false);
}
} // namespace

TEST_F (CableOverlayDrawing, aCableHangsByItsLengthButNeverThroughTheFloor)
{
    // The overlay is 400 high; a cable keeps 12 pixels clear of its bottom edge but sags at least 8.
    struct Case
    {
        juce::Point<float> start, end;
        // The first three rows fit 26 + 0.16 times the distance between the ends: 100 gives 42,
        // 200 gives 58 and 1000 gives 186. The others are capped by the room under the lower end,
        // 400 - 12 - y, but not below 8: an end at 370 leaves 18, and one at 385 leaves 3, which
        // is raised to 8.
        float sag;
    };
    const Case cases[] = {
        { { 100, 100 }, { 200, 100 }, 42.0f },  // level, 100 apart, plenty of room
        { { 0, 100 }, { 1000, 100 }, 186.0f },  // a long cable hangs further
        { { 100, 100 }, { 100, 300 }, 58.0f },  // measured along the cable, not across
        { { 100, 370 }, { 200, 370 }, 18.0f },  // the floor stops it
        { { 100, 380 }, { 200, 380 }, 8.0f },   // exactly the least room
        { { 100, 385 }, { 200, 385 }, 8.0f },   // less than 20 pixels above the bottom edge
        { { 100, 376 }, { 100, 100 }, 12.0f },  // the lower end decides the room
        { { 100, 420 }, { 200, 420 }, 8.0f },   // ends below the overlay still sag
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (overlay.cableSag (c.start, c.end), c.sag) << c.start.toString() << " to " << c.end.toString();
}

TEST_F (CableOverlayDrawing, theCurveRunsThroughEvenlySpacedSamplesThatStopAtItsEnds)
{
    // A sag is the depth of the control points, not of the cable. At t = 0.5 the two controls
    // weigh 0.75 together, so the curve itself reaches down 0.75 * 42 = 31.5.
    const auto curve = overlay.makeCableCurve ({ 0, 0 }, { 100, 0 }); // sags 42: controls at (25, 42), (75, 42)
    struct Case
    {
        float t0, t1;
        // Counts steps, not points, so a path has one point more. Four steps from -0.5 to 1.5 give
        // t = -0.5, 0, 0.5, 1 and 1.5; those beyond the ends are held at 0 and 1, which is why
        // both end points appear twice.
        int count;
        std::vector<juce::Point<float>> points;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 2, { { 0, 0 }, { 50, 31.5f }, { 100, 0 } } },
        { -0.5f, 1.5f, 4, { { 0, 0 }, { 0, 0 }, { 50, 31.5f }, { 100, 0 }, { 100, 0 } } },
        { 0.25f, 0.75f, 1, { { 22.65625f, 23.625f }, { 77.34375f, 23.625f } } },
    };
    for (const auto& c : cases)
    {
        std::vector<juce::Point<float>> seen;
        const auto path = sampleCableBezier (curve, c.t0, c.t1, c.count);
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType != juce::Path::Iterator::closePath)
                seen.push_back ({ it.x1, it.y1 });
        ASSERT_EQ (seen.size(), c.points.size()) << c.t0 << " to " << c.t1;
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_LT (seen[i].getDistanceFrom (c.points[i]), 0.001f) << seen[i].toString();
    }

    // The cable's own path is that curve.
    const auto path = overlay.makeCablePath ({ 0, 0 }, { 100, 0 });
    // The curve is symmetrical, so half its length is also t = 0.5. The half pixel of slack allows
    // for measuring along a flattened path.
    EXPECT_LT (path.getPointAlongPath (path.getLength() * 0.5f).getDistanceFrom ({ 50, 31.5f }), 0.5f);
}

TEST_F (CableOverlayDrawing, theRepaintRegionOfACableHoldsEverythingDrawnForIt)
{
    overlay.setSize (800, 600);
    // The ends and the full sag, widened by 14 pixels: 100 - 14 = 86 on the left and top, 200 + 14
    // = 214 on the right, 100 + 42 + 14 = 156 at the bottom. The function gets no overlay height,
    // so the floor does not shorten the sag here.
    EXPECT_EQ (cableBounds ({ 100, 100 }, { 200, 100 }), juce::Rectangle<int> (86, 86, 128, 70));
    // With both ends on one point the sag is still 26, so the bottom is 140. Fractions round
    // outwards: 86.5 to 114.5 becomes 86 to 115, a width of 29.
    EXPECT_EQ (cableBounds ({ 100.5f, 100 }, { 100.5f, 100 }), juce::Rectangle<int> (86, 86, 29, 54));

    const std::pair<juce::Point<float>, juce::Point<float>> cables[] = {
        { { 100, 100 }, { 200, 100 } }, { { 400, 300 }, { 120, 80 } },  { { 300, 50 }, { 310, 500 } },
        { { 50, 580 }, { 700, 585 } },  { { 600, 590 }, { 100, 200 } }, { { 250.5f, 250.5f }, { 250.5f, 250.5f } },
    };
    for (const auto& [start, end] : cables)
    {
        // The cable under test is the one being dragged; the list of fixed cables stays empty, so
        // the ink counted below is not mixed with theirs.
        overlay.dragging = true;
        overlay.dragStart = start;
        overlay.dragEnd = end;
        const auto image = render (juce::Colours::transparentBlack);
        const auto bounds = cableBounds (start, end);

        int outside = 0, inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    ++inked;
                    outside += bounds.contains (x, y) ? 0 : 1;
                }
        // Without this, a cable that was not painted at all would pass the next check.
        EXPECT_GT (inked, 0);
        EXPECT_EQ (outside, 0) << start.toString() << " to " << end.toString() << " in " << bounds.toString();
    }
}

TEST_F (CableOverlayDrawing, aCableIsDrawnInLayersOverItsShadowWithAPlugAtEachEnd)
{
    // The level cable's middle lies 0.75 of its 42-pixel sag below its ends: on pixel (150, 131).
    addLevelCable();
    const auto image = render();
    // Black at 0.26 over the grey value 64 leaves about 47. The shadow's centre lies at 134.5 in
    // the middle column, so row 136 is under it and row 140 is clear of it.
    const auto shadow = caseGrey.overlaidWith (juce::Colours::black.withAlpha (0.26f));

    struct Spot
    {
        const char* what;
        juce::Point<int> at;
        juce::Colour colour;
    };
    const Spot spots[] = {
        { "body, below the highlight", { 150, 132 }, blue },
        { "highlight, a little above the middle", { 150, 130 }, blue.overlaidWith (blue.brighter (0.6f).withAlpha (0.8f)) },
        { "shadow, 3 pixels lower and wider", { 150, 136 }, shadow },
        { "nothing below the shadow", { 150, 140 }, caseGrey },
        { "nothing above the cable", { 150, 124 }, caseGrey },
        { "the start plug's core", { 100, 99 }, juce::Colour (0xff141416) },
        { "the end plug's core", { 200, 99 }, juce::Colour (0xff141416) },
        { "the start plug's rim", { 108, 99 }, blue.darker (0.65f) },
    };
    for (const auto& spot : spots)
        EXPECT_TRUE (looksLike (image.getPixelAt (spot.at.x, spot.at.y), spot.colour)) << spot.what;
}

TEST_F (CableOverlayDrawing, signalsShowOnlyWhileFlowIsOnAboveTheirThresholdsAndOnTheFirstCables)
{
    enum Kind { audio, gate, controlVoltage };
    struct Case
    {
        const char* what;
        // The kind decides which value counts. Audio starts to show between 0.07 and 0.09 and a
        // control voltage between 0.19 and 0.21, while a gate needs a pulse and its level does not
        // matter.
        Kind kind;
        float level;
        std::vector<float> pulses;
        // Telemetry covers indices 0 to 191. From 192 on a cable shows no signal, whatever its
        // level or pulses say.
        int cableIndex;
        bool shows;
    };
    const Case cases[] = {
        { "quiet audio", audio, 0.07f, {}, 0, false },
        { "audio just loud enough", audio, 0.09f, {}, 0, true },
        { "loud audio on the last cable with telemetry", audio, 5.0f, {}, 191, true },
        { "loud audio past the telemetry", audio, 5.0f, {}, 192, false },
        { "loud audio far past the telemetry", audio, 5.0f, {}, 200, false },
        { "a weak control voltage", controlVoltage, 0.19f, {}, 0, false },
        { "a control voltage just strong enough", controlVoltage, 0.21f, {}, 0, true },
        { "a gate without pulses, however high", gate, 10.0f, {}, 0, false },
        { "a gate with a pulse", gate, 0.0f, { 0.5f }, 0, true },
        { "a gate with a pulse past the telemetry", gate, 0.0f, { 0.5f }, 192, false },
    };
    for (const auto& c : cases)
    {
        overlay.visuals.clear();
        auto& visual = addLevelCable (c.cableIndex);
        visual.isAudio = c.kind == audio;
        visual.isGate = c.kind == gate;
        visual.level = c.level;
        visual.pulses.addArray (c.pulses.data(), (int) c.pulses.size());
        // A steady 3 puts an audio trace about 7 pixels below the cable's middle, where it changes
        // pixels that the cable does not cover.
        std::fill (std::begin (visual.scope), std::end (visual.scope), 3.0f);

        // The still picture must be taken with the same cable and before the flag goes on; the
        // signal is then the one thing that can differ between the two.
        overlay.animateSignals = false;
        const auto still = render();
        overlay.animateSignals = true;
        EXPECT_EQ (! sameImage (render(), still), c.shows) << c.what;
    }
}

TEST_F (CableOverlayDrawing, theScopeTraceFollowsTheSignalAcrossTheCableWithinFourteenPixels)
{
    auto& visual = addLevelCable();
    visual.isAudio = true;
    visual.level = 4.0f;
    overlay.animateSignals = true;
    // The reference picture already contains the cable and its shadow, so the comparison below is
    // left with what the trace changes.
    const auto flat = render();

    // Offsets at the cable's middle, where the cable runs level: positive values below it.
    const std::pair<float, float> cases[] = { { 10.0f, 14.0f }, { -10.0f, -14.0f }, { 2.5f, 6.0f }, { -4.0f, -9.6f }, { 100.0f, 14.0f } };
    for (const auto& [value, offset] : cases)
    {
        std::fill (std::begin (visual.scope), std::end (visual.scope), value);
        const auto image = render();

        // The middle column, away from the cable's own band, changes only where the trace runs.
        float rowSum = 0.0f, rows = 0.0f;
        for (int y = 131 - 30; y <= 131 + 30; ++y)
            if (std::abs (y - 131) > 4 && colourDistance (image.getPixelAt (150, y), flat.getPixelAt (150, y)) > 16)
            {
                rowSum += (float) y + 0.5f;
                rows += 1.0f;
            }
        // Stops the test if no trace was found, before the division by the row count.
        ASSERT_GT (rows, 0.0f) << value;
        // Averaging the centres of the changed rows gives the trace's middle line; 131.5 is the
        // cable's own middle.
        EXPECT_NEAR (rowSum / rows - 131.5f, offset, 1.0f) << "scope value " << value;
    }
}

TEST_F (CableOverlayDrawing, gatePulsesShowAsBrightSegmentsWithAWhiteHeadWhereTheyTravel)
{
    const std::vector<float> cases[] = { { 0.5f }, { 0.25f, 0.75f }, { 1.0f }, { -0.06f } };
    for (const auto& pulses : cases)
    {
        overlay.visuals.clear();
        auto& visual = addLevelCable();
        visual.isGate = true;
        visual.pulses.addArray (pulses.data(), (int) pulses.size());
        overlay.animateSignals = true;
        const auto image = render();

        for (const float p : pulses)
        {
            // Positions may run past the ends, and the head is then held at the nearer one: -0.06
            // is expected at t = 0, on the start plug.
            const float t = juce::jlimit (0.0f, 1.0f, p);
            const auto head = pixelAt (visual, t);
            const auto seen = image.getPixelAt (head.x, head.y);
            // The lowest channel tells white from the pulse's body: the brightened blue still has
            // a red of only about 128, so it cannot reach 215.
            EXPECT_GE (std::min ({ seen.getRed(), seen.getGreen(), seen.getBlue() }), 215) << "head of " << p;

            // Close to an end the probes would land on a plug or beyond the cable, so the body is
            // checked for 0.25, 0.5 and 0.75 only.
            if (t > 0.1f && t < 0.9f)
            {
                // Around the middle, 0.035 is about 4 pixels along the cable and 0.1 about 11, so
                // one probe falls on the segment and the other past it.
                const auto inside = pixelAt (visual, p + 0.035f);
                EXPECT_TRUE (looksLike (image.getPixelAt (inside.x, inside.y), blue.brighter (0.55f))) << "body of " << p;
                const auto beyond = pixelAt (visual, p + 0.1f);
                EXPECT_FALSE (looksLike (image.getPixelAt (beyond.x, beyond.y), blue.brighter (0.55f), 12)) << "past " << p;
            }
        }
    }
}

TEST_F (CableOverlayDrawing, theDropHintShowsTheTargetBayAndALabelBoxThatSaysWhatTheDropDoes)
{
    // Edges on pixel centres, so that the outlines cover whole pixels.
    overlay.hintBox = { 40.5f, 300.5f, 150, 80 };
    overlay.hintLabel = "IRIS GATE";
    // Painted before the hint is switched on. The last check expects exactly this picture again,
    // although the label, box and removal flag are still set by then.
    const auto nothing = render();
    overlay.hintShown = true;

    struct Case
    {
        bool withBay, remove;
    };
    for (const auto c : { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } })
    {
        SCOPED_TRACE (juce::String (c.withBay ? "a target bay" : "no target bay") + (c.remove ? ", removing" : ""));
        // An empty rectangle means that there is no target bay: neither its tint nor its outline
        // may then appear.
        overlay.dropBay = c.withBay ? juce::Rectangle<float> (200, 20, 150, 200) : juce::Rectangle<float>();
        overlay.hintRemove = c.remove;
        const auto image = render();

        const auto accent = currentTheme.accent;
        // The point (275, 120) is the centre of the bay, far from its outline and from the label
        // box.
        EXPECT_TRUE (looksLike (image.getPixelAt (275, 120), c.withBay ? caseGrey.overlaidWith (accent.withAlpha (0.15f)) : caseGrey));
        EXPECT_TRUE (looksLike (image.getPixelAt (200, 120), c.withBay ? accent : caseGrey)) << "the bay's outline";

        const auto boxFill = c.remove ? juce::Colour (0xffb43a32).withAlpha (0.88f) : currentTheme.faceMid.withAlpha (0.85f);
        const auto ink = c.remove ? juce::Colours::white : currentTheme.text;
        EXPECT_TRUE (looksLike (image.getPixelAt (50, 310), caseGrey.overlaidWith (boxFill)));
        EXPECT_TRUE (looksLike (image.getPixelAt (40, 340), ink)) << "the box's outline";
        // The box's centre is (115.5, 340.5), so the search for text ink starts in the middle of
        // the label.
        EXPECT_TRUE (hasColourNear (image, { 115, 340 }, ink, 20, 40)) << "the text";
        EXPECT_TRUE (looksLike (image.getPixelAt (20, 340), caseGrey)) << "nothing outside the box";

        // A removal says so, whatever the module.
        overlay.hintLabel = "VOID CHAMBER";
        // A new label has to change the picture when something is dropped in and must leave it
        // alone on a removal, where the label is not shown.
        EXPECT_EQ (sameImage (render(), image), c.remove) << "the label";
        // The label outlives the round. Left at the other text, the next round that shows it would
        // compare two equal pictures and fail.
        overlay.hintLabel = "IRIS GATE";
    }

    overlay.hintShown = false;
    EXPECT_TRUE (sameImage (render(), nothing));
}

namespace
{
// Cables of every shape: level, rising, falling, steep, right to left, near the floor, a point,
// straight down.
const std::pair<juce::Point<float>, juce::Point<float>> cableShapes[] = {
    { { 100, 100 }, { 200, 100 } }, { { 400, 300 }, { 120, 80 } },  { { 300, 50 }, { 310, 500 } },
    { { 50, 580 }, { 700, 585 } },  { { 600, 590 }, { 100, 200 } }, { { 250.5f, 250.5f }, { 250.5f, 250.5f } },
    { { 20, 30 }, { 780, 560 } },   { { 520, 60 }, { 520, 330 } },
};

// An audio cable whose scope trace swings to the full 14 pixels on both sides.
CableVisual loudAudioCable (juce::Point<float> start, juce::Point<float> end)
{
    CableVisual visual;
    visual.start = start;
    visual.end = end;
    visual.colour = blue.getARGB();
    visual.isAudio = true;
    visual.level = 5.0f;
    visual.colourMix = 0.5f;
    for (int i = 0; i < 64; ++i)
        visual.scope[i] = (i % 2 == 0 ? 10.0f : -10.0f);
    return visual;
}

int pixelsOutside (const juce::Image& a, const juce::Image& b, const std::vector<juce::Rectangle<int>>& boxes)
{
    int outside = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y)
                && std::none_of (boxes.begin(), boxes.end(), [&] (auto& box) { return box.contains (x, y); }))
                ++outside;
    return outside;
}
} // namespace

TEST_F (CableOverlayDrawing, theColumnsOfACablesReachHoldEverythingDrawnForItAndNeverOverlap)
{
    overlay.setSize (800, 600);
    overlay.animateSignals = true;
    // Taken while there are no cables, as the ground against which a cable's own ink is found.
    const auto nothing = render (juce::Colours::transparentBlack);

    for (const auto& [start, end] : cableShapes)
    {
        SCOPED_TRACE (start.toString() + " to " + end.toString());
        overlay.visuals.clear();
        overlay.visuals.add (loudAudioCable (start, end));
        auto& visual = overlay.visuals.getReference (0);

        // The margin of 16 has to hold the cable, its shadow and both plugs; signals are measured
        // separately further down, with the margin that belongs to their kind.
        const auto boxes = overlay.cableReach (start, end, 16.0f);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE (boxes[i].intersects (boxes[j])) << boxes[i].toString() << " and " << boxes[j].toString();

        // This picture stays valid as a reference for all three signals, because only the kind,
        // level and pulses of the cable change afterwards, not its course.
        overlay.animateSignals = false;
        const auto still = render (juce::Colours::transparentBlack);
        EXPECT_EQ (pixelsOutside (still, nothing, boxes), 0) << "the cable, its shadow and plugs";

        // Each kind of signal changes pixels only within its own, smaller reach.
        overlay.animateSignals = true;
        EXPECT_EQ (pixelsOutside (render (juce::Colours::transparentBlack), still, overlay.cableReach (start, end, CableOverlay::signalReach (visual))), 0)
            << "the loudest scope trace";

        // Neither audio nor gate means control voltage. The flags must be changed before the next
        // line asks for the reach, since that depends on the cable's present kind.
        visual.isAudio = false;
        visual.level = 10.0f;
        EXPECT_EQ (pixelsOutside (render (juce::Colours::transparentBlack), still, overlay.cableReach (start, end, CableOverlay::signalReach (visual))), 0)
            << "the strongest control voltage";

        visual.isGate = true;
        // Includes pulses just before the start and just past the end, where a segment could most
        // easily leave the columns.
        visual.pulses.addArray ({ -0.06f, 0.0f, 0.3f, 0.55f, 1.0f, 1.02f });
        EXPECT_EQ (pixelsOutside (render (juce::Colours::transparentBlack), still, overlay.cableReach (start, end, CableOverlay::signalReach (visual))), 0)
            << "gate pulses at the ends and between";
    }
}

TEST_F (CableOverlayDrawing, paintingAFewSmallAreasLaysDownThereWhatAWholePaintDoes)
{
    overlay.setSize (800, 600);
    overlay.animateSignals = true;
    for (const auto& [start, end] : cableShapes)
        overlay.visuals.add (loudAudioCable (start, end));
    // Turns two of the loud cables into other kinds, so that one picture holds a control voltage
    // at index 2, a gate at index 3 and audio on the rest.
    overlay.visuals.getReference (2).isAudio = false;
    overlay.visuals.getReference (3).isAudio = false;
    overlay.visuals.getReference (3).isGate = true;
    overlay.visuals.getReference (3).pulses.add (0.4f);
    overlay.dragging = true;
    overlay.dragStart = { 700, 100 };
    overlay.dragEnd = { 500, 400 };

    // Lamp-sized areas scattered over the cables and their crossings, one just below a cable where
    // only its shadow reaches, and one wide band.
    juce::RectangleList<int> areas;
    for (const auto& at : { juce::Point<int> { 150, 125 }, { 300, 200 }, { 305, 300 }, { 400, 560 }, { 600, 250 },
                            { 250, 250 }, { 120, 80 }, { 690, 110 }, { 528, 150 }, { 514, 335 }, { 122, 146 } })
        areas.add (juce::Rectangle<int> (24, 24).withCentre (at));
    areas.add ({ 0, 400, 800, 40 });

    // At the zoom of one and at zooms that put the areas' edges between the screen's pixels.
    for (const float zoom : { 1.0f, 0.64f, 1.37f })
    {
        SCOPED_TRACE (zoom);
        const auto scale = juce::AffineTransform::scale (zoom);
        const int w = (int) std::ceil (800.0f * zoom), h = (int) std::ceil (600.0f * zoom);
        const auto paintScaled = [&] (const std::function<void (juce::Graphics&)>& drawing)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            // Filled before the scale is added, so the grey covers the whole image at any zoom.
            // The drawing then works in the overlay's own coordinates, and so do the clips it
            // sets.
            g.fillAll (caseGrey);
            g.addTransform (scale);
            drawing (g);
            return image;
        };
        const auto whole = paintScaled ([&] (juce::Graphics& g) { overlay.paint (g); });
        const auto partial = paintScaled ([&] (juce::Graphics& g)
        {
            g.reduceClipRegion (areas);
            overlay.paint (g);
        });
        // As the editor's picture of the cabinet draws what went stale: one area at a time.
        const auto areaByArea = paintScaled ([&] (juce::Graphics& g)
        {
            for (const auto& area : areas)
            {
                // Puts the clip back after each area. Clips only ever shrink by intersection, so
                // without this the second area, which does not touch the first, would leave
                // nothing to paint.
                const juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (area);
                overlay.paint (g);
            }
        });

        // Without the signals, the whole paint is every cable drawn alone, one after the other.
        overlay.animateSignals = false;
        const auto still = paintScaled ([&] (juce::Graphics& g) { overlay.paint (g); });
        const auto drawnAlone = paintScaled ([&] (juce::Graphics& g)
        {
            // All shadows come before all cables, so that no shadow darkens a cable it crosses.
            // The dragged cable comes last, with a fainter shadow that does fall on the others.
            for (const auto& v : overlay.visuals)
                overlay.drawCableShadow (g, v.start, v.end, juce::Colours::black.withAlpha (0.26f), 6.5f, 3.0f);
            for (const auto& v : overlay.visuals)
                overlay.drawCable (g, v.start, v.end, juce::Colour (v.colour), 1.0f);
            overlay.drawCableShadow (g, overlay.dragStart, overlay.dragEnd, juce::Colours::black.withAlpha (0.18f), 6.5f, 3.0f);
            overlay.drawCable (g, overlay.dragStart, overlay.dragEnd, juce::Colour (overlay.dragColour), 0.8f);
        });
        // Back on for the next zoom, whose whole and clipped pictures have to include the signals
        // again.
        overlay.animateSignals = true;
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (colourDistance (still.getPixelAt (x, y), drawnAlone.getPixelAt (x, y)) > 4)
                    ++differing;
        EXPECT_EQ (differing, 0) << "the whole paint";

        juce::RectangleList<int> onScreen;
        // Integer rectangles are rounded outwards when transformed, to every pixel they touch: at
        // 0.64 an area from 138 to 162 becomes 88.32 to 103.68 and so covers columns 88 to 103.
        for (const auto& area : areas)
            onScreen.add (area.transformedBy (scale));

        // The renderer may round a colour a step differently, for each layer laid down, on the
        // last pixel before the right edge of a clip; nothing drawn may go missing, spill over or
        // be laid down twice.
        for (const auto* painted : { &partial, &areaByArea })
        {
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (colourDistance (painted->getPixelAt (x, y), onScreen.containsPoint (x, y) ? whole.getPixelAt (x, y) : caseGrey) > 4)
                        ++wrong;
            EXPECT_EQ (wrong, 0) << (painted == &partial ? "all areas at once" : "one area at a time");
        }
    }
    saveSnapshot (overlay, "cable-overlay-every-shape");
}
