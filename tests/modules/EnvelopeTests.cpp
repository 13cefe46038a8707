/*
 * Drives a ThrusterArray with gates defined sample by sample and checks the recorded output
 * against the expected envelope: a straight rise to 10, then an exponential fall that ends at
 * exactly zero. Tests write attack, decay and mode into the shared parameter host, run a gate
 * through one channel and measure positions and levels in the returned trace. The module keeps its
 * state between runs, so a second run in the same test continues from the level the first one
 * left. Later tests cover the panel button, repeated preparation, non-finite input and heap use.
 */
#include "modules/ThrusterArray.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <cstdlib>

using vexlor::ThrusterArray;

namespace
{
// At this rate 0.01 s is 480 samples, the figure many expectations below are built on.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

using namespace vexlor::test;

// Sample index of the first value at or above threshold, from start on; -1 if none.
int firstAtOrAbove (const std::vector<float>& trace, float threshold, int start = 0)
{
    for (int i = start; i < (int) trace.size(); ++i)
        if (trace[(size_t) i] >= threshold)
            return i;
    return -1;
}

// Indices where the output arrives at the top (10) from below.
std::vector<int> arrivalsAtTop (const std::vector<float>& trace)
{
    std::vector<int> arrivals;
    // A trace that starts at the top counts as an arrival at index 0, and a plateau counts once
    // however long it lasts.
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i] >= 10.0f && (i == 0 || trace[i - 1] < 10.0f))
            arrivals.push_back ((int) i);
    return arrivals;
}

// The test framework builds a new fixture for each test, so no envelope level carries over from
// one test to another.
class EnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override { env.prepare (sampleRate, blockSize); }

    // Channel numbers start at 1 here, giving names such as "envA1.attack", while the module's
    // arrays start at 0.
    void set (int channel, const char* suffix, float value) { host.set ("envA" + juce::String (channel) + suffix, value); }

    void shape (float attack, float decay, int mode, int channel = 1)
    {
        set (channel, ".attack", attack);
        set (channel, ".decay", decay);
        set (channel, ".mode", (float) mode);
    }

    // Runs count samples in blocks with the gate of one channel given per sample (time counted
    // from the start of this run) and returns that channel's output.
    std::vector<float> run (ThrusterArray& m, int count, const Signal& gate = silence(), int channel = 1)
    {
        // One signal per input of the module; only the chosen channel's entry is replaced, at
        // index channel - 1.
        std::vector<Signal> inputs (m.inputs.size());
        inputs[(size_t) channel - 1] = gate;
        return record (m, count, blockSize, inputs)[(size_t) channel - 1];
    }

    std::vector<float> run (int count, const Signal& gate = silence(), int channel = 1) { return run (env, count, gate, channel); }

    // The end is captured by value because the returned signal outlives this call. The gate is
    // high for exactly end samples, 0 to end - 1.
    static Signal highUntil (int end) { return [end] (std::int64_t i) { return i < end ? 10.0f : 0.0f; }; }

    // Must stay declared before env, whose initializer uses host.state; members are built in this
    // order and destroyed in reverse.
    ParameterHost host;
    ThrusterArray env { host.state, "envA" };
};

struct AttackCase
{
    float seconds;
    int samplesToTop; // at 48 kHz
};

class EnvelopeAttackTest : public EnvelopeTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P (EnvelopeAttackTest, theAttackRisesInAStraightLineToTheTopInTheAttackTime)
{
    const auto [seconds, samples] = GetParam();
    shape (seconds, 1.0f, ThrusterArray::transient);
    // The gate lasts 4 samples, less than the shortest attack of 24, so the rise has to finish
    // without it.
    const auto out = run (samples * 2, highUntil (4));

    const int top = firstAtOrAbove (out, 10.0f);
    // The first sample already holds one step of the rise, so a 24-sample attack arrives at index
    // 23.
    EXPECT_NEAR (top, samples - 1, 1);
    // Index samples / 2 - 1 comes after half of the steps: for 24 samples, index 11 after 12
    // steps, at level 5.
    EXPECT_NEAR (out[(size_t) samples / 2 - 1], 5.0f, 0.01f);
    EXPECT_EQ (out[(size_t) top], 10.0f);
}

