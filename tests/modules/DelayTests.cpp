/*
 * Sends impulses and bursts through the TimeRift delay and checks when, where and how loud the
 * echoes come out. The fixture makes its module on first use and keeps it, so later runs continue
 * with whatever the lines still hold. Tests with a table of cases mostly build a parameter host
 * and module for each case instead, so that no echo or gliding time carries over. The position
 * checks count a delay of d samples as d + 1, since a line is read before it is written.
 */
#include "support/ModuleFixture.h"
#include "support/ModuleInspectors.h"
#include "support/Signals.h"
#include <bit>

namespace
{
using vexlor::TimeRift;
using vexlor::TimeRiftInspector;
using vexlor::test::peakOf;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Positions in the module's inputs and outputs: the two audio inputs first, then the two control
// voltages that scale the delay times.
enum { inA, inB, tcvA, tcvB };
enum { outA, outB };

struct Outputs
{
    std::vector<float> a, b;
};

// The index of the largest magnitude in [from, to).
int loudestIndex (const std::vector<float>& x, int from, int to)
{
    // The strict comparison keeps the earliest of equal peaks, and an empty range gives back from.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
            best = i;
    return best;
}

struct TimeRiftTest : ::testing::Test
{
    // Stands before the module, which works on host.state, so that the module is destroyed first.
    vexlor::test::ParameterHost host;
    std::unique_ptr<TimeRift> delay;
    // Held for a whole run; a test may change them between runs, since run() writes them into each
    // block.
    float cvA = 0.0f, cvB = 0.0f;

    void set (const char* suffix, float value) { host.set (juce::String ("dlyA") + suffix, value); }

    // Modulation off so that echoes land on exact samples; parameters set later still count as
    // the smoothed times' start values, since the module is made on first use.
    void SetUp() override { set (".moddepth", 0.0f); }

    TimeRift& module()
    {
        // Parameters must be set before this first call to count as starting values. Set
        // afterwards, a delay time is reached by a glide and its echoes land elsewhere in the
        // meantime.
        if (delay == nullptr)
        {
            delay = std::make_unique<TimeRift> (host.state, "dlyA");
            delay->prepare (sampleRate, blockSize);
        }
        return *delay;
    }

    // Runs the module over `samples` samples; the inputs are zero past their ends.
    Outputs run (int samples, const std::vector<float>& a = {}, const std::vector<float>& b = {})
    {
        auto& d = module();
        Outputs out { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) };

        for (int start = 0; start < samples; start += blockSize)
        {
            const int n = std::min (blockSize, samples - start);
            for (int i = 0; i < n; ++i)
            {
                // Position in the whole run. Past the end of a vector the input is 0, so an empty
                // vector means silence and one of a single element an impulse.
                const auto at = (size_t) (start + i);
                d.inputs[inA].buffer[(size_t) i] = at < a.size() ? a[at] : 0.0f;
                d.inputs[inB].buffer[(size_t) i] = at < b.size() ? b[at] : 0.0f;
            }
            vexlor::test::fillInput (d, tcvA, cvA);
            vexlor::test::fillInput (d, tcvB, cvB);
            d.process (n);
            // Copies just the n samples of this block; the last block of a run may be shorter than
            // the others.
            std::copy_n (d.outputs[outA].buffer.begin(), n, out.a.begin() + start);
            std::copy_n (d.outputs[outB].buffer.begin(), n, out.b.begin() + start);
        }
        return out;
    }

    static std::vector<float> impulse (float x) { return { x }; }
    static int samplesOf (double seconds) { return (int) std::lround (seconds * sampleRate); }
};

