/*
 * Drives one sixteen-band filter bank through its knobs and its three inputs (sound, modulator,
 * tilt voltage) and judges it by its odd, even and summed outputs and by the level meter of each
 * band. The fixture turns a test signal into output traces with run, and amplitudeAt then reads
 * the strength of one frequency from a stretch after the filters have settled. The sample counter
 * now links successive runs, so signals carry on where the last run stopped. Silence is checked as
 * exact zeros, while gains are checked within a tolerance.
 */
#include "modules/SharedTables.h"
#include "modules/Spectra.h"
#include "support/AllocationCounter.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"

using vexlor::Spectra;
using vexlor::spectralBandCentres;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using namespace vexlor::test;

// Compares with zero exactly, so a denormal or a faint tail counts as sound, while negative zero
// passes. The range is half open, and an empty one counts as silent.
bool allZero (const std::vector<float>& y, size_t from, size_t to)
{
    return std::all_of (y.begin() + (std::ptrdiff_t) from, y.begin() + (std::ptrdiff_t) to, [] (float v) { return v == 0.0f; });
}

// The first filter bank at 48 kHz. Every stretch used for measuring is 0.2 s, which holds whole
// cycles of every band centre.
class SpectraTest : public ::testing::Test
{
protected:
    // 14400 samples are 0.3 s, left out of each measurement so that the filters' start-up does not
    // colour it. The 9600 samples after that are the measured 0.2 s.
    static constexpr int settle = 14400;
    static constexpr int window = 9600;

    void SetUp() override { spectra.prepare (sampleRate, blockSize); }

    // The prefix must match the key the bank was built with, or the knob set here is not one the
    // bank reads.
    void set (const juce::String& suffix, float value) { host.set ("spcA" + suffix, value); }

    // Every band knob down but one (band numbers from 1; 0 for none).
    void soloBand (int raised)
    {
        for (int b = 1; b <= 16; ++b)
            set (".b" + juce::String (b), b == raised ? 10.0f : 0.0f);
    }

    struct Traces
    {
        std::vector<float> odd, even, all;
    };

    // Runs count samples in whole blocks and returns the outputs.
    Traces run (Spectra& module, int count, const Signal& in, const Signal& mod = silence(), const Signal& tiltCv = silence())
    {
        // Passing now as the start index keeps a sine's phase unbroken between runs, where
        // restarting at 0 would put a click into the filters.
        const auto y = record (module, count, blockSize, { in, mod, tiltCv }, now);
        now += count;
        return { y[0], y[1], y[2] };
    }

    Traces run (int count, const Signal& in, const Signal& mod = silence(), const Signal& tiltCv = silence())
    {
        return run (spectra, count, in, mod, tiltCv);
    }

    // Bands count from 1 but the array from 0, so band 16 reads element 15 and a band number of 0
    // is not allowed.
    float meter (int bandNumber) const { return spectra.bandLevels[(size_t) bandNumber - 1].load(); }

    // The host must stay declared above the bank, since members are built in order and the bank is
    // constructed from host.state.
    ParameterHost host;
    Spectra spectra { host.state, "spcA" };
    int now = 0;
};

TEST_F (SpectraTest, withEveryKnobDownTheBankIsSilent)
{
    // No band is numbered 0, so this puts all sixteen knobs at zero.
    soloBand (0);
    const auto out = run (4800, noise (10.0f));

    EXPECT_TRUE (allZero (out.odd, 0, out.odd.size()));
    EXPECT_TRUE (allZero (out.even, 0, out.even.size()));
    EXPECT_TRUE (allZero (out.all, 0, out.all.size()));
    for (int b = 1; b <= 16; ++b)
        EXPECT_EQ (meter (b), 0.0f) << "band " << b;
}

class SpectraSoloTest : public SpectraTest, public ::testing::WithParamInterface<int>
{
};

