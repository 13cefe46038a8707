/*
 * Checks a four-channel utility module whose channels can each act as an attenuator, slew limiter,
 * attack-release envelope, amplifier or low-frequency oscillator. A test picks a channel's type
 * and two knobs on the parameter host, fills that channel's signal and mod inputs, runs blocks,
 * and compares output and level meter with values worked out from the knobs. Where a case must
 * start from rest the module is prepared again first. Later tests compare against a second module
 * under another key, to show that switching types or hostile input leaves nothing behind.
 */
#include "modules/Bulkhead.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <cmath>
#include <limits>

using namespace vexlor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// The values are written to the type parameter as they stand, and the hostile-input test counts
// from atten to lfo, so they must stay consecutive.
enum Type { atten = 0, slew = 1, attackRelease = 2, amplifier = 3, lfo = 4 };

// Each channel owns two neighbouring inputs: channel 1 has ports 0 and 1, channel 4 has ports 6
// and 7. Channels count from 1.
int inPort (int channel) { return 2 * (channel - 1); }
int modPort (int channel) { return 2 * (channel - 1) + 1; }

// About 0.632, the share of a step that a one-pole smoother covers in one time constant. The
// expected values below scale it by the size of the step.
const float oneTimeConstant = 1.0f - std::exp (-1.0f);

struct BulkheadFixture : ::testing::Test
{
    // Must be declared before the module, which is constructed from its state.
    test::ParameterHost host;
    Bulkhead utility { host.state, "mmA" };

    void SetUp() override { utility.prepare (sampleRate, blockSize); }

    // Builds names such as mmA2.k1. Passing another key sets up a second module on the same host
    // without disturbing the first.
    void setChannel (int channel, int type, float k1, float k2, const juce::String& key = "mmA")
    {
        host.set (key + juce::String (channel) + ".type", (float) type);
        host.set (key + juce::String (channel) + ".k1", k1);
        host.set (key + juce::String (channel) + ".k2", k2);
    }

    // Fills both buffers of the channel with constants, which then serve every following block
    // until fed again.
    void feed (int channel, float in, float mod = 0.0f)
    {
        test::fillInput (utility, inPort (channel), in);
        test::fillInput (utility, modPort (channel), mod);
    }

    // Runs the given number of samples in blocks and returns the channel's last output.
    float run (int channel, int samples)
    {
        // The last block is shortened to fit, so the value returned is that of exactly the
        // requested sample. All four channels advance, whichever one is asked for.
        while (samples > 0)
        {
            const int n = std::min (samples, blockSize);
            utility.process (n);
            samples -= n;
            if (samples == 0)
                return utility.outputs[(size_t) channel - 1].buffer[(size_t) n - 1];
        }
        // Reached only when no samples were asked for; it returns whatever the buffer already
        // holds.
        return utility.outputs[(size_t) channel - 1].buffer[0];
    }

    // Like run, but keeps every sample, for tests that need the shape of the output and not just
    // where it ends.
    std::vector<float> record (int channel, int samples)
    {
        std::vector<float> out;
        out.reserve ((size_t) samples);
        while ((int) out.size() < samples)
        {
            const int n = std::min (samples - (int) out.size(), blockSize);
            utility.process (n);
            const auto& buffer = utility.outputs[(size_t) channel - 1].buffer;
            out.insert (out.end(), buffer.begin(), buffer.begin() + n);
        }
        return out;
    }
};

// Rounds because a product such as 0.0005 x 48000 may fall just short of a whole number, and
// cutting it off would lose a sample.
int samplesOf (double seconds) { return (int) std::lround (seconds * sampleRate); }
} // namespace

