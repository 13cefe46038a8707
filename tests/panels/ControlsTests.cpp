/*
 * Exercises the small controls that panels are made of: a typical test builds one, shows it in a
 * window, drives it with the mouse or from the host, and reads back the parameter, the control or
 * the pixels of a snapshot. Knobs, stepper, mode box and switch are tied to parameters in the
 * shared state and have to follow both ways, from gesture to parameter and from host to control.
 * Jacks report to a recording cable host instead. The last tests need no window: they compare
 * tinted and stored pictures with freshly drawn ones.
 */
#include "support/PanelChecks.h"
#include "panels/ControlFaces.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
const juce::Colour holdRing { 0xffb43a32 };

// Controls bound to a real processor's parameters, shown in a window and driven by the mouse.
struct Controls : PanelFixture
{
    void SetUp() override
    {
        PanelFixture::SetUp();
        setTheme (1); // "Midnight": a dark face, so painted details stand out
    }

    static juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
};

// Paints the whole knob and not just its slider, because the ring lies outside the slider's
// bounds. With the dial at 9, 9 and 49 wide, as in a knob of 68 by 80, the pixel looked at is 6,
// 33. The knob needs its bounds before the call.
bool ringShows (LabeledKnob& knob)
{
    const auto image = saveSnapshot (knob, "knob-hold-ring");
    const auto dial = knob.slider.getBounds();
    // The ring runs 3 pixels outside the dial; its leftmost point is level with the centre.
    return hasColourNear (image, { dial.getX() - 3, dial.getCentreY() }, holdRing, 1, 40);
}
} // namespace

TEST_F (Controls, draggingAKnobUpTurnsItsParameterAndTheHostMovesTheKnob)
{
    LabeledKnob knob (state, "osc1.timbre", "TIMBRE", 0);
    knob.setBounds (0, 0, 68, 80);
    TestWindow window (knob);

    const auto before = value ("osc1.timbre");
    const auto centre = centreOf (knob.slider);
    mouse.dragFromTo (knob.slider, centre, centre.translated (0.0f, -60.0f));
    EXPECT_GT (value ("osc1.timbre"), before + 1.0f);

    const auto raised = value ("osc1.timbre");
    // The result is compared with the raised value and not with the first one, since 40 pixels
    // down need not undo 60 pixels up.
    mouse.dragFromTo (knob.slider, centre, centre.translated (0.0f, 40.0f));
    EXPECT_LT (value ("osc1.timbre"), raised);

    setFromHost ("osc1.timbre", 8.0f);
    EXPECT_NEAR (knob.slider.getValue(), 8.0, 1.0e-4);
    saveSnapshot (knob, "knob-at-8");
}

TEST_F (Controls, aLeftDoubleClickOrAnAltClickReturnsTheKnobToItsDefaultButARightDoubleClickDoesNot)
{
    LabeledKnob knob (state, "osc1.timbre", "TIMBRE", 0);
    knob.setBounds (0, 0, 68, 80);
    TestWindow window (knob);
    const auto centre = centreOf (knob.slider);
    // Read before anything moves the knob, so this is the parameter's default.
    const auto defaultValue = value ("osc1.timbre");

    setFromHost ("osc1.timbre", 9.0f);
    mouse.doubleClick (knob.slider, centre);
    EXPECT_NEAR (value ("osc1.timbre"), defaultValue, 1.0e-4);

    // The value is moved off the default again before the next gesture, or a reset that did
    // nothing would pass.
    setFromHost ("osc1.timbre", 9.0f);
    mouse.altClick (knob.slider, centre);
    EXPECT_NEAR (value ("osc1.timbre"), defaultValue, 1.0e-4);

    setFromHost ("osc1.timbre", 9.0f);
    mouse.doubleClick (knob.slider, centre, juce::ModifierKeys::rightButtonModifier);
    EXPECT_NEAR (value ("osc1.timbre"), 9.0f, 1.0e-4);
}

