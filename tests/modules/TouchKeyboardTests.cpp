/*
 * Plays a touch keyboard module by writing the touch fields its panel would write, then running
 * blocks and reading the pitch, pressure and pulse outputs and the gate lamp. A touch leaves a
 * key, a pressure, a gate and a retrigger request behind; process takes the request and turns the
 * rest into smoothed voltages. The tests cover the glide, the pressure smoothing, the gap in the
 * pulse on each new touch, and recovery from absurd values.
 */
#include "modules/ContactPlate.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"

using vexlor::ContactPlate;

namespace
{
class TouchKeyboardTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override { plate.prepare (sampleRate, blockSize); }

    void set (const juce::String& suffix, float value) { host.set ("kbd" + suffix, value); }

    // What the panel does on a press or a move onto another key.
    void touch (int key, float pressure)
    {
        // Key and pressure go in before the gate and the retrigger request, so whoever sees the
        // request finds the values that belong to it.
        plate.touchKey.store (key);
        plate.touchPressure.store (pressure);
        plate.touchGate.store (true);
        plate.touchRetrigger.store (true);
    }

    // Leaves the key and any pending retrigger request as they are, which is what lets a touch
    // shorter than a block still sound.
    void release()
    {
        plate.touchGate.store (false);
        plate.touchPressure.store (0.0f);
    }

    // Each call writes from the start of the output buffers again, so only the last block can be
    // inspected afterwards.
    void blocks (int count, int n = blockSize)
    {
        for (int k = 0; k < count; ++k)
            plate.process (n);
    }

    const std::vector<float>& out (int port) const { return plate.outputs[(size_t) port].buffer; }
    // The n given here must be the length of the last process call, or the sample read is not the
    // newest one.
    float last (int port, int n = blockSize) const { return out (port)[(size_t) n - 1]; }

    // The samples of the last block whose pulse is high.
    std::vector<int> highSamples (int n = blockSize) const
    {
        std::vector<int> high;
        for (int i = 0; i < n; ++i)
            if (out (ContactPlate::pulseOut)[(size_t) i] == 10.0f)
                high.push_back (i);
        return high;
    }

    // Half open: range (32, 256) lists 32 to 255, and equal ends give an empty list.
    static std::vector<int> range (int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i < to; ++i)
            r.push_back (i);
        return r;
    }

    // Declared before the plate, which is constructed from its state.
    vexlor::test::ParameterHost host;
    ContactPlate plate { host.state, "kbd" };
};
} // namespace

TEST_F (TouchKeyboardTest, theTouchedKeyAndTransposeSetThePitchAfterTheGlide)
{
    struct Case
    {
        int key;
        float transpose, glide, pitch;
    };
    // The pitch is (key + transpose) / 10: key 14 up 24 gives 3.8, and key 3 down 5 gives -0.2.
    for (auto c : { Case { 12, 0, 0.02f, 1.2f }, Case { 0, 0, 0.02f, 0.0f }, Case { 3, -5, 0.02f, -0.2f },
                    Case { 14, 24, 0.02f, 3.8f }, Case { 7, -24, 0.02f, -1.7f }, Case { 14, 24, 0.5f, 3.8f },
                    Case { 0, -24, 0.5f, -2.4f } })
    {
        SCOPED_TRACE ("key " + juce::String (c.key) + ", transpose " + juce::String (c.transpose) + ", glide " + juce::String (c.glide));
        set (".transpose", c.transpose);
        set (".glide", c.glide);
        touch (c.key, 0.5f);
        // 4000 blocks are about 21 s, far beyond the longest glide here. The plate is not prepared
        // between cases, so each one glides on from the previous pitch.
        blocks (4000);
        EXPECT_NEAR (last (ContactPlate::pitchOut), c.pitch, 1.0e-5f);
    }
}

TEST_F (TouchKeyboardTest, theGlideTakesAQuarterOfItsTimeToCoverMostOfTheStep)
{
    set (".glide", 0.4f);
    touch (10, 0.5f);
    // A glide of 0.4 s has a time constant of 0.1 s, or 4800 samples. Preparing for that length
    // lets one block hold the whole stretch, at whose end the step from 0 to 1 has covered about
    // 0.632.
    const int quarter = (int) (0.1 * sampleRate);
    plate.prepare (sampleRate, quarter);
    plate.process (quarter);

    const auto& pitch = out (ContactPlate::pitchOut);
    EXPECT_GT (pitch[0], 0.0f);
    EXPECT_LT (pitch[0], 0.001f);
    EXPECT_NEAR (pitch[(size_t) quarter - 1], 1.0f - std::exp (-1.0f), 1.0e-3f);
}

TEST_F (TouchKeyboardTest, aGlideBelowAMillisecondJumpsAtOnce)
{
    for (float glide : { 0.0f, 0.0005f })
    {
        SCOPED_TRACE (glide);
        plate.prepare (sampleRate, blockSize);
        set (".glide", glide);
        touch (12, 0.5f);
        blocks (1);
        // The very first sample must already hold the target exactly, so even one smoothing step
        // would fail.
        EXPECT_EQ (out (ContactPlate::pitchOut)[0], 1.2f);
    }
}