TEST_F (BulkheadFixture, attenScalesByTheFirstKnobAndOffsetsByTheSecond)
{
    struct Case { float k1, k2, in, out, meter; };
    // The output is in x k1 / 10 + k2 - 5, and the meter is 0.12 times its size, at most 1. For k1
    // = 2, k2 = 7.5 and -10 V this gives -2 + 2.5 = 0.5 and a meter of 0.06; 14 V would read 1.68
    // and stops at 1.
    const Case cases[] = {
        { 10.0f, 5.0f, 3.7f, 3.7f, 0.444f },   // unity and no offset: the input passes unchanged
        { 10.0f, 5.0f, -8.25f, -8.25f, 0.99f },
        { 10.0f, 5.0f, 0.0f, 0.0f, 0.0f },
        { 5.0f, 5.0f, 4.0f, 2.0f, 0.24f },
        { 0.0f, 0.0f, 7.0f, -5.0f, 0.6f },
        { 0.0f, 10.0f, 7.0f, 5.0f, 0.6f },
        { 2.0f, 7.5f, -10.0f, 0.5f, 0.06f },
        { 10.0f, 10.0f, 9.0f, 14.0f, 1.0f },
    };

    for (int channel = 1; channel <= 4; ++channel)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (channel) + ": " + juce::String (c.k1) + " " + juce::String (c.k2) + " " + juce::String (c.in));
            setChannel (channel, atten, c.k1, c.k2);
            feed (channel, c.in, 10.0f); // the mod input plays no part here
            EXPECT_NEAR (run (channel, 2 * blockSize), c.out, 1.0e-5f) << "once the knobs have glided there";
            EXPECT_NEAR (utility.channelLevels[(size_t) channel - 1].load(), c.meter, 1.0e-5f);
        }
    }
}

TEST_F (BulkheadFixture, slewRisesWithTheFirstKnobAndFallsWithTheSecond)
{
    // Time constants are a quarter of the knob's tenth in seconds; below 0.1 on a knob that side
    // follows at once.
    struct Case { float k1, k2, from, to; int samples; float expected; };
    // A knob at 4 means 0.4 s / 4, a time constant of 0.1 s, and one at 10 means 0.25 s. Cases
    // that last a single sample check the side whose knob is below 0.1, which must arrive at once
    // even when the other side is slow.
    const Case cases[] = {
        { 4.0f, 0.0f, 0.0f, 10.0f, samplesOf (0.1), 10.0f * oneTimeConstant },
        { 4.0f, 0.0f, 10.0f, 0.0f, 1, 0.0f },
        { 0.0f, 2.0f, 0.0f, 10.0f, 1, 10.0f },
        { 0.0f, 2.0f, 10.0f, 0.0f, samplesOf (0.05), 10.0f * (1.0f - oneTimeConstant) },
        { 0.05f, 10.0f, -3.0f, 3.0f, 1, 3.0f },
        { 10.0f, 10.0f, -5.0f, 5.0f, samplesOf (0.25), -5.0f + 10.0f * oneTimeConstant },
        { 10.0f, 10.0f, 5.0f, -5.0f, samplesOf (0.25), 5.0f - 10.0f * oneTimeConstant },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.k1) + " " + juce::String (c.k2) + " " + juce::String (c.from) + " to " + juce::String (c.to));
        setChannel (2, slew, c.k1, c.k2);
        feed (2, c.from);
        // Five seconds are twenty of the longest time constants, so the output rests on the
        // starting value without the module being prepared again.
        run (2, samplesOf (5.0));
        feed (2, c.to);
        EXPECT_NEAR (run (2, c.samples), c.expected, 5.0e-3f);
    }
}

