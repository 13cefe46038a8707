/*
 * Checks the Pulsar clock module to the sample, along with the saturating counters in dsp. The
 * fixture computes both inputs from functions of absolute sample time, feeds them in blocks and
 * notes where the outputs rise and how long they stay high, so tests compare lists of sample
 * positions. The usual order is knobs, prepare, input signals, run: prepare sets time back to 0
 * and empties the notes, while run carries on from where the last one stopped.
 */
#include "modules/Pulsar.h"
#include "modules/Dsp.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <climits>
#include <set>
#include <tuple>
#include "support/AllocationCounter.h"

using namespace vexlor;

namespace
{
// The order is that of pulsar.outputs, which these values index; outputCount sizes the fixture's
// arrays and bounds the loops over them.
enum Output { tickOut, divAOut, divBOut, ratchetOut, tockOut, outputCount };

using namespace test;

// Gate pulses of `width` samples starting at the given sample positions.
Signal pulsesAt (std::vector<std::int64_t> starts, int width = 10)
{
    // The positions move into the closure, so the signal can outlive the argument it was made
    // from.
    return [starts = std::move (starts), width] (std::int64_t t)
    {
        // A pulse includes its start and excludes its end: a start of 100 and a width of 10 are
        // high from 100 to 109. Pulses that touch or overlap merge into one, with a single rising
        // edge.
        for (auto s : starts)
            if (t >= s && t < s + width)
                return 10.0f;
        return 0.0f;
    };
}

// A Pulsar driven block by block from signals of absolute sample time, noting every rising edge
// of its outputs.
struct PulsarFixture : ::testing::Test
{
    // Declared before the module, which is built on host.state and so must be constructed after it
    // and destroyed before it.
    ParameterHost host;
    Pulsar pulsar { host.state, "penA" };
    static constexpr int blockSize = 512;

    // Absolute time of the next block's first sample, counted from the last prepare.
    std::int64_t now = 0;
    // Called with absolute sample times. Like the knobs, the two signals outlast a prepare, so a
    // test with several cases has to replace them itself.
    Signal clock = silence();
    Signal ratchet = silence();
    std::array<std::vector<std::int64_t>, outputCount> edges;
    // A total over the run, which equals the length of a pulse only where the output gave exactly
    // one.
    std::array<std::int64_t, outputCount> highSamples {};
    // The outputs' latest values, kept from block to block: a rise on a block's first sample is
    // found, and a pulse that spans two blocks counts once.
    std::array<float, outputCount> last {};
    std::array<std::vector<float>, outputCount> recording;
    bool record = false;
    // Goes false at the first sample that is neither 0 nor 10 and stays so; prepare does not set
    // it again.
    bool onlyGateValues = true;

    void SetUp() override
    {
        // With the internal clock off, ticks come only from the clock input, at positions the test
        // chose.
        host.set ("penA.run", 0.0f);
        host.set ("penA.swing", 0.0f);
        prepare (44100.0);
    }

    void prepare (double sampleRate)
    {
        pulsar.prepare (sampleRate, blockSize);
        now = 0;
        for (auto& e : edges)
            e.clear();
        for (auto& r : recording)
            r.clear();
        highSamples.fill (0);
        last.fill (0.0f);
    }

    void run (std::int64_t samples)
    {
        while (samples > 0)
        {
            // The last block may be short: 2000 samples run as three blocks of 512 and one of 464.
            const int n = (int) std::min<std::int64_t> (samples, blockSize);
            for (int i = 0; i < n; ++i)
            {
                pulsar.inputs[0].buffer[(size_t) i] = clock (now + i);
                pulsar.inputs[1].buffer[(size_t) i] = ratchet (now + i);
            }
            pulsar.process (n);

            for (size_t k = 0; k < outputCount; ++k)
            {
                const auto& out = pulsar.outputs[k].buffer;
                for (int i = 0; i < n; ++i)
                {
                    const float y = out[(size_t) i];
                    if (y != 0.0f && y != 10.0f)
                        onlyGateValues = false;
                    if (y > 2.5f && last[k] <= 2.5f)
                        edges[k].push_back (now + i);
                    if (y > 2.5f)
                        ++highSamples[k];
                    last[k] = y;
                }
                // Only the first n samples belong to this block; the buffer may be longer and hold
                // older values behind them.
                if (record)
                    recording[k].insert (recording[k].end(), out.begin(), out.begin() + n);
            }
            now += n;
            samples -= n;
        }
    }