// A band at its own centre has unity gain (band-pass times k), so out = 5 tanh (0.2 in x 1.5 x
// level), 1.5 times the input at level 10 and small amplitudes. Its neighbours three bands away
// are far down the skirt.
TEST_P (SpectraSoloTest, withResponse0ARaisedBandAlonePassesToTheOutputOfItsParity)
{
    const int raised = GetParam();
    const bool odd = raised % 2 == 1;
    soloBand (raised);
    set (".level", 10.0f);

    // At 0.1 the argument of the tanh peaks at 0.2 x 0.1 x 1.5 = 0.03, where it bends the result
    // by about 0.03 percent, far inside the 2 percent allowed below.
    const float amplitude = 0.1f;
    const double centre = spectralBandCentres[raised - 1];
    const auto out = run (settle + window, sine (centre, amplitude, sampleRate));
    const auto& passing = odd ? out.odd : out.even;
    const auto& blocked = odd ? out.even : out.odd;

    EXPECT_NEAR (amplitudeAt (passing, settle, window, centre, sampleRate), 1.5 * amplitude, 0.02 * 1.5 * amplitude);
    // The summed output carries half of what the parity output does, here 0.075 against 0.15.
    EXPECT_NEAR (amplitudeAt (out.all, settle, window, centre, sampleRate), 0.75 * amplitude, 0.02 * 0.75 * amplitude);
    EXPECT_TRUE (allZero (blocked, 0, blocked.size()));
    for (int b = 1; b <= 16; ++b)
    {
        // The upper bound is 1.02 x 3 x 0.2 x 0.1 = 0.0612, and the strict lower bound shows that
        // the lamp is lit at all.
        if (b == raised) // the last block's peak, which at the lowest bands is only part of a cycle
            EXPECT_TRUE (meter (b) > 0.0f && meter (b) < 1.02f * 3.0f * 0.2f * amplitude) << meter (b);
        else
            EXPECT_EQ (meter (b), 0.0f) << "band " << b;
    }

    // Three bands up, or down when that would pass band 16: 10 gives 13, while 15 gives 12. The
    // neighbour has the other parity, yet the raised band's own output is the one measured,
    // because its filter is the one that lets the sine leak through.
    const int neighbour = raised <= 13 ? raised + 3 : raised - 3;
    const double away = spectralBandCentres[neighbour - 1];
    // The second measurement starts over at sample 0 and waits out the settling time again, so its
    // window lines up with the sine just as the first one did.
    spectra.prepare (sampleRate, blockSize);
    now = 0;
    const auto offCentre = run (settle + window, sine (away, amplitude, sampleRate));
    EXPECT_LT (amplitudeAt (odd ? offCentre.odd : offCentre.even, settle, window, away, sampleRate), 0.1 * 1.5 * amplitude)
        << "a sine at band " << neighbour << "'s centre";
}

INSTANTIATE_TEST_SUITE_P (Bands, SpectraSoloTest, ::testing::Values (1, 2, 7, 10, 15, 16));

struct TiltCase
{
    float tilt, tiltCv;
    int band;
    float gain; // relative to no tilt

    // GoogleTest uses this to describe a failing case; without it the parameter would be printed
    // as raw bytes.
    friend std::ostream& operator<< (std::ostream& os, const TiltCase& c)
    {
        return os << "tilt " << c.tilt << ", cv " << c.tiltCv << ", band " << c.band;
    }
};

class SpectraTiltTest : public SpectraTest, public ::testing::WithParamInterface<TiltCase>
{
};

TEST_P (SpectraTiltTest, tiltAndItsCvRaiseOneEndOfTheBankAndLowerTheOtherByUpTo90Percent)
{
    const auto& c = GetParam();
    soloBand (c.band);
    set (".level", 10.0f);
    set (".tilt", c.tilt);

    const float amplitude = 0.05f;
    const double centre = spectralBandCentres[c.band - 1];
    const auto out = run (settle + window, sine (centre, amplitude, sampleRate), silence(), constant (c.tiltCv));
    const auto& passing = c.band % 2 == 1 ? out.odd : out.even;

    // Dividing by the untilted amplitude of 1.5 x 0.05 leaves the tilt's gain alone. The fixed
    // 0.002 gives the quiet cases room: a gain of 0.1 may be off by 0.003, one of 1.9 by 0.021.
    EXPECT_NEAR (amplitudeAt (passing, settle, window, centre, sampleRate) / (1.5 * amplitude), c.gain, 0.01 * c.gain + 0.002);
}

