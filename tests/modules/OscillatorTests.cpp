#include "modules/WarpCore.h"
#include "modules/WaveformReactor.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include "support/UnheardTwins.h"
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>

using namespace vexlor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float pi = 3.14159265f;

// The k-th harmonic of a tone of f Hz over the samples [from, from + length), as amplitude and
// phase of a cosine at sample 0; k = 0 gives the mean. The window should hold whole cycles.
std::complex<double> phasor (const std::vector<float>& x, double f, int k, int from, int length)
{
    const auto component = test::componentAt (x, from, length, k * f, sampleRate);
    return k == 0 ? component * 0.5 : component;
}

double harmonic (const std::vector<float>& x, double f, int k, int from, int length)
{
    return std::abs (phasor (x, f, k, from, length));
}

std::pair<float, float> rangeOf (const std::vector<float>& x, int from)
{
    const auto [lo, hi] = std::minmax_element (x.begin() + from, x.end());
    return { *lo, *hi };
}

// Every output of a module over `samples` samples, in blocks, with constant inputs.
std::vector<std::vector<float>> recordFrom (Module& module, int samples, float pitch = 0.0f, float cv = 0.0f)
{
    return test::record (module, samples, blockSize, { test::constant (pitch), test::constant (cv) });
}

template <typename Osc>
constexpr const char* keyOf() { return std::is_same_v<Osc, WaveformReactor> ? "osc1" : "twsA"; }

template <typename Osc>
struct OscillatorFixture : ::testing::Test
{
    test::ParameterHost host;
    std::unique_ptr<Osc> osc;

    void SetUp() override { restart(); }

    // A fresh module, phases at 0, on the same parameters.
    void restart()
    {
        osc = std::make_unique<Osc> (host.state, keyOf<Osc>());
        osc->prepare (sampleRate, blockSize);
    }

    void set (const char* suffix, float value) { host.set (juce::String (keyOf<Osc>()) + suffix, value); }

    // Writes the live value directly, for values the knob's range would not let through.
    void setRaw (const char* suffix, float value) { host.state.getRawParameterValue (juce::String (keyOf<Osc>()) + suffix)->store (value); }

    std::vector<std::vector<float>> record (int samples, float pitch = 0.0f, float cv = 0.0f) { return recordFrom (*osc, samples, pitch, cv); }

    std::vector<float> recordFinal (int samples, float pitch = 0.0f, float cv = 0.0f) { return record (samples, pitch, cv)[0]; }

    // The plainest tone of each module: WaveformReactor's rounded sine, WarpCore's cosine.
    void plainTone() { set (std::is_same_v<Osc, WaveformReactor> ? ".timbre" : ".twist", 0.0f); }

    // Restarts the module, runs its modulation oscillator (a sine by default) to a point of its
    // cycle and stops it there: 32 samples reach its top (+1), 96 its bottom (-1).
    void freezeModulation (int samples = 32)
    {
        restart();
        setRaw (".modfreq", 375.0f); // 1/128 of a cycle per sample at 48 kHz
        record (samples);
        setRaw (".modfreq", 0.0f);
    }
};

using OscillatorTypes = ::testing::Types<WaveformReactor, WarpCore>;
template <typename Osc>
using OscillatorTest = OscillatorFixture<Osc>;
TYPED_TEST_SUITE (OscillatorTest, OscillatorTypes);

using ReactorTest = OscillatorFixture<WaveformReactor>;
using WarpTest = OscillatorFixture<WarpCore>;
} // namespace

//==============================================================================
TYPED_TEST (OscillatorTest, pitchVoltageAndTuningSetTheFrequencyAtOnePointTwoVoltsPerOctave)
{
    struct Case { float coarse, pitch, fine, transpose, hz; };
    const Case cases[] = {
        { 261.63f, 0.0f, 0.0f, 0.0f, 261.63 },
        { 261.63f, 1.2f, 0.0f, 0.0f, 523.26 },
        { 261.63f, -1.2f, 0.0f, 0.0f, 130.815 },
        { 261.63f, 0.9f, 0.0f, 0.0f, 440.0 }, // MIDI note 69
        { 261.63f, 0.0f, 0.0f, 12.0f, 523.26 },
        { 261.63f, 0.0f, 1.0f, -1.0f, 261.63 },
        { 261.63f, 0.6f, 0.0f, -6.0f, 261.63 },
        { 440.0f, 0.0f, 1.0f, 0.0f, 440.0 * std::pow (2.0, 1.0 / 12.0) },
        { 27.5f, 0.0f, 0.0f, 0.0f, 27.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.coarse) + " Hz, pitch " + juce::String (c.pitch) + ", fine " + juce::String (c.fine)
                      + ", transpose " + juce::String (c.transpose));
        this->set (".coarse", c.coarse);
        this->set (".fine", c.fine);
        this->set (".transpose", c.transpose);

        const double heard = test::frequencyOf (this->recordFinal ((int) sampleRate, c.pitch), sampleRate);
        EXPECT_NEAR (heard, c.hz, c.hz * 2e-4);
    }
}