    // Ratchet pulses that fall between one trigger and the next.
    std::vector<int> ratchetsPerTrigger (const std::vector<std::int64_t>& triggers) const
    {
        std::vector<int> counts;
        for (size_t t = 0; t < triggers.size(); ++t)
        {
            // The last trigger's stretch ends where the run did. Its start is included, so the
            // ratchet that sounds on the trigger's own sample counts for that trigger.
            const auto end = t + 1 < triggers.size() ? triggers[t + 1] : now;
            counts.push_back ((int) std::count_if (edges[ratchetOut].begin(), edges[ratchetOut].end(),
                                                   [&] (std::int64_t e) { return e >= triggers[t] && e < end; }));
        }
        return counts;
    }
};
} // namespace

TEST (SaturatingCounters, countdownsStopAtZeroAndCountersAtTheirLimit)
{
    EXPECT_EQ (dsp::countDown (2), 1);
    EXPECT_EQ (dsp::countDown (1), 0);
    EXPECT_EQ (dsp::countDown (0), 0);
    // A plain decrement would overflow here, as a plain increment would at INT_MAX below.
    EXPECT_EQ (dsp::countDown (INT_MIN), 0);

    EXPECT_EQ (dsp::countUp (0), 1);
    EXPECT_EQ (dsp::countUp (INT_MAX - 1), INT_MAX);
    EXPECT_EQ (dsp::countUp (INT_MAX), INT_MAX);
    EXPECT_EQ (dsp::countUp (4, 5), 5);
    EXPECT_EQ (dsp::countUp (5, 5), 5);
    // A counter already past its limit is brought back to it, as happens when the limit is lowered
    // while counting.
    EXPECT_EQ (dsp::countUp (9, 5), 5);
}

TEST_F (PulsarFixture, everyPulseLastsFourMilliseconds)
{
    // 4 ms are 176.4 samples at 44.1 kHz, cut to 176, and exactly 192 at 48 kHz.
    for (auto [sampleRate, length] : { std::pair { 44100.0, 176 }, std::pair { 48000.0, 192 } })
    {
        // Set 6 with divA at 0 divides by 1, density 10 makes the tock certain and limit 1 gives a
        // single ratchet, so one clock pulse raises four outputs at once.
        host.set ("penA.set", 6.0f);
        host.set ("penA.divA", 0.0f);
        host.set ("penA.density", 10.0f);
        host.set ("penA.limit", 1.0f);
        prepare (sampleRate);
        clock = pulsesAt ({ 100 });
        run (2000);

        for (size_t k = 0; k < outputCount; ++k)
        {
            if (k == divBOut)
                continue; // its default division waits for more ticks
            ASSERT_EQ (edges[k].size(), 1u) << sampleRate << " output " << k;
            // The outputs rise on the very sample of the clock's edge, without delay.
            EXPECT_EQ (edges[k][0], 100);
            EXPECT_EQ (highSamples[k], length) << sampleRate << " output " << k;
        }
    }
}

TEST_F (PulsarFixture, lampsShowThePulsesStillHighAtTheEndOfABlock)
{
    // The tick is high for 176 samples, from 10 to 185: still high when the first run ends at 100,
    // and over when the second ends at 300.
    clock = pulsesAt ({ 10 });
    run (100);
    EXPECT_EQ (pulsar.pulseLamps[0].load(), 1.0f);
    run (200);
    EXPECT_EQ (pulsar.pulseLamps[0].load(), 0.0f);
}