// The gains fit 1 + 0.9 x t x p, where t is (tilt - 5) / 5 + cv / 10 held within -1 to 1, and p
// runs evenly from -1 at band 1 to 1 at band 16. For band 8 at full tilt p is -1/15, giving 0.94;
// tilt 5 with 5 V gives t = 0.5 and 1.45 at band 16.
INSTANTIATE_TEST_SUITE_P (Tilts,
                          SpectraTiltTest,
                          ::testing::Values (TiltCase { 10.0f, 0.0f, 16, 1.9f },
                                             TiltCase { 10.0f, 0.0f, 1, 0.1f },
                                             TiltCase { 0.0f, 0.0f, 16, 0.1f },
                                             TiltCase { 0.0f, 0.0f, 1, 1.9f },
                                             TiltCase { 10.0f, 0.0f, 8, 0.94f },
                                             TiltCase { 5.0f, 5.0f, 16, 1.45f },
                                             TiltCase { 0.0f, 10.0f, 16, 1.0f },   // the cv cancels the knob
                                             TiltCase { 5.0f, 100.0f, 16, 1.9f },  // the sum stops at full tilt
                                             TiltCase { 0.0f, -100.0f, 16, 0.1f }));

TEST_F (SpectraTest, withResponse1AndNoModulatorTheBankIsSilentHoweverLoudTheInput)
{
    set (".response", 10.0f);
    set (".level", 10.0f);

    // The bank is not prepared again between amplitudes, so each louder run starts on the filter
    // state left by the one before.
    for (float amplitude : { 1.0f, 10.0f, 1000.0f })
    {
        const auto out = run (4800, noise (amplitude));
        EXPECT_TRUE (allZero (out.odd, 0, out.odd.size())) << amplitude << " V";
        EXPECT_TRUE (allZero (out.even, 0, out.even.size())) << amplitude << " V";
        EXPECT_TRUE (allZero (out.all, 0, out.all.size())) << amplitude << " V";
        for (int b = 1; b <= 16; ++b)
            EXPECT_EQ (meter (b), 0.0f) << "band " << b << ", " << amplitude << " V";
    }
}

// The carrier holds a sine at every band centre; a modulator at band 10's centre lets band 10's
// sine through and keeps the distant ones far down.
TEST_F (SpectraTest, withResponse1TheModulatorsBandsOpenTheSameBandsOfTheCarrier)
{
    set (".response", 10.0f);
    const auto carrier = [] (std::int64_t t)
    {
        double sum = 0.0;
        for (float f : spectralBandCentres)
            sum += 0.5 * std::sin (juce::MathConstants<double>::twoPi * f * (double) t / sampleRate);
        return (float) sum;
    };
    // Index 9 is band 10, an even band, which is why the passed sine is read from the even output.
    const double opened = spectralBandCentres[9];
    const auto out = run (settle + window, carrier, sine (opened, 5.0f, sampleRate));

    const double passed = amplitudeAt (out.even, settle, window, opened, sampleRate);
    EXPECT_GT (passed, 0.3);
    // These bands all lie at least five steps from band 10; nearer ones are not checked, as their
    // filters overlap the modulator's band.
    for (int b : { 1, 2, 3, 4, 5, 15, 16 })
        EXPECT_LT (amplitudeAt (b % 2 == 1 ? out.odd : out.even, settle, window, spectralBandCentres[b - 1], sampleRate), 0.15 * passed)
            << "band " << b;
}

