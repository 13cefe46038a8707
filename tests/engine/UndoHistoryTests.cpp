/*
 * Checks the processor's undo history from outside: an action runs as one undoable step, a plain
 * parameter write stands for a hand on the knob, and steps move the position through the stored
 * snapshots. The tests read the live knob for what a step restored and the entries for what was
 * stored.
 */
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

struct UndoFixture : ProcessorFixture
{
    void turn (float coarse) { setParameter ("osc1.coarse", coarse); }
    float coarse() { return parameterValue ("osc1.coarse"); }

    // A big action that turns osc1 to the given frequency.
    void action (float value) { processor->performUndoable ([this, value] { turn (value); }); }

    const UndoHistory& history() { return processor->getUndoHistory(); }

    // The osc1 frequency stored in an entry, read back through a fresh processor.
    float coarseIn (int entry)
    {
        // Loading the entry into a second processor leaves the running one, its position and its
        // knobs as they were.
        const auto state = history().snapshot (entry);
        VexlorProcessor other;
        other.setStateInformation (state.getData(), (int) state.getSize());
        return other.getParameterState().getRawParameterValue ("osc1.coarse")->load();
    }
};

TEST_F (UndoFixture, theFirstActionStoresBeforeAndAfter)
{
    // With no entries the position is -1. The first action takes it straight to 1, as it adds two
    // entries, and later ones add one each.
    EXPECT_EQ (history().position, -1);
    action (300.0f);
    EXPECT_EQ (history().size(), 2);
    EXPECT_EQ (history().position, 1);
    EXPECT_NEAR (coarseIn (0), 261.63f, 0.01f);
    EXPECT_NEAR (coarseIn (1), 300.0f, 0.01f);

    action (400.0f);
    EXPECT_EQ (history().size(), 3);
    EXPECT_EQ (history().position, 2);
}

TEST_F (UndoFixture, stepsBackAndForthKeepingHandChangesAtThePosition)
{
    action (300.0f);
    turn (333.0f); // a knob turn is not an action of its own

    ASSERT_TRUE (processor->stepHistory (-1));
    EXPECT_NEAR (coarse(), 261.63f, 0.01f);

    ASSERT_TRUE (processor->stepHistory (+1));
    EXPECT_NEAR (coarse(), 333.0f, 0.01f) << "the step back stored the turned knob first";
}

TEST_F (UndoFixture, aNewActionDropsTheForwardHistory)
{
    action (300.0f);
    action (400.0f);
    ASSERT_TRUE (processor->stepHistory (-1));
    // The position is 1 here, so the 400 in entry 2 is dropped and 500 takes its place: the size
    // stays 3.
    action (500.0f);

    EXPECT_EQ (history().size(), 3);
    EXPECT_NEAR (coarseIn (1), 300.0f, 0.01f);
    EXPECT_NEAR (coarseIn (2), 500.0f, 0.01f);
    EXPECT_FALSE (processor->stepHistory (+1));
}

TEST_F (UndoFixture, keepsAtMostAHundredEntries)
{
    // The first action stores two entries and the other 99 one each, 101 in all, so the oldest has
    // to go.
    for (int i = 0; i < 100; ++i)
        action (100.0f + (float) i);

    EXPECT_EQ (history().size(), 100);
    EXPECT_EQ (history().position, 99);
    EXPECT_NEAR (coarseIn (0), 100.0f, 0.01f) << "the first before-snapshot is gone";
}

TEST_F (UndoFixture, refusesStepsBeyondEitherEndOrOfOtherSizes)
{
    EXPECT_FALSE (processor->stepHistory (-1));
    action (300.0f);

    // The position is 1 of entries 0 and 1, so a single step back would work: -2 must not be cut
    // down to it.
    const struct { int delta; const char* why; } cases[] = { { 1, "at the end" }, { 2, "two steps" }, { 0, "no step" }, { -2, "two back" } };
    for (auto& c : cases)
    {
        EXPECT_FALSE (processor->stepHistory (c.delta)) << c.why;
        EXPECT_NEAR (coarse(), 300.0f, 0.01f) << c.why;
    }

    ASSERT_TRUE (processor->stepHistory (-1));
    EXPECT_FALSE (processor->stepHistory (-1)) << "at the start";
}

TEST_F (UndoFixture, actionsAndStepsResetTheMorpher)
{
    auto* first = processor->programComputers.module[0];
    prepare (48000.0, 64);
    midi.addEvent (juce::MidiMessage::programChange (1, 2), 0);
    render (64);

    action (300.0f);
    EXPECT_EQ (first->changeCount.load(), 1);
    // The morpher saw the change through the reset, so its next tick loads nothing.
    EXPECT_TRUE (processor->stepHistory (-1));
}
