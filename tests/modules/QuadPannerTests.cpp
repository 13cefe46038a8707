/*
 * Checks a panner that places four sources on a square with a speaker in each corner and mixes
 * them into four outputs. A test sets parameters through the fixture's host, fills input buffers,
 * processes blocks of 5 ms, then reads output samples and the positions and levels the module
 * publishes. Inputs and parameters persist from block to block, so a test silences the inputs
 * before it drives a new source. The fixture calls prepare first, because the buffers have no
 * length until then.
 */
#include "modules/VectorField.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <bit>
#include <cmath>
#include <limits>

using namespace vexlor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 240; // 200 blocks to the second
constexpr float twoPi = 6.2831853f;

// Inputs come in groups of four, so a zero-based source index is added to a group's first port:
// source 3 has its signal on 2, X on 6 and Y on 10.
enum { firstIn = 0, firstXcv = 4, firstYcv = 8 };
enum { frontL = 0, frontR = 1, rearL = 2, rearR = 3 };

// A source on the middle of a side: the two speakers of that side at distance 1 and the two
// across at distance sqrt 5, each weighted 1 / (d^2 + 0.35) and the four normalised to unit power.
const float nearWeight = 1.0f / 1.35f, farWeight = 1.0f / 5.35f;
// The weights 0.741 and 0.187 give a norm of 1.080 and gains of 0.686 and 0.173; 2 x 0.470 + 2 x
// 0.030 = 1.
const float sideNorm = std::sqrt (2.0f * nearWeight * nearWeight + 2.0f * farWeight * farWeight);
const float nearGain = nearWeight / sideNorm, farGain = farWeight / sideNorm;

struct VectorFieldFixture : ::testing::Test
{
    test::ParameterHost host;
    VectorField field { host.state, "rtrA" };

    // Level 10 passes a source at unity and 5 halves it, so at 10 the expected outputs are the
    // bare panning gains.
    void SetUp() override
    {
        field.prepare (sampleRate, blockSize);
        for (int c = 1; c <= 4; ++c)
            set (c, ".level", 10.0f);
    }

    // Sources count from 1 here, as in rtrA2.level, but from 0 in the sourceX, sourceY and
    // sourceLevels arrays.
    void set (int source, const juce::String& suffix, float value)
    {
        host.set ("rtrA" + juce::String (source) + suffix, value);
    }

    void silenceInputs() { test::fillInputs (field, 0.0f); }

    void run (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            field.process (blockSize);
    }

    // Holds fresh output only after a full-length block; a shorter one leaves this sample
    // untouched.
    float last (int speaker) const { return field.outputs[(size_t) speaker].buffer[blockSize - 1]; }
};
} // namespace

TEST_F (VectorFieldFixture, aSourceWithRadiusZeroSitsInTheCentreAndReachesEverySpeakerAtHalfGain)
{
    for (int source = 1; source <= 4; ++source)
    {
        SCOPED_TRACE (source);
        set (source, ".radius", 0.0f);
        set (source, ".rate", 3.0f); // turning on the spot changes nothing

        silenceInputs();
        test::fillInput (field, firstIn + source - 1, 1.0f);
        run (3);

        // The centre is equally far from all four speakers, so unit power gives equal gains g with
        // 4 g^2 = 1, hence 0.5.
        for (int speaker = 0; speaker < 4; ++speaker)
            EXPECT_NEAR (last (speaker), 0.5f, 1.0e-6f) << "speaker " << speaker;
        EXPECT_EQ (field.sourceX[(size_t) source - 1].load(), 0.0f);
        EXPECT_EQ (field.sourceY[(size_t) source - 1].load(), 0.0f);
    }
}