TEST_F (Controls, aRightClickHoldsAndFreesTheKnobWithoutTurningIt)
{
    LabeledKnob knob (state, "osc1.timbre", "TIMBRE", 0);
    knob.setBounds (0, 0, 68, 80);
    TestWindow window (knob);
    setFromHost ("osc1.timbre", 4.0f);
    const auto centre = centreOf (knob.slider);

    EXPECT_FALSE (ringShows (knob));
    mouse.rightClick (knob.slider, centre);
    EXPECT_FALSE (isKnobFree ("osc1.timbre"));
    EXPECT_TRUE (ringShows (knob));

    // A right drag neither turns the knob nor toggles it again.
    mouse.press (knob.slider, centre, juce::ModifierKeys::rightButtonModifier);
    for (int i = 1; i <= 6; ++i)
        mouse.drag (knob.slider, centre.translated (0.0f, -10.0f * (float) i));
    mouse.release (knob.slider, centre.translated (0.0f, -60.0f));
    // The whole gesture counts as one toggle: held before the press, free after the release,
    // whatever moves lie between.
    EXPECT_TRUE (isKnobFree ("osc1.timbre"));
    EXPECT_FALSE (ringShows (knob));
    EXPECT_NEAR (value ("osc1.timbre"), 4.0f, 1.0e-4);

    // The knob's own area around the dial toggles too.
    mouse.rightClick (knob, { 2.0f, 2.0f });
    // The click at 2, 2 misses the dial, which starts at 9, 9, and still holds the knob.
    EXPECT_FALSE (isKnobFree ("osc1.timbre"));
    EXPECT_NEAR (value ("osc1.timbre"), 4.0f, 1.0e-4);
}

TEST_F (Controls, aMiniKnobShowsItsHoldRingOverTheDial)
{
    MiniKnob knob (state, "osc1.fine", 0);
    knob.setBounds (0, 0, 40, 40);
    TestWindow window (knob);

    mouse.rightClick (knob.slider, centreOf (knob.slider));
    EXPECT_FALSE (isKnobFree ("osc1.fine"));
    const auto image = saveSnapshot (knob, "mini-knob-held");
    // Here the ring is drawn on the dial, so it is looked for inside the bounds: 2 pixels from the
    // left edge, level with the centre at 20.
    EXPECT_TRUE (hasColourNear (image, { 2, 20 }, holdRing, 1, 40));
}

TEST_F (Controls, aKnobWithoutAParameterPrintsNoScaleShowsNoRingAndHasNoDefault)
{
    LabeledKnob knob (state, "nosuch.knob", "GHOST", 0);
    knob.setBounds (0, 0, 68, 80);
    TestWindow window (knob);
    // Asks for a hold under the same unknown id, so that the missing ring is not simply that of a
    // free knob.
    setKnobFree ("nosuch.knob", false);

    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    const auto image = saveSnapshot (knob, "knob-without-parameter");
    const auto dial = knob.slider.getBounds();
    // Rows stop at the bottom of the dial, which leaves the area below it, where a caption may
    // stand, out of the check. Around the dial, a scale value or the ring would leave pixels with
    // alpha above 0.
    for (int y = 0; y < dial.getBottom(); ++y)
        for (int x = 0; x < knob.getWidth(); ++x)
            if (! dial.contains (x, y))
            {
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "painted at " << x << "," << y;
            }
}

TEST_F (Controls, aKnobNarrowerThan68PixelsPrintsThreeScaleValuesAWiderOneFive)
{
    // Both widths put the dial at the same place; only five values print one up and left of it.
    auto render = [this] (int width)
    {
        LabeledKnob knob (state, "osc1.timbre", "TIMBRE", 0);
        knob.setBounds (0, 0, width, 80);
        TestWindow window (knob);
        // Checked at both widths, since a dial that had moved would make the pixel comparison
        // below meaningless.
        EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (9, 9, 49, 49));
        return saveSnapshot (knob, "knob-scale-" + juce::String (width));
    };
    const auto three = render (67), five = render (68);

    auto differingPixels = [&] (juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += three.getPixelAt (x, y) != five.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    // The strip runs from x = 0 to 8, just short of the dial at 9, so the difference has to come
    // from the scale.
    EXPECT_GT (differingPixels ({ 0, 19, 9, 8 }), 3) << "the second of five values, left of the dial";
    EXPECT_EQ (differingPixels ({ 0, 52, 30, 10 }), 0) << "the first value is the same in both";
}

