/*
 * Runs the knob randomiser with seeded generators and checks which knobs move, how far they go and
 * how many random numbers are drawn. The tests compare knob values before and after a run, or
 * compare the used generator with a fresh one of the same seed. Moves persist in the fixture's
 * processor, so a second run within a test starts where the first left the knobs. The last test
 * goes through reknob, which takes its amount and held knobs from the stored state.
 */
#include "GeneratorFixture.h"
#include "generators/KnobRandomiser.h"

using namespace vexlor;
using KnobRandomiser = test::GeneratorFixture;

namespace
{
std::vector<float> normalisedValues (VexlorProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// True when the generator's next draw is the one a fresh generator of the seed makes after `draws`
// float draws: the randomiser drew exactly that many numbers.
bool drewExactly (juce::Random& used, juce::int64 seed, int draws)
{
    juce::Random probe (seed);
    for (int i = 0; i < draws; ++i)
        probe.nextFloat();
    // The comparison itself draws from `used`, so it belongs after the last run on that generator.
    // With 7 draws the probe skips seven floats, and both must then give the same eighth number.
    return used.nextInt() == probe.nextInt();
}
} // namespace

TEST_F (KnobRandomiser, anAmountOfZeroMovesNothingAndDrawsNothing)
{
    const auto before = normalisedValues (*processor);
    juce::Random random (5);
    randomiseKnobs (*processor, random, { "osc1", "envA", "seq" }, 0.0f, true, {});

    EXPECT_EQ (normalisedValues (*processor), before);
    EXPECT_TRUE (drewExactly (random, 5, 0));
}

// Reverb A has seven continuous knobs and nothing else: one draw each, in parameter order.
TEST_F (KnobRandomiser, aHeldKnobStaysAndTakesNoDraw)
{
    juce::Random all (9);
    randomiseKnobs (*processor, all, { "revA" }, 0.5f, true, {});
    EXPECT_TRUE (drewExactly (all, 9, 7));

    // The first run has already moved the mix, so its value is read after that run. Skipping the
    // held knob leaves six draws of seven; drawing and then discarding would still take seven.
    const float mix = normalised ("revA.mix");
    HeldKnobSet held { "revA.mix" };
    juce::Random some (9);
    randomiseKnobs (*processor, some, { "revA" }, 0.5f, true, held);
    EXPECT_EQ (normalised ("revA.mix"), mix);
    EXPECT_TRUE (drewExactly (some, 9, 6));
}

TEST_F (KnobRandomiser, onlyTheListedModulesOwnKnobsMove)
{
    const auto before = normalisedValues (*processor);
    juce::Random random (3);
    randomiseKnobs (*processor, random, { "osc1", "seq" }, 1.0f, false, {});
    const auto after = normalisedValues (*processor);

    int moved = 0;
    const auto& parameters = processor->getParameters();
    for (size_t i = 0; i < after.size(); ++i)
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i])->getParameterID();
        const auto owner = processor->moduleNameForParameter (id);
        if (owner != "osc1" && owner != "seq")
            EXPECT_EQ (after[i], before[i]) << id << " belongs to " << owner;
        else if (after[i] != before[i])
            ++moved;
    }
    // A knob that happens to land on its old value is not counted, hence a lower bound instead of
    // an exact tally.
    EXPECT_GT (moved, 20) << "osc1's and the first sequencer's knobs, not osc10 to osc19's nor seq2's";
}