TEST_F (VectorFieldFixture, theAngleAtFullRadiusPlacesTheSourceOnTheMiddleOfASide)
{
    // An angle of 0 to 10 is one anticlockwise turn starting at the right, with positive y to the
    // front: 2.5 is a quarter turn and lands at (0, 1).
    struct Case { float angle, x, y; int nearA, nearB; };
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, frontR, rearR },  // between the right speakers
        { 2.5f, 0.0f, 1.0f, frontL, frontR },
        { 5.0f, -1.0f, 0.0f, frontL, rearL },
        { 7.5f, 0.0f, -1.0f, rearL, rearR },
    };

    set (1, ".radius", 10.0f);
    // With a rate of 0 the phase stands still, so the angle alone sets the position and one block
    // is enough.
    set (1, ".rate", 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.angle);
        set (1, ".angle", c.angle);
        silenceInputs();
        test::fillInput (field, firstIn, 1.0f);
        run (1);

        EXPECT_NEAR (field.sourceX[0].load(), c.x, 1.0e-6f);
        EXPECT_NEAR (field.sourceY[0].load(), c.y, 1.0e-6f);
        for (int speaker = 0; speaker < 4; ++speaker)
        {
            const bool isNear = speaker == c.nearA || speaker == c.nearB;
            EXPECT_NEAR (last (speaker), isNear ? nearGain : farGain, 1.0e-5f) << "speaker " << speaker;
        }
    }
}

TEST_F (VectorFieldFixture, theRateTurnsTheSourceAnticlockwiseOrClockwiseWhenReversed)
{
    // Turns = rate x blocks / 200. The last case makes 10 x 205 / 200 = 10.25 turns and so ends a
    // quarter turn on, at (0, 1).
    struct Case { float rate; bool reverse; float startAngle; int blocks; float x, y; };
    const Case cases[] = {
        { 1.0f, false, 0.0f, 50, 0.0f, 1.0f },   // a quarter turn in a quarter second
        { 1.0f, true, 0.0f, 50, 0.0f, -1.0f },
        { 2.0f, false, 0.0f, 50, -1.0f, 0.0f },
        { 0.5f, true, 0.0f, 100, 0.0f, -1.0f },
        { 1.0f, false, 2.5f, 50, -1.0f, 0.0f },  // the turn adds to the angle
        { 1.0f, true, 0.0f, 200, 1.0f, 0.0f },   // whole turns come back to the start
        { 10.0f, false, 0.0f, 205, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + (c.reverse ? " reversed" : "") + " for " + juce::String (c.blocks));
        set (2, ".radius", 10.0f);
        set (2, ".rate", c.rate);
        set (2, ".dir", c.reverse ? 1.0f : 0.0f);
        set (2, ".angle", c.startAngle);
        // Starts the phase afresh; otherwise a case would go on from where the previous one
        // stopped.
        field.prepare (sampleRate, blockSize);
        silenceInputs();
        run (c.blocks);

        // The phase is a float: over thousands of steps its rounding drifts by a few thousandths.
        EXPECT_NEAR (field.sourceX[1].load(), c.x, 1.0e-2f);
        EXPECT_NEAR (field.sourceY[1].load(), c.y, 1.0e-2f);
    }
}

TEST_F (VectorFieldFixture, positionInputsAddATenthOfTheirVoltageWithinTheField)
{
    // Expected position is radius / 10 along the angle plus voltage / 10, with x and y limited
    // separately to -1..1. Radius 5 at angle 5 gives x = -0.5, and -2 V brings it to -0.7; 10 V
    // added to y = 1 leaves it at 1.
    struct Case { float radius, angle, xcv, ycv, x, y; };
    const Case cases[] = {
        { 0.0f, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f },
        { 0.0f, 0.0f, 5.0f, -5.0f, 0.5f, -0.5f },
        { 0.0f, 0.0f, -40.0f, 40.0f, -1.0f, 1.0f },
        { 10.0f, 0.0f, 10.0f, 0.0f, 1.0f, 0.0f },
        { 10.0f, 2.5f, 3.0f, 10.0f, 0.3f, 1.0f },
        { 5.0f, 5.0f, -2.0f, 0.0f, -0.7f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.radius) + " " + juce::String (c.angle) + " " + juce::String (c.xcv) + " " + juce::String (c.ycv));
        set (3, ".radius", c.radius);
        set (3, ".angle", c.angle);
        set (3, ".rate", 0.0f);
        silenceInputs();
        test::fillInput (field, firstXcv + 2, c.xcv);
        test::fillInput (field, firstYcv + 2, c.ycv);
        run (1);

        EXPECT_NEAR (field.sourceX[2].load(), c.x, 1.0e-6f);
        EXPECT_NEAR (field.sourceY[2].load(), c.y, 1.0e-6f);
    }

    // Into a corner: front left is the loudest speaker and rear right the quietest.
    silenceInputs();
    test::fillInput (field, firstIn + 2, 1.0f);
    // At (-1, 1) the source is on the front left speaker, 2 away from front right and rear left
    // and 2.83 from rear right, hence the equal middle pair.
    test::fillInput (field, firstXcv + 2, -10.0f);
    test::fillInput (field, firstYcv + 2, 10.0f);
    set (3, ".radius", 0.0f);
    run (1);
    EXPECT_GT (last (frontL), last (frontR));
    EXPECT_NEAR (last (frontR), last (rearL), 1.0e-6f);
    EXPECT_GT (last (rearL), last (rearR));
}

