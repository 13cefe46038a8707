/*
 * Runs a random voltage module over thousands of samples and judges its noise, fluctuating and
 * stored outputs by their range, statistics and moments of change. The fixture holds one function
 * of time per input; run samples these into the module's buffers block by block, processes, and
 * hands the outputs of each sample to a callback. The sample clock goes on from run to run until
 * prepare sets it back to zero, while input functions and parameters stay as they were. A test
 * that needs a known start therefore calls prepare itself.
 */
#include "modules/UncertaintyDrive.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <set>
#include "support/AllocationCounter.h"

using namespace vexlor;

namespace
{
// The order is that of the module's ports, since these values index its buffers directly. The
// three noise colours come first, which lets a test loop over outputs 0 to 2.
enum Input { rateCv1In, rateCv2In, qrvPulseIn, srvPulse1In, srvPulse2In, inputCount };
enum Output { whiteOut, pinkOut, redOut, fluct1Out, fluct2Out, qrvOut, srv1Out, srv2Out, outputCount };

using namespace test;

struct NoiseFixture : ::testing::Test
{
    // Declared before the module, which is constructed from host.state and is destroyed first.
    ParameterHost host;
    UncertaintyDrive drive { host.state, "souA" };
    static constexpr int blockSize = 4096;

    std::array<Signal, inputCount> input { constant (0), constant (0), constant (0), constant (0), constant (0) };
    // Time of the next sample since the last prepare. Input functions receive it, so a pulse train
    // or ramp continues unbroken across blocks and runs.
    std::int64_t now = 0;

    void SetUp() override { prepare (44100.0); }

    // Resets the clock together with the module so that both start again from sample 0.
    void prepare (double sampleRate)
    {
        drive.prepare (sampleRate, blockSize);
        now = 0;
    }

    // Runs the module for `samples`, handing each sample's eight outputs to `look`.
    void run (std::int64_t samples, const std::function<void (std::int64_t, const std::array<float, outputCount>&)>& look = {})
    {
        while (samples > 0)
        {
            // The last block may be shorter than the rest: 20000 samples run as four blocks of
            // 4096 and one of 3616.
            const int n = (int) std::min<std::int64_t> (samples, blockSize);
            for (size_t k = 0; k < inputCount; ++k)
                for (int i = 0; i < n; ++i)
                    drive.inputs[k].buffer[(size_t) i] = input[k] (now + i);
            drive.process (n);

            if (look)
            {
                std::array<float, outputCount> y {};
                for (int i = 0; i < n; ++i)
                {
                    for (size_t k = 0; k < outputCount; ++k)
                        y[k] = drive.outputs[k].buffer[(size_t) i];
                    look (now + i, y);
                }
            }
            now += n;
            samples -= n;
        }
    }

    // Every value an output takes over a run, in order, one entry per change.
    std::vector<float> valuesOf (Output output, std::int64_t samples)
    {
        // Two equal values in a row count as one entry, so the size is a lower bound on the number
        // of draws, not an exact count.
        std::vector<float> values;
        run (samples, [&] (std::int64_t, const auto& y)
             {
                 if (values.empty() || values.back() != y[output])
                     values.push_back (y[output]);
             });
        return values;
    }
};
} // namespace

TEST_F (NoiseFixture, noiseColoursStayWithinFiveVoltsAndGrowSmootherFromWhiteToRed)
{
    std::array<float, 3> lowest { 0, 0, 0 }, highest { 0, 0, 0 }, previous { 0, 0, 0 };
    std::array<double, 3> sum {}, sumOfSquares {}, movement {};
    const int samples = 10 * 44100;

    run (samples, [&] (std::int64_t, const auto& y)
         {
             for (size_t k = 0; k < 3; ++k)
             {
                 lowest[k] = std::min (lowest[k], y[k]);
                 highest[k] = std::max (highest[k], y[k]);
                 sum[k] += y[k];
                 sumOfSquares[k] += (double) y[k] * y[k];
                 // Adds up the steps between neighbouring samples; the smoother a colour, the
                 // smaller the sum.
                 movement[k] += std::abs (y[k] - previous[k]);
                 previous[k] = y[k];
             }
         });

    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_GE (lowest[k], -5.0f) << k;
        EXPECT_LE (highest[k], 5.0f) << k;
        const double mean = sum[k] / samples;
        // The standard deviation must exceed 0.5, so an output stuck at a constant fails even
        // though it is within the limits.
        EXPECT_GT (std::sqrt (sumOfSquares[k] / samples - mean * mean), 0.5) << k;
    }
    // Each end zone is 0.01 wide, a thousandth of the span, so 441000 uniform draws are
    // practically certain to land in both.
    EXPECT_LT (lowest[whiteOut], -4.99f);
    EXPECT_GT (highest[whiteOut], 4.99f);
    EXPECT_NEAR (sum[whiteOut] / samples, 0.0, 0.05);
    EXPECT_NEAR (movement[whiteOut] / samples, 10.0 / 3.0, 0.05); // uniform: mean |x - y| is a third of the span
    EXPECT_LT (movement[pinkOut], 0.8 * movement[whiteOut]);
    EXPECT_LT (movement[redOut], 0.2 * movement[pinkOut]);
}

