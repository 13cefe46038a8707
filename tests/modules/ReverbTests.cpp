/*
 * Checks a stereo reverb by playing impulses, noise and extreme values through it and comparing
 * arrival times, decay slope and leftovers with worked-out figures. The fixture builds the module
 * on first use, and run feeds it block by block, carrying its state from one call to the next. A
 * case that needs a clean start therefore sets its parameters and drops the module with
 * reverb.reset(), so that the next run builds another. The hostile-input test makes its own host
 * and modules, to compare a used reverb with an unused one.
 */
#include "support/ModuleFixture.h"
#include "support/ModuleInspectors.h"
#include "support/Signals.h"

namespace
{
using vexlor::VoidChamber;
using vexlor::VoidChamberInspector;
using vexlor::test::peakOf;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

enum { inL, inR };
enum { outL, outR };

struct Outputs
{
    std::vector<float> left, right;
};

int samplesOf (double seconds) { return (int) std::lround (seconds * sampleRate); }

// Total delay of the four diffusers when diffusion is 0, which turns each into a plain delay.
int diffuserDelay()
{
    int total = 0;
    // Each delay is rounded down on its own: 244 + 379 + 609 + 753 = 1985 samples at 48 kHz, where
    // rounding down the sum would give 1987.
    for (double seconds : { 0.0051, 0.0079, 0.0127, 0.0157 })
        total += (int) std::floor (sampleRate * seconds);
    return total;
}

struct VoidChamberTest : ::testing::Test
{
    // Declared before the module built on its state, so it is destroyed after it.
    vexlor::test::ParameterHost host;
    std::unique_ptr<VoidChamber> reverb;

    void set (const char* suffix, float value) { host.set (juce::String ("revA") + suffix, value); }

    // Made on first use, so a size set beforehand is where the size smoothing starts.
    VoidChamber& module()
    {
        if (reverb == nullptr)
        {
            reverb = std::make_unique<VoidChamber> (host.state, "revA");
            reverb->prepare (sampleRate, blockSize);
        }
        return *reverb;
    }

    // Runs whole blocks covering `samples`; the inputs are zero past their ends.
    Outputs run (int samples, const std::vector<float>& left = {}, const std::vector<float>& right = {})
    {
        auto& r = module();
        // A request for 24000 samples becomes 94 blocks or 24064 samples, so the result can be
        // longer than what was asked for.
        samples = (samples + blockSize - 1) / blockSize * blockSize;
        Outputs out { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) };

        for (int start = 0; start < samples; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto at = (size_t) (start + i);
                r.inputs[inL].buffer[(size_t) i] = at < left.size() ? left[at] : 0.0f;
                r.inputs[inR].buffer[(size_t) i] = at < right.size() ? right[at] : 0.0f;
            }
            r.process (blockSize);
            std::copy_n (r.outputs[outL].buffer.begin(), blockSize, out.left.begin() + start);
            std::copy_n (r.outputs[outR].buffer.begin(), blockSize, out.right.begin() + start);
        }
        return out;
    }
};

//==============================================================================
TEST_F (VoidChamberTest, atMixZeroBothInputsPassThroughUnchanged)
{
    set (".mix", 0.0f);
    // The fixed seed makes the noise repeat from run to run. The comparison below is exact, so the
    // dry path may not alter even the last bit.
    juce::Random random (11);
    std::vector<float> left ((size_t) samplesOf (0.5)), right (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() * 10.0f - 5.0f;
        right[i] = std::sin ((float) i * 0.01f) * 3.0f;
    }

    const auto out = run ((int) left.size(), left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (out.left[i], left[i]) << i;
        ASSERT_EQ (out.right[i], right[i]) << i;
    }
}

struct ArrivalCase
{
    float pre, size;
};