//==============================================================================
struct DelayTimeCase
{
    const char* name;
    bool sync;
    // Tempo in beats per minute as the host reports it; the cases with 0 and 1 expect it to count
    // as none.
    double hostBpm;
    float tempo;
    // Division numbers, used with sync only: 5 is a quarter note and 8 an eighth. Number 4 lasts
    // one and a half beats, 1.5 x 0.6 s = 0.9 s at 100 bpm.
    int divA, divB;
    float timeA, timeB;
    // In volts. They scale the time by 1 + cv / 10: 10 V turns 0.5 s into 1 s, and -5 V turns 0.25
    // s into 0.125 s.
    float cvA, cvB;
    double expectedA, expectedB; // seconds
};

TEST_F (TimeRiftTest, echoesArriveAfterTheTimeFromSecondsOrFromTheTempoDivision)
{
    const DelayTimeCase cases[] = {
        { "seconds, host tempo ignored without sync", false, 120.0, 120.0f, 5, 5, 0.25f, 0.4f, 0, 0, 0.25, 0.4 },
        { "1/4 and 1/8 at a host tempo of 120", true, 120.0, 60.0f, 5, 8, 0.25f, 0.4f, 0, 0, 0.5, 0.25 },
        { "host tempo wins over the tempo parameter", true, 100.0, 60.0f, 8, 4, 0.25f, 0.4f, 0, 0, 0.3, 0.9 },
        { "no host tempo: the tempo parameter", true, 0.0, 90.0f, 8, 4, 0.25f, 0.4f, 0, 0, 1.0 / 3.0, 1.0 },
        { "a host tempo of 1 counts as none", true, 1.0, 150.0f, 5, 12, 0.25f, 0.4f, 0, 0, 0.4, 0.05 },
        { "1/1 at 20 bpm asks 12 s and gets 2.6 s", true, 0.0, 20.0f, 0, 2, 0.25f, 0.4f, 0, 0, 2.6, 2.6 },
        { "a tempo parameter below range is 20 bpm", true, 0.0, 5.0f, 5, 5, 0.25f, 0.4f, 0, 0, 2.6, 2.6 },
        { "an absurd host tempo is held to 300", true, 1000.0, 60.0f, 12, 5, 0.25f, 0.4f, 0, 0, 0.025, 0.2 },
        { "time cv: +5 V is 1.5 times, -20 V the 5 ms floor", false, 0.0, 120.0f, 5, 5, 0.2f, 0.3f, 5, -20, 0.3, 0.005 },
        { "time cv on a synced time", true, 120.0, 120.0f, 5, 8, 0.25f, 0.4f, 10, -5, 1.0, 0.125 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A host and a module of its own for each case, so that the glide starts from this case's
        // knobs and the lines start empty.
        vexlor::test::ParameterHost caseHost;
        auto setParameter = [&] (const char* suffix, float v) { caseHost.set (juce::String ("dlyA") + suffix, v); };
        setParameter (".moddepth", 0.0f);
        // Without repeats one echo is left on each line, which the search for the loudest sample
        // can take as the delay time.
        setParameter (".fb", 0.0f);
        setParameter (".sync", c.sync ? 1.0f : 0.0f);
        setParameter (".tempo", c.tempo);
        setParameter (".divA", (float) c.divA);
        setParameter (".divB", (float) c.divB);
        setParameter (".timeA", c.timeA);
        setParameter (".timeB", c.timeB);

        TimeRift d (caseHost.state, "dlyA");
        d.prepare (sampleRate, blockSize);
        d.hostBpm.store (c.hostBpm);

        // Long enough for the 80 ms glide from the time knobs to the synced times to settle.
        const int settle = samplesOf (2.0);
        // Rounded down to whole blocks, because the loop copies full blocks only. That still
        // leaves 129536 samples after the impulse, more than the 124800 of the longest delay, 2.6
        // s.
        const int length = (settle + samplesOf (2.7)) / blockSize * blockSize;
        std::vector<float> a ((size_t) length), b ((size_t) length);

        for (int start = 0; start < length; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // True for a single sample of the run, the first one after the time to settle.
                const bool kick = start + i == settle;
                d.inputs[inA].buffer[(size_t) i] = kick ? 5.0f : 0.0f;
                d.inputs[inB].buffer[(size_t) i] = kick ? 5.0f : 0.0f;
            }
            vexlor::test::fillInput (d, tcvA, c.cvA);
            vexlor::test::fillInput (d, tcvB, c.cvB);
            d.process (blockSize);
            std::copy_n (d.outputs[outA].buffer.begin(), blockSize, a.begin() + start);
            std::copy_n (d.outputs[outB].buffer.begin(), blockSize, b.begin() + start);
        }

        // A sample written now is read back d + 1 samples later (read before write).
        EXPECT_NEAR (loudestIndex (a, settle, length) - settle, c.expectedA * sampleRate + 1.0, 1.0);
        EXPECT_NEAR (loudestIndex (b, settle, length) - settle, c.expectedB * sampleRate + 1.0, 1.0);
    }
}