TEST_F (BulkheadFixture, attackReleaseRisesWhileTheInputIsAboveTwoAndAHalfAndFallsAfter)
{
    // Attack over half the first knob's tenth in seconds (at least 1 ms), release over the second
    // knob's tenth (at least 2 ms); the output is ten times the level.
    struct Case { float k1, k2; int high, low; float expected; };
    // With k1 = 2 the attack's time constant is 0.1 s, and k2 = 1 gives the release 0.1 s as well.
    // Knobs at zero fall back on the minimum times, 48 samples for attack and 96 for release.
    const Case cases[] = {
        { 2.0f, 1.0f, samplesOf (0.1), 0, 10.0f * oneTimeConstant },
        { 2.0f, 1.0f, samplesOf (3.0), 0, 10.0f },
        { 2.0f, 1.0f, samplesOf (3.0), samplesOf (0.1), 10.0f * (1.0f - oneTimeConstant) },
        { 0.0f, 1.0f, samplesOf (0.001), 0, 10.0f * oneTimeConstant },
        { 2.0f, 0.0f, samplesOf (3.0), samplesOf (0.002), 10.0f * (1.0f - oneTimeConstant) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.k1) + " " + juce::String (c.k2) + " " + juce::String (c.high) + " " + juce::String (c.low));
        setChannel (3, attackRelease, c.k1, c.k2);
        // Each case assumes a level of zero at its start, so the envelope reached in the previous
        // one must not carry over.
        utility.prepare (sampleRate, blockSize);
        feed (3, 5.0f, 10.0f);
        float out = run (3, c.high);
        // A case without a low stretch ends during the attack. Calling run with zero samples would
        // return the buffer's first sample and not the latest.
        if (c.low > 0)
        {
            feed (3, 0.0f, 10.0f);
            out = run (3, c.low);
        }
        EXPECT_NEAR (out, c.expected, 0.02f);
    }

    // The threshold is strict.
    utility.prepare (sampleRate, blockSize);
    feed (3, 2.5f);
    EXPECT_EQ (run (3, samplesOf (0.5)), 0.0f);
    // One sample just above the threshold has to lift the output, while half a second exactly on
    // it left the output at zero.
    feed (3, 2.51f);
    EXPECT_GT (run (3, 1), 0.0f);
}

TEST_F (BulkheadFixture, theAmplifierScalesTheInputByTheModInputThroughASmoother)
{
    // Full gain is 1.3 x k1 / 10 + 0.2, reached at 10 V on mod; the smoother's time is a
    // hundredth of k2 in seconds (at least 0.5 ms).
    struct Case { float k1, k2, in, mod; int samples; float expected; };
    // Mod counts from 0 to 10 V, so 25 V acts as 10 and -5 V as 0. With k1 = 5 the gain is 0.65 +
    // 0.2 = 0.85, turning -4 V into -3.4. The last two cases stop after one time constant, 0.1 s
    // for k2 = 10 and 24 samples at the minimum.
    const Case cases[] = {
        { 10.0f, 0.0f, 2.0f, 10.0f, samplesOf (0.1), 3.0f },
        { 10.0f, 0.0f, 2.0f, 25.0f, samplesOf (0.1), 3.0f },
        { 10.0f, 0.0f, 2.0f, -5.0f, samplesOf (0.1), 0.0f },
        { 10.0f, 0.0f, 2.0f, 5.0f, samplesOf (0.1), 1.5f },
        { 0.0f, 0.0f, 2.0f, 10.0f, samplesOf (0.1), 0.4f },
        { 5.0f, 3.0f, -4.0f, 10.0f, samplesOf (1.0), -3.4f },
        { 10.0f, 10.0f, 2.0f, 10.0f, samplesOf (0.1), 3.0f * oneTimeConstant },
        { 10.0f, 0.0f, 2.0f, 10.0f, samplesOf (0.0005), 3.0f * oneTimeConstant },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.k1) + " " + juce::String (c.k2) + " " + juce::String (c.in) + " " + juce::String (c.mod));
        setChannel (4, amplifier, c.k1, c.k2);
        // The smoother has to start from zero gain, or the cases that stop after one time constant
        // would measure a different step.
        utility.prepare (sampleRate, blockSize);
        feed (4, c.in, c.mod);
        EXPECT_NEAR (run (4, c.samples), c.expected, 0.01f);
    }
}