TEST_F (TouchKeyboardTest, pressureIsSmoothedOnTheWayUpAndFallsSmoothlyAfterRelease)
{
    touch (0, 0.5f);
    plate.prepare (sampleRate, 2000);
    plate.process (2000);
    const auto& press = out (ContactPlate::pressOut);
    // Pressure 0.5 aims at 5 V and each sample covers 0.002 of the distance left, so the first is
    // 0.01 and the 2000th about 4.91.
    EXPECT_NEAR (press[0], 0.01f, 1.0e-6f);
    EXPECT_NEAR (press[1999], 5.0f * (1.0f - std::pow (0.998f, 2000.0f)), 1.0e-3f);

    release();
    // press refers to the live buffer, so its last value has to be copied before the next process
    // call overwrites it.
    const float before = press[1999];
    plate.process (2000);
    EXPECT_NEAR (press[0], before * 0.998f, 1.0e-4f);
    for (int i = 1; i < 2000; ++i)
        ASSERT_LT (press[(size_t) i], press[(size_t) i - 1]);
    EXPECT_GT (press[1999], 0.0f);
}

TEST_F (TouchKeyboardTest, aNewTouchDropsTheGateForAQuarterOfAPreparedBlockHoweverItIsCut)
{
    // A block cut into short runs (as MIDI events cut the processor's) still gets the whole gap.
    struct Case
    {
        int prepared, run, gap;
    };
    // The gap is a quarter of the prepared block but at most 32 samples: 64 gives 16, while 256
    // and 1024 both give 32. Runs of 3 make the gap span eleven process calls.
    for (auto c : { Case { 256, 256, 32 }, Case { 64, 64, 16 }, Case { 16, 16, 4 }, Case { 256, 3, 32 }, Case { 1024, 129, 32 } })
    {
        SCOPED_TRACE ("prepared for " + juce::String (c.prepared) + ", runs of " + juce::String (c.run));
        plate.prepare (sampleRate, c.prepared);
        touch (5, 0.5f);

        std::vector<float> gate;
        for (int done = 0; done < 2 * c.prepared; done += c.run)
        {
            plate.process (c.run);
            gate.insert (gate.end(), out (ContactPlate::pulseOut).begin(), out (ContactPlate::pulseOut).begin() + c.run);
        }

        // If the pulse never rises, this is the length of the whole recording and the comparison
        // with the gap fails.
        const auto firstHigh = std::find (gate.begin(), gate.end(), 10.0f) - gate.begin();
        EXPECT_EQ (firstHigh, c.gap);
        EXPECT_TRUE (std::all_of (gate.begin() + firstHigh, gate.end(), [] (float v) { return v == 10.0f; }))
            << "the retrigger is taken once";
    }
}

TEST_F (TouchKeyboardTest, slidingToAnotherKeyRetriggersButPressingHarderDoesNot)
{
    touch (2, 0.3f);
    // Three blocks carry the pulse well past its gap, so any low sample after this comes from a
    // new retrigger.
    blocks (3);

    plate.touchPressure.store (0.9f);
    blocks (1);
    EXPECT_EQ (highSamples(), range (0, blockSize));

    touch (4, 0.9f);
    blocks (1);
    EXPECT_EQ (highSamples(), range (32, blockSize));
}

TEST_F (TouchKeyboardTest, aTouchThatBeganAndEndedBetweenBlocksGivesAShortPulse)
{
    touch (5, 0.5f);
    release();
    blocks (1);
    // The gap still takes 32 samples, then the pulse stays high up to the middle of the block,
    // samples 32 to 127.
    EXPECT_EQ (highSamples(), range (32, blockSize / 2));

    blocks (1);
    EXPECT_TRUE (highSamples().empty());
    EXPECT_EQ (plate.gateLamp.load(), 0.0f);
}

TEST_F (TouchKeyboardTest, theLampFollowsTheTouch)
{
    touch (1, 0.5f);
    blocks (1);
    EXPECT_EQ (plate.gateLamp.load(), 1.0f);
    release();
    blocks (1);
    EXPECT_EQ (plate.gateLamp.load(), 0.0f);
    EXPECT_TRUE (highSamples().empty());
}

TEST_F (TouchKeyboardTest, hostileTouchValuesKeepTheOutputsFiniteAndTheGateWorking)
{
    const auto& hostile = vexlor::test::hostileValues;
    const int keys[] = { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 1000000 };

    for (int k = 0; k < 20; ++k)
    {
        touch (keys[k % 4], hostile[(size_t) k % std::size (hostile)]);
        blocks (1);
        for (int port : { 0, 1, 2 })
            ASSERT_TRUE (vexlor::test::allFinite (out (port), blockSize)) << "port " << port << ", round " << k;
    }

    // With no glide the pitch must land exactly, so any NaN or infinity left in its smoother would
    // show. The 3000 blocks, 16 s, give the pressure time to settle.
    set (".glide", 0.0f);
    touch (12, 1.0f);
    blocks (3000);
    EXPECT_EQ (last (ContactPlate::pitchOut), 1.2f);
    EXPECT_NEAR (last (ContactPlate::pressOut), 10.0f, 1.0e-3f);
    EXPECT_EQ (highSamples(), range (0, blockSize));
}

TEST_F (TouchKeyboardTest, anUnpreparedKeyboardWritesNothing)
{
    ContactPlate fresh { host.state, "kbd2" };
    fresh.touchRetrigger.store (true);
    fresh.process (blockSize);
    // Process takes the request even though prepare was never called.
    EXPECT_FALSE (fresh.touchRetrigger.load());
}