TYPED_TEST (OscillatorTest, aHugePitchPlaysAtTheFrequencyCeiling)
{
    this->plainTone();
    for (float pitch : { 1e30f, std::numeric_limits<float>::infinity(), 30.0f })
    {
        SCOPED_TRACE (pitch);
        EXPECT_NEAR (test::frequencyOf (this->recordFinal ((int) sampleRate, pitch), sampleRate), 0.45 * sampleRate, 1.0);
    }
}

TYPED_TEST (OscillatorTest, aHugeNegativePitchPlaysAtOneHundredthOfAHertz)
{
    this->plainTone();
    for (float pitch : { -1e30f, -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (pitch);
        this->restart();

        // Ten seconds at 0.01 Hz is a tenth of a cycle, read back from the waveform itself.
        const float last = this->recordFinal (10 * (int) sampleRate, pitch).back();

        // WarpCore plays -5 cos(2 pi t), WaveformReactor 5 sin(0.35 pi sin(2 pi t)).
        const float cycles = std::is_same_v<TypeParam, WarpCore>
                                 ? std::acos (-last / 5.0f) / (2.0f * pi)
                                 : std::asin (std::asin (last / 5.0f) / (0.35f * pi)) / (2.0f * pi);
        EXPECT_NEAR (cycles, 0.1f, 0.004f);
    }
}

TYPED_TEST (OscillatorTest, pitchModulationShiftsByOneOctavePerFiveUnitsOfIndex)
{
    struct Case { int freezeAt; float index, hz; };
    const Case cases[] = {
        { 32, 0.0f, 261.63f },
        { 32, 5.0f, 523.26f },
        { 32, 10.0f, 1046.52f },
        { 96, 5.0f, 130.815f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.freezeAt) + " samples, index " + juce::String (c.index));
        this->set (".moddest", 0.0f);
        this->freezeModulation (c.freezeAt);
        this->set (".moddest", 1.0f); // Pitch
        this->set (".modindex", c.index);
        const int glided = blockSize; // the index glides there first
        EXPECT_NEAR (test::frequencyOf (this->recordFinal ((int) sampleRate), sampleRate, glided), c.hz, c.hz * 2e-4);
    }
}

TYPED_TEST (OscillatorTest, modulationFrequencyZeroHoldsTheModulationOscillatorAndItsLamp)
{
    this->freezeModulation();
    const auto frozen = this->record (4 * blockSize);
    const auto& modOsc = frozen.back();

    for (float v : modOsc)
        ASSERT_FLOAT_EQ (v, 5.0f);
    EXPECT_FLOAT_EQ (this->osc->modLamp.load(), 1.0f);

    const auto [lo, hi] = rangeOf (frozen[0], 0);
    EXPECT_GT (hi - lo, 5.0f) << "the main oscillator keeps sounding";

    this->osc->process (0);
    EXPECT_EQ (this->osc->modLamp.load(), 0.5f);
}

TYPED_TEST (OscillatorTest, hostileInputsLeaveOutputsFiniteAndTheSoundRecovers)
{
    const auto& hostile = test::hostileValues;
    if constexpr (std::is_same_v<TypeParam, WarpCore>)
        this->set (".crush", 4.0f);

    // What the same settings sound like from a module that never saw a hostile value.
    TypeParam reference { this->host.state, keyOf<TypeParam>() };
    reference.prepare (sampleRate, blockSize);
    const auto clean = recordFrom (reference, (int) sampleRate)[0];
    const auto [cleanLo, cleanHi] = rangeOf (clean, 64);

    for (float value : hostile)
    {
        for (int ports = 1; ports <= 3; ++ports)
        {
            SCOPED_TRACE (juce::String (value) + " on ports " + juce::String (ports));
            const float pitch = (ports & 1) != 0 ? value : 0.0f;
            const float cv = (ports & 2) != 0 ? value : 0.0f;

            this->set (".modindex", 10.0f);
            for (int dest = 0; dest < 4; ++dest)
            {
                this->set (".moddest", (float) dest);
                for (int block = 0; block < 8; ++block)
                {
                    test::fillInput (*this->osc, 0, pitch);
                    test::fillInput (*this->osc, 1, cv);
                    this->osc->process (blockSize);
                    for (const auto& port : this->osc->outputs)
                        ASSERT_TRUE (test::allFinite (port.buffer, blockSize)) << "mod dest " << dest;
                    ASSERT_TRUE (std::isfinite (this->osc->modLamp.load()));
                }
            }

            this->set (".moddest", 0.0f);
            this->set (".modindex", 0.0f);
            const auto after = this->recordFinal ((int) sampleRate);
            const auto [lo, hi] = rangeOf (after, 64);
            EXPECT_NEAR (test::frequencyOf (after, sampleRate), 261.63, 0.05);
            EXPECT_NEAR (lo, cleanLo, 0.05f);
            EXPECT_NEAR (hi, cleanHi, 0.05f);
        }
    }
}

