/*
 * Checks the panel that draws four moving sources as dots in a field beside their knobs, switches
 * and jacks. Most tests write source positions and levels straight into the module with publish,
 * call update, and then look at a snapshot or at the area that was asked to be repainted. Nothing
 * published shows before update runs, and update passes over moves that are too small. The last
 * test leaves that call to the poll of an open editor and lets the real module compute the
 * position.
 */
#include "modules/VectorField.h"
#include "panels/VectorFieldPanel.h"
#include "support/PanelChecks.h"
#include "support/RepaintRecorder.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct VectorFieldFaceplate : PanelFixture
{
    // module[1], "rtrB" and "B" all stand for the second panner; the parameter ids in the tests
    // are this key with a channel number added.
    VectorField& module = *processor.quadPanners.module[1];
    const int moduleIndex = processor.moduleIndexForName ("rtrB");
    VectorFieldPanel panel { state, &host, moduleIndex, entryFor ("rtrB"), "B" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 600, 432);
        // A JUCE component starts invisible and ignores repaint requests while it is, so the tests
        // that record repaints without opening a window depend on this.
        panel.setVisible (true);
    }

    // Stands in for the module's own processing by writing the values it would publish. The index
    // starts at 0, so publish (3, ...) moves the source the comments call 4.
    void publish (size_t source, float level, float x, float y)
    {
        module.sourceLevels[source] = level;
        module.sourceX[source] = x;
        module.sourceY[source] = y;
    }

    // The poll's step for this panel; returns the area it asked to have drawn again.
    juce::Rectangle<int> updateAndRepaint()
    {
        // The recorder has to exist before update runs, because it is the requests made during
        // that call that are wanted.
        RepaintRecorder recorder (panel);
        panel.update (module);
        return recorder.repainted();
    }
};
} // namespace

TEST_F (VectorFieldFaceplate, everyControlAndJackSitsWhereTheTableSaysAndDrivesItsOwnParameterOrPort)
{
    std::vector<ExpectedKnob> knobs;
    std::vector<ExpectedSwitch> switches;
    std::vector<ExpectedJack> jacks;
    for (int c = 0; c < 4; ++c)
    {
        const auto channel = juce::String (c + 1);
        const auto n = "rtrB" + channel;
        // The four channels are identical rows 84 pixels apart, at y = 52, 136, 220 and 304. For c
        // = 2 the ids start with "rtrB3", the level knob sits at y = 219, IN at 216, and X and Y
        // at 256.
        const auto y = 52 + 84 * c;
        knobs.push_back ({ n + ".level", "LEVEL", { 12, y - 1, 50, 56 } });
        knobs.push_back ({ n + ".angle", "ANGLE", { 64, y, 46, 52 } });
        knobs.push_back ({ n + ".radius", "RADIUS", { 112, y, 46, 52 } });
        knobs.push_back ({ n + ".rate", "RATE", { 160, y, 46, 52 } });
        switches.push_back ({ n + ".dir", "REV", { 210, y + 12, 38, 20 } });
        jacks.push_back ({ "IN", "in" + channel, false, PortKind::audio, { 254, y - 4 } });
        jacks.push_back ({ "X", "xcv" + channel, false, PortKind::controlVoltage, { 254, y + 36 } });
        jacks.push_back ({ "Y", "ycv" + channel, false, PortKind::controlVoltage, { 292, y + 36 } });
    }
    jacks.insert (jacks.end(), {
        { "FRONT L", "frontL", true, PortKind::audio, { 340, 300 } },
        { "FRONT R", "frontR", true, PortKind::audio, { 386, 300 } },
        { "REAR L", "rearL", true, PortKind::audio, { 340, 360 } },
        { "REAR R", "rearR", true, PortKind::audio, { 386, 360 } },
    });

    expectKnobs (panel, state, knobs);
    expectSwitches (panel, state, switches);
    expectJacks (panel, module, moduleIndex, jacks);
    EXPECT_FALSE (panel.showMakerBadge);

    // Channel by channel (level, angle, radius, rate, REV, IN, X, Y), then the outputs.
    std::vector<juce::Component*> order;
    for (size_t c = 0; c < 4; ++c)
        order.insert (order.end(), { panel.levelKnobs[c].get(), panel.angleKnobs[c].get(), panel.radiusKnobs[c].get(),
                                     panel.rateKnobs[c].get(), panel.reverseButtons[c].get(), panel.inputJacks[c].get(),
                                     panel.xJacks[c].get(), panel.yJacks[c].get() });
    order.insert (order.end(), panel.outputJacks.begin(), panel.outputJacks.end());
    EXPECT_EQ (childOrder (panel), order);
}