// An attack of 0 is held to 0.5 ms by the knob's range.
INSTANTIATE_TEST_SUITE_P (Times, EnvelopeAttackTest,
                          ::testing::Values (AttackCase { 0.0f, 24 }, AttackCase { 0.0005f, 24 }, AttackCase { 0.01f, 480 },
                                             AttackCase { 0.25f, 12000 }));

class EnvelopeDecayTest : public EnvelopeTest, public ::testing::WithParamInterface<float> {};

TEST_P (EnvelopeDecayTest, theDecayFallsByEToTheFifthOverTheDecayTimeThenStopsAtZero)
{
    const float seconds = GetParam();
    // Repeats the knob's lower limit, so the case of 0 expects the same 96-sample decay as 0.002.
    const float effective = juce::jmax (seconds, 0.002f);
    shape (0.0005f, seconds, ThrusterArray::transient);
    // Covers the 24-sample attack plus two decay times; zero is due after about 1.38 decay times,
    // well before the end.
    const auto out = run (24 + (int) (effective * sampleRate * 2.0f), highUntil (4));

    const int top = firstAtOrAbove (out, 10.0f);
    const int decaySamples = juce::roundToInt (effective * sampleRate);
    EXPECT_NEAR (out[(size_t) (top + decaySamples)], 10.0f * std::exp (-5.0f), 0.001f);

    // Below a thousandth of full scale (after ln(1000) / 5 decay times) the level drops to zero;
    // the margin allows for the rounding of the decay factor, repeated over every sample.
    const int length = (int) std::ceil (std::log (1000.0) / 5.0 * effective * sampleRate);
    const int end = top + length;
    // For a decay of 1 s the length is 66315 samples and the margin 68; for 2 ms they are 133 and
    // 2.
    const int margin = 2 + length / 1000;
    EXPECT_GT (out[(size_t) (end - margin)], 0.0f);
    EXPECT_EQ (out[(size_t) (end + margin)], 0.0f);
    EXPECT_EQ (out.back(), 0.0f);
}

// A decay of 0 is held to 2 ms by the knob's range.
INSTANTIATE_TEST_SUITE_P (Times, EnvelopeDecayTest, ::testing::Values (0.0f, 0.002f, 0.05f, 1.0f));