TEST_F (PulsarFixture, withRunOffAndNoClockEveryOutputStaysAtZero)
{
    // Settings that would give plenty of pulses if the internal clock ran, so silence shows that
    // the run switch holds it.
    host.set ("penA.density", 10.0f);
    host.set ("penA.swing", 10.0f);
    host.set ("penA.rate", 30.0f);
    run (3 * 44100);

    for (size_t k = 0; k < outputCount; ++k)
        EXPECT_EQ (highSamples[k], 0) << k;
    for (auto& lamp : pulsar.pulseLamps)
        EXPECT_EQ (lamp.load(), 0.0f);
}

TEST_F (PulsarFixture, theInternalClockTicksAtItsRate)
{
    host.set ("penA.run", 1.0f);
    host.set ("penA.rate", 10.0f);
    run (44100 * 2);

    // Two seconds at 10 Hz hold 20 ticks; 19 leaves room for where the first one falls.
    ASSERT_GE (edges[tickOut].size(), 19u);
    for (size_t k = 1; k < edges[tickOut].size(); ++k)
        EXPECT_NEAR ((double) (edges[tickOut][k] - edges[tickOut][k - 1]), 4410.0, 1.0);
}

TEST_F (PulsarFixture, swingAlternatesShortAndLongTicksKeepingTheirPairsOnTime)
{
    host.set ("penA.run", 1.0f);
    host.set ("penA.rate", 10.0f);
    host.set ("penA.swing", 10.0f);
    run (44100 * 3);

    const auto& e = edges[tickOut];
    ASSERT_GE (e.size(), 20u);
    // Steps by two so that e[k] is the tick in the middle of a pair, with the short gap before it
    // and the long one after. The two gaps must add up to 2 x 4410 samples, or swing would change
    // the tempo.
    for (size_t k = 2; k + 1 < e.size(); k += 2)
    {
        const double shortGap = (double) (e[k] - e[k - 1]);
        const double longGap = (double) (e[k + 1] - e[k]);
        EXPECT_LT (shortGap, 0.8 * 4410.0);
        EXPECT_GT (longGap, 1.2 * 4410.0);
        EXPECT_NEAR (shortGap + longGap, 8820.0, 3.0);
    }
}

TEST_F (PulsarFixture, dividersFireOnEveryNthTickOfTheirSet)
{
    struct Case
    {
        int set;
        float knob;
        int division;
    };
    const Case cases[] = {
        { 6, 0.0f, 1 },   // "POW2", lowest
        { 6, 10.0f, 128 }, // "POW2", highest
        { 0, 5.0f, 12 },  // "ALL", middle index 8
        { 5, 10.0f, 89 }, // "FIB", highest
        { 3, 0.0f, 2 },   // "PRIME", lowest
    };

    for (const auto& c : cases)
    {
        host.set ("penA.set", (float) c.set);
        host.set ("penA.divA", c.knob);
        host.set ("penA.divB", c.knob);
        // Restarts the dividers' counts, so that the first pulse comes after a full division in
        // each case.
        prepare (44100.0);
        // 400 samples between ticks exceed the 176 of a pulse, so that outputs fall before they
        // fire again; otherwise pulses at division 1 would merge and edges go missing.
        clock = pulsesEvery (400, 10);
        run (256 * 400);

        ASSERT_EQ (edges[tickOut].size(), 256u);
        for (auto output : { divAOut, divBOut })
        {
            // Whole divisions only: 256 ticks give 21 pulses at 12 and 2 at 89.
            ASSERT_EQ (edges[output].size(), (size_t) (256 / c.division)) << c.set << " " << c.knob;
            // Pulse k falls on tick (k + 1) x division counted from 1, hence the - 1: at division
            // 12 the first is at index 11.
            for (size_t k = 0; k < edges[output].size(); ++k)
                EXPECT_EQ (edges[output][k], edges[tickOut][(k + 1) * (size_t) c.division - 1]);
        }
    }
}

