#include "modules/Prism.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"

using vexlor::Prism;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using namespace vexlor::test;

Signal sines (std::vector<double> frequencies, float amplitude)
{
    return [frequencies, amplitude] (std::int64_t t)
    {
        double sum = 0.0;
        for (double f : frequencies)
            sum += std::sin (juce::MathConstants<double>::twoPi * f * (double) t / sampleRate);
        return (float) (amplitude * sum);
    };
}

// The first Prism at 48 kHz, each channel fed from its own audio and cv signal.
class PrismTest : public ::testing::Test
{
protected:
    void SetUp() override { prism.prepare (sampleRate, blockSize); }

    void set (int channel, const juce::String& suffix, float value)
    {
        host.set ("fltA" + juce::String (channel) + suffix, value);
    }

    using Traces = std::array<std::vector<float>, 3>;

    // Runs count samples in whole blocks and returns the three outputs.
    Traces run (Prism& module, int count, std::array<Signal, 3> in, std::array<Signal, 3> cv = { silence(), silence(), silence() })
    {
        const auto y = record (module, count, blockSize, { in[0], in[1], in[2], cv[0], cv[1], cv[2] }, now);
        now += count;
        return { y[0], y[1], y[2] };
    }

    Traces run (int count, std::array<Signal, 3> in, std::array<Signal, 3> cv = { silence(), silence(), silence() })
    {
        return run (prism, count, std::move (in), std::move (cv));
    }

    ParameterHost host;
    Prism prism { host.state, "fltA" };
    int now = 0;
};

struct MorphCase
{
    float morph;
    double below, at, above; // |H| at an eighth of, at, and eight times the cutoff

    friend std::ostream& operator<< (std::ostream& os, const MorphCase& c) { return os << "morph " << c.morph; }
};

class PrismMorphTest : public PrismTest, public ::testing::WithParamInterface<MorphCase>
{
};

// At Q = 1 (knob 2.5) the low-, band- and high-pass responses are each 1 at the cutoff; the
// expected gains are those of the analogue prototype, warped to the same cutoff.
TEST_P (PrismMorphTest, morphSweepsFromLowPassThroughBandPassToHighPassAtOneCutoff)
{
    const auto& expected = GetParam();
    set (1, ".freq", 1000.0f);
    set (1, ".q", 2.5f);
    set (1, ".lev", 5.0f);
    set (1, ".morph", expected.morph);

    // A small input keeps the output saturation linear: out = 1.4 * level * 0.2 * 5 * y.
    const float amplitude = 0.1f;
    const double linearGain = 1.4 * 0.5;
    const auto out = run (19200, { sines ({ 125.0, 1000.0, 8000.0 }, amplitude), silence(), silence() })[0];

    const auto gainAt = [&] (double f) { return amplitudeAt (out, 9600, 9600, f, sampleRate) / amplitude / linearGain; };
    EXPECT_NEAR (gainAt (125.0), expected.below, 0.02 * expected.below + 0.002);
    EXPECT_NEAR (gainAt (1000.0), expected.at, 0.02 * expected.at + 0.002);
    EXPECT_NEAR (gainAt (8000.0), expected.above, 0.02 * expected.above + 0.002);
}

INSTANTIATE_TEST_SUITE_P (Responses,
                          PrismMorphTest,
                          ::testing::Values (MorphCase { 0.0f, 1.0078, 1.0, 0.0130 },   // low-pass
                                             MorphCase { 2.5f, 0.5078, 0.7071, 0.0575 },
                                             MorphCase { 5.0f, 0.1258, 1.0, 0.1143 },   // band-pass
                                             MorphCase { 7.5f, 0.0634, 0.7071, 0.5064 },
                                             MorphCase { 10.0f, 0.0157, 1.0, 1.0064 })); // high-pass

struct CutoffCase
{
    const char* what;
    float freq, cv;       // channel 1
    float equivalentFreq; // channel 2, cv 0

    friend std::ostream& operator<< (std::ostream& os, const CutoffCase& c) { return os << c.what; }
};

class PrismCutoffTest : public PrismTest, public ::testing::WithParamInterface<CutoffCase>
{
};

// Two channels hear the same noise; one reaches its cutoff through the cv, the other through the
// knob alone. A band-pass at Q 2 makes any difference in cutoff plain.
TEST_P (PrismCutoffTest, theCutoffFollowsTheCvAt1Point2VoltsPerOctaveWithinItsLimits)
{
    const auto& c = GetParam();
    for (int channel : { 1, 2 })
    {
        set (channel, ".q", 5.0f);
        set (channel, ".morph", 5.0f);
    }
    set (1, ".freq", c.freq);
    set (2, ".freq", c.equivalentFreq);

    const auto out = run (4800, { noise (5.0f), noise (5.0f), silence() }, { constant (c.cv), silence(), silence() });

    double difference = 0.0, level = 0.0;
    for (size_t i = 0; i < out[0].size(); ++i)
    {
        difference = std::max (difference, (double) std::abs (out[0][i] - out[1][i]));
        level = std::max (level, (double) std::abs (out[1][i]));
    }
    EXPECT_GT (level, 0.05);
    EXPECT_LT (difference, 2.0e-3 * level);
}

