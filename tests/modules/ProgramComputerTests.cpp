/*
 * Moves a FlightComputer from slot to slot by rising edges on its advance input, by program
 * changes and by its own clock, and checks where it lands. Helpers turn an edge into a high block
 * followed by a low one; the tests then read the published slot, change count and lamp, and the
 * pulse in the change output's buffer. Calling prepare restarts the working slot, the random
 * sequence and the clock but keeps the published slot and count, so cases begin with it and later
 * counts are compared with an earlier reading.
 */
#include "modules/FlightComputer.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include "support/UnheardTwins.h"

using vexlor::FlightComputer;

namespace
{
class ProgramComputerTest : public ::testing::Test
{
protected:
    // Longer than the 192 samples a change pulse lasts at 48 kHz, so a pulse begun on a block's
    // first sample also ends in that block.
    static constexpr int blockSize = 256;

    void SetUp() override { prg.prepare (48000.0, blockSize); }

    void set (const juce::String& suffix, float value) { host.set ("prgA" + suffix, value); }

    // One block with the advance input held at a level.
    void block (float advance = 0.0f, int n = blockSize)
    {
        vexlor::test::fillInput (prg, FlightComputer::advIn, advance);
        prg.process (n);
    }

    // One rising edge at the advance input, then the slot it chose.
    int advance()
    {
        // The low block rearms the input: a level that stays high counts as one edge, so without
        // it the next call would not advance.
        block (10.0f);
        block (0.0f);
        return prg.activeSlot.load();
    }

    // The slot after each edge, in order; the slot held before the first edge is not included.
    std::vector<int> advances (int count)
    {
        std::vector<int> slots;
        for (int k = 0; k < count; ++k)
            slots.push_back (advance());
        return slots;
    }

    // Holds the latest block only, so a pulse must be examined before the next call to process.
    const std::vector<float>& chg() const { return prg.outputs[FlightComputer::chgOut].buffer; }

    // Declared before the computer, which is built on its state and must be destroyed first.
    vexlor::test::ParameterHost host;
    FlightComputer prg { host.state, "prgA" };
};
} // namespace