TYPED_TEST (OscillatorTest, processingAllocatesNothing)
{
    for (int setting = 0; setting < 16; ++setting)
    {
        this->set (".moddest", (float) (setting % 4));
        this->set (".modindex", 7.0f);
        if constexpr (std::is_same_v<TypeParam, WarpCore>)
            this->set (".crush", setting % 2 == 0 ? 0.0f : 6.0f);
        else
            this->set (".modwave", (float) (setting / 4));
        test::fillInput (*this->osc, 0, setting * 0.3f - 2.0f);
        test::fillInput (*this->osc, 1, setting == 5 ? std::numeric_limits<float>::quiet_NaN() : 3.0f);

        const int made = test::heapAllocationsDuring ([this] {
            for (int block = 0; block < 8; ++block)
                this->osc->process (blockSize);
        });
        EXPECT_EQ (made, 0) << "setting " << setting;
    }
}

//==============================================================================
TEST_F (ReactorTest, theSineOutputIsTheCoreSineAtFiveVolts)
{
    const auto out = record (4800);
    const auto [lo, hi] = rangeOf (out[WaveformReactor::sineOut], 0);
    EXPECT_NEAR (hi, 5.0f, 1e-3f);
    EXPECT_NEAR (lo, -5.0f, 1e-3f);
    EXPECT_NEAR (test::frequencyOf (out[WaveformReactor::sineOut], sampleRate), 261.63, 0.1);
}

TEST_F (ReactorTest, timbreZeroAtMiddleSymmetryGivesARoundedSine)
{
    plainTone();
    set (".sym", 5.0f);
    const auto final = recordFinal (4800);

    // The decimator starts from rest; a handful of samples later the shape has settled.
    const auto [lo, hi] = rangeOf (final, 32);
    EXPECT_NEAR (hi, 5.0f * std::sin (0.35f * pi), 0.01f);
    EXPECT_NEAR (lo, -5.0f * std::sin (0.35f * pi), 0.01f);
}

TEST_F (ReactorTest, timbreSymmetryAndOrderShapeTheSpectrumOfTheFold)
{
    // final = 5 sin(G sin x + o): harmonic k of 5 sin(G sin x) is 10 J_k(G) for odd k, and the
    // offset o moves cos o of it into the odd and sin o into the even harmonics and into a mean of
    // 5 J0(G) sin o, which the oscillator takes out: its output carries no DC.
    struct Case { float timbre, cv, sym; int order; float depth; };
    const Case cases[] = {
        { 0.0f, 0.0f, 5.0f, 0, 0.0f },
        { 2.5f, 0.0f, 5.0f, 0, 2.5f },
        { 0.0f, 2.5f, 5.0f, 0, 2.5f },
        { 5.0f, 0.0f, 5.0f, 1, 5.0f },
        { 5.0f, 20.0f, 5.0f, 0, 10.0f },
        { 5.0f, -20.0f, 5.0f, 0, 0.0f },
        { 2.5f, 0.0f, 10.0f, 0, 2.5f },
        { 2.5f, 0.0f, 0.0f, 1, 2.5f },
    };

    set (".coarse", 300.0f); // 160 samples a cycle
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("timbre ") + juce::String (c.timbre) + ", cv " + juce::String (c.cv) + ", sym "
                      + juce::String (c.sym) + ", order " + juce::String (c.order));
        set (".timbre", c.timbre);
        set (".sym", c.sym);
        set (".order", (float) c.order);

        const double g = (c.depth * 0.1 * (c.order == 1 ? 3.0 : 1.6) + 0.35) * juce::MathConstants<double>::pi;
        const double o = (c.sym - 5.0) / 5.0 * 1.1;
        const auto final = recordFinal (480 + 16000, 0.0f, c.cv);

        EXPECT_NEAR (phasor (final, 300.0, 0, 480, 16000).real(), 0.0, 0.001);
        EXPECT_NEAR (harmonic (final, 300.0, 1, 480, 16000), 10.0 * std::abs (std::cyl_bessel_j (1.0, g) * std::cos (o)), 0.01);
        EXPECT_NEAR (harmonic (final, 300.0, 2, 480, 16000), 10.0 * std::abs (std::cyl_bessel_j (2.0, g) * std::sin (o)), 0.01);
        EXPECT_NEAR (harmonic (final, 300.0, 3, 480, 16000), 10.0 * std::abs (std::cyl_bessel_j (3.0, g) * std::cos (o)), 0.01);
    }
}

