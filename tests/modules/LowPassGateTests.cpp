/*
 * Feeds a four-channel gate with tones, steady voltages and control voltages and compares the
 * settled output, the published envelope or a second instance with what is expected. The fixture
 * keeps one module and its sample rate together, and its run helpers patch one channel at a time.
 * Time starts again at 0 in each run, but the module's envelopes and filters carry over until it
 * is prepared again, which several tests use to follow a gate from open to closed. Tests with
 * parameters repeat the same check for different modes, levels or sample rates.
 */
#include "modules/IrisGate.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include "support/UnheardTwins.h"

using vexlor::IrisGate;

namespace
{
constexpr int blockSize = 64;
const float pi = juce::MathConstants<float>::pi;

using namespace vexlor::test;

// Alternates +amplitude and -amplitude every sample: a tone at half the sample rate.
Signal nyquist (float amplitude) { return [amplitude] (std::int64_t i) { return (i & 1) ? -amplitude : amplitude; }; }

// Amplitude of a steady sine from the mean square of the trace from the given index on.
float sineAmplitudeOf (const std::vector<float>& trace, size_t from)
{
    // A sine of amplitude A has a mean square of A² / 2: an amplitude of 0.3 gives 0.045, and the
    // root of twice that is 0.3 again. The stretch must be settled and span many cycles, or a
    // partial cycle biases the mean.
    double sum = 0.0;
    for (size_t i = from; i < trace.size(); ++i)
        sum += (double) trace[i] * trace[i];
    return (float) std::sqrt (2.0 * sum / (double) (trace.size() - from));
}

// The expected output stage: almost linear for small signals and never beyond 6 in magnitude. An
// input of 0.6 gives about 0.598, while 30 gives about 5.9995.
float limited (float y) { return 6.0f * std::tanh (y / 6.0f); }

class LowPassGateTest : public ::testing::Test
{
protected:
    void SetUp() override { prepare (48000.0); }

    void prepare (double sr)
    {
        // The rate is stored along with the preparation because seconds() converts with it;
        // preparing the module directly at another rate would leave the two out of step.
        sampleRate = sr;
        lpg.prepare (sr, blockSize);
    }

    void set (int channel, const char* suffix, float value) { host.set ("lpgA" + juce::String (channel) + suffix, value); }

    // Sets one channel's mode and level. It differs only in case from SetUp, which the test
    // framework calls before each test.
    void setUp (int mode, float level, int channel = 1)
    {
        set (channel, ".mode", (float) mode);
        set (channel, ".level", level);
    }

    // Runs count samples in blocks with one channel's audio and cv given per sample (time counted
    // from the start of this run) and returns that channel's output.
    std::vector<float> run (IrisGate& m, int count, const Signal& in, const Signal& cv = silence(), int channel = 1)
    {
        // Channels count from 1, ports from 0: the audio inputs are ports 0 to 3 and the control
        // voltages 4 to 7, so channel 1 uses ports 0 and 4.
        const auto c = (size_t) channel - 1;
        std::vector<Signal> inputs (m.inputs.size());
        inputs[c] = in;
        inputs[c + 4] = cv;
        return record (m, count, blockSize, inputs)[c];
    }

    std::vector<float> run (int count, const Signal& in, const Signal& cv = silence(), int channel = 1)
    {
        return run (lpg, count, in, cv, channel);
    }

    // Truncates to whole samples, so the fixture must already be prepared at the intended rate. At
    // 48 kHz, 0.005 s is 240 samples.
    int seconds (double s) const { return (int) (s * sampleRate); }