TEST_F (PulsarFixture, aDivisionLoweredBelowTheCountFiresOnTheNextTick)
{
    host.set ("penA.set", 0.0f);
    host.set ("penA.divA", 10.0f); // 128
    clock = pulsesEvery (400, 10);
    run (100 * 400);
    EXPECT_TRUE (edges[divAOut].empty());

    host.set ("penA.divA", 0.0f); // 1
    // The count stands at 100 and the division is now 1. A divider that waited for the two to be
    // equal would miss it, so it has to fire on reaching or passing the division.
    run (10 * 400);
    EXPECT_EQ (edges[divAOut].size(), 10u);
}

TEST_F (PulsarFixture, densityIsTheChanceOfATockOnEachTick)
{
    // At density 5 about 100 of the 200 ticks bring a tock, with a standard deviation near 7, so
    // 60 to 140 leaves wide room; the two ends of the knob must be exact.
    for (auto [density, fewest, most] : { std::tuple { 0.0f, 0, 0 }, std::tuple { 5.0f, 60, 140 }, std::tuple { 10.0f, 200, 200 } })
    {
        host.set ("penA.density", density);
        prepare (44100.0);
        clock = pulsesEvery (400, 10);
        run (200 * 400);

        ASSERT_EQ (edges[tickOut].size(), 200u);
        EXPECT_GE ((int) edges[tockOut].size(), fewest) << density;
        EXPECT_LE ((int) edges[tockOut].size(), most) << density;
        // Edges are noted in order of time, which binary_search relies on.
        for (auto t : edges[tockOut])
            EXPECT_TRUE (std::binary_search (edges[tickOut].begin(), edges[tickOut].end(), t));
    }
}

TEST_F (PulsarFixture, everyPrepareRestartsTheSameRandomSequence)
{
    host.set ("penA.run", 1.0f);
    host.set ("penA.rate", 30.0f);
    host.set ("penA.density", 5.0f);
    host.set ("penA.rule", 3.0f); // Random
    host.set ("penA.limit", 8.0f);
    record = true;
    run (44100 * 2);
    // A copy, because prepare empties the recording.
    const auto first = recording;

    prepare (44100.0);
    run (44100 * 2);
    // Without a tock the comparison below could pass on outputs that made no random choice.
    ASSERT_FALSE (edges[tockOut].empty());
    for (size_t k = 0; k < outputCount; ++k)
        EXPECT_EQ (recording[k], first[k]) << k;
}

TEST_F (PulsarFixture, ratchetRulesGiveTheirCountSequences)
{
    struct Case
    {
        int rule;
        float limit;
        std::vector<int> counts;
    };
    // The sequences are those of a count that starts at 1 and moves before it is used: with limit
    // 3, Up goes to 2 first and Down wraps from 1 to 3.
    const Case cases[] = {
        { 0, 3.0f, { 2, 3, 1, 2, 3, 1 } }, // Up
        { 1, 3.0f, { 3, 2, 1, 3, 2, 1 } }, // Down
        { 2, 3.0f, { 2, 3, 2, 1, 2, 3 } }, // Up/Down
        { 0, 1.0f, { 1, 1, 1 } },
        { 2, 8.0f, { 2, 3, 4, 5, 6, 7, 8, 7, 6 } },
    };

    // Clock ticks trigger the ratchets while the ratchet input is silent, so both inputs must give
    // the same counts.
    for (bool throughRatchetInput : { true, false })
    {
        for (const auto& c : cases)
        {
            host.set ("penA.rule", (float) c.rule);
            host.set ("penA.limit", c.limit);
            prepare (44100.0);

            std::vector<std::int64_t> triggers;
            for (size_t k = 0; k < c.counts.size(); ++k)
                triggers.push_back (4410 * ((std::int64_t) k + 1));
            (throughRatchetInput ? ratchet : clock) = pulsesAt (triggers);
            (throughRatchetInput ? clock : ratchet) = silence();
            // One period past the last trigger lets its ratchets come out. Even 8 ratchets in 4410
            // samples stand some 551 apart, more than the 176 of a pulse, so their edges stay
            // separate.
            run (4410 * ((std::int64_t) c.counts.size() + 1));

            EXPECT_EQ (ratchetsPerTrigger (triggers), c.counts) << "rule " << c.rule << (throughRatchetInput ? " ratIn" : " clkIn");
        }
    }
}