TEST_F (EnvelopeTest, transientModeRunsOnceThroughAHeldGateAndAgainOnlyAfterTheGateFallsAndRises)
{
    shape (0.01f, 0.05f, ThrusterArray::transient);
    const int held = 48000;
    // The gate drops for 100 samples only, at a point where the first envelope has long finished.
    // As a constant, held needs no capture in the lambda.
    const auto out = run (held + 2000, [] (std::int64_t i) { return i < held || i >= held + 100 ? 10.0f : 0.0f; });

    const auto tops = arrivalsAtTop (out);
    ASSERT_EQ (tops.size(), 2u);
    EXPECT_NEAR (tops[0], 479, 1);
    EXPECT_NEAR (tops[1], held + 100 + 479, 1);

    // The gate is still high, yet the output rests at zero until the gate rises again.
    for (int i = 10000; i < held + 100; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
}

TEST_F (EnvelopeTest, sustainedModeHoldsTheTopWhileTheGateIsHighThenDecays)
{
    shape (0.01f, 0.05f, ThrusterArray::sustained);
    const int held = 9600;
    const auto out = run (held + 4800, highUntil (held));

    for (int i = 480; i < held; ++i)
        ASSERT_EQ (out[(size_t) i], 10.0f) << i;
    // Checked one sample after the gate falls, which leaves the decay a sample in which to start.
    EXPECT_LT (out[(size_t) held + 1], 10.0f);
    // 2400 samples are one decay time of 0.05 s, so the level is about 0.067.
    EXPECT_NEAR (out[(size_t) held + 2400], 10.0f * std::exp (-5.0f), 0.001f);
    EXPECT_EQ (out.back(), 0.0f);
}

TEST_F (EnvelopeTest, sustainedModeWithAGateShorterThanTheAttackDecaysFromWhereItStopped)
{
    shape (0.01f, 0.05f, ThrusterArray::sustained);
    const int held = 120; // a quarter of the attack
    const auto out = run (4800, highUntil (held));

    const float peak = *std::max_element (out.begin(), out.end());
    EXPECT_NEAR (peak, 2.5f, 0.05f);
    // The small allowance lets the resting zeros at the end pass, where neighbours are equal and a
    // strict comparison would fail.
    for (int i = held + 1; i < (int) out.size(); ++i)
        ASSERT_LT (out[(size_t) i], out[(size_t) i - 1] + 1e-7f) << i;
    EXPECT_NEAR (out[(size_t) held + 2400], peak * std::exp (-5.0f), 0.001f);
}

TEST_F (EnvelopeTest, cyclicModeCyclesFromZeroToTheTopWithoutAnyInput)
{
    shape (0.01f, 0.02f, ThrusterArray::cyclic);
    const auto out = run (9600);

    // One cycle: 480 samples of attack, then the decay to a thousandth, ceil(ln(1000) / 5 * 960).
    const auto tops = arrivalsAtTop (out);
    // At 1807 samples a cycle, 9600 samples hold six arrivals; requiring five also makes the
    // indexing below valid.
    ASSERT_GE (tops.size(), 5u);
    EXPECT_NEAR (tops[0], 479, 1);
    for (size_t k = 1; k < tops.size(); ++k)
    {
        EXPECT_NEAR (tops[k] - tops[k - 1], 480 + 1327, 2) << k;
        // Searches between neighbouring arrivals, so each cycle must touch exact zero and not turn
        // upwards early.
        const auto lowest = std::min_element (out.begin() + tops[k - 1], out.begin() + tops[k]);
        EXPECT_EQ (*lowest, 0.0f) << k;
    }
}

TEST_F (EnvelopeTest, aRetriggerRisesFromTheCurrentLevel)
{
    shape (0.01f, 0.1f, ThrusterArray::transient);
    // The first envelope peaks near index 479, so by index 1199 it has decayed for 720 of 4800
    // samples, to 10 * exp(-0.75), about 4.7.
    const int again = 1200;
    const auto out = run (2400, [] (std::int64_t i) { return i < 4 || (i >= again && i < again + 4) ? 10.0f : 0.0f; });

    const float before = out[(size_t) again - 1];
    ASSERT_GT (before, 3.0f);
    ASSERT_LT (before, 8.0f);
    EXPECT_NEAR (out[(size_t) again], before + 10.0f / 480.0f, 1e-4f);

    const int top = firstAtOrAbove (out, 10.0f, again);
    // Attack keeps its slope rather than its duration: from 4.7 the remaining 5.3 takes about 253
    // samples, not 480.
    EXPECT_NEAR (top - again, (10.0f - before) / 10.0f * 480.0f, 2.0f);
    for (int i = again; i < top; ++i)
        ASSERT_GT (out[(size_t) i], before) << i;
}

TEST_F (EnvelopeTest, thePanelButtonActsAsAGateOnItsOwnChannelOnly)
{
    shape (0.01f, 0.05f, ThrusterArray::sustained, 2);
    env.panelTrigger[1] = true;
    run (4800, silence(), 2);

    // The run is 75 whole blocks, so the last element of the buffer is the run's final sample.
    EXPECT_EQ (env.outputs[1].buffer[(size_t) blockSize - 1], 10.0f);
    EXPECT_EQ (env.envLamps[1].load(), 1.0f);
    for (size_t other : { 0u, 2u, 3u })
    {
        EXPECT_EQ (env.outputs[other].buffer[(size_t) blockSize - 1], 0.0f) << other;
        EXPECT_EQ (env.envLamps[other].load(), 0.0f) << other;
    }

    env.panelTrigger[1] = false;
    const auto released = run (2400, silence(), 2);
    EXPECT_NEAR (released.back(), 10.0f * std::exp (-5.0f), 0.001f);
    // The lamp follows the level on a scale of 0 to 1, a tenth of the output.
    EXPECT_NEAR (env.envLamps[1].load(), std::exp (-5.0f), 0.0001f);
}

TEST_F (EnvelopeTest, aHeldPanelButtonInTransientModeGivesOnePulse)
{
    shape (0.01f, 0.02f, ThrusterArray::transient, 3);
    env.panelTrigger[2] = true;
    // Attack and decay take about 1807 samples together, so a held button that retriggered would
    // show further arrivals within 9600.
    const auto out = run (9600, silence(), 3);
    EXPECT_EQ (arrivalsAtTop (out).size(), 1u);
    EXPECT_EQ (out.back(), 0.0f);
}

TEST_F (EnvelopeTest, preparingAgainNeitherCutsNorRestartsAnEnvelope)
{
    shape (0.01f, 0.05f, ThrusterArray::sustained);
    const Signal high = constant (10.0f);
    run (960, high);

    env.prepare (sampleRate, blockSize);
    const auto out = run (960, high);
    // The first run already reached the top, so a reset or a new attack would show as a value
    // below 10.
    EXPECT_EQ (*std::min_element (out.begin(), out.end()), 10.0f);
}

TEST_F (EnvelopeTest, hostileInputsKeepTheOutputsInRangeAndLeaveNoTrace)
{
    const auto& hostile = hostileValues;

    for (int block = 0; block < 200; ++block)
    {
        // Each value lasts 16 samples, giving four per block, and the starting point shifts with
        // block and channel so that channels see different values at once.
        for (size_t c = 0; c < 4; ++c)
            for (size_t i = 0; i < (size_t) blockSize; ++i)
                env.inputs[c].buffer[i] = hostile[((size_t) block + c + i / 16) % std::size (hostile)];
        env.process (blockSize);

        for (size_t c = 0; c < 4; ++c)
        {
            // Both comparisons are false for NaN, so this rejects it along with values out of
            // range.
            for (float y : env.outputs[c].buffer)
                ASSERT_TRUE (y >= 0.0f && y <= 10.0f) << "block " << block << " channel " << c;
            ASSERT_TRUE (std::isfinite (env.envLamps[c].load()));
        }
    }

    // Once the gates have been low for the decay to finish, each channel answers a gate exactly
    // as a new one does.
    for (int c = 0; c < 4; ++c)
        fillInput (env, c, 0.0f);
    for (int channel = 1; channel <= 4; ++channel)
        run (48000, silence(), channel);

    // Built on the same state and prefix, so it reads the same parameter values as env.
    ThrusterArray fresh { host.state, "envA" };
    fresh.prepare (sampleRate, blockSize);
    const auto pattern = [] (std::int64_t i) { return (i % 9000) < 3000 ? 10.0f : 0.0f; };
    // The traces must match exactly, not within a tolerance. Both modules advance by the same
    // number of samples per pass, so later channels are still compared at equal positions.
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_EQ (run (27000, pattern, channel), run (fresh, 27000, pattern, channel)) << channel;
}

TEST_F (EnvelopeTest, processingAllocatesNothing)
{
    // Channel 4 cycles, channel 1 has its button held and channel 2 receives NaN, so the count
    // covers these paths too. Setup stays outside the counted section, which holds nothing but
    // process calls.
    shape (0.001f, 0.01f, ThrusterArray::cyclic, 4);
    env.panelTrigger[0] = true;
    for (size_t c = 0; c < 4; ++c)
        fillInput (env, (int) c, c == 1 ? std::numeric_limits<float>::quiet_NaN() : 10.0f);

    const int made = heapAllocationsDuring ([this] {
        for (int block = 0; block < 100; ++block)
            env.process (blockSize);
    });
    EXPECT_EQ (made, 0) << "-1: another malloc than this file's is linked in";
}
} // namespace