TEST_F (ReactorTest, modulationWavesReachTheModOutput)
{
    // At 1/128 of a cycle per sample, samples 31, 63, 95 and 127 sit at a quarter, half,
    // three quarters and the wrap; saw and square jumps are centred on zero by the polyBLEP.
    struct Case { int wave; float atQuarter, atHalf, atThreeQuarters, atWrap; };
    const Case cases[] = {
        { 0, 5.0f, 0.0f, -5.0f, 0.0f },
        { 1, 0.0f, 5.0f, 0.0f, -5.0f },
        { 2, -2.5f, 0.0f, 2.5f, 0.0f },
        { 3, 5.0f, 0.0f, -5.0f, 0.0f },
    };

    setRaw (".modfreq", 375.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wave);
        set (".modwave", (float) c.wave);
        const auto mod = record (128)[WaveformReactor::modOscOut];
        EXPECT_NEAR (mod[31], c.atQuarter, 1e-5f);
        EXPECT_NEAR (mod[63], c.atHalf, 1e-5f);
        EXPECT_NEAR (mod[95], c.atThreeQuarters, 1e-5f);
        EXPECT_NEAR (mod[127], c.atWrap, 1e-5f);
    }
}

TEST_F (ReactorTest, ampModulationScalesTheFinalOutput)
{
    struct Case { int freezeAt; float index, gain; };
    const Case cases[] = { { 32, 10.0f, 1.0f }, { 96, 10.0f, 0.0f }, { 96, 5.0f, 0.5f }, { 96, 0.0f, 1.0f } };

    plainTone();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.freezeAt) + " samples, index " + juce::String (c.index));
        set (".moddest", 0.0f);
        freezeModulation (c.freezeAt);
        set (".moddest", 3.0f); // Amp
        set (".modindex", c.index);
        const auto [lo, hi] = rangeOf (recordFinal (4800), 64);
        EXPECT_NEAR (hi, c.gain * 5.0f * std::sin (0.35f * pi), 0.01f);
        EXPECT_NEAR (lo, -c.gain * 5.0f * std::sin (0.35f * pi), 0.01f);
    }
}

TEST_F (ReactorTest, prepareKeepsThePhaseRunning)
{
    WaveformReactor twin { host.state, "osc1" };
    twin.prepare (sampleRate, blockSize);
    recordFrom (*osc, 1000);
    recordFrom (twin, 1000);

    osc->prepare (sampleRate, blockSize);
    EXPECT_EQ (record (blockSize)[WaveformReactor::sineOut], recordFrom (twin, blockSize)[WaveformReactor::sineOut]);
}

//==============================================================================
TEST_F (WarpTest, noTwistAndNoCrushGiveAnUndistortedCosineStartingAtTheBottom)
{
    plainTone();
    set (".coarse", 300.0f);
    const auto final = recordFinal (480 + 16000);

    const auto fundamental = phasor (final, 300.0, 1, 480, 16000);
    EXPECT_NEAR (std::abs (fundamental), 5.0, 0.01);
    for (int k = 2; k <= 5; ++k)
        EXPECT_LT (harmonic (final, 300.0, k, 480, 16000), 0.005) << "harmonic " << k;

    // The tone starts at its bottom: the fitted cosine's value at sample 0, which the decimator's
    // delay of about a sample barely moves.
    EXPECT_LT (fundamental.real(), -4.95);
}