TEST_F (ProgramComputerTest, eachOrderStepsThroughTheSlotsInItsPattern)
{
    struct Case
    {
        float order, slots;
        std::vector<int> sequence;
    };
    // Sequences start at 1 because the working slot is 0 after prepare. Ping-pong turns at the
    // ends without repeating them: with four slots it goes 1, 2, 3, 2, 1, 0, 1.
    const Case cases[] = {
        { FlightComputer::forward, 4, { 1, 2, 3, 0, 1 } },
        { FlightComputer::forward, 2, { 1, 0, 1, 0 } },
        { FlightComputer::forward, 8, { 1, 2, 3, 4, 5, 6, 7, 0 } },
        { FlightComputer::pingPong, 4, { 1, 2, 3, 2, 1, 0, 1 } },
        { FlightComputer::pingPong, 2, { 1, 0, 1, 0 } },
        { FlightComputer::pingPong, 3, { 1, 2, 1, 0, 1, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("order " + juce::String (c.order) + " with " + juce::String (c.slots) + " slots");
        prg.prepare (48000.0, blockSize);
        set (".order", c.order);
        set (".slots", c.slots);
        EXPECT_EQ (advances ((int) c.sequence.size()), c.sequence);
    }
}

TEST_F (ProgramComputerTest, loweringTheSlotCountBringsAStrayingSlotBackInRange)
{
    set (".order", FlightComputer::forward);
    advances (7);
    ASSERT_EQ (prg.activeSlot.load(), 7);
    set (".slots", 4.0f);
    // From slot 7 the next forward step would be 8, outside four slots, so it wraps to 0 and then
    // goes on to 1.
    EXPECT_EQ (advances (2), (std::vector<int> { 0, 1 }));

    prg.prepare (48000.0, blockSize);
    set (".slots", 8.0f);
    advances (6);
    set (".order", FlightComputer::pingPong);
    set (".slots", 4.0f);
    // Going up from slot 6, ping-pong lands on the new top slot, 3, and turns down from there.
    EXPECT_EQ (advances (5), (std::vector<int> { 3, 2, 1, 0, 1 }));
}

TEST_F (ProgramComputerTest, randomOrderMovesOnAndAlmostAlwaysAlternatesBetweenTwoSlots)
{
    set (".order", FlightComputer::random);

    for (float slotCount : { 2.0f, 3.0f, 8.0f })
    {
        SCOPED_TRACE (juce::String (slotCount) + " slots");
        prg.prepare (48000.0, blockSize);
        set (".slots", slotCount);

        // Starts at 0 to match the working slot after prepare, so a first draw that stays put
        // counts as a repeat.
        int previous = 0, repeats = 0;
        std::vector<int> visits ((size_t) slotCount);
        for (int slot : advances (2000))
        {
            ASSERT_GE (slot, 0);
            ASSERT_LT (slot, (int) slotCount);
            ++visits[(size_t) slot];
            repeats += slot == previous;
            previous = slot;
        }

        // Staying put takes eight draws of the current slot in a row: 1 in 256 with two slots.
        EXPECT_LE (repeats, slotCount == 2.0f ? 30 : 1);
        // An even spread over eight slots would give each about 250 of the 2000 visits, which
        // leaves room for chance.
        for (int count : visits)
            EXPECT_GT (count, 100);
    }
}

TEST_F (ProgramComputerTest, randomOrderRepeatsItsSequenceAfterPrepare)
{
    set (".order", FlightComputer::random);
    const auto first = advances (30);
    prg.prepare (48000.0, blockSize);
    EXPECT_EQ (advances (30), first);
}

TEST_F (ProgramComputerTest, withRunOffAndNoEdgeTheSlotNeverChanges)
{
    // Neither a rise to 2.5 nor NaN may count as an edge. Each level is held for 400 blocks of 256
    // samples, over two seconds at 48 kHz, so a clock running by mistake would have time to step.
    const float levels[] = { 0.0f, 2.5f, -10.0f, std::numeric_limits<float>::quiet_NaN() };
    for (float level : levels)
        for (int k = 0; k < 400; ++k)
            block (level);

    EXPECT_EQ (prg.changeCount.load(), 0);
    EXPECT_EQ (prg.activeSlot.load(), 0);
    EXPECT_EQ (prg.changeLamp.load(), 0.0f);
}

TEST_F (ProgramComputerTest, eachRisingEdgeAdvancesOnceHoweverLongTheInputStaysHigh)
{
    for (int k = 0; k < 50; ++k)
        block (10.0f);
    EXPECT_EQ (prg.changeCount.load(), 1);

    // Edges on every other sample.
    auto& input = prg.inputs[FlightComputer::advIn].buffer;
    // The input was left high, so the low sample at index 0 rearms it and index 1 is the first
    // edge. That gives 128 edges in 256 samples, each counted although the pulse of the one before
    // is still running.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = i % 2 == 0 ? 0.0f : 10.0f;
    prg.process (blockSize);
    EXPECT_EQ (prg.changeCount.load(), 1 + blockSize / 2);
}

TEST_F (ProgramComputerTest, runningAdvancesAtTheRateAndAnEdgeOnAClockStepCountsOnce)
{
    set (".run", 1.0f);
    set (".rate", 4.0f);

    // Four steps a second at 48 kHz: one every 12000 samples.
    int firstStep = -1;
    // The extra 100 samples let the fourth step, due near sample 48000, fall inside the run; a
    // fifth would come only near 60000.
    for (int t = 0; t < 48000 + 100; t += blockSize)
    {
        block (0.0f);
        for (int i = 0; i < blockSize && firstStep < 0; ++i)
            if (chg()[(size_t) i] > 0.0f)
                firstStep = t + i;
    }
    EXPECT_EQ (prg.changeCount.load(), 4);
    EXPECT_NEAR (firstStep, 12000, 1);

    // Restarting the clock makes its first step fall on the same sample as before, where the input
    // edge is now placed. The run ends well before the second step near 24000, so a count of two
    // could only mean that edge and step were counted separately.
    prg.prepare (48000.0, blockSize);
    const int before = prg.changeCount.load();
    for (int t = 0; t < 18000; t += blockSize)
    {
        auto& input = prg.inputs[FlightComputer::advIn].buffer;
        for (int i = 0; i < blockSize; ++i)
            input[(size_t) i] = t + i == firstStep ? 10.0f : 0.0f;
        prg.process (blockSize);
    }
    EXPECT_EQ (prg.changeCount.load(), before + 1);
}

TEST_F (ProgramComputerTest, theChangePulseLastsFourMilliseconds)
{
    for (double rate : { 48000.0, 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // At 96 kHz the pulse is 384 samples long and would not fit in the usual block of 256.
        prg.prepare (rate, 1024);
        vexlor::test::fillInput (prg, FlightComputer::advIn, 0.0f);
        prg.inputs[FlightComputer::advIn].buffer[10] = 10.0f;
        prg.process (1024);

        // Truncated to whole samples: 44100 Hz gives 176.4, hence 176.
        const int expected = (int) (0.004 * rate);
        EXPECT_EQ (std::count (chg().begin(), chg().end(), 10.0f), expected);
        EXPECT_EQ (chg()[10], 10.0f);
        EXPECT_EQ (chg()[(size_t) (10 + expected)], 0.0f);
    }
}

TEST_F (ProgramComputerTest, theLampShowsAPulseStillHighAtTheEndOfABlock)
{
    vexlor::test::fillInput (prg, FlightComputer::advIn, 0.0f);
    // Only 56 of the pulse's 192 samples fit in this block; the other 136 run out during the next
    // one, which ends with the lamp dark.
    prg.inputs[FlightComputer::advIn].buffer[200] = 10.0f;
    prg.process (blockSize);
    EXPECT_EQ (prg.changeLamp.load(), 1.0f);
    block (0.0f);
    EXPECT_EQ (prg.changeLamp.load(), 0.0f);
}

TEST_F (ProgramComputerTest, aProgramChangeSelectsItsSlotWithinTheSlotCountAndPulses)
{
    set (".slots", 4.0f);
    // Clamped to the last slot, not wrapped, which would give 1. The slot and count change at
    // once, while the pulse waits for the next processed block.
    prg.programChange (5);
    EXPECT_EQ (prg.activeSlot.load(), 3);
    EXPECT_EQ (prg.changeCount.load(), 1);

    block();
    EXPECT_EQ (std::count (chg().begin(), chg().begin() + blockSize, 10.0f), 192);

    prg.programChange (-3);
    EXPECT_EQ (prg.activeSlot.load(), 0);

    prg.programChange (2);
    set (".order", FlightComputer::forward);
    EXPECT_EQ (advance(), 3) << "advances go on from the chosen slot";
}

TEST_F (ProgramComputerTest, prepareRestartsTheWorkingSlotButKeepsWhatTheMorpherSaw)
{
    advances (3);
    prg.prepare (44100.0, blockSize);
    EXPECT_EQ (prg.activeSlot.load(), 3);
    EXPECT_EQ (prg.changeCount.load(), 3);
    // Slot 1, not 4: the working slot went back to 0 although the published one still reads 3.
    EXPECT_EQ (advance(), 1);
}

TEST_F (ProgramComputerTest, hostileInputsKeepTheOutputFiniteAndEdgesWorking)
{
    const auto& hostile = vexlor::test::hostileValues;
    for (int k = 0; k < 20; ++k)
    {
        block (hostile[(size_t) k % std::size (hostile)]);
        ASSERT_TRUE (vexlor::test::allFinite (chg(), blockSize));
    }

    const int before = prg.changeCount.load();
    // Whatever the last hostile value left behind, a low block makes the following rise exactly
    // one edge.
    block (0.0f);
    block (10.0f);
    EXPECT_EQ (prg.changeCount.load(), before + 1);
}

TEST_F (ProgramComputerTest, anUnpreparedComputerWritesNothing)
{
    // Never prepared, so process has to return without counting a change.
    FlightComputer fresh { host.state, "prgB" };
    fresh.process (blockSize);
    EXPECT_EQ (fresh.changeCount.load(), 0);
}

TEST_F (ProgramComputerTest, anUnheardChangeOutputCountsItsPulseDownSoThatACableAddedLaterHearsWhatItWouldHave)
{
    // Stopped, advanced by edges at the input, and then running on its own clock.
    for (float running : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (running);
        set (".run", running);
        set (".rate", 4.0f);
        vexlor::test::UnheardTwinsRun run;
        // High for 40 samples in every 1500, on whichever port is asked for, which gives one
        // rising edge per period.
        run.input = [] (int, int t) { return t % 1500 < 40 ? 10.0f : 0.0f; };
        run.published = [] (const vexlor::Module& m)
        {
            const auto& computer = static_cast<const FlightComputer&> (m);
            return std::vector<float> { computer.changeLamp.load(), (float) computer.activeSlot.load(), (float) computer.changeCount.load() };
        };
        run.blocks = 100;
        run.patchAt = 60;
        // Both twins share one key and one parameter state, so their settings cannot differ.
        vexlor::test::checkUnheardTwins (std::make_unique<FlightComputer> (host.state, "prgA"),
                                         std::make_unique<FlightComputer> (host.state, "prgA"), run);
    }
}