TEST_F (BulkheadFixture, theLfoRunsFromAFiftiethOfAHertzToTwentyFiveHertz)
{
    // rate = 0.02 x 1250^b, b = k1 / 10 + mod / 50 within 0 to 1.
    struct Case { float k1, mod, hz; };
    // Half way, b = 0.5 gives 0.02 x sqrt (1250), about 0.707 Hz, whether the knob or 25 V on mod
    // supplies it. The last two cases push b to 1.6 and -0.4, which are held at 1 and 0.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.02f },
        { 10.0f, 0.0f, 25.0f },
        { 5.0f, 0.0f, 0.70710678f },
        { 0.0f, 25.0f, 0.70710678f },
        { 0.0f, 50.0f, 25.0f },
        { 10.0f, -50.0f, 0.02f },
        { 10.0f, 30.0f, 25.0f },
        { 0.0f, -20.0f, 0.02f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.k1) + " " + juce::String (c.mod));
        // Channel 3 is used because its wave is bipolar and crosses zero, which the timing below
        // depends on.
        setChannel (3, lfo, c.k1, 10.0f);
        utility.prepare (sampleRate, blockSize);
        feed (3, 0.0f, c.mod);

        // From phase 0 the bipolar wave first falls through zero half a cycle later.
        const auto wave = record (3, samplesOf (0.6 / c.hz));
        // Stays negative if no crossing is found, so the assertion after the loop fails before a
        // rate is worked out from it.
        double crossing = -1.0;
        for (size_t i = 1; i < wave.size(); ++i)
            if (wave[i - 1] > 0.0f && wave[i] <= 0.0f)
            {
                // Draws a straight line between the two samples around the crossing to place it
                // between them. The added 1 treats output sample 0 as already one step past phase
                // 0.
                crossing = (double) (i - 1) + wave[i - 1] / (wave[i - 1] - wave[i]) + 1.0;
                break;
            }

        ASSERT_GT (crossing, 0.0);
        // The crossing marks half a cycle, hence the factor of two: at 25 Hz it falls near sample
        // 960, and 48000 / 1920 is 25.
        EXPECT_NEAR (sampleRate / (2.0 * crossing), c.hz, c.hz * 5.0e-3);
    }
}

TEST_F (BulkheadFixture, theLfoIsUnipolarOnChannelsOneAndTwoAndBipolarOnThreeAndFour)
{
    for (int channel = 1; channel <= 4; ++channel)
    {
        setChannel (channel, lfo, 10.0f, 8.0f);
        feed (channel, 0.0f);
    }

    std::array<float, 4> lowest {}, highest {};
    // Starting far outside the possible range makes the first sample replace both extremes.
    lowest.fill (1.0e9f);
    highest.fill (-1.0e9f);
    // At 25 Hz a cycle takes 1920 samples, so 40 blocks cover a little over five cycles and reach
    // both ends of the wave.
    for (int block = 0; block < 40; ++block)
    {
        utility.process (blockSize);
        for (size_t c = 0; c < 4; ++c)
            for (float x : utility.outputs[c].buffer)
            {
                lowest[c] = std::min (lowest[c], x);
                highest[c] = std::max (highest[c], x);
            }
    }

    for (size_t c = 0; c < 4; ++c)
    {
        SCOPED_TRACE (c + 1);
        // The second knob sets the full swing: 8 gives 0 to 8 V on the unipolar channels and the
        // same swing centred on zero, -4 to 4 V, on the others.
        EXPECT_NEAR (lowest[c], c < 2 ? 0.0f : -4.0f, 1.0e-3f);
        EXPECT_NEAR (highest[c], c < 2 ? 8.0f : 4.0f, 1.0e-3f);
        // The meters should read 0.12 x 8 = 0.96 and 0.12 x 4 = 0.48.
        EXPECT_NEAR (utility.channelLevels[c].load(), 0.12f * (c < 2 ? 8.0f : 4.0f), 2.0e-3f);
    }
}