INSTANTIATE_TEST_SUITE_P (Tracking,
                          PrismCutoffTest,
                          ::testing::Values (CutoffCase { "an octave up", 500.0f, 1.2f, 1000.0f },
                                             CutoffCase { "two octaves down", 2000.0f, -2.4f, 500.0f },
                                             CutoffCase { "five octaves up", 100.0f, 6.0f, 3200.0f }));

// The knob cannot reach either limit, so the references get there by an octave of cv: 40 Hz an
// octave down is the 20 Hz floor, 10800 Hz an octave up is 0.45 x 48 kHz.
TEST_F (PrismTest, aCutoffDrivenFarOutOfRangeStopsAt20HzAndAt045TimesTheSampleRate)
{
    for (int channel : { 1, 2, 3 })
    {
        set (channel, ".q", 5.0f);
        set (channel, ".morph", 5.0f);
    }
    set (1, ".freq", 800.0f);
    set (2, ".freq", 40.0f);
    set (3, ".freq", 10800.0f);

    const auto low = run (4800, { noise (5.0f), noise (5.0f), silence() }, { constant (-100.0f), constant (-1.2f), silence() });
    prism.prepare (sampleRate, blockSize);
    now = 0;
    const auto high = run (4800, { noise (5.0f), silence(), noise (5.0f) }, { constant (100.0f), silence(), constant (1.2f) });

    for (size_t i = 0; i < low[0].size(); ++i)
    {
        ASSERT_NEAR (low[0][i], low[1][i], 1.0e-4f) << "20 Hz floor, sample " << i;
        ASSERT_NEAR (high[0][i], high[2][i], 1.0e-4f) << "0.45 x sample rate ceiling, sample " << i;
    }
}

TEST_F (PrismTest, eachChannelLampShowsItsPeakOutputScaledBy1Point6Over5)
{
    set (1, ".lev", 10.0f);
    set (2, ".lev", 3.0f);
    const auto out = run (blockSize * 8, { noise (10.0f), noise (1.0f), silence() });

    const auto peakOfLastBlock = [&] (size_t c) { return peakOf (out[c], out[c].size() - blockSize); };

    EXPECT_GT (1.6f * peakOfLastBlock (0) / 5.0f, 1.0f);
    EXPECT_FLOAT_EQ (prism.channelLevels[0].load(), 1.0f);
    EXPECT_GT (peakOfLastBlock (1), 0.01f);
    EXPECT_FLOAT_EQ (prism.channelLevels[1].load(), 1.6f * peakOfLastBlock (1) / 5.0f);
    EXPECT_EQ (prism.channelLevels[2].load(), 0.0f);
}

// Every input takes turns of NaN, infinities and huge values; afterwards the module must play
// exactly as a freshly prepared one with the same settings.
TEST_F (PrismTest, hostileInputsGiveFiniteOutputsAndTheFiltersRecoverAfterwards)
{
    set (2, ".morph", 10.0f);
    set (3, ".q", 10.0f);
    set (3, ".morph", 5.0f);

    const auto hostile = [] (int offset) { return hostileSignal (7, offset); };
    const auto wild = run (blockSize * 200, { hostile (0), hostile (1), hostile (2) }, { hostile (3), hostile (4), hostile (5) });
    for (size_t c = 0; c < 3; ++c)
    {
        EXPECT_TRUE (allFinite (wild[c], (int) wild[c].size())) << "channel " << c + 1;
        EXPECT_TRUE (std::isfinite (prism.channelLevels[c].load()));
    }

    Prism fresh { host.state, "fltA" };
    fresh.prepare (sampleRate, blockSize);
    const int start = now;
    const auto recovered = run (48000, { noise (2.0f), noise (2.0f), noise (2.0f) });
    now = start;
    const auto reference = run (fresh, 48000, { noise (2.0f), noise (2.0f), noise (2.0f) });

    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 24000; i < 48000; ++i)
            ASSERT_NEAR (recovered[c][i], reference[c][i], 1.0e-4f) << "channel " << c + 1 << ", sample " << i;
}

TEST_F (PrismTest, processingAllocatesNothing)
{
    for (size_t port = 0; port < 6; ++port)
        fillInput (prism, (int) port, port == 4 ? std::numeric_limits<float>::quiet_NaN() : 2.0f * (float) port - 3.0f);
    const int made = heapAllocationsDuring ([this]
    {
        for (int block = 0; block < 100; ++block)
            prism.process (blockSize);
    });
    EXPECT_EQ (made, 0);
}
} // namespace