TEST_F (WarpTest, twistMovesThePeakTowardsTheStartOfTheCycle)
{
    // -cos of the distorted phase rises from its bottom to its top in the knee's share of a cycle.
    struct Case { float twist, cv, modIndex, knee; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.5f },
        { 5.0f, 0.0f, 0.0f, 0.275f },
        { 10.0f, 0.0f, 0.0f, 0.05f },
        { 0.0f, 5.0f, 0.0f, 0.275f },
        { 5.0f, 10.0f, 0.0f, 0.05f },
        { 5.0f, -10.0f, 0.0f, 0.5f },
        { 0.0f, 0.0f, 5.0f, 0.275f }, // modulated at the oscillator's top
    };

    set (".crush", 0.0f);
    set (".coarse", 27.5f);
    freezeModulation();
    const double period = sampleRate / 27.5;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("twist ") + juce::String (c.twist) + ", cv " + juce::String (c.cv) + ", index "
                      + juce::String (c.modIndex));
        set (".twist", c.twist);
        set (".moddest", c.modIndex > 0.0f ? 2.0f : 0.0f); // Twist
        set (".modindex", c.modIndex);

        const auto final = recordFinal (6000, 0.0f, c.cv);
        const auto bottom = std::min_element (final.begin() + 2000, final.begin() + 2000 + (int) period);
        const auto top = std::max_element (bottom, bottom + (int) period);
        EXPECT_NEAR ((double) (top - bottom) / period, c.knee, 0.003);
    }
}

TEST_F (WarpTest, crushRoundsTheWaveToStepsOfItsBitDepth)
{
    struct Case { float crush, modIndex; };
    const Case cases[] = { { 0.0501f, 0.0f }, { 5.0f, 0.0f }, { 10.0f, 0.0f }, { 0.0f, 10.0f }, { 8.0f, 5.0f } };

    set (".twist", 0.0f);
    freezeModulation();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("crush ") + juce::String (c.crush) + ", index " + juce::String (c.modIndex));
        set (".crush", c.crush);
        set (".moddest", c.modIndex > 0.0f ? 3.0f : 0.0f); // Crush
        set (".modindex", c.modIndex);

        const float crush = juce::jmin (10.0f, host.get ("twsA.crush") + c.modIndex);
        const float levels = std::exp2 (10.0f - 0.78f * crush);
        const float step = 5.0f / levels;

        // A quarter of a hertz: every step is held long enough for the decimator to settle on it.
        const auto final = recordFinal (4 * (int) sampleRate, -12.0f);
        int held = 0;
        float highest = -10.0f;
        for (size_t i = blockSize; i < final.size(); ++i) // the crush glides to its setting first
        {
            // Held: still within a few rounding errors of the previous sample.
            if (std::abs (final[i] - final[i - 1]) < 1e-5f)
            {
                ++held;
                highest = std::max (highest, final[i]);
                ASSERT_NEAR (final[i], std::round (final[i] / step) * step, 5e-5f) << "sample " << i;
            }
        }
        EXPECT_GT (held, (int) final.size() / 10);

        // The top step: the wave's peak rounded to the nearest level, which may lie above 5 V.
        EXPECT_NEAR (highest, std::round (levels) * step, 1e-4f);
    }
}

TEST_F (WarpTest, crushOfAtMostOneTwentiethLeavesTheWaveSmooth)
{
    WarpCore smooth { host.state, "twsB" };
    smooth.prepare (sampleRate, blockSize);
    host.set ("twsB.crush", 0.0f);

    for (float crush : { 0.05f, 0.02f, 0.0f })
    {
        SCOPED_TRACE (crush);
        setRaw (".crush", crush);
        EXPECT_EQ (recordFinal (4800, -3.0f), recordFrom (smooth, 4800, -3.0f)[WarpCore::finalOut]);
    }
}

TYPED_TEST (OscillatorTest, anUnheardModulationOscillatorRunsOnSoThatACableAddedLaterHearsWhatItWouldHave)
{
    this->setRaw (".modfreq", 173.0f);
    for (int setting = 0; setting < 4; ++setting)
    {
        SCOPED_TRACE (setting);
        if constexpr (std::is_same_v<TypeParam, WaveformReactor>)
            this->set (".modwave", (float) setting);
        else
            this->set (".crush", setting % 2 == 0 ? 0.0f : 6.0f);

        test::UnheardTwinsRun run;
        run.input = [setting] (int port, int t) { return port == 0 ? std::sin ((float) t * 0.001f) : (setting < 2 ? 2.0f : (float) (t / 300 % 3)); };
        run.published = [] (const Module& m) { return std::vector<float> { static_cast<const TypeParam&> (m).modLamp.load() }; };
        test::checkUnheardTwins (std::make_unique<TypeParam> (this->host.state, keyOf<TypeParam>()),
                                 std::make_unique<TypeParam> (this->host.state, keyOf<TypeParam>()), run);
    }
}