TEST_F (BulkheadFixture, switchingAChannelsTypeRestartsItsStateFromZero)
{
    // After a second of the first type the channel is switched; its next block must equal the first
    // block of a channel that has only ever been the new type.
    struct Case { int from, via, to; float in, mod; };
    // A via of -1 switches directly. Otherwise the channel spends one block as another type and
    // then returns, which shows that going back to a type does not resume its old state.
    const Case cases[] = {
        { lfo, -1, attackRelease, 5.0f, 0.0f },
        { attackRelease, -1, slew, 5.0f, 10.0f },
        { slew, -1, amplifier, 7.0f, 10.0f },
        { amplifier, -1, slew, 7.0f, 10.0f },
        { lfo, atten, lfo, 0.0f, 5.0f },
        { attackRelease, amplifier, attackRelease, 5.0f, 10.0f },
        { slew, lfo, slew, 7.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + juce::String (c.via) + " " + juce::String (c.to));
        // The reference module plays its first block here under its own key, and its output
        // buffers are left untouched until the comparison at the end.
        Bulkhead fresh { host.state, "mmB" };
        fresh.prepare (sampleRate, blockSize);
        setChannel (1, c.to, 3.0f, 2.0f, "mmB");
        test::fillInput (fresh, inPort (1), c.in);
        test::fillInput (fresh, modPort (1), c.mod);
        fresh.process (blockSize);

        utility.prepare (sampleRate, blockSize);
        // Both modules use knobs 3 and 2 throughout, so the type is the only thing that changes at
        // the switch.
        setChannel (1, c.from, 3.0f, 2.0f);
        feed (1, c.in, c.mod);
        run (1, samplesOf (1.0) + 37);
        // Makes sure the old type's output differs from the reference before the switch, so that
        // the match below has to come from the restart.
        ASSERT_NE (utility.outputs[0].buffer[0], fresh.outputs[0].buffer[0]) << "the state had moved on";

        if (c.via >= 0)
        {
            setChannel (1, c.via, 3.0f, 2.0f);
            run (1, blockSize);
        }
        setChannel (1, c.to, 3.0f, 2.0f);
        utility.process (blockSize);

        // Exact equality is asked for, since a restarted channel should go through the same
        // arithmetic as a new one.
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (utility.outputs[0].buffer[(size_t) i], fresh.outputs[0].buffer[(size_t) i]) << "sample " << i;
    }
}

TEST_F (BulkheadFixture, eachChannelClipsTheBlockToItsOwnBuffers)
{
    for (int channel = 1; channel <= 4; ++channel)
    {
        setChannel (channel, atten, 10.0f, 5.0f);
        feed (channel, 1.0f);
    }
    // 123 marks samples that have not been written, a value the attenuators cannot give here, as
    // they pass 1 V unchanged.
    for (auto& port : utility.outputs)
        std::fill (port.buffer.begin(), port.buffer.end(), 123.0f);

    utility.process (100);
    for (size_t c = 0; c < 4; ++c)
    {
        EXPECT_EQ (utility.outputs[c].buffer[99], 1.0f) << c;
        EXPECT_EQ (utility.outputs[c].buffer[100], 123.0f) << c;
    }

    // Asks for a hundred times the prepared length; the channels must stop at the end of their
    // 256-sample buffers.
    utility.process (100 * blockSize);
    EXPECT_EQ (utility.outputs[3].buffer[blockSize - 1], 1.0f);

    // A short buffer on channel 3 limits channel 3 alone.
    utility.inputs[(size_t) inPort (3)].buffer.assign (64, 1.0f);
    // Channel 2 is cut short through its output buffer instead, to 32 samples, while channel 3 is
    // limited to 64 by its input. Channels 1 and 4 must still fill all 256.
    utility.outputs[1].buffer.assign (32, 0.0f);
    for (auto& port : utility.outputs)
        std::fill (port.buffer.begin(), port.buffer.end(), 123.0f);
    utility.process (blockSize);

    EXPECT_EQ (utility.outputs[0].buffer[blockSize - 1], 1.0f);
    EXPECT_EQ (utility.outputs[1].buffer[31], 1.0f);
    EXPECT_EQ (utility.outputs[2].buffer[63], 1.0f);
    EXPECT_EQ (utility.outputs[2].buffer[64], 123.0f);
    EXPECT_EQ (utility.outputs[3].buffer[blockSize - 1], 1.0f);

    // Before prepare the buffers are empty, so process has no room to write and must leave them
    // that way.
    Bulkhead unprepared { host.state, "mmB" };
    unprepared.process (blockSize);
    EXPECT_TRUE (unprepared.outputs[0].buffer.empty());
}