TEST_F (PulsarFixture, randomAndDrunkRulesStayWithinTheLimit)
{
    host.set ("penA.limit", 5.0f);
    for (int rule : { 3, 4 })
    {
        host.set ("penA.rule", (float) rule);
        prepare (44100.0);
        std::vector<std::int64_t> triggers;
        for (int k = 1; k <= 40; ++k)
            triggers.push_back (4410 * k);
        clock = pulsesAt (triggers);
        run (4410 * 41);

        const auto counts = ratchetsPerTrigger (triggers);
        std::set<int> seen (counts.begin(), counts.end());
        EXPECT_GE (*seen.begin(), 1);
        EXPECT_LE (*seen.rbegin(), 5);
        // Four of the five possible counts must turn up in 40 triggers, so a rule that sticks to
        // one or two values fails.
        EXPECT_GE (seen.size(), 4u) << rule;

        if (rule == 4)
        {
            for (size_t k = 1; k < counts.size(); ++k)
                EXPECT_LE (std::abs (counts[k] - counts[k - 1]), 1);
        }
    }
}

TEST_F (PulsarFixture, aLoweredLimitHoldsTheNextRatchetCountWithinIt)
{
    for (int rule : { 0, 1, 2 })
    {
        host.set ("penA.rule", (float) rule);
        host.set ("penA.limit", 8.0f);
        prepare (44100.0);
        std::vector<std::int64_t> triggers;
        for (int k = 1; k <= 8; ++k)
            triggers.push_back (4410 * k);
        clock = pulsesAt (triggers);
        // Stops 2000 samples into the fourth trigger, whose count is 5 under each of these rules.
        // Ratchets stand 883 apart, so three are out by then.
        run (4410 * 4 + 2000);
        host.set ("penA.limit", 3.0f);
        run (4410 * 5);

        const auto counts = ratchetsPerTrigger (triggers);
        // The burst that was running finishes with its old count; the new limit holds from the
        // next trigger on.
        EXPECT_GT (counts[3], 3) << rule;
        for (size_t k = 4; k < counts.size(); ++k)
            EXPECT_LE (counts[k], 3) << "rule " << rule << " trigger " << k;
    }
}

TEST_F (PulsarFixture, ratchetsDivideThePeriodSinceThePreviousTrigger)
{
    host.set ("penA.rule", 0.0f);
    host.set ("penA.limit", 3.0f);
    clock = pulsesAt ({ 4410, 8820 }); // the second trigger brings 3 ratchets over 4410 samples
    run (4410 * 3);

    // 4411 samples since prepare give 2 ratchets, 4410 since the first trigger give 3; each
    // spacing counts down to zero and the ratchet sounds on the sample after.
    const std::vector<std::int64_t> expected { 4410, 4410 + 2205 + 1, 8820, 8820 + 1470 + 1, 8820 + 2 * (1470 + 1) };
    EXPECT_EQ (edges[ratchetOut], expected);
}

TEST_F (PulsarFixture, ratchetSpacingIsBoundedByTenMillisecondsAndTenSeconds)
{
    host.set ("penA.rule", 0.0f);
    host.set ("penA.limit", 8.0f);

    // A pause of 30 s, longer than the counted samples go: the two ratchets span 10 s.
    ratchet = pulsesAt ({ 30 * 44100 });
    // The second ratchet is due 5 s after the trigger. Half of the real pause would be 15 s, past
    // the 12 s that are left.
    run (30 * 44100 + 12 * 44100);
    const std::vector<std::int64_t> slow { 30 * 44100, 30 * 44100 + 220500 + 1 };
    EXPECT_EQ (edges[ratchetOut], slow);

    // Triggers 10 samples apart: the ratchets still span 10 ms.
    host.set ("penA.limit", 2.0f);
    prepare (44100.0);
    // A width of 5 lets the input fall between triggers; at the default of 10 the three pulses
    // would join into one.
    ratchet = pulsesAt ({ 4410, 4420, 4430 }, 5); // counts 2, 1, 2
    run (6000);
    // The later triggers restart the pulse that is still high; the second ratchet of the third
    // trigger comes half of the shortest period after it.
    const std::vector<std::int64_t> fast { 4410, 4430 + 441 / 2 + 1 };
    EXPECT_EQ (edges[ratchetOut], fast);
}