// The block-level shortcut must not cut a ringing tail short, and must let sound through again.
TEST_F (SpectraTest, silenceAfterSoundRingsOutThenGivesExactZerosAndDarkLamps)
{
    set (".response", 5.0f);
    run (9600, noise (5.0f), noise (5.0f));

    const auto tail = run (blockSize, silence());
    EXPECT_FALSE (allZero (tail.all, 0, tail.all.size()));

    // The search stops at the first block in which all three outputs are exactly zero, and gives
    // up after 2000 blocks, about 10.7 s.
    int silentBlocks = 0;
    for (int block = 0; block < 2000 && silentBlocks == 0; ++block)
    {
        const auto out = run (blockSize, silence());
        if (allZero (out.odd, 0, blockSize) && allZero (out.even, 0, blockSize) && allZero (out.all, 0, blockSize))
            ++silentBlocks;
    }
    ASSERT_EQ (silentBlocks, 1) << "still ringing after 2000 blocks of silence";
    for (int b = 1; b <= 16; ++b)
        EXPECT_EQ (meter (b), 0.0f) << "band " << b;

    // One zero block could be a lull, so another second must stay at zero too.
    const auto later = run (48000, silence());
    EXPECT_TRUE (allZero (later.odd, 0, later.odd.size()));
    EXPECT_TRUE (allZero (later.even, 0, later.even.size()));
    EXPECT_TRUE (allZero (later.all, 0, later.all.size()));

    run (blockSize, noise (5.0f), noise (5.0f));
    EXPECT_GT (*std::max_element (spectra.bandLevels.begin(), spectra.bandLevels.end(),
                                  [] (const auto& a, const auto& b) { return a.load() < b.load(); }),
               0.0f);
}

// Every input takes turns of NaN, infinities and huge values. Afterwards the bank must fall
// silent (which needs every state finite and decayed) and then play as a fresh one would.
TEST_F (SpectraTest, hostileInputsGiveFiniteOutputsAndTheBankRecoversAfterwards)
{
    set (".response", 5.0f);
    const auto wild = run (blockSize * 200, hostileSignal (5, 0), hostileSignal (5, 2), hostileSignal (5, 4));
    EXPECT_TRUE (allFinite (wild.odd, (int) wild.odd.size()));
    EXPECT_TRUE (allFinite (wild.even, (int) wild.even.size()));
    EXPECT_TRUE (allFinite (wild.all, (int) wild.all.size()));
    // Both comparisons are false for NaN, so this also catches a meter that has been poisoned.
    for (int b = 1; b <= 16; ++b)
        EXPECT_TRUE (meter (b) >= 0.0f && meter (b) <= 1.0f) << "band " << b;

    // Huge input takes longer to decay, hence a limit of 8000 blocks, about 43 s, in place of the
    // 2000 used above.
    bool fellSilent = false;
    for (int block = 0; block < 8000 && ! fellSilent; ++block)
    {
        const auto out = run (blockSize, silence());
        fellSilent = allZero (out.odd, 0, blockSize) && allZero (out.even, 0, blockSize) && allZero (out.all, 0, blockSize);
    }
    ASSERT_TRUE (fellSilent);

    // Built on the same state and key, the fresh bank reads the same knob settings as the
    // recovered one.
    Spectra fresh { host.state, "spcA" };
    fresh.prepare (sampleRate, blockSize);
    const int start = now;
    const auto recovered = run (9600, noise (5.0f), noise (5.0f));
    // Rewinding the counter feeds the fresh bank from the same sample index as the recovered one;
    // otherwise the two would hear different stretches of the signals.
    now = start;
    const auto reference = run (fresh, 9600, noise (5.0f), noise (5.0f));
    for (size_t i = 0; i < recovered.all.size(); ++i)
        ASSERT_NEAR (recovered.all[i], reference.all[i], 1.0e-4f) << "sample " << i;
}

TEST_F (SpectraTest, processingAllocatesNothing)
{
    set (".response", 5.0f);
    // The inputs are filled before counting starts and process is called directly, because run
    // collects its outputs in vectors and would add allocations of its own.
    fillInput (spectra, 0, 3.0f);
    fillInput (spectra, 1, std::numeric_limits<float>::infinity());
    fillInput (spectra, 2, -4.0f);
    const int made = heapAllocationsDuring ([this]
    {
        for (int block = 0; block < 100; ++block)
            spectra.process (blockSize);
    });
    EXPECT_EQ (made, 0);
}
} // namespace