TEST_F (KnobRandomiser, everyKnobLandsInsideTheWindowOfItsName)
{
    struct Case
    {
        const char* id;
        float start, lowest, highest;
    };
    // Several starts lie outside their window: the attack begins at 0.9 and must end at or below
    // 0.35, so the limit has to bind the result and not just the size of the move. The last two
    // rows allow the full normalised range.
    const Case cases[] = {
        { "lpgA1.level", 0.1f, 0.35f, 1.0f },  { "fltA2.lev", 0.0f, 0.35f, 1.0f },     { "out.lev3", 0.2f, 0.35f, 1.0f },
        { "mixA.master", 0.0f, 0.35f, 1.0f },  { "dlyA.mix", 0.1f, 0.35f, 1.0f },      { "mixA.gain", 0.0f, 0.35f, 1.0f },
        { "envA1.attack", 0.9f, 0.0f, 0.35f }, { "envA1.decay", 0.0f, 0.12f, 1.0f },   { "fltA1.freq", 1.0f, 0.15f, 0.85f },
        { "osc1.coarse", 0.0f, 0.15f, 0.85f }, { "shfA.shift", 1.0f, 0.0f, 0.3f },     { "fltA3.q", 1.0f, 0.0f, 0.8f },
        { "fltA1.morph", 1.0f, 0.0f, 0.7f },   { "penA.rate", 0.0f, 0.15f, 1.0f },     { "penA.density", 0.0f, 0.35f, 1.0f },
        { "osc1.timbre", 0.5f, 0.0f, 1.0f },   { "revA.size", 1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        float lowestSeen = 1.0f, highestSeen = 0.0f; // over seeds, from a start that may lie outside
        for (int seed = 0; seed < 40; ++seed)
        {
            auto* p = processor->getParameterState().getParameter (c.id);
            // The start is set again for each seed, because the run before has moved the knob,
            // perhaps already into its window.
            p->setValueNotifyingHost (c.start);
            juce::Random random (seed);
            randomiseKnobs (*processor, random, { processor->moduleNameForParameter (c.id) }, 0.2f, false, {});

            const float v = normalised (c.id);
            lowestSeen = juce::jmin (lowestSeen, v);
            highestSeen = juce::jmax (highestSeen, v);
        }
        EXPECT_GE (lowestSeen, c.lowest - 1.0e-6f) << c.id;
        EXPECT_LE (highestSeen, c.highest + 1.0e-6f) << c.id;
    }
}

TEST_F (KnobRandomiser, melodicStepsSnapToAFifteenStepGridAndSwitchesNeverMove)
{
    juce::Random random (12);
    randomiseKnobs (*processor, random, { "seq", "rotA", "osc1" }, 0.3f, true, {});

    for (auto* id : { "seqA.s1", "seqB.s16", "rotA.s12" })
    {
        // Grid values are the middles of fifteen equal slots, (k + 0.5) / 15, and this turns one
        // back into k: 0.5 gives 7.5 - 0.5 = 7, while 0.52 gives 7.3 and is off the grid.
        const float grid = normalised (id) * 15.0f - 0.5f;
        EXPECT_NEAR (grid, std::round (grid), 1.0e-4f) << id << " at " << normalised (id);
    }
    EXPECT_EQ (value ("seqA.run"), 0.0f) << "switches, choices and the whole-semitone transpositions are not knobs";
    EXPECT_EQ (value ("seqA.scale"), 2.0f);
    EXPECT_EQ (value ("osc1.transpose"), 0.0f);

    juce::Random plain (12);
    randomiseKnobs (*processor, plain, { "seq" }, 0.05f, false, {});
    // The stage starts on the grid, where the melodic run left it, so an off-grid value shows that
    // this run moved it without snapping.
    const float grid = normalised ("seqA.s1") * 15.0f - 0.5f;
    EXPECT_GT (std::abs (grid - std::round (grid)), 1.0e-4f) << "without melodic the stage moves freely";
}

// The stage and slot counts are no stage values: melodic variation keeps them as they are, and
// without it they move like any knob.
TEST_F (KnobRandomiser, aStageCountKeepsItsSettingUnderMelodicVariation)
{
    for (const auto* id : { "seqA.steps", "seqB.steps", "rotA.steps", "prgA.slots" })
    {
        auto* parameter = processor->getParameterState().getParameter (id);
        const juce::StringArray keys { processor->moduleNameForParameter (id) };
        bool movedWithoutMelodic = false;
        for (int seed = 0; seed < 20; ++seed)
        {
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (5.0f));
            juce::Random melodic (seed);
            randomiseKnobs (*processor, melodic, keys, 1.0f, true, {});
            EXPECT_EQ (value (id), 5.0f) << id << " with seed " << seed;

            juce::Random plain (seed);
            randomiseKnobs (*processor, plain, keys, 0.5f, false, {});
            // A plain run may land on 5 again, so one move in twenty seeds is enough, while the
            // melodic check has to hold for each seed.
            movedWithoutMelodic = movedWithoutMelodic || value (id) != 5.0f;
        }
        EXPECT_TRUE (movedWithoutMelodic) << id;
    }
}

TEST_F (KnobRandomiser, reknobMovesTheCabinetsKnobsAndSaysSo)
{
    state().setProperty ("patchName", "Copper Tide", nullptr);
    state().setProperty ("patchIdea", "Rotary Melody  -  lightly patched", nullptr);
    const float racked = normalised ("osc1.timbre");
    const float notRacked = normalised ("osc9.timbre");

    // The name is both returned and kept in the state, while the idea text is overwritten.
    EXPECT_EQ (processor->reknob (4), "Copper Tide");
    EXPECT_EQ (property ("patchName"), "Copper Tide");
    EXPECT_EQ (property ("patchIdea"), "reknobbed");
    EXPECT_NE (normalised ("osc1.timbre"), racked);
    EXPECT_EQ (normalised ("osc9.timbre"), notRacked);

    // A stored amount of 0 still moves the knobs by the smallest amount offered; held knobs stay
    // only while the option says so.
    state().setProperty ("rkAmount", 0.0, nullptr);
    state().setProperty ("knobHeld", "osc1.timbre", nullptr);
    const float held = normalised ("osc1.timbre");
    processor->reknob (5);
    EXPECT_NE (normalised ("osc1.timbre"), held);

    state().setProperty ("rkUseAnimLocks", true, nullptr);
    const float nowHeld = normalised ("osc1.timbre");
    const float free = normalised ("osc1.sym");
    processor->reknob (6);
    EXPECT_EQ (normalised ("osc1.timbre"), nowHeld);
    EXPECT_NE (normalised ("osc1.sym"), free);
    // The stored amount is still 0, so the smallest step of 0.05 applies: from 0.50 the knob may
    // end between 0.45 and 0.55. The check before this one rules out a run that moved nothing.
    EXPECT_LE (std::abs (normalised ("osc1.sym") - free), 0.05f + 1.0e-6f);
}
