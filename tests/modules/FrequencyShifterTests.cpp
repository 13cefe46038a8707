#include "modules/Doppler.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"

using vexlor::Doppler;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using namespace vexlor::test;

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
        const auto y = record (shifter, count, blockSize, { in, cv }, now);
        now += count;
        return { y[0], y[1], y[2] };
    }

    ParameterHost host;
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

    const auto out = run (settle + window, sine (c.input, 1.0f, sampleRate));

    EXPECT_NEAR (amplitudeAt (out.up, settle, window, c.raised, sampleRate), 1.0, 0.03);
    EXPECT_LT (amplitudeAt (out.up, settle, window, c.lowered, sampleRate), 0.02);
    EXPECT_LT (amplitudeAt (out.up, settle, window, c.input, sampleRate), 0.02);

    EXPECT_NEAR (amplitudeAt (out.down, settle, window, c.lowered, sampleRate), 1.0, 0.03);
    EXPECT_LT (amplitudeAt (out.down, settle, window, c.raised, sampleRate), 0.02);
    EXPECT_LT (amplitudeAt (out.down, settle, window, c.input, sampleRate), 0.02);

    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, c.raised, sampleRate), 0.5, 0.01);
    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, c.lowered, sampleRate), 0.5, 0.01);

    // The lamp shows the shifted signal of "up" (out = 5 x it at full mix), last block only.
    const float lastPeak = peakOf (out.up, out.up.size() - blockSize);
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

    const auto out = run (settle + window, sine (1000.0, 1.0f, sampleRate), constant (2.4f));

    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1400.0, sampleRate), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.down, settle, window, 600.0, sampleRate), 1.0, 0.03);
}

// The knob cannot reach 0 Hz; a cv far below the range stops the oscillator at its floor, so
// both outputs carry the same phase-shifted copy of the input and the ring modulator is silent.
TEST_F (DopplerTest, aStoppedOscillatorLeavesUpAndDownEqualAndTheRingSilent)
{
    set (".shift", 0.1f);
    set (".mix", 10.0f);

    const auto out = run (settle + window, sine (1000.0, 1.0f, sampleRate), constant (-100.0f));

    for (size_t i = 0; i < out.up.size(); ++i)
    {
        ASSERT_NEAR (out.up[i], out.down[i], 1.0e-6f) << "sample " << i;
        ASSERT_NEAR (out.ring[i], 0.0f, 1.0e-12f) << "sample " << i;
    }
    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1000.0, sampleRate), 1.0, 0.03);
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
    const auto wild = run (blockSize * 200, hostileSignal (3, 0), hostileSignal (3, 3));
    EXPECT_TRUE (allFinite (wild.up, (int) wild.up.size()));
    EXPECT_TRUE (allFinite (wild.down, (int) wild.down.size()));
    EXPECT_TRUE (allFinite (wild.ring, (int) wild.ring.size()));
    EXPECT_TRUE (shifter.shiftLevel.load() >= 0.0f && shifter.shiftLevel.load() <= 1.0f);

    const auto rest = run (5 * 48000, silence());
    EXPECT_LT (peakOf (rest.up, rest.up.size() - blockSize), 1.0e-4f);
    EXPECT_LT (peakOf (rest.down, rest.down.size() - blockSize), 1.0e-4f);

    const auto out = run (settle + window, sine (1000.0, 1.0f, sampleRate));
    EXPECT_NEAR (amplitudeAt (out.up, settle, window, 1100.0, sampleRate), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.down, settle, window, 900.0, sampleRate), 1.0, 0.03);
    EXPECT_NEAR (amplitudeAt (out.ring, settle, window, 1100.0, sampleRate), 0.5, 0.01);
}

TEST_F (DopplerTest, processingAllocatesNothing)
{
    fillInput (shifter, 0, 3.0f);
    fillInput (shifter, 1, std::numeric_limits<float>::quiet_NaN());
    const int made = heapAllocationsDuring ([this]
    {
        for (int block = 0; block < 100; ++block)
            shifter.process (blockSize);
    });
    EXPECT_EQ (made, 0);
}
} // namespace