TEST_F (VectorFieldFaceplate, aReverseButtonTogglesItsDirectionAndShowsItAfterAPatchLoad)
{
    TestWindow window (panel);
    // Buttons count from 0 and parameter ids from 1, so reverseButtons[2] belongs to "rtrB3.dir".
    // Channel 2 is checked as well, to catch a button bound to its neighbour.
    auto& rev3 = *panel.reverseButtons[2];

    mouse.click (rev3, rev3.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (parameterValue (state, "rtrB3.dir"), 1.0f);
    EXPECT_EQ (parameterValue (state, "rtrB2.dir"), 0.0f);
    EXPECT_TRUE (rev3.getToggleState());

    // A patch stored with channel 3 forward and channel 1 reversed comes back onto the buttons.
    setParameter (state, "rtrB3.dir", 0.0f);
    setParameter (state, "rtrB1.dir", 1.0f);
    juce::MemoryBlock patch;
    processor.getStateInformation (patch);
    // Both channels are now turned to the opposite of what the patch holds. The assert below makes
    // sure of it for channel 3, since the later checks would prove nothing if the button were
    // already off.
    mouse.click (rev3, rev3.getLocalBounds().getCentre().toFloat());
    setParameter (state, "rtrB1.dir", 0.0f);
    ASSERT_TRUE (rev3.getToggleState());

    processor.setStateInformation (patch.getData(), (int) patch.getSize());
    // Lets updates that arrive through the message loop reach the buttons before they are read.
    pumpMessages (50);
    EXPECT_FALSE (rev3.getToggleState());
    EXPECT_TRUE (panel.reverseButtons[0]->getToggleState());
    EXPECT_EQ (parameterValue (state, "rtrB1.dir"), 1.0f);
}

TEST_F (VectorFieldFaceplate, aSourceIsADotPlacedByItsPositionAndSizedByItsLevelEvenOutsideTheField)
{
    // Source 4 (a colour no finish changes) at the top-right corner with level 1: centre (572, 60),
    // radius 9. Source 3 beyond the field's left edge is not held back by it.
    publish (3, 1.0f, 1.0f, 1.0f);
    publish (2, 0.0f, -1.2f, 0.0f);
    panel.update (module);
    TestWindow window (panel);
    const auto image = saveSnapshot (panel, "vectorfield-dots");

    const juce::Colour source4 (0xffd0802e), source3 (0xff5f9e6e);
    // Probed 6 pixels left of the centre and 2 below it, still well within radius 9 but clear of
    // the number drawn in the middle.
    EXPECT_TRUE (hasColourNear (image, { 572 - 6, 60 + 2 }, source4, 1, 30)) << "inside the dot";
    EXPECT_TRUE (hasColourNear (image, { 572 + 9, 60 }, source4, 1, 40)) << "its outline at radius 9";
    EXPECT_FALSE (hasColourNear (image, { 572 + 13, 60 }, source4, 1, 60)) << "nothing beyond it";
    // Level 0: radius 4 around x = -1.2 × 111 + 461 = 327.8.
    EXPECT_TRUE (hasColourNear (image, { 328 - 4, 165 }, source3, 1, 40));
    // This tells the two sizes apart: 8 pixels from the centre is outside a dot of radius 4, but
    // would be inside one of radius 9.
    EXPECT_FALSE (hasColourNear (image, { 328 - 8, 165 }, source3, 1, 40));
}

TEST_F (VectorFieldFaceplate, theDotsKeepTheirColoursWhenTheFinishChanges)
{
    // Taken before this test changes the finish, so the comparisons in the loop are against the
    // colours of an earlier finish.
    const auto first = VectorFieldPanel::sourceColours();
    EXPECT_EQ (first[2], juce::Colour (0xff5f9e6e));
    EXPECT_EQ (first[3], juce::Colour (0xffd0802e));

    publish (0, 1.0f, -0.5f, 0.5f);
    panel.update (module);
    for (int finish : { 1, 3 })
    {
        setTheme (finish);
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "vectorfield-finish-" + juce::String (finish));
        EXPECT_EQ (VectorFieldPanel::sourceColours(), first);
        // The dot's number sits on its own colour; the fill shows the colour at 95 %.
        EXPECT_TRUE (hasColourNear (image, { 405 - 5, 112 + 3 }, first[0], 1, 24)) << finish;
    }
}