TEST_F (TimeRiftTest, withoutFeedbackAnImpulseGivesOneEchoScaledByTheLineSaturation)
{
    set (".fb", 0.0f);
    set (".mix", 1.0f);
    set (".timeA", 0.25f);
    // Read back from the host, so that a rounding of the parameter would be part of the expected
    // delay too.
    const int d = (int) std::lround (host.get ("dlyA.timeA") * sampleRate);

    for (float x : { 1.0f, 3.0f, -10.0f, 40.0f })
    {
        SCOPED_TRACE (x);
        run (samplesOf (1.0)); // the previous impulse has long gone
        // A second echo would come at about 0.5 s, still inside these 0.6 s, and would show up in
        // the sum of everything elsewhere.
        const auto out = run (samplesOf (0.6), impulse (x));
        // The line holds values within -5 to 5: an input of 1 comes back as 0.987, -10 as -4.82
        // and 40 as almost exactly 5.
        const float expected = 5.0f * std::tanh (0.2f * x);

        EXPECT_NEAR (loudestIndex (out.a, 0, (int) out.a.size()), d + 1, 1);
        EXPECT_NEAR (out.a[(size_t) d + 1], expected, std::abs (expected) * 0.01f);

        // Cubic read weights sum to one, so the whole echo carries the written value once.
        float echo = 0.0f, elsewhere = 0.0f;
        // Adds the magnitude to one of two sums: within three samples of the expected place to the
        // echo, otherwise to the rest, which must stay exactly 0.
        for (int i = 0; i < (int) out.a.size(); ++i)
            (std::abs (i - (d + 1)) <= 3 ? echo : elsewhere) += std::abs (out.a[(size_t) i]);
        EXPECT_NEAR (echo, std::abs (expected), std::abs (expected) * 1e-4f);
        EXPECT_EQ (elsewhere, 0.0f);
        EXPECT_EQ (peakOf (out.b), 0.0f);
    }
}

TEST_F (TimeRiftTest, mixBlendsTheDryInputWithTheEcho)
{
    set (".fb", 0.0f);
    set (".mix", 0.25f);
    const std::vector<float> a { 2.0f, -1.0f, 0.5f }, b { 3.0f };
    // The three samples checked come long before the first echo, as even the shortest delay of 5
    // ms is 240 samples. Only the dry share is heard: 0.75 x 2 = 1.5 for the first.
    const auto out = run (blockSize, a, b);
    const float mix = host.get ("dlyA.mix");

    EXPECT_FLOAT_EQ (out.a[0], (1.0f - mix) * 2.0f);
    EXPECT_FLOAT_EQ (out.a[1], (1.0f - mix) * -1.0f);
    EXPECT_FLOAT_EQ (out.b[0], (1.0f - mix) * 3.0f);
    EXPECT_EQ (out.b[1], 0.0f);
}

//==============================================================================
struct RepeatCase
{
    const char* name;
    bool pingPong;
    float crossFeed;
    bool inputOnB;
    const char* lines; // where the echoes land, in order
};

