#include "modules/Doppler.h"
#include "support/ModuleFixture.h"
#include <complex>
#include <functional>
#include "support/AllocationCounter.h"

using vexlor::Doppler;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using Signal = std::function<float (int)>;

Signal silence() { return [] (int) { return 0.0f; }; }
Signal constant (float v) { return [v] (int) { return v; }; }

Signal sine (double f, float amplitude)
{
    return [f, amplitude] (int t) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * f * t / sampleRate); };
}

// Deterministic white noise in [-amplitude, amplitude].
Signal noise (float amplitude)
{
    return [amplitude] (int t)
    {
        auto h = (std::uint32_t) t;
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return amplitude * ((float) (h >> 8) / 8388608.0f - 1.0f);
    };
}

// Amplitude of the component at f in y[from, from + count), exact when the stretch holds whole
// cycles of f.
double amplitudeAt (const std::vector<float>& y, int from, int count, double f)
{
    std::complex<double> sum;
    for (int i = from; i < from + count; ++i)
        sum += (double) y[(size_t) i] * std::polar (1.0, -juce::MathConstants<double>::twoPi * f * i / sampleRate);
    return 2.0 * std::abs (sum) / count;
}

float peakOf (const std::vector<float>& y, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, std::abs (y[i]));
    return peak;
}

// The first frequency shifter at 48 kHz. Measuring stretches are 0.1 s: whole cycles of every
// multiple of 10 Hz.
class DopplerTest : public ::testing::Test
{
protected:
    static constexpr int settle = 4800;
    static constexpr int window = 4800;

    void SetUp() override { shifter.prepare (sampleRate, blockSize); }

    void set (const juce::String& suffix, float value) { host.set ("shfA" + suffix, value); }

    struct Traces
    {
        std::vector<float> up, down, ring;
    };

    // Runs count samples in whole blocks and returns the outputs.
    Traces run (int count, const Signal& in, const Signal& cv = silence())
    {
        Traces out;
        for (int done = 0; done < count;)
        {
            const int n = juce::jmin (blockSize, count - done);
            for (int i = 0; i < n; ++i)
            {
                shifter.inputs[0].buffer[(size_t) i] = in (now + i);
                shifter.inputs[1].buffer[(size_t) i] = cv (now + i);
            }
            shifter.process (n);

            const auto append = [n] (std::vector<float>& to, const std::vector<float>& from)
            { to.insert (to.end(), from.begin(), from.begin() + n); };
            append (out.up, shifter.outputs[0].buffer);
            append (out.down, shifter.outputs[1].buffer);
            append (out.ring, shifter.outputs[2].buffer);
            done += n;
            now += n;
        }
        return out;
    }

    vexlor::test::ParameterHost host;
    Doppler shifter { host.state, "shfA" };
    int now = 0;
};

struct ShiftCase
{
    double input, shift, raised, lowered;

    friend std::ostream& operator<< (std::ostream& os, const ShiftCase& c)
    {
        return os << c.input << " Hz shifted by " << c.shift << " Hz";
    }
};

class DopplerShiftTest : public DopplerTest, public ::testing::WithParamInterface<ShiftCase>
{
};

// A 1 V sine comes out of "up" at the sum frequency and out of "down" at the difference, each at
// the input's level (5 x 0.2) with the other sideband suppressed; "ring" carries both at half level.
TEST_P (DopplerShiftTest, upRaisesAndDownLowersTheFrequencyByTheShift)
{
    const auto& c = GetParam();
    set (".shift", (float) c.shift);
    set (".mix", 10.0f);

    const auto out = run (settle + window, sine (c.input, 1.0f));

    EXPECT_NEAR (amplitudeAt (out.up, settle, window, c.raised), 1.0, 0.03);
    EXPECT_LT (amplitudeAt (out.up, settle, window, c.lowered), 0.02);
    EXPECT_LT (amplitudeAt (out.up, settle, window, c.input), 0.02);

    EXPECT_NEAR (amplitudeAt (out.down, settle, window, c.lowered), 1.0, 0.03);
    EXPECT_LT (amplitudeAt (out.down, settle, window, c.raised), 0.02);
    EXPECT_LT (amplitudeAt (out.down, settle, window, c.input), 0.02);

    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, c.raised), 0.5, 0.01);
    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, c.lowered), 0.5, 0.01);

    // The lamp shows the shifted signal of "up" (out = 5 x it at full mix), last block only.
    const float lastPeak = peakOf (out.up, out.up.size() - blockSize, out.up.size());
    EXPECT_NEAR (shifter.shiftLevel.load(), std::min (1.4f * lastPeak / 5.0f, 1.0f), 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Directions,
                          DopplerShiftTest,
                          ::testing::Values (ShiftCase { 1000.0, 100.0, 1100.0, 900.0 },
                                             ShiftCase { 440.0, 250.0, 690.0, 190.0 },
                                             ShiftCase { 3000.0, 1000.0, 4000.0, 2000.0 },
                                             ShiftCase { 8000.0, 2500.0, 10500.0, 5500.0 }));