// The module publishes positions within ±1 and levels up to 1; the dot of a source at a corner
// reaches past the field, and moving it away must repaint all of it, or it leaves a trail.
TEST_F (VectorFieldFaceplate, aSourceLeavingAnyCornerIsRepaintedEverywhereItWasDrawn)
{
    for (const auto corner : { juce::Point { -1.0f, 1.0f }, juce::Point { 1.0f, 1.0f }, juce::Point { -1.0f, -1.0f },
                               juce::Point { 1.0f, -1.0f } })
    {
        SCOPED_TRACE (corner.toString());
        publish (0, 1.0f, corner.x, corner.y);
        // Brings the dot to the corner before the first snapshot; the area it repaints is of no
        // interest here.
        updateAndRepaint();
        const auto before = snapshotOf (panel);

        // Moves the dot close to the middle and shrinks it, so the difference between the
        // snapshots covers both the place it left and the place it went to.
        publish (0, 0.2f, 0.1f, -0.1f);
        const auto repainted = updateAndRepaint();
        const auto changed = changedArea (before, snapshotOf (panel));

        // An empty rectangle would make the containment check below meaningless, so the dot must
        // have visibly moved.
        ASSERT_FALSE (changed.isEmpty());
        EXPECT_TRUE (repainted.contains (changed)) << "changed " << changed.toString() << ", repainted " << repainted.toString();
        // The upper bound matters as much as the lower one: without it, an update that repainted
        // the whole 600 by 432 panel would pass.
        EXPECT_TRUE (VectorFieldPanel::fieldArea.expanded (12).contains (repainted)) << "and little more";
    }
}

TEST_F (VectorFieldFaceplate, smallMovesOfASourceAreNotShownUntilOneExceedsItsStep)
{
    struct Case { float dLevel, dx, dy; bool shown; };
    // The level has to change by more than 0.02, or x or y by more than 0.01. In the second case
    // the dot moves about 0.0127 diagonally and still is not shown, because each axis is compared
    // by itself and not the distance.
    const Case cases[] {
        { 0.019f, 0.0f, 0.0f, false },
        { 0.0f, 0.009f, -0.009f, false },
        { 0.021f, 0.0f, 0.0f, true },
        { 0.0f, 0.011f, 0.0f, true },
        { 0.0f, 0.0f, -0.011f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.dLevel << " " << c.dx << " " << c.dy);
        // Each case starts from the same shown values. This works after a shown case too, because
        // going back is as large a step as the one that was shown, for example from 0.521 to 0.5.
        publish (1, 0.5f, 0.25f, 0.25f);
        updateAndRepaint();

        publish (1, 0.5f + c.dLevel, 0.25f + c.dx, 0.25f + c.dy);
        const auto repainted = updateAndRepaint();
        const auto& shown = panel.sources[1];
        EXPECT_EQ (! repainted.isEmpty(), c.shown);
        // Exact comparison is right here: a shown source holds the published floats themselves,
        // not values smoothed towards them.
        EXPECT_EQ (shown.level == 0.5f + c.dLevel && shown.x == 0.25f + c.dx && shown.y == 0.25f + c.dy, c.shown)
            << "all three are taken together, or none";
    }
}

// The poll of an open editor places the dots where the running module put its sources.
using QuadPannerInTheCabinet = PanelsInTheCabinet;

TEST_F (QuadPannerInTheCabinet, theDotsFollowTheRunningModuleThroughThePoll)
{
    auto& panel = rack<VectorFieldPanel> ("rtrA");

    // Source 2 at full radius, angle 0 and standing still: at (1, 0), between the right speakers.
    auto& panner = *processor->quadPanners.module[0];
    auto& params = processor->getParameterState();
    panner.prepare (48000.0, 512);
    setParameter (params, "rtrA2.radius", 10.0f);
    setParameter (params, "rtrA2.angle", 0.0f);
    setParameter (params, "rtrA2.rate", 0.0f);
    setParameter (params, "rtrA2.level", 10.0f);
    std::fill (panner.inputs[1].buffer.begin(), panner.inputs[1].buffer.end(), 2.0f);
    panner.process (512);

    const auto& dot = panel.sources[1];
    // The test never calls update itself. Because level, x and y are taken together, a level above
    // 0 means the position has arrived as well.
    EXPECT_TRUE (pumpUntil ([&] { return dot.level > 0.0f; }));
    EXPECT_NEAR (dot.x, 1.0f, 1.0e-4);
    EXPECT_NEAR (dot.y, 0.0f, 1.0e-4);
    EXPECT_NEAR (dot.level, panner.sourceLevels[1].load(), 1.0e-6);
    // Matching the module would also hold for a barely audible source; this asks for a level that
    // the constant input really raised.
    EXPECT_GT (dot.level, 0.4f);
}