TEST_F (NoiseFixture, everyPrepareRestartsTheSameSequence)
{
    input[rateCv1In] = [] (std::int64_t t) { return (float) (t % 1000) * 0.01f - 5.0f; };
    input[qrvPulseIn] = pulsesEvery (100, 1);
    input[srvPulse1In] = pulsesEvery (300, 1);
    input[srvPulse2In] = pulsesEvery (700, 50);
    host.set ("souA.rate1", 25.0f);
    host.set ("souA.rate2", 20.0f);

    std::vector<std::array<float, outputCount>> first, second;
    run (20000, [&] (std::int64_t, const auto& y) { first.push_back (y); });
    // Stored voltages outlive prepare, as a later test checks, so the first samples can match only
    // if the pulses draw afresh right at the start.
    prepare (44100.0);
    run (20000, [&] (std::int64_t, const auto& y) { second.push_back (y); });

    ASSERT_EQ (first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ (first[i], second[i]) << "sample " << i;
    // The two samples are one pulse period of 300 apart, so they hold different draws; without
    // this check, outputs that never change would also pass.
    EXPECT_NE (first[150][srv1Out], first[450][srv1Out]);
}

TEST_F (NoiseFixture, skewShapesTheDistributionOfTheStoredValues)
{
    struct Case
    {
        float skew, mean, median; // u^e x 10 with e = 2^((skew - 5) / 2.5)
    };
    // For uniform u the mean of 10 u^e is 10 / (1 + e) and the median 10 x 0.5^e. With e = 1/4
    // that is 8 and about 8.41, with e = 4 it is 2 and 0.625.
    const Case cases[] = {
        { 5.0f, 5.0f, 5.0f },                                 // e = 1: uniform
        { 0.0f, 8.0f, 10.0f * std::pow (0.5f, 0.25f) },       // e = 1/4: toward 10
        { 10.0f, 2.0f, 10.0f * std::pow (0.5f, 4.0f) },       // e = 4: toward 0
    };

    input[srvPulse1In] = pulsesEvery (2, 1);
    input[srvPulse2In] = pulsesEvery (2, 1);
    for (const auto& c : cases)
    {
        host.set ("souA.skew", c.skew);
        for (auto output : { srv1Out, srv2Out })
        {
            auto values = valuesOf (output, 8000);
            // A pulse every second sample gives about 4000 draws in 8000 samples; the limit leaves
            // room for repeated values.
            ASSERT_GT (values.size(), 3500u);
            EXPECT_GE (*std::min_element (values.begin(), values.end()), 0.0f);
            EXPECT_LE (*std::max_element (values.begin(), values.end()), 10.0f);
            // A uniform draw from 0 to 10 deviates by about 2.89, so the mean of 4000 strays by
            // about 0.05 and 0.25 is a wide margin.
            EXPECT_NEAR (std::accumulate (values.begin(), values.end(), 0.0) / (double) values.size(), c.mean, 0.25) << c.skew;
            // Puts the middle value in its sorted place without sorting the rest, and reorders the
            // vector in doing so.
            std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
            EXPECT_NEAR (values[values.size() / 2], c.median, 0.3) << c.skew;
        }
    }
}

TEST_F (NoiseFixture, theQuantisedVoltageTakesTwoToTheNLevelsFromZeroToTen)
{
    input[qrvPulseIn] = pulsesEvery (2, 1);
    for (auto [bits, levels] : { std::pair { 1.0f, 2 }, std::pair { 3.0f, 8 }, std::pair { 6.0f, 64 } })
    {
        host.set ("souA.n", bits);
        const auto values = valuesOf (qrvOut, 20000);
        // The set compares floats exactly, so a level that came out with slightly different
        // rounding from draw to draw would count twice and break the size check.
        const std::set<float> seen (values.begin(), values.end());
        ASSERT_EQ ((int) seen.size(), levels) << bits;
        EXPECT_EQ (*seen.begin(), 0.0f);
        EXPECT_EQ (*seen.rbegin(), 10.0f);
        for (float v : seen)
        {
            // Turns the voltage back into its level number: with 3 bits the levels lie 10/7 V
            // apart, and 10 V gives 10 x 7 / 10 = 7. Anything but a whole number lies off the
            // grid.
            const float step = v * (float) (levels - 1) / 10.0f;
            EXPECT_NEAR (step, std::round (step), 1e-4f) << v;
        }
    }
}

TEST_F (NoiseFixture, aPulseHeldHighDrawsOneValueNotOnePerSample)
{
    input[qrvPulseIn] = constant (10.0f);
    input[srvPulse1In] = constant (10.0f);
    input[srvPulse2In] = constant (10.0f);
    for (auto output : { qrvOut, srv1Out, srv2Out })
    {
        prepare (44100.0);
        // Three blocks long, so the memory of the high pulse has to carry across block borders; a
        // fresh draw at each border would add values.
        const auto values = valuesOf (output, 3 * blockSize);
        EXPECT_EQ (values.size(), 1u) << output;
    }
}

TEST_F (NoiseFixture, aRateControlOfMinusTenHoldsTheFluctuationAtOneCyclePerHundredSeconds)
{
    // The lowest rate, 0.01 Hz: the first new point, one cycle after prepare, comes at about 100 s.
    prepare (8000.0);
    host.set ("souA.rate1", 25.0f);
    // The voltage scales the rate by 1 + cv / 10, so -10 V turns 25 Hz into 0, which is raised to
    // the minimum of 0.01 Hz. One cycle then lasts 800000 samples at 8 kHz.
    input[rateCv1In] = constant (-10.0f);

    std::int64_t firstChange = -1;
    run (110 * 8000, [&] (std::int64_t t, const auto& y)
         {
             // The output rests at 5 until its first new point. If it never moves, firstChange
             // stays -1 and fails the lower bound.
             if (firstChange < 0 && y[fluct1Out] != 5.0f)
                 firstChange = t;
         });
    EXPECT_GT (firstChange, 95 * 8000);
    EXPECT_LT (firstChange, 105 * 8000);
}

TEST_F (NoiseFixture, fluctuationsTakeANewPointOncePerCycleOfTheirClampedRate)
{
    struct Case
    {
        float rate, cv;
        int samplesPerCycle; // at 8 kHz
    };
    // Cycle lengths are 8000 divided by the clamped rate: 10 Hz at -5 V becomes 5 Hz, or 1600
    // samples, and 25 Hz at 10 V becomes 50 Hz, or 160. Huge and infinite voltages must end at
    // that same limit.
    const Case cases[] = {
        { 10.0f, 0.0f, 800 },
        { 10.0f, -5.0f, 1600 }, // half the rate
        { 5.0f, 10.0f, 800 },   // twice the rate
        { 25.0f, 10.0f, 160 },  // 50 Hz, the highest
        { 25.0f, 1e30f, 160 },
        { 25.0f, std::numeric_limits<float>::infinity(), 160 },
    };

    for (const auto& c : cases)
    {
        prepare (8000.0);
        host.set ("souA.rate1", c.rate);
        input[rateCv1In] = constant (c.cv);

        // A new point bends the line the output follows (seen on the two samples around it).
        std::vector<std::int64_t> bends;
        float y1 = 0, y2 = 0;
        float lowest = 10, highest = 0;
        run (16000, [&] (std::int64_t t, const auto& y)
             {
                 // On a straight line y - 2 y1 + y2 is zero apart from rounding, so a larger value
                 // marks a corner. The first two samples lack real predecessors, and hits within
                 // two samples of the last bend belong to the same corner.
                 if (t >= 2 && std::abs (y[fluct1Out] - 2 * y1 + y2) > 2e-5f && (bends.empty() || t > bends.back() + 2))
                     bends.push_back (t);
                 // y2 has to take the old y1 before y1 is overwritten.
                 y2 = y1;
                 y1 = y[fluct1Out];
                 lowest = std::min (lowest, y1);
                 highest = std::max (highest, y1);
             });

        EXPECT_GE (lowest, 0.0f);
        EXPECT_LE (highest, 10.0f);
        // The first cycle is flat, so 20 cycles of 800 samples show 19 corners, at 800, 1600 and
        // so on up to 15200.
        EXPECT_NEAR ((double) bends.size(), 16000.0 / c.samplesPerCycle - 1.0, 1.5) << c.rate << " " << c.cv;
        for (size_t k = 1; k < bends.size(); ++k)
        {
            const auto gap = bends[k] - bends[k - 1];
            // Rounds to the nearest whole number of cycles, because a corner between two lines of
            // nearly equal slope can go unseen. A gap of 1601 gives (1601 + 400) / 800 = 2 cycles,
            // one sample off.
            const auto cycles = (gap + c.samplesPerCycle / 2) / c.samplesPerCycle;
            EXPECT_NEAR ((double) gap, (double) (cycles * c.samplesPerCycle), 2.0) << c.rate << " " << c.cv;
        }
        EXPECT_NEAR (drive.fluctLamps[0].load(), y1 * 0.1f, 1e-6f);
    }
}

TEST_F (NoiseFixture, storedValuesSurvivePrepareAndClearOnAResetRequest)
{
    input[qrvPulseIn] = pulsesEvery (1000, 10);
    input[srvPulse1In] = pulsesEvery (1000, 10);
    input[srvPulse2In] = pulsesEvery (1000, 10);
    run (100);
    const float qrv = drive.outputs[qrvOut].buffer[99];
    const float srv1 = drive.outputs[srv1Out].buffer[99];
    const float srv2 = drive.outputs[srv2Out].buffer[99];
    ASSERT_GT (srv1, 0.0f);

    // The pulses stop before prepare, so nothing can draw again and the outputs must show the kept
    // values.
    input.fill (constant (0.0f));
    prepare (44100.0);
    run (100);
    EXPECT_EQ (drive.outputs[qrvOut].buffer[50], qrv);
    EXPECT_EQ (drive.outputs[srv1Out].buffer[50], srv1);
    EXPECT_EQ (drive.outputs[srv2Out].buffer[50], srv2);

    drive.resetRequest = true;
    run (100);
    // The next block takes the request and lowers the flag, and the outputs are already 0 at its
    // first sample.
    EXPECT_FALSE (drive.resetRequest.load());
    for (auto output : { qrvOut, srv1Out, srv2Out })
        EXPECT_EQ (drive.outputs[output].buffer[0], 0.0f) << output;

    // The reset also forgets that a pulse was high, so a pulse held through it draws again.
    input[srvPulse1In] = constant (10.0f);
    run (100);
    const float held = drive.outputs[srv1Out].buffer[99];
    EXPECT_GT (held, 0.0f);
    drive.resetRequest = true;
    run (100);
    // The reset alone would leave 0 here, so a positive value means a new draw in the very first
    // sample although the input never fell.
    EXPECT_GT (drive.outputs[srv1Out].buffer[0], 0.0f);
    EXPECT_NE (drive.outputs[srv1Out].buffer[0], held);
}

TEST_F (NoiseFixture, wildInputsLeaveFiniteOutputsAndEveryPartWorkingAfterwards)
{
    const auto& wild = hostileValues;
    // The offset k shifts the list for each input, so different wild values meet in the same
    // sample.
    for (size_t k = 0; k < inputCount; ++k)
        input[k] = [&wild, k] (std::int64_t t) { return wild[(size_t) (t + (std::int64_t) k) % std::size (wild)]; };
    host.set ("souA.rate1", 25.0f);

    bool finite = true;
    run (44100, [&] (std::int64_t, const auto& y)
         {
             for (float v : y)
                 finite = finite && std::isfinite (v);
             finite = finite && std::abs (y[pinkOut]) <= 5.0f && std::abs (y[redOut]) <= 5.0f;
             finite = finite && y[fluct1Out] >= 0.0f && y[fluct1Out] <= 10.0f;
         });
    EXPECT_TRUE (finite);

    // There is no prepare here on purpose of the check: the module must work on with whatever
    // state the wild input left.
    input.fill (constant (0.0f));
    input[srvPulse1In] = pulsesEvery (500, 10);
    const auto fluct = valuesOf (fluct1Out, 8000);
    EXPECT_GT (fluct.size(), 1000u);
    // One pulse every 500 samples makes about 16 draws in 8000, and 15 allows for a repeated
    // value.
    const auto stored = valuesOf (srv1Out, 8000);
    EXPECT_GE (stored.size(), 15u);
}

TEST_F (NoiseFixture, processingAllocatesNothing)
{
    // Brings the reset into the measured blocks too. The inputs are written straight to the
    // buffers beforehand, so the count covers process without the fixture's callbacks.
    drive.resetRequest = true;
    for (size_t k = 0; k < inputCount; ++k)
        for (int i = 0; i < blockSize; ++i)
            drive.inputs[k].buffer[(size_t) i] = k < 2 ? std::numeric_limits<float>::infinity() : (i % 10 < 5 ? 10.0f : 0.0f);

    const int made = heapAllocationsDuring ([this]
                                                  {
                                                      for (int block = 0; block < 100; ++block)
                                                          drive.process (blockSize);
                                                  });
    EXPECT_EQ (made, 0);
}