TEST_F (VoidChamberTest, soundArrivesAfterThePreDelayAndTheLineLengthsScaledBySize)
{
    // Size 1.5 puts the longest line 1.5 x 83.3 ms behind, about half of its buffer.
    for (auto c : { ArrivalCase { 0.0f, 1.5f }, ArrivalCase { 0.25f, 1.0f }, ArrivalCase { 0.1f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << "pre " << c.pre << ", size " << c.size);
        // Zero modulation holds the line lengths still and zero diffusion makes the diffusers
        // plain delays, so arrivals can be worked out to within a sample or two.
        host.set ("revA.pre", c.pre);
        host.set ("revA.size", c.size);
        host.set ("revA.diff", 0.0f);
        host.set ("revA.mod", 0.0f);
        host.set ("revA.decay", 0.2f);
        host.set ("revA.damp", 16000.0f);
        reverb.reset();

        // The pre-delay is at least 2 samples. With pre 0 and size 1.5, sound enters the lines at
        // 2 + 1985 = 1987, is due on the left at 1987 + 2138.4 + 1 = 4126.4, and comes from the
        // longest line at 1987 + 5997.6 + 1 = 7985.6.
        const double preDelay = std::max (host.get ("revA.pre") * sampleRate, 2.0);
        const double intoLines = preDelay + diffuserDelay();
        const double size = host.get ("revA.size");
        const double firstOnLeft = intoLines + size * 0.0297 * sampleRate + 1.0;
        const double longestOnRight = intoLines + size * 0.0833 * sampleRate + 1.0;

        const auto out = run (samplesOf (0.6), { 1.0f });

        int onset = 0;
        while (std::abs (out.left[(size_t) onset]) < 1e-6f)
            ++onset;
        EXPECT_NEAR (onset, firstOnLeft, 2.0);

        // The longest line's first pass is the loudest thing on the right near its time.
        const int around = (int) longestOnRight;
        // The search covers 12 samples to each side of the expected time, because arrivals
        // elsewhere in the output may be louder.
        int loudest = around - 12;
        for (int i = around - 12; i <= around + 12; ++i)
            if (std::abs (out.right[(size_t) i]) > std::abs (out.right[(size_t) loudest]))
                loudest = i;
        EXPECT_NEAR (loudest, longestOnRight, 1.5);
        // The product is 0.1225, so a peak from 0.0725 to 0.1725 is accepted, whatever its sign.
        EXPECT_NEAR (std::abs (out.right[(size_t) loudest]), 5.0f * 0.35f * 0.7f * 0.1f, 0.05f);
    }
}

TEST_F (VoidChamberTest, theTailFallsBySixtyDecibelsOverTheDecayTime)
{
    struct DecayCase
    {
        float decay, size;
    };

    for (auto c : { DecayCase { 0.6f, 1.0f }, DecayCase { 1.5f, 1.5f }, DecayCase { 4.0f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << "decay " << c.decay << ", size " << c.size);
        host.set ("revA.decay", c.decay);
        host.set ("revA.size", c.size);
        host.set ("revA.damp", 16000.0f);
        host.set ("revA.mod", 0.0f);
        reverb.reset();
        // Read back from the host, so the fit is judged against the value the parameter really
        // holds.
        const double t60 = host.get ("revA.decay");

        const auto out = run (samplesOf (t60 + 0.5), { 2.0f }, { 2.0f });

        // Energy in 20 ms windows, in dB; a straight line fitted from 150 ms to 150 ms + 0.8 T.
        const int window = samplesOf (0.02);
        std::vector<double> t, level;
        // A decay of 0.6 s gives 23 windows of 960 samples. The first 150 ms are left out because
        // separate early arrivals do not yet fall along a straight line.
        for (int start = samplesOf (0.15); start + window < samplesOf (0.15 + 0.8 * t60); start += window)
        {
            double energy = 0.0;
            for (int i = start; i < start + window; ++i)
                energy += (double) out.left[(size_t) i] * out.left[(size_t) i] + (double) out.right[(size_t) i] * out.right[(size_t) i];
            t.push_back ((start + window / 2) / sampleRate);
            // The 1e-30 keeps the logarithm finite for a silent window, which then reads -300 dB.
            level.push_back (10.0 * std::log10 (energy / window + 1e-30));
        }

        const double n = (double) t.size();
        double st = 0, sl = 0, stt = 0, stl = 0;
        for (size_t i = 0; i < t.size(); ++i)
        {
            st += t[i];
            sl += level[i];
            stt += t[i] * t[i];
            stl += t[i] * level[i];
        }
        // This is the least-squares slope of level against time. A decay of 0.6 s should give -100
        // dB per second, and 100 x 0.6 = 60.
        const double slope = (n * stl - st * sl) / (n * stt - st * st); // dB per second
        EXPECT_NEAR (-slope * t60, 60.0, 10.0);
    }
}

//==============================================================================
struct HostileCase
{
    const char* name;
    float left, right;
};

TEST_F (VoidChamberTest, hostileInputsKeepOutputsFiniteAndLeaveNoTrace)
{
    // Infinities of opposite sign make NaN when added, the mixed 1e30 pair cancels, and 3e38 is so
    // near the float limit of about 3.4e38 that doubling it overflows.
    const HostileCase cases[] = {
        { "NaN", nan, nan },         { "+inf", inf, inf },       { "-inf", -inf, -inf },
        { "inf - inf", inf, -inf },  { "+1e30", 1e30f, 1e30f }, { "-1e30", -1e30f, -1e30f },
        { "1e30, -1e30", 1e30f, -1e30f }, { "3e38", 3e38f, 3e38f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vexlor::test::ParameterHost caseHost;
        // Modulation is off because hit runs far longer than fresh before the two are compared,
        // and would be at another point of its cycle. The long decay and large size let hit hold
        // on to what it was fed.
        caseHost.set ("revA.mod", 0.0f);
        caseHost.set ("revA.mix", 0.7f);
        caseHost.set ("revA.decay", 20.0f);
        caseHost.set ("revA.size", 1.5f);
        VoidChamber hit (caseHost.state, "revA"), fresh (caseHost.state, "revA");
        hit.prepare (sampleRate, blockSize);
        fresh.prepare (sampleRate, blockSize);

        for (int block = 0; block < 400; ++block)
        {
            vexlor::test::fillInput (hit, inL, c.left);
            vexlor::test::fillInput (hit, inR, c.right);
            hit.process (blockSize);
            ASSERT_TRUE (vexlor::test::allFinite (hit.outputs[outL].buffer, blockSize)) << "block " << block;
            ASSERT_TRUE (vexlor::test::allFinite (hit.outputs[outR].buffer, blockSize)) << "block " << block;
            ASSERT_TRUE (std::isfinite (hit.reverbLevel.load()));
        }

        // A short decay drains whatever the network holds; then it must play like a fresh one.
        caseHost.set ("revA.decay", 0.2f);
        vexlor::test::fillInput (hit, inL, 0.0f);
        vexlor::test::fillInput (hit, inR, 0.0f);
        // Six seconds are 30 decay times of 0.2 s, nominally a fall of 1800 dB.
        for (int block = 0; block < samplesOf (6.0) / blockSize; ++block)
            hit.process (blockSize);

        caseHost.set ("revA.decay", 2.0f);
        float worst = 0.0f;
        for (int block = 0; block < samplesOf (0.5) / blockSize; ++block)
        {
            for (auto* r : { &hit, &fresh })
            {
                // Left gets 3 V for the first block and right -2 V for the second, so each input
                // is heard separately before the tails are compared.
                vexlor::test::fillInput (*r, inL, block == 0 ? 3.0f : 0.0f);
                vexlor::test::fillInput (*r, inR, block == 1 ? -2.0f : 0.0f);
                r->process (blockSize);
            }
            worst = std::max (worst, vexlor::test::largestDifference (hit, fresh, blockSize));
        }
        EXPECT_LT (worst, 1e-4f);
    }
}

TEST_F (VoidChamberTest, outputsPatchedBackIntoTheInputsStayFiniteAndDrainAfterwards)
{
    // These are set before module() builds the reverb, so it starts with them in force.
    set (".decay", 20.0f);
    set (".size", 1.5f);
    set (".mix", 1.0f);
    set (".diff", 0.7f);
    auto& r = module();
    vexlor::test::fillInput (r, inL, 5.0f);
    vexlor::test::fillInput (r, inR, 5.0f);

    // Each output summed into its input with extra gain, one block late as a cable does.
    float loudest = 0.0f;
    for (int block = 0; block < 3000; ++block)
    {
        r.process (blockSize);
        ASSERT_TRUE (vexlor::test::allFinite (r.outputs[outL].buffer, blockSize)) << "block " << block;
        ASSERT_TRUE (vexlor::test::allFinite (r.outputs[outR].buffer, blockSize)) << "block " << block;
        loudest = std::max ({ loudest, peakOf (r.outputs[outL].buffer, 0, blockSize),
                              peakOf (r.outputs[outR].buffer, 0, blockSize) });
        // The inputs are added to and not cleared, so they pile up from block to block and the
        // level climbs, which the 1e6 check confirms.
        for (int i = 0; i < blockSize; ++i)
        {
            r.inputs[inL].buffer[(size_t) i] += 4.0f * r.outputs[outL].buffer[(size_t) i];
            r.inputs[inR].buffer[(size_t) i] += 4.0f * r.outputs[outR].buffer[(size_t) i];
        }
    }
    EXPECT_GT (loudest, 1e6f); // the loop really ran away

    set (".decay", 0.2f);
    // run overwrites the patched inputs with silence, which breaks the loop. Its 8 s are 40 decay
    // times of 0.2 s, and only the half second after them is measured.
    run (samplesOf (8.0));
    const auto tail = run (samplesOf (0.5));
    EXPECT_LT (peakOf (tail.left), 1e-6f);
    EXPECT_LT (peakOf (tail.right), 1e-6f);
}

//==============================================================================
TEST_F (VoidChamberTest, preparingAgainAtTheSameRateKeepsAndClearsEveryBuffer)
{
    auto& r = module();
    // Taken before any sound is played and compared after the second prepare, to show that the
    // same buffers stay in use.
    const auto before = VoidChamberInspector::bufferData (r);
    run (samplesOf (0.3), { 4.0f, -3.0f, 2.0f }, { 1.0f });

    r.prepare (sampleRate, blockSize);
    EXPECT_EQ (VoidChamberInspector::bufferData (r), before);

    // Silence goes in and the peaks must be exactly 0, so no trace of the earlier sound may
    // survive prepare.
    const auto after = run (samplesOf (0.5));
    EXPECT_EQ (peakOf (after.left), 0.0f);
    EXPECT_EQ (peakOf (after.right), 0.0f);

    // A quarter second for each line, so the longest line at size 1.5 stays well inside.
    EXPECT_EQ (VoidChamberInspector::longestLineLength (r), 16384);
    // A quarter second is 12000 samples at 48 kHz and 48000 at 192 kHz; the next powers of two are
    // 16384 and 65536.
    r.prepare (4.0 * sampleRate, blockSize);
    EXPECT_EQ (VoidChamberInspector::longestLineLength (r), 65536);
}

TEST_F (VoidChamberTest, worksAtAnAbsurdlyLowSampleRate)
{
    // Diffusers shorter than two samples become one-sample all-passes.
    auto& r = module();
    // At 100 Hz the four diffuser times round down to 0, 0, 1 and 1 samples. The loop drives the
    // module directly because run works in blocks of 256, not 16.
    r.prepare (100.0, 16);
    vexlor::test::fillInput (r, inL, 1.0f);
    for (int block = 0; block < 50; ++block)
    {
        r.process (16);
        ASSERT_TRUE (vexlor::test::allFinite (r.outputs[outL].buffer, 16));
        ASSERT_TRUE (vexlor::test::allFinite (r.outputs[outR].buffer, 16));
    }
    // Silence would pass the finite checks too, so the last block must also carry some sound.
    EXPECT_GT (peakOf (r.outputs[outL].buffer, 0, 16), 0.0f);
}
} // namespace