TEST_F (BulkheadFixture, hostileInputsLeaveEveryTypeFiniteAndTheChannelsRecover)
{
    const auto& hostile = test::hostileValues;

    for (int type = atten; type <= lfo; ++type)
    {
        SCOPED_TRACE (type);
        utility.prepare (sampleRate, blockSize);
        for (int channel = 1; channel <= 4; ++channel)
            setChannel (channel, type, 1.0f, 1.0f);

        // The module is not prepared between values, so each one meets the state left by the one
        // before. Fifty blocks are about 0.27 s.
        for (float value : hostile)
        {
            test::fillInputs (utility, value);

            for (int block = 0; block < 50; ++block)
            {
                utility.process (blockSize);
                for (size_t c = 0; c < 4; ++c)
                {
                    ASSERT_TRUE (test::allFinite (utility.outputs[c].buffer, blockSize)) << "channel " << c + 1 << " with " << value;
                    // Written as comparisons that NaN fails, so a poisoned meter is caught along
                    // with one out of range.
                    ASSERT_TRUE (utility.channelLevels[c].load() >= 0.0f && utility.channelLevels[c].load() <= 1.0f);
                }
            }
        }

        // Two seconds of quiet settle every follower and envelope; then an ordinary signal gives
        // what it gives a channel that never saw the hostile input.
        for (int channel = 1; channel <= 4; ++channel)
            feed (channel, 0.0f);
        // Asking for channel 1 still advances all four, and the returned value is not needed. With
        // knobs at 1 the slowest time constant is the 0.1 s release, so two seconds are twenty of
        // them.
        run (1, samplesOf (2.0));

        Bulkhead fresh { host.state, "mmB" };
        fresh.prepare (sampleRate, blockSize);
        for (int channel = 1; channel <= 4; ++channel)
        {
            setChannel (channel, type, 1.0f, 1.0f, "mmB");
            feed (channel, 4.0f, 10.0f);
            test::fillInput (fresh, inPort (channel), 4.0f);
            test::fillInput (fresh, modPort (channel), 10.0f);
        }
        // Each module runs one block on the same constants: 4 V in, which is above the envelope's
        // threshold, and 10 V on mod, which opens the amplifier fully.
        fresh.process (blockSize);
        utility.process (blockSize);

        for (size_t c = 0; c < 4; ++c)
        {
            if (type == lfo)
            {
                // The oscillator's phase carries on from wherever it got to, so only its range is known.
                for (float x : utility.outputs[c].buffer)
                    ASSERT_TRUE (c < 2 ? (x >= -1.0e-6f && x <= 1.0f + 1.0e-6f) : std::abs (x) <= 0.5f + 1.0e-6f) << x;
                // With the second knob at 1 the swing is 1 V, so channels 1 and 2 stay within 0 to
                // 1 and channels 3 and 4 within -0.5 to 0.5.
                continue;
            }
            // The match is close rather than exact, because a decaying follower or envelope may
            // keep a tiny remainder after the quiet.
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (utility.outputs[c].buffer[(size_t) i], fresh.outputs[c].buffer[(size_t) i], 1.0e-4f)
                    << "channel " << c + 1 << " sample " << i;
        }
    }
}