TEST_F (VectorFieldFixture, theSourcesSumIntoTheSpeakersAndMeterTheirPeaks)
{
    for (int source = 1; source <= 4; ++source)
        set (source, ".radius", 0.0f);
    set (2, ".level", 5.0f);

    silenceInputs();
    test::fillInput (field, firstIn, 2.0f);
    test::fillInput (field, firstIn + 1, 2.0f);
    test::fillInput (field, firstIn + 2, 10.0f);
    run (1);

    EXPECT_NEAR (last (frontL), 0.5f * (2.0f + 1.0f + 10.0f), 1.0e-5f);
    // The expected meters are a quarter of the peak after the level control: 2 reads 0.5 and 1
    // reads 0.25, while 10 would read 2.5 and is held at 1.
    EXPECT_NEAR (field.sourceLevels[0].load(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (field.sourceLevels[1].load(), 0.25f, 1.0e-6f);
    EXPECT_EQ (field.sourceLevels[2].load(), 1.0f);
    EXPECT_EQ (field.sourceLevels[3].load(), 0.0f);
}

TEST_F (VectorFieldFixture, aBlockWritesOnlyTheSamplesAskedForAndAnEmptyBlockShowsTheCentre)
{
    set (1, ".radius", 10.0f);
    set (1, ".angle", 0.0f);
    set (1, ".rate", 0.0f);
    silenceInputs();
    test::fillInput (field, firstIn, 1.0f);
    // A marker far above what a 1 V source can produce shows which samples a block has written.
    for (auto& port : field.outputs)
        std::fill (port.buffer.begin(), port.buffer.end(), 123.0f);

    field.process (100);
    for (int speaker = 0; speaker < 4; ++speaker)
    {
        EXPECT_NE (field.outputs[(size_t) speaker].buffer[99], 123.0f) << speaker;
        EXPECT_EQ (field.outputs[(size_t) speaker].buffer[100], 123.0f) << speaker;
    }
    EXPECT_NEAR (field.sourceX[0].load(), 1.0f, 1.0e-6f);

    // The display returns to the centre even though the radius is still 10.
    field.process (0);
    EXPECT_EQ (field.sourceX[0].load(), 0.0f);
    EXPECT_EQ (field.sourceY[0].load(), 0.0f);

    // Asks for 24000 samples from buffers of 240, so the module has to limit the count to what
    // they hold.
    field.process (100 * blockSize);
    EXPECT_TRUE (test::allFinite (field.outputs[frontL].buffer, blockSize));

    // One output cut to 64 samples must shorten the block for the other speakers too, so sample 64
    // of front left keeps its marker.
    field.outputs[rearR].buffer.assign (64, 0.0f);
    std::fill (field.outputs[frontL].buffer.begin(), field.outputs[frontL].buffer.end(), 123.0f);
    field.process (blockSize);
    EXPECT_EQ (field.outputs[frontL].buffer[64], 123.0f);

    VectorField unprepared { host.state, "rtrB" };
    unprepared.process (blockSize);
    EXPECT_TRUE (unprepared.outputs[frontL].buffer.empty());
}

TEST_F (VectorFieldFixture, hostileInputsLeaveTheOutputsFiniteAndTheSourcesKeepTurning)
{
    for (int source = 1; source <= 4; ++source)
    {
        set (source, ".radius", 10.0f);
        set (source, ".rate", 10.0f);
    }
    set (2, ".dir", 1.0f);

    const auto& hostile = test::hostileValues;

    for (float value : hostile)
    {
        SCOPED_TRACE (value);
        test::fillInputs (field, value);

        for (int block = 0; block < 50; ++block)
        {
            field.process (blockSize);
            for (int speaker = 0; speaker < 4; ++speaker)
                ASSERT_TRUE (test::allFinite (field.outputs[(size_t) speaker].buffer, blockSize)) << speaker;
            // NaN fails these comparisons too, so they test for finite values as well as for
            // range.
            for (size_t s = 0; s < 4; ++s)
            {
                ASSERT_TRUE (field.sourceLevels[s].load() >= 0.0f && field.sourceLevels[s].load() <= 1.0f);
                ASSERT_TRUE (std::abs (field.sourceX[s].load()) <= 1.0f && std::abs (field.sourceY[s].load()) <= 1.0f);
            }
        }
    }

    // Back to ordinary signals: every source still circles at full radius.
    silenceInputs();
    for (int source = 0; source < 4; ++source)
        test::fillInput (field, firstIn + source, 1.0f);

    for (int block = 0; block < 20; ++block)
    {
        // At 10 turns a second one block advances 18 degrees, so a stuck phase would show as an
        // unchanged x.
        const float previousX = field.sourceX[1].load();
        field.process (blockSize);
        for (size_t s = 0; s < 4; ++s)
            ASSERT_NEAR (std::hypot (field.sourceX[s].load(), field.sourceY[s].load()), 1.0f, 1.0e-5f);
        ASSERT_NE (field.sourceX[1].load(), previousX);
    }

    // Each source has unit power over the speakers and the gains are positive, so four sources in
    // step give at least 4; the limit of 1 leaves wide room.
    float power = 0.0f;
    for (int speaker = 0; speaker < 4; ++speaker)
        power += last (speaker) * last (speaker);
    EXPECT_TRUE (std::isfinite (power));
    EXPECT_GT (power, 1.0f);
}

TEST_F (VectorFieldFixture, aSilentSourceOnlyTurnsAndShowsWhereItIsExactlyAsAPlayingOneWould)
{
    // +0 at a source's input takes the quick path and -0 the full one, which adds exactly nothing
    // to the speakers: the two panners must agree bit for bit, outputs and displays.
    VectorField twin { host.state, "rtrA" };
    // Sharing the host and prefix makes both panners follow the same parameters, and both start
    // from the phase that prepare leaves.
    twin.prepare (sampleRate, blockSize);
    for (int c = 1; c <= 4; ++c)
    {
        set (c, ".radius", 7.0f);
        set (c, ".rate", 1.5f * (float) c);
    }

    // +0 and -0 compare equal as floats, so the bit patterns are needed to tell them apart.
    const auto bits = [] (float v) { return std::bit_cast<std::uint32_t> (v); };
    for (int b = 0; b < 20; ++b)
    {
        for (auto* m : { &field, &twin })
        {
            for (int i = 0; i < blockSize; ++i)
            {
                m->inputs[firstIn].buffer[(size_t) i] = std::sin ((float) (b * blockSize + i) * 0.01f);
                for (int c = 1; c < 4; ++c)
                    m->inputs[(size_t) (firstIn + c)].buffer[(size_t) i] = m == &field ? 0.0f : -0.0f;
                // A sawtooth from 0 to 6.99 V moves silent source 3, and -3 V shifts silent source
                // 4, so the quick path has to follow the position inputs as well.
                m->inputs[firstXcv + 2].buffer[(size_t) i] = (float) ((b * blockSize + i) % 700) * 0.01f;
                m->inputs[firstYcv + 3].buffer[(size_t) i] = -3.0f;
            }
            m->process (blockSize - b);
        }

        for (size_t k = 0; k < 4; ++k)
        {
            for (int i = 0; i < blockSize - b; ++i)
                ASSERT_EQ (bits (field.outputs[k].buffer[(size_t) i]), bits (twin.outputs[k].buffer[(size_t) i])) << k << ", " << i;
            EXPECT_EQ (bits (field.sourceX[k].load()), bits (twin.sourceX[k].load())) << k;
            EXPECT_EQ (bits (field.sourceY[k].load()), bits (twin.sourceY[k].load())) << k;
            EXPECT_EQ (bits (field.sourceLevels[k].load()), bits (twin.sourceLevels[k].load())) << k;
        }
    }
}