TEST (KnobValueText, isShortEnoughForTheScaleBoxes)
{
    // The unit is chosen before rounding: 999.6 is below 1000 and prints as 1000, not 1k, while
    // 1500 is divided and gives 1.5k. A trailing zero is dropped, so 9.96 becomes 10, and below
    // one the leading zero goes too, 0.5 becoming .5. A value that rounds to nothing at three
    // decimals, such as 0.0004, prints as 0.
    const std::pair<float, const char*> cases[] = {
        { 2000.0f, "2k" },  { 1000.0f, "1k" },   { 1500.0f, "1.5k" }, { -3500.0f, "-3.5k" }, { 999.6f, "1000" },
        { 440.2f, "440" },  { 10.0f, "10" },     { 9.96f, "10" },     { 2.0f, "2" },         { 2.5f, "2.5" },
        { -2.5f, "-2.5" },  { 1.0f, "1" },       { 0.5f, ".5" },      { -0.3f, "-.3" },      { 0.05f, ".05" },
        { 0.001f, ".001" }, { -0.02f, "-.02" },  { 0.0f, "0" },       { 0.0004f, "0" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (formatKnobValue (value), juce::String (text)) << value;
}

TEST_F (Controls, theStepperCountsWholeSemitonesAndStopsAtItsRangeEnds)
{
    SemitoneStepper stepper (state, "osc1.transpose");
    stepper.setBounds (0, 0, 90, 22);
    TestWindow window (stepper);
    EXPECT_EQ (stepper.getReadout(), "0 ST");

    mouse.click (stepper.plus, centreOf (stepper.plus));
    EXPECT_EQ (value ("osc1.transpose"), 1.0f);
    EXPECT_EQ (stepper.getReadout(), "+1 ST");
    mouse.click (stepper.minus, centreOf (stepper.minus));
    mouse.click (stepper.minus, centreOf (stepper.minus));
    EXPECT_EQ (stepper.getReadout(), "-1 ST");

    // The host puts the parameter at the end of its range first, so that one more click shows
    // whether the stepper stops there.
    setFromHost ("osc1.transpose", 24.0f);
    EXPECT_EQ (stepper.getReadout(), "+24 ST");
    mouse.click (stepper.plus, centreOf (stepper.plus));
    EXPECT_EQ (value ("osc1.transpose"), 24.0f);

    setFromHost ("osc1.transpose", -24.0f);
    mouse.click (stepper.minus, centreOf (stepper.minus));
    EXPECT_EQ (value ("osc1.transpose"), -24.0f);
    EXPECT_EQ (stepper.getReadout(), "-24 ST");
    saveSnapshot (stepper, "stepper-at-bottom");
}

TEST_F (Controls, aJackReportsEachGestureToItsCableHostOnce)
{
    Jack jack (&host, 7, 2, 1, PortKind::gate, "OUT");
    TestWindow window (jack);
    const juce::Point<float> socket { 17.0f, 13.0f };

    mouse.click (jack, socket);
    // Even a click without movement is a complete gesture, with a begin and an end.
    EXPECT_EQ (host.calls.joinIntoString (","), "begin OUT,end");
    ASSERT_EQ (host.points.size(), 1u);
    // Points arrive in screen coordinates, so the local socket position is converted before the
    // comparison.
    EXPECT_EQ (host.points[0], jack.localPointToGlobal (socket.toInt()));

    host.calls.clear();
    mouse.rightClick (jack, socket);
    EXPECT_EQ (host.calls.joinIntoString (","), "right OUT") << "a right release ends no drag";

    host.calls.clear();
    host.points.clear();
    mouse.dragFromTo (jack, socket, { 60.0f, 90.0f }, 3);
    EXPECT_EQ (host.calls.joinIntoString (","), "begin OUT,drag,drag,drag,end");
    EXPECT_EQ (host.points.back(), jack.localPointToGlobal (juce::Point<int> { 60, 90 }));
}

TEST_F (Controls, jacksAreDrawnAfterTheirSignalKindAndDirection)
{
    struct Case { int kind, isOutput; juce::Point<int> probe; juce::Colour expected; };
    const Case cases[] = {
        { PortKind::controlVoltage, 0, { 17, 4 }, currentTheme.jackCvColour }, // the input's ring
        { PortKind::gate, 0, { 17, 4 }, currentTheme.gateColour },
        { PortKind::gate, 1, { 12, 13 }, currentTheme.gateColour },            // the output's body
        { PortKind::audio, 0, { 17, 13 }, juce::Colours::black },              // the nut's core
        { PortKind::audio, 1, { 17, 6 }, juce::Colour (0xffb9bbc2) },          // an output's hole rim
    };
    for (const auto& c : cases)
    {
        Jack jack (nullptr, 0, 0, c.isOutput, c.kind, "J");
        TestWindow window (jack);
        const auto image = saveSnapshot (jack, "jack-kind" + juce::String (c.kind) + "-out" + juce::String (c.isOutput));
        EXPECT_TRUE (hasColourNear (image, c.probe, c.expected, 1, 48)) << "kind " << c.kind << " output " << c.isOutput;
    }
}

// A caption a little wider than the jack is squeezed and shown whole, ending in its last letter; one
// far too wide is cut and ends in the dots of an ellipsis. Near the caption's right end, a letter's
// ink stands from the baseline to the cap height, an ellipsis's only a pixel or two.
TEST_F (Controls, aJackCaptionWiderThanTheJackIsSqueezedBeforeItIsCut)
{
    struct Case { const char* caption; bool whole; };
    const Case cases[] = { { "1.2V/OCT", true }, { "RATCHET", true }, { "FREQUENCY CONTROL", false } };
    for (const auto& c : cases)
    {
        Jack jack (nullptr, 0, 0, 0, PortKind::controlVoltage, c.caption);
        TestWindow window (jack);
        // A slash in the caption would split the file name into a folder and a file.
        const auto image = saveSnapshot (jack, "jack-caption-" + juce::String (c.caption).replaceCharacter ('/', '-'));

        const juce::Rectangle<int> captionBand { 0, Jack::height - 13, Jack::width, 13 };
        const auto isInk = [&] (int x, int y) { return colourDistance (image.getPixelAt (x, y), currentTheme.legend) < 60; };
        // Columns are scanned from left to right, so the last write leaves the rightmost one with
        // ink; -1 means there was none.
        int right = -1;
        for (int x = captionBand.getX(); x < captionBand.getRight(); ++x)
            for (int y = captionBand.getY(); y < captionBand.getBottom(); ++y)
                if (isInk (x, y))
                    right = x;
        ASSERT_GE (right, 0) << c.caption;

        // Both start beyond the band, so the first ink found replaces them. A letter 7 rows high
        // gives bottom - top = 6 and counts as whole; dots 2 rows high give 1 and count as a cut
        // caption.
        int top = captionBand.getBottom(), bottom = -1;
        for (int x = right - 1; x <= right; ++x)
            for (int y = captionBand.getY(); y < captionBand.getBottom(); ++y)
                if (isInk (x, y))
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        EXPECT_EQ (bottom - top >= 4, c.whole) << c.caption << ": ink from " << top << " to " << bottom;
    }
}

TEST_F (Controls, aModeBoxShowsAndSetsTheChoiceByItsPosition)
{
    ModeBox mode (state, "osc1.modwave", { "SIN", "TRI", "SAW", "SQR" });
    mode.setBounds (0, 0, 80, 20);
    TestWindow window (mode);

    // Values count from 0 and item ids from 1: value 2 is the third name, SAW, and id 4 sets the
    // value 3.
    setFromHost ("osc1.modwave", 2.0f);
    EXPECT_EQ (mode.box.getText(), "SAW");
    mode.box.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (value ("osc1.modwave"), 3.0f);
}

TEST_F (Controls, aSwitchFlipsItsParameterByClickAndFollowsTheHost)
{
    SwitchButton run (state, "penA.run", "RUN");
    run.setBounds (0, 0, 44, 22);
    TestWindow window (run);

    mouse.click (run, centreOf (run));
    EXPECT_EQ (value ("penA.run"), 1.0f);
    EXPECT_TRUE (run.getToggleState());

    setFromHost ("penA.run", 0.0f);
    EXPECT_FALSE (run.getToggleState());

    SwitchButton unbound (state, "nosuch.switch", "GHOST");
    unbound.setBounds (0, 0, 44, 22);
    TestWindow other (unbound);
    // With no parameter to echo the change back, the toggle state has to come from the button
    // alone.
    mouse.click (unbound, centreOf (unbound));
    EXPECT_TRUE (unbound.getToggleState()) << "a switch without a parameter still toggles";
}

TEST_F (Controls, aHoldButtonReportsItsPressAndItsRelease)
{
    HoldButton button ("TRIG");
    button.setBounds (0, 0, 40, 20);
    TestWindow window (button);
    std::vector<bool> reports;
    button.onHoldChange = [&] (bool down) { reports.push_back (down); };

    mouse.press (button, { 20.0f, 10.0f });
    mouse.drag (button, { 22.0f, 11.0f });
    mouse.release (button, { 22.0f, 11.0f });
    mouse.move (button, { 5.0f, 5.0f });
    // The small drag before the release and the pointer's move after it must add no report, so two
    // entries remain.
    EXPECT_EQ (reports, (std::vector<bool> { true, false }));
}

TEST_F (Controls, aLampGlowsOnlyAboveLevel004AndAtFullLevelReaches45PixelsOut)
{
    // A 34-pixel lamp has its 24-pixel body at 5..29; at level 1 the glow reaches 0.5..33.5.
    auto render = [] (float level)
    {
        Led lamp;
        lamp.level = level;
        lamp.setBounds (0, 0, 34, 34);
        TestWindow window (lamp);
        return saveSnapshot (lamp, "lamp-" + juce::String (level));
    };

    const auto dim = render (0.04f);
    // Row 3 is above the body, which starts at 5, so any paint there would be glow; the threshold
    // level itself must give none.
    EXPECT_EQ (dim.getPixelAt (17, 3).getAlpha(), 0);

    const auto full = render (1.0f);
    EXPECT_NEAR (full.getPixelAt (17, 1).getAlpha(), 115, 8) << "0.45 alpha, fully covered";
    // The glow's edge at 0.5 covers half of row 0, so about half of 115 is expected there, which
    // lies between 0 and 80.
    EXPECT_GT (full.getPixelAt (17, 0).getAlpha(), 0);
    EXPECT_LT (full.getPixelAt (17, 0).getAlpha(), 80) << "half covered";
}

TEST (ColourPair, aDrawingTintedFromItsBlackAndWhitePairIsTheDrawingInThatColourWithinItsRounding)
{
    // A cap's kind of drawing: gradients between the colour's lighter and darker shades, strokes
    // and translucent fills, with pixels of every coverage; 29 pixels wide, so that rows end in
    // pixels the processor takes one at a time.
    const auto draw = [] (juce::Graphics& g, juce::Colour colour)
    {
        g.setGradientFill ({ colour.brighter (0.25f), 4.0f, 3.0f, colour.darker (0.2f), 24.0f, 20.0f, true });
        g.fillEllipse (2.5f, 1.5f, 23.0f, 22.0f);
        g.setColour (colour.withAlpha (0.55f));
        g.drawRoundedRectangle (1.5f, 1.5f, 25.0f, 21.0f, 2.5f, 0.8f);
        g.setColour (colour.darker (0.6f));
        g.drawLine (5.0f, 20.0f, 22.0f, 4.0f, 1.4f);
        g.setColour (juce::Colours::black.withAlpha (0.07f));
        g.fillEllipse (0.0f, 4.0f, 29.0f, 20.0f);
    };
    const ColourPair pair (29, 25, draw);

    juce::Random random (5);
    juce::Image tinted;
    for (int i = 0; i < 40; ++i)
    {
        // The random bits fill the alpha as well, so it is set back to opaque.
        const auto colour = juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) 255);
        // The same image is handed in each time, empty at first and then holding the previous
        // colour, so a tint has to replace what it finds.
        pair.tint (colour, tinted);

        juce::Image drawn (juce::Image::ARGB, 29, 25, true);
        {
            // The inner block ends the Graphics before the pixels are read, so that the drawing is
            // complete.
            juce::Graphics g (drawn);
            draw (g, colour);
        }
        // Premultiplied, as the pixels are blended; each of the four layers rounds its own way.
        const juce::Image::BitmapData mixed (tinted, juce::Image::BitmapData::readOnly), direct (drawn, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 29; ++x)
            {
                // Read through the raw pointer, because getPixelAt would convert the colours back
                // from their premultiplied form.
                const auto a = *reinterpret_cast<const juce::PixelARGB*> (mixed.getPixelPointer (x, y));
                const auto b = *reinterpret_cast<const juce::PixelARGB*> (direct.getPixelPointer (x, y));
                // Coverage does not depend on the colour, so alpha has to match exactly, while the
                // colour channels may differ by up to 3.
                ASSERT_EQ (a.getAlpha(), b.getAlpha()) << x << ", " << y;
                for (const auto& [p, q] : { std::pair { a.getRed(), b.getRed() }, std::pair { a.getGreen(), b.getGreen() },
                                           std::pair { a.getBlue(), b.getBlue() } })
                    ASSERT_LE (std::abs ((int) p - (int) q), 3) << colour.toString() << " at " << x << ", " << y;
            }

        // Tinted in parts, each pixel falls elsewhere in the groups the processor takes together,
        // and comes out the same.
        juce::Image inParts (juce::Image::ARGB, 29, 25, true);
        // The two strips, columns 0 to 2 and 3 to 28, cover the 29 columns without a gap or an
        // overlap. Their target is created at full size and cleared before the first strip.
        pair.tint (colour, inParts, { 0, 0, 3, 25 });
        pair.tint (colour, inParts, { 3, 0, 26, 25 });
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 29; ++x)
                ASSERT_EQ (inParts.getPixelAt (x, y), tinted.getPixelAt (x, y)) << x << ", " << y;
    }
}

