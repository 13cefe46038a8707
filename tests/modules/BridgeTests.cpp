/*
 * Plays constant signals through the output stage and compares its left, right and meter values
 * with ones worked out by hand. SetUp closes the four inputs and opens the master, so a test hears
 * only the input it opens itself. play() opens one, sets its pan and prepares again before
 * processing, so knobs set before the call hold from the first sample.
 */
#include "modules/Bridge.h"
#include "support/ModuleFixture.h"

using namespace vexlor;

struct BridgeFixture : ::testing::Test
{
    test::ParameterHost host;
    Bridge bridge { host.state };

    void SetUp() override
    {
        bridge.prepare (48000.0, 64);
        for (int k = 1; k <= 4; ++k)
            host.set ("out.lev" + juce::String (k), 0.0f);
        host.set ("out.master", 10.0f);
    }

    // Left and right of one input at level 10, against the same signal computed by hand: the
    // first sample after prepare, which the knobs reach at once and the DC blocker passes whole.
    std::pair<float, float> play (int input, float pan, float x = 1.0f)
    {
        host.set ("out.lev" + juce::String (input), 10.0f);
        host.set ("out.pan" + juce::String (input), pan);
        bridge.prepare (48000.0, 64);
        test::fillInput (bridge, input - 1, x);
        bridge.process (64);
        return { bridge.left[0], bridge.right[0] };
    }
};

TEST_F (BridgeFixture, panPlacesAnInputBetweenLeftAndRight)
{
    const float full = std::tanh (1.4f * 0.2f);
    // Equal-power pan: at centre a side gets cos 45 degrees = 0.7071 of the signal before the
    // tanh, so about 0.195 each against 0.273 on one side at full pan.
    const float centre = std::tanh (1.4f * 0.2f * std::cos (3.1415927f / 4.0f));

    auto [l1, r1] = play (1, -1.0f);
    EXPECT_NEAR (l1, full, 1e-6f);
    EXPECT_NEAR (r1, 0.0f, 1e-6f);

    auto [l2, r2] = play (1, 1.0f);
    EXPECT_NEAR (l2, 0.0f, 1e-6f);
    EXPECT_NEAR (r2, full, 1e-6f);

    auto [l3, r3] = play (1, 0.0f);
    EXPECT_NEAR (l3, centre, 1e-6f);
    EXPECT_NEAR (r3, centre, 1e-6f);
}

TEST_F (BridgeFixture, anInputAtLevelZeroContributesNothing)
{
    test::fillInput (bridge, 2, 3.0f);
    // Hard left, so that a leak from input 3 (buffer 2) would reach the checked left side
    // undiminished.
    host.set ("out.pan3", -1.0f);
    bridge.process (64);
    EXPECT_EQ (bridge.left[5], 0.0f);
    EXPECT_EQ (bridge.meterLeft.load(), 0.0f);
}

TEST_F (BridgeFixture, masterAtZeroSilencesBothSidesAndMeters)
{
    host.set ("out.master", 0.0f);
    play (2, 0.0f, 4.0f);
    EXPECT_EQ (bridge.left[10], 0.0f);
    EXPECT_EQ (bridge.right[10], 0.0f);
    EXPECT_EQ (bridge.meterRight.load(), 0.0f);
}

TEST_F (BridgeFixture, outputStaysFiniteAndBoundedWhateverArrives)
{
    for (float x : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f })
    {
        play (4, 0.3f, x);
        EXPECT_TRUE (test::allFinite (bridge.left, 64)) << x;
        EXPECT_TRUE (test::allFinite (bridge.right, 64)) << x;
        // The range of tanh, -1 to 1, gives this bound.
        EXPECT_LE (std::abs (bridge.left[10]), 1.0f);
    }
}