TEST_F (TimeRiftTest, feedbackRepeatsDecayAndLandOnTheLinesTheRoutingSends)
{
    const RepeatCase cases[] = {
        { "no cross-feed: repeats stay on their line", false, 0.0f, false, "AAAA" },
        { "no cross-feed, input on B", false, 0.0f, true, "BBBB" },
        { "full cross-feed swaps lines on every repeat", false, 1.0f, false, "ABAB" },
        { "ping-pong: input on B enters A, then alternates", true, 0.3f, true, "ABAB" },
        { "ping-pong: input on A", true, 0.0f, false, "ABAB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vexlor::test::ParameterHost caseHost;
        auto setParameter = [&] (const char* suffix, float v) { caseHost.set (juce::String ("dlyA") + suffix, v); };
        setParameter (".moddepth", 0.0f);
        setParameter (".fb", 0.6f);
        setParameter (".xfeed", c.crossFeed);
        setParameter (".pingpong", c.pingPong ? 1.0f : 0.0f);
        setParameter (".damp", 16000.0f);
        setParameter (".mix", 1.0f);
        // Two different times, so that the moment of a repeat tells which lines the sound has
        // passed through.
        setParameter (".timeA", 0.1f);
        setParameter (".timeB", 0.15f);

        TimeRift d (caseHost.state, "dlyA");
        d.prepare (sampleRate, blockSize);
        const int delayOf[2] = { (int) std::lround (caseHost.get ("dlyA.timeA") * sampleRate),
                                 (int) std::lround (caseHost.get ("dlyA.timeB") * sampleRate) };

        const int length = samplesOf (0.8) / blockSize * blockSize;
        std::vector<float> out[2] = { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
        for (int start = 0; start < length; start += blockSize)
        {
            vexlor::test::fillInput (d, inA, 0.0f);
            vexlor::test::fillInput (d, inB, 0.0f);
            // The inputs are zeroed at the start of each block, so this one sample is not played
            // again in the next.
            if (start == 0)
                d.inputs[c.inputOnB ? inB : inA].buffer[0] = 4.0f;
            d.process (blockSize);
            std::copy_n (d.outputs[outA].buffer.begin(), blockSize, out[0].begin() + start);
            std::copy_n (d.outputs[outB].buffer.begin(), blockSize, out[1].begin() + start);
        }

        int arrival = 0;
        // Above what a line can give out, 5 x tanh, so that the first repeat passes the check for
        // decay.
        float previous = 5.0f;
        // A line that the sound does not visit keeps the full length, and the check after the loop
        // then demands silence from it to the end.
        int firstArrival[2] = { length, length };
        for (const char* p = c.lines; *p != 0; ++p)
        {
            const int line = *p == 'A' ? 0 : 1;
            // Each pass adds the delay of the line it goes through. With 4800 and 7200 samples,
            // ABAB arrives at 4801, 12002, 16803 and 24004.
            arrival += delayOf[line] + 1;
            firstArrival[line] = std::min (firstArrival[line], arrival);
            SCOPED_TRACE (testing::Message() << "repeat " << (p - c.lines) << " expected on " << *p);

            const float here = peakOf (out[line], (size_t) (arrival - 2), (size_t) (arrival + 3));
            EXPECT_GT (here, 0.05f);
            EXPECT_LT (here, previous);
            // At the moment of a repeat the other line must be quiet, or the sound would have gone
            // down both.
            EXPECT_LT (peakOf (out[1 - line], (size_t) (arrival - 2), (size_t) (arrival + 3)), 1e-4f);
            previous = here;
        }

        // Nothing leaves a line before the sound reaches it.
        EXPECT_EQ (peakOf (out[0], 0, (size_t) (firstArrival[0] - 2)), 0.0f);
        EXPECT_EQ (peakOf (out[1], 0, (size_t) (firstArrival[1] - 2)), 0.0f);
    }
}

TEST_F (TimeRiftTest, repeatsFadeByAboutTheFeedbackAmount)
{
    set (".fb", 0.5f);
    set (".xfeed", 0.0f);
    set (".damp", 16000.0f);
    set (".timeA", 0.1f);
    const int d = (int) std::lround (host.get ("dlyA.timeA") * sampleRate);
    // Half a second holds the four repeats that are compared, at 4801, 9602, 14403 and 19204
    // samples for a delay of 4800.
    const auto out = run (samplesOf (0.5), impulse (2.0f));

    for (int repeat = 1; repeat < 4; ++repeat)
    {
        // Sum over the short cluster the damping smears each repeat into.
        auto energy = [&] (int k)
        {
            const int at = k * (d + 1);
            float e = 0.0f;
            // Damping lowers the peak and spreads it over later samples, so the sum is compared
            // instead. The window reaches further behind the echo than ahead of it for the same
            // reason.
            for (int i = at - 2; i < at + 12; ++i)
                e += out.a[(size_t) i];
            return e;
        };
        // Repeats lose slightly more or less than half because the line's saturation and the
        // damping act on them too; the tolerance makes room for that.
        EXPECT_NEAR (energy (repeat + 1) / energy (repeat), 0.5f, 0.08f) << "repeat " << repeat;
    }
}

//==============================================================================
// Feeds a hostile stretch, rests, then checks the module plays an impulse like a fresh one.
struct HostileCase
{
    const char* name;
    float value;
};

const HostileCase hostileValues[] = {
    { "NaN", nan }, { "+inf", inf }, { "-inf", -inf }, { "+1e30", 1e30f }, { "-1e30", -1e30f },
};

struct Mode
{
    const char* name;
    bool pingPong, sync;
};

const Mode modes[] = { { "plain", false, false }, { "ping-pong", true, false }, { "synced", false, true } };

TEST_F (TimeRiftTest, hostileInputsKeepOutputsFiniteAndLeaveNoTrace)
{
    for (const auto& mode : modes)
        for (const auto& hostile : hostileValues)
        {
            SCOPED_TRACE (testing::Message() << mode.name << ", " << hostile.name);
            vexlor::test::ParameterHost caseHost;
            // One module will run 200 blocks more than the other. Modulation would then stand at a
            // different phase in each and make them differ without any trace of the bad input.
            caseHost.set ("dlyA.moddepth", 0.0f);
            caseHost.set ("dlyA.pingpong", mode.pingPong ? 1.0f : 0.0f);
            caseHost.set ("dlyA.sync", mode.sync ? 1.0f : 0.0f);
            // Above one, so that whatever gets into the lines is kept going round instead of
            // fading by itself.
            caseHost.set ("dlyA.fb", 1.1f);

            // Both read their knobs from the same host, so each later change of a parameter
            // reaches the two alike.
            TimeRift hit (caseHost.state, "dlyA"), fresh (caseHost.state, "dlyA");
            hit.prepare (sampleRate, blockSize);
            fresh.prepare (sampleRate, blockSize);

            for (int block = 0; block < 200; ++block)
            {
                vexlor::test::fillInputs (hit, hostile.value);
                hit.process (blockSize);
                // Asserts rather than expects, so that a failure stops at the first bad block
                // instead of repeating for the rest.
                ASSERT_TRUE (vexlor::test::allFinite (hit.outputs[outA].buffer, blockSize)) << "block " << block;
                ASSERT_TRUE (vexlor::test::allFinite (hit.outputs[outB].buffer, blockSize)) << "block " << block;
                ASSERT_TRUE (std::isfinite (hit.delayLevels[0].load()) && std::isfinite (hit.delayLevels[1].load()));
            }

            // Rest with a feedback that lets the lines drain.
            caseHost.set ("dlyA.fb", 0.45f);
            // Set once for the whole rest: the input buffers keep their zeros from one call of
            // process to the next.
            vexlor::test::fillInputs (hit, 0.0f);
            for (int block = 0; block < samplesOf (12.0) / blockSize; ++block)
            {
                hit.process (blockSize);
                fresh.process (blockSize); // lets a synced time glide in as it did for the other
            }

            float worst = 0.0f;
            for (int block = 0; block < samplesOf (1.0) / blockSize; ++block)
            {
                for (auto* m : { &hit, &fresh })
                {
                    // A burst of one whole block with different values on the two lines, so that a
                    // mix-up between them would show as well.
                    vexlor::test::fillInput (*m, inA, block == 0 ? 3.0f : 0.0f);
                    vexlor::test::fillInput (*m, inB, block == 0 ? -2.0f : 0.0f);
                    m->process (blockSize);
                }
                // Keeps the largest difference over the whole second, including the repeats that
                // follow the burst.
                worst = std::max (worst, vexlor::test::largestDifference (hit, fresh, blockSize));
            }
            EXPECT_LT (worst, 1e-3f);
        }
}

TEST_F (TimeRiftTest, aPatchedFeedbackLoopAboveUnityStaysBoundedAndRecovers)
{
    // Feedback above one would grow without end; together with the patched cables, only the
    // saturation in the lines holds it back.
    set (".fb", 1.1f);
    set (".xfeed", 0.3f);
    set (".mix", 0.6f);
    auto& d = module();

    // Starts the loop with a single block; from then on the inputs hold the module's own output.
    vexlor::test::fillInput (d, inA, 5.0f);
    vexlor::test::fillInput (d, inB, -5.0f);
    float loudest = 0.0f;

    // Each output patched back into its own input, as a cable does one block late.
    for (int block = 0; block < 2000; ++block)
    {
        d.process (blockSize);
        ASSERT_TRUE (vexlor::test::allFinite (d.outputs[outA].buffer, blockSize)) << "block " << block;
        ASSERT_TRUE (vexlor::test::allFinite (d.outputs[outB].buffer, blockSize)) << "block " << block;
        loudest = std::max ({ loudest, peakOf (d.outputs[outA].buffer, 0, blockSize),
                              peakOf (d.outputs[outB].buffer, 0, blockSize) });
        // Copied after process, so the next block hears this one's output.
        d.inputs[inA].buffer = d.outputs[outA].buffer;
        d.inputs[inB].buffer = d.outputs[outB].buffer;
    }
    EXPECT_GT (loudest, 1.0f); // the loop really ran hot
    EXPECT_LT (loudest, 20.0f);

    set (".fb", 0.45f);
    // run() uses the same module and writes silence into its inputs, which breaks the patched
    // loop; the lower feedback then lets the lines drain.
    run (samplesOf (12.0));
    const auto tail = run (samplesOf (0.5));
    EXPECT_LT (peakOf (tail.a), 1e-4f);
    EXPECT_LT (peakOf (tail.b), 1e-4f);
}

//==============================================================================
TEST_F (TimeRiftTest, preparingAgainAtTheSameRateKeepsAndClearsTheLines)
{
    auto& d = module();
    // Kept to show below that preparing at the same rate uses the same memory again.
    const float* before[2] = { TimeRiftInspector::lineData (d, 0), TimeRiftInspector::lineData (d, 1) };

    // 3 s at the largest rate the lines must reach 2.6 s behind.
    EXPECT_EQ (TimeRiftInspector::lineLength (d, 0), 262144);

    std::vector<float> noise ((size_t) samplesOf (0.5));
    juce::Random random (7);
    for (auto& x : noise)
        x = random.nextFloat() * 2.0f - 1.0f;
    // Fills the lines with sound that the next prepare has to clear.
    run ((int) noise.size(), noise, noise);

    d.prepare (sampleRate, blockSize);
    EXPECT_EQ (TimeRiftInspector::lineData (d, 0), before[0]);
    EXPECT_EQ (TimeRiftInspector::lineData (d, 1), before[1]);

    // Longer than the longest delay of 2.6 s, so that anything left in the lines would have been
    // read by the end.
    const auto after = run (samplesOf (3.0));
    EXPECT_EQ (peakOf (after.a), 0.0f);
    EXPECT_EQ (peakOf (after.b), 0.0f);

    // Comes last, because longer lines need new memory and the pointers taken above are then no
    // longer to be used.
    d.prepare (2.0 * sampleRate, blockSize);
    // 3 s at 96 kHz are 288000 samples, and the next power of two is 524288; at 48 kHz 144000
    // samples lead to 262144.
    EXPECT_EQ (TimeRiftInspector::lineLength (d, 0), 524288);
}
} // namespace

TEST_F (TimeRiftTest, aBlockGivesExactlyWhatItsSamplesGiveOneAtATime)
{
    // Blocks run in chunks, stage by stage; one-sample blocks run in plain sample order. With
    // delays shorter than a chunk (a low sample rate, the shortest time, deep modulation and a
    // control voltage sweeping the time down to its floor) and long ones, both must agree bit for bit.
    struct Case { double rate; float time, depth; bool pingPong; };
    for (const auto& c : { Case { 4000.0, 0.005f, 10.0f, false }, Case { 8000.0, 0.01f, 6.0f, true }, Case { 48000.0, 0.3f, 3.0f, false } })
    {
        SCOPED_TRACE (c.rate);
        set (".timeA", c.time);
        set (".timeB", c.time * 1.3f);
        // Replaces the depth of 0 from SetUp, so that here the delay times do move.
        set (".moddepth", c.depth);
        set (".modrate", 7.0f);
        set (".fb", 0.8f);
        set (".xfeed", 0.3f);
        set (".pingpong", c.pingPong ? 1.0f : 0.0f);

        TimeRift whole { host.state, "dlyA" }, single { host.state, "dlyA" };
        // Both are prepared for blocks of 200, though the second gets single samples, so that the
        // block length in process is what differs.
        whole.prepare (c.rate, 200);
        single.prepare (c.rate, 200);
        const auto signal = [] (int port, int t)
        {
            // The audio inputs get sine bursts, 300 samples out of every 900. The control inputs
            // fall from 0 to -9.975 V over 400 samples and jump back, which takes the time almost
            // to nothing and so down to its floor.
            return port < 2 ? std::sin ((float) t * (0.3f + 0.1f * (float) port)) * (t % 900 < 300 ? 4.0f : 0.0f)
                            : (float) (t % 400) * -0.025f;
        };

        // Compared as bits, because == would accept 0 for -0 and reject two equal NaNs.
        const auto bits = [] (float v) { return std::bit_cast<std::uint32_t> (v); };
        for (int block = 0; block < 30; ++block)
        {
            // Lengths shrink from 200 to 55, so blocks end at changing places within a chunk.
            const int n = 200 - block * 5;
            // Starts stay 200 apart although blocks get shorter. The signal skips ahead between
            // blocks, which is harmless since both modules get the same samples.
            const int start = block * 200;
            for (int p = 0; p < 4; ++p)
                for (int i = 0; i < n; ++i)
                    whole.inputs[(size_t) p].buffer[(size_t) i] = signal (p, start + i);
            whole.process (n);

            for (int i = 0; i < n; ++i)
            {
                // A block of one sample reads only the first entry of each buffer.
                for (int p = 0; p < 4; ++p)
                    single.inputs[(size_t) p].buffer[0] = signal (p, start + i);
                single.process (1);
                for (int o : { outA, outB })
                    ASSERT_EQ (bits (whole.outputs[(size_t) o].buffer[(size_t) i]), bits (single.outputs[(size_t) o].buffer[0]))
                        << "block " << block << ", sample " << i << ", output " << o;
            }
        }
    }
}