TEST_F (DopplerTest, theShiftCvMovesTheOscillatorAt1Point2VoltsPerOctave)
{
    set (".shift", 100.0f);
    set (".mix", 10.0f);

    const auto out = run (settle + window, sine (1000.0, 1.0f), constant (2.4f));

    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1400.0), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.down, settle, window, 600.0), 1.0, 0.03);
}

// The knob cannot reach 0 Hz; a cv far below the range stops the oscillator at its floor, so
// both outputs carry the same phase-shifted copy of the input and the ring modulator is silent.
TEST_F (DopplerTest, aStoppedOscillatorLeavesUpAndDownEqualAndTheRingSilent)
{
    set (".shift", 0.1f);
    set (".mix", 10.0f);

    const auto out = run (settle + window, sine (1000.0, 1.0f), constant (-100.0f));

    for (size_t i = 0; i < out.up.size(); ++i)
    {
        ASSERT_NEAR (out.up[i], out.down[i], 1.0e-6f) << "sample " << i;
        ASSERT_NEAR (out.ring[i], 0.0f, 1.0e-12f) << "sample " << i;
    }
    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1000.0), 1.0, 0.03);
}

TEST_F (DopplerTest, mix0PassesTheDryInputUnchangedToUpAndDown)
{
    set (".shift", 300.0f);
    set (".mix", 0.0f);

    const auto in = noise (7.0f);
    const auto out = run (settle, in, noise (3.0f));

    for (int i = 0; i < settle; ++i)
    {
        ASSERT_EQ (out.up[(size_t) i], in (i)) << "sample " << i;
        ASSERT_EQ (out.down[(size_t) i], in (i)) << "sample " << i;
    }
}

// Both inputs take turns of NaN, infinities and huge values. Afterwards the phase networks must
// ring out and shift a sine as before.
TEST_F (DopplerTest, hostileInputsGiveFiniteOutputsAndTheShifterRecoversAfterwards)
{
    set (".shift", 100.0f);
    const auto hostile = [] (int offset)
    {
        return [offset] (int t)
        {
            using limits = std::numeric_limits<float>;
            constexpr float values[] = { limits::quiet_NaN(), limits::infinity(), -limits::infinity(), 1.0e30f, -1.0e30f,
                                         limits::max(), limits::lowest(), 0.0f, 3.0f };
            return values[(size_t) ((t / 3 + offset) % 9)];
        };
    };

    const auto wild = run (blockSize * 200, hostile (0), hostile (3));
    EXPECT_TRUE (vexlor::test::allFinite (wild.up, (int) wild.up.size()));
    EXPECT_TRUE (vexlor::test::allFinite (wild.down, (int) wild.down.size()));
    EXPECT_TRUE (vexlor::test::allFinite (wild.ring, (int) wild.ring.size()));
    EXPECT_TRUE (shifter.shiftLevel.load() >= 0.0f && shifter.shiftLevel.load() <= 1.0f);

    const auto rest = run (5 * 48000, silence());
    EXPECT_LT (peakOf (rest.up, rest.up.size() - blockSize, rest.up.size()), 1.0e-4f);
    EXPECT_LT (peakOf (rest.down, rest.down.size() - blockSize, rest.down.size()), 1.0e-4f);

    const auto out = run (settle + window, sine (1000.0, 1.0f));
    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1100.0), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.down, settle, window, 900.0), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, 1100.0), 0.5, 0.01);
}

TEST_F (DopplerTest, processingAllocatesNothing)
{
    vexlor::test::fillInput (shifter, 0, 3.0f);
    vexlor::test::fillInput (shifter, 1, std::numeric_limits<float>::quiet_NaN());
    const int made = vexlor::test::heapAllocationsDuring ([this]
    {
        for (int block = 0; block < 100; ++block)
            shifter.process (blockSize);
    });
    EXPECT_EQ (made, 0);
}
} // namespace