    double sampleRate = 48000.0;
    ParameterHost host;
    IrisGate lpg { host.state, "lpgA" };
    UnheardTwinsRun run_;
};

class LowPassGateClosingTest : public LowPassGateTest, public ::testing::WithParamInterface<int> {};

TEST_P (LowPassGateClosingTest, aClosedGatePassesNothingOnceItsEnvelopesHaveFallen)
{
    // With the level at 0 the control voltage alone opens the gate. Filter mode is not among the
    // cases because even a closed filter passes a steady voltage whole.
    setUp (GetParam(), 0.0f);
    const auto opened = run (seconds (0.05), sine (220.0, 5.0f, sampleRate), constant (10.0f));
    // Shows that the gate really opened; otherwise the silence checked below would prove nothing.
    ASSERT_GT (peakOf (opened), 1.0f);

    // The envelope falls slowly, so six seconds are allowed and just the last tenth of a second is
    // judged.
    const auto closed = run (seconds (6.0), sine (220.0, 5.0f, sampleRate));
    EXPECT_LT (peakOf (closed, closed.size() - (size_t) seconds (0.1)), 1e-4f);
    EXPECT_LT (lpg.gateLevels[0].load(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (GateAndCombo, LowPassGateClosingTest, ::testing::Values (IrisGate::gateMode, IrisGate::comboMode));

struct CutoffCase
{
    double sampleRate;
    float level;
    // The cutoff is 18 Hz x 2^(0.93 x level): level 5 gives about 452 Hz and level 10 about 11346
    // Hz. At 16 kHz that exceeds 0.45 x 16000 = 7200 Hz, so the limit applies; at 48 kHz the limit
    // is 21600 Hz and is not reached.
    double cutoff; // Hz
};

class LowPassGateCutoffTest : public LowPassGateTest, public ::testing::WithParamInterface<CutoffCase> {};

// Each of the two low-pass stages is 3 dB down at the cutoff, so together they halve a sine there,
// while a steady voltage passes whole.
TEST_P (LowPassGateCutoffTest, filterModeIsALowPassWhoseCutoffFollowsTheLevel)
{
    const auto [sr, level, cutoff] = GetParam();
    prepare (sr);
    setUp (IrisGate::filterMode, level);

    // Two seconds settle the filter and the third is measured, which still holds 18 cycles at the
    // lowest cutoff. The small input keeps the limiter almost linear, and the tolerance covers the
    // rest.
    const auto atCutoff = run (seconds (3.0), sine (cutoff, 0.6f, sr));
    EXPECT_NEAR (sineAmplitudeOf (atCutoff, (size_t) seconds (2.0)), 0.3f, 0.004f);

    const auto steady = run (seconds (1.0), constant (0.6f));
    EXPECT_NEAR (steady.back(), limited (0.6f), 1e-4f);
}

// Closed, the cutoff is 18 Hz; it opens nine octaves and a bit, but never past 0.45 of the rate.
INSTANTIATE_TEST_SUITE_P (Levels, LowPassGateCutoffTest,
                          ::testing::Values (CutoffCase { 48000.0, 0.0f, 18.0 }, CutoffCase { 48000.0, 5.0f, 18.0 * std::exp2 (4.65) },
                                             CutoffCase { 48000.0, 10.0f, 18.0 * std::exp2 (9.3) },
                                             CutoffCase { 16000.0, 10.0f, 0.45 * 16000.0 }));

struct ModeCase
{
    const char* name;
    int mode;
    float level;
    bool highestTone; // the input alternates every sample, else it is a steady 1
    float expected;   // the settled output's magnitude
};

class LowPassGateModeTest : public LowPassGateTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P (LowPassGateModeTest, eachModeShapesAmplitudeTimbreOrBoth)
{
    const auto& c = GetParam();
    setUp (c.mode, c.level);
    const auto out = run (seconds (0.5), c.highestTone ? nyquist (1.0f) : constant (1.0f));
    // The peak is a magnitude, so the alternating and the steady input share one expected value.
    // At level 5 the gate gives 0.5² = 0.25 and combo 0.5^1.6, about 0.33, before limiting.
    EXPECT_NEAR (peakOf (out, out.size() - 64), c.expected, 1e-4f) << c.name;
}

// At a level of l the envelope settles at l / 10: the gate scales by its square, combo by its
// 1.6th power after the filter, the filter alone leaves a steady voltage whole and removes the
// highest tone even when fully open.
INSTANTIATE_TEST_SUITE_P (
    Modes, LowPassGateModeTest,
    ::testing::Values (ModeCase { "gate open, highest tone", IrisGate::gateMode, 10.0f, true, limited (1.0f) },
                       ModeCase { "gate half, highest tone", IrisGate::gateMode, 5.0f, true, limited (0.25f) },
                       ModeCase { "gate half, steady", IrisGate::gateMode, 5.0f, false, limited (0.25f) },
                       ModeCase { "filter half, steady", IrisGate::filterMode, 5.0f, false, limited (1.0f) },
                       ModeCase { "filter open, highest tone", IrisGate::filterMode, 10.0f, true, 0.0f },
                       ModeCase { "combo half, steady", IrisGate::comboMode, 5.0f, false, limited (std::pow (0.5f, 1.6f)) },
                       ModeCase { "combo open, highest tone", IrisGate::comboMode, 10.0f, true, 0.0f }));

class LowPassGateDriveTest : public LowPassGateTest, public ::testing::WithParamInterface<int> {};

TEST_P (LowPassGateDriveTest, aHardDrivenOpenGateStaysBelowSix)
{
    setUp (GetParam(), 10.0f);
    // A square wave of ±30 that flips every 50 samples gives even the filtered modes time to
    // approach the limit.
    const auto out = run (seconds (0.5), [] (std::int64_t i) { return (i / 50) % 2 ? -30.0f : 30.0f; }, constant (10.0f));

    const float peak = peakOf (out);
    EXPECT_LT (peak, 6.0f);
    // The lower bound makes sure the limiter is actually driven; a quiet output would pass the
    // first check as well.
    EXPECT_GT (peak, 5.9f);
}

INSTANTIATE_TEST_SUITE_P (AllModes, LowPassGateDriveTest,
                          ::testing::Values (IrisGate::gateMode, IrisGate::comboMode, IrisGate::filterMode));

TEST_F (LowPassGateTest, theVactrolOpensFasterThanItCloses)
{
    setUp (IrisGate::gateMode, 0.0f);
    std::vector<float> envelope;
    // Processes one sample at a time so that the published level can be read after each one,
    // giving the envelope sample by sample. Port 4 is channel 1's control voltage.
    const auto step = [&] (int count, float cv) {
        fillInput (lpg, 4, cv);
        for (int i = 0; i < count; ++i)
        {
            lpg.process (1);
            envelope.push_back (lpg.gateLevels[0].load());
        }
    };

    step (seconds (0.5), 10.0f);
    step (seconds (2.0), 0.0f);

    const auto risen = std::find_if (envelope.begin(), envelope.end(), [] (float e) { return e >= 0.5f; });
    // The search starts where the voltage drops, at index 24000. If the envelope never fell to 0.5
    // the fall time would be the whole two seconds, and the bound of 0.1 on the last value below
    // would catch it.
    const auto fallen = std::find_if (envelope.begin() + seconds (0.5), envelope.end(), [] (float e) { return e <= 0.5f; });
    const auto riseTime = risen - envelope.begin();
    const auto fallTime = fallen - (envelope.begin() + seconds (0.5));

    EXPECT_LT (riseTime, seconds (0.005));
    EXPECT_GT (fallTime, seconds (0.02));
    EXPECT_NEAR (envelope[(size_t) seconds (0.5) - 1], 1.0f, 1e-5f);
    // The fall has a long tail: two seconds after closing, the envelope is low but not yet zero.
    EXPECT_GT (envelope.back(), 0.0f);
    EXPECT_LT (envelope.back(), 0.1f);
}

TEST_F (LowPassGateTest, prepareClosesEveryGate)
{
    for (int channel = 1; channel <= 4; ++channel)
    {
        setUp (IrisGate::gateMode, 10.0f, channel);
        run (seconds (0.1), constant (1.0f), silence(), channel);
    }
    ASSERT_GT (lpg.gateLevels[3].load(), 0.99f);

    lpg.prepare (sampleRate, blockSize);
    for (int channel = 1; channel <= 4; ++channel)
    {
        EXPECT_EQ (lpg.gateLevels[(size_t) channel - 1].load(), 0.0f) << channel;
        // Levels are set to 0 on every channel before anything is processed, so the first samples
        // below can only show what prepare left behind.
        setUp (IrisGate::gateMode, 0.0f, channel);
    }
    // With 1 V at the input, an envelope that survived prepare would be heard in the very first
    // sample.
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_EQ (run (blockSize, constant (1.0f), silence(), channel).front(), 0.0f) << channel;
}

class LowPassGateHostileTest : public LowPassGateTest, public ::testing::WithParamInterface<int> {};

TEST_P (LowPassGateHostileTest, hostileInputsKeepTheOutputFiniteAndLeaveNoTrace)
{
    const auto& hostile = hostileValues;
    for (int channel = 1; channel <= 4; ++channel)
        setUp (GetParam(), 5.0f, channel);

    for (int block = 0; block < 200; ++block)
    {
        for (size_t port = 0; port < 8; ++port)
            for (size_t i = 0; i < (size_t) blockSize; ++i)
                lpg.inputs[port].buffer[i] = hostile[((size_t) block + port * 3 + i / 8) % std::size (hostile)];
        lpg.process (blockSize);

        for (size_t c = 0; c < 4; ++c)
        {
            // Written as a comparison that must hold, because NaN fails it; one check covers both
            // the bound and finiteness.
            for (float y : lpg.outputs[c].buffer)
                ASSERT_TRUE (std::abs (y) <= 6.0f) << "block " << block << " channel " << c;
            const float e = lpg.gateLevels[c].load();
            ASSERT_TRUE (e >= 0.0f && e <= 1.0f) << "block " << block << " channel " << c;
        }
    }

    // With ordinary signals again, every channel soon sounds as a new one does.
    fillInputs (lpg, 0.0f);
    IrisGate fresh { host.state, "lpgA" };
    fresh.prepare (sampleRate, blockSize);

    for (int channel = 1; channel <= 4; ++channel)
    {
        const auto tone = sine (330.0, 3.0f, sampleRate);
        // The voltage opens the gate for 0.25 s of the 0.5 s run. As comparison starts at 0.2 s,
        // it covers the open gate and its fall.
        const auto cv = [] (std::int64_t i) { return i < 12000 ? 5.0f : 0.0f; };
        const auto recovered = run (seconds (0.5), tone, cv, channel);
        const auto reference = run (fresh, seconds (0.5), tone, cv, channel);
        for (size_t i = (size_t) seconds (0.2); i < recovered.size(); ++i)
            ASSERT_NEAR (recovered[i], reference[i], 1e-4f) << "channel " << channel << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (AllModes, LowPassGateHostileTest,
                          ::testing::Values (IrisGate::gateMode, IrisGate::comboMode, IrisGate::filterMode));

TEST_F (LowPassGateTest, processingAllocatesNothing)
{
    setUp (IrisGate::comboMode, 3.0f, 1);
    setUp (IrisGate::filterMode, 7.0f, 2);
    // The infinite value goes to channel 4's audio input, so the handling of bad input is included
    // in the allocation count.
    for (int port = 0; port < 8; ++port)
        fillInput (lpg, port, port == 3 ? std::numeric_limits<float>::infinity() : 4.0f);

    const int made = heapAllocationsDuring ([this] {
        for (int block = 0; block < 100; ++block)
            lpg.process (blockSize);
    });
    EXPECT_EQ (made, 0);
}
} // namespace

TEST_F (LowPassGateTest, anUnheardChannelMovesItsEnvelopesAndFiltersSoThatACableAddedLaterHearsWhatItWouldHave)
{
    // The remainders 1, 2, 0 and 1 put all three modes in use across the four channels.
    for (int channel = 1; channel <= 4; ++channel)
        set (channel, ".mode", (float) (channel % 3));

    // Notes on three channels (the last stays shut), each with its own rhythm.
    run_.input = [] (int port, int t)
    {
        if (port < 4)
            return 3.0f * std::sin ((float) t * 0.05f * (float) (port + 1));
        // Ports 4 to 6 switch between 8 V and 0 every 1900, 2200 and 2500 samples, so the
        // envelopes are at different stages when the cable is added.
        return port < 7 && (t / (700 + 300 * port)) % 2 == 0 ? 8.0f : 0.0f;
    };
    run_.published = [] (const vexlor::Module& m)
    {
        std::vector<float> lamps;
        // The cast relies on both modules passed to the check below being of this type.
        for (auto& lamp : static_cast<const IrisGate&> (m).gateLevels)
            lamps.push_back (lamp.load());
        return lamps;
    };
    run_.blocks = 120;
    run_.patchAt = 70;
    checkUnheardTwins (std::make_unique<IrisGate> (host.state, "lpgA"), std::make_unique<IrisGate> (host.state, "lpgA"), run_);
}