TEST (ControlFaces, aPictureFoundAfterManyOthersIsTheOneDrawnForItsKey)
{
    // Knobs of three sizes and jacks of both kinds in 120 drifting colours, twice over: the
    // pictures kept make way for newer ones again and again, their images serve again for others
    // of the same size, and the first colours come back after they were let go.
    juce::Random random (3);
    std::vector<juce::Colour> colours;
    for (int i = 0; i < 120; ++i)
        colours.push_back (juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) 255));

    // Sizes are compared first, since the pixel loop reads both pictures with the bounds of the
    // first.
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    // This one object lives through both rounds, while each picture it is compared with comes from
    // a new ControlFaces that holds nothing yet.
    ControlFaces faces;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < colours.size(); ++i)
        {
            // Sizes go 30, 36, 42 in turn and depend only on i, so the second round asks for the
            // same keys as the first.
            const int size = 30 + 6 * (int) (i % 3);
            ASSERT_TRUE (same (faces.knobFace (size, size, -2.4f, 2.4f, colours[i]),
                               ControlFaces().knobFace (size, size, -2.4f, 2.4f, colours[i])))
                << "knob " << size << " in " << colours[i].toString() << ", round " << round;
            // Kind is 0 for even i and 2 for odd i, while i % 4 < 2 changes every two steps, so
            // four jacks in a row take all four combinations.
            const int kind = (int) (i % 2) * 2;
            ASSERT_TRUE (same (faces.jackSocket (Jack::width, kind, i % 4 < 2, colours[i]),
                               ControlFaces().jackSocket (Jack::width, kind, i % 4 < 2, colours[i])))
                << "jack of kind " << kind << " in " << colours[i].toString() << ", round " << round;
        }
}