TEST_F (PulsarFixture, aPatchedRatchetInputTakesOverUntilItFallsSilentForTwoPeriods)
{
    host.set ("penA.rule", 0.0f);
    host.set ("penA.limit", 1.0f);
    ratchet = pulsesAt ({ 4410, 8820 });
    // The ticks from 9000 to 17000 come before 8820 + 2 x 4410 = 17640 and so bring no ratchet;
    // 18000 is the first that does.
    clock = pulsesEvery (1000, 10, 9000);
    run (25000);

    // Ticks trigger again once more than 2 x 4410 samples have passed since the edge at 8820.
    const std::vector<std::int64_t> expected { 4410, 8820, 18000, 19000, 20000, 21000, 22000, 23000, 24000 };
    EXPECT_EQ (edges[ratchetOut], expected);
}

TEST_F (PulsarFixture, wildInputsLeaveFiniteGatesThatKeepWorking)
{
    host.set ("penA.run", 1.0f);
    host.set ("penA.density", 10.0f);
    host.set ("penA.set", 6.0f);
    host.set ("penA.divA", 0.0f);
    const auto& wild = hostileValues;
    clock = [&] (std::int64_t t) { return wild[(size_t) t % std::size (wild)]; };
    // Holds a value for three samples where the clock changes with each one, so the two inputs
    // meet in different pairs.
    ratchet = [&] (std::int64_t t) { return wild[(size_t) (t / 3) % std::size (wild)]; };
    run (44100);
    EXPECT_TRUE (onlyGateValues);

    host.set ("penA.run", 0.0f);
    prepare (44100.0);
    // The wild stretch ends at 4000 and clean pulses begin at 10000, which leaves time for pulses
    // already started to end.
    clock = [&] (std::int64_t t) { return t < 4000 ? wild[(size_t) t % std::size (wild)] : pulsesEvery (1000, 10, 10000) (t); };
    ratchet = [&] (std::int64_t t) { return t < 4000 ? wild[(size_t) (t / 3) % std::size (wild)] : 0.0f; };
    run (10000);
    // The wild stretch may leave ticks of its own, so the clean ones are counted as a difference:
    // those at 10000 to 14000 make 5.
    const auto before = edges[tickOut].size();
    run (5000);
    EXPECT_TRUE (onlyGateValues);
    EXPECT_EQ (edges[tickOut].size() - before, 5u);
    // At division 1 the divider must fire along with the last tick, which shows that it still
    // counts.
    EXPECT_EQ (edges[divAOut].back(), edges[tickOut].back());
}

TEST_F (PulsarFixture, processingAllocatesNothing)
{
    host.set ("penA.run", 1.0f);
    host.set ("penA.rate", 30.0f);
    host.set ("penA.rule", 3.0f);
    host.set ("penA.limit", 8.0f);
    // The inputs are filled before the measurement, so only what process itself allocates is
    // counted. NaN between the ratchet pulses takes the handling of bad values through the same
    // check.
    for (int i = 0; i < blockSize; ++i)
    {
        pulsar.inputs[0].buffer[(size_t) i] = i % 40 < 5 ? 10.0f : 0.0f;
        pulsar.inputs[1].buffer[(size_t) i] = i % 100 < 5 ? 10.0f : std::numeric_limits<float>::quiet_NaN();
    }

    const int made = heapAllocationsDuring ([this]
                                                  {
                                                      for (int block = 0; block < 100; ++block)
                                                          pulsar.process (blockSize);
                                                  });
    EXPECT_EQ (made, 0);
}
