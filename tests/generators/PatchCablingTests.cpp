/*
 * Exercises the step of the random patch generator that lays the cables between modules already
 * chosen. The fixture fills a PatchRun with instance numbers per type and a density, calls
 * cableRandomPatch, and reads the result from the processor's graph and from the returned ports,
 * one for each voice patched. Density decides how many voices are used and whether effects are
 * sent to, while the types present decide the routes and the envelope modes.
 */
#include "GeneratorFixture.h"
#include "engine/ModuleKeys.h"
#include "generators/PatchCabling.h"

using namespace vexlor;

namespace
{
// The cabling stage alone, on a patch of the given instances, with no cables to start from.
struct PatchCabling : test::GeneratorFixture
{
    // Declared before run, because members are initialised in this order and run is built with it.
    juce::Random random { 1 };
    PatchRun run { *processor, random, false };

    // Clears the cables and reseeds the generator, so the cabling of one call does not build on
    // the last. Other settings of run, such as repatch and stack, stay as the test set them. A
    // count of 3 gives the instances 0, 1 and 2.
    std::vector<PortRef> cable (std::initializer_list<std::pair<const char*, int>> instances, float density, juce::int64 seed = 1)
    {
        processor->getGraph().clearCables();
        random.setSeed (seed);
        run.density = density;
        run.types = {};
        for (const auto& [code, count] : instances)
            for (int n = 0; n < count; ++n)
                run.types.of (code).push_back (n);
        return cableRandomPatch (run);
    }

    int cablesIntoPitchInputs()
    {
        int count = 0;
        for (const auto& c : processor->createCableSnapshot())
            if (processor->getGraph().getModule (c.destinationModule)->inputs[(size_t) c.destinationPort].name.startsWith ("pitch"))
                ++count;
        return count;
    }
};
} // namespace

TEST_F (PatchCabling, withoutOscillatorsTheFirstNoiseSourceIsTheOneVoice)
{
    const auto outputs = cable ({ { "sou", 2 }, { "lpg", 1 }, { "env", 1 } }, 0.9f);

    // Two noise sources but one voice, and its port is the gate's output because the voice runs
    // through the gate.
    ASSERT_EQ (outputs.size(), 1u);
    EXPECT_EQ (outputs[0], (PortRef { index ("lpgA"), 0 }));
    EXPECT_TRUE (isCabled ("souA", 1, "lpgA", 0)) << "its pink noise";
    EXPECT_EQ (cablesInto ("lpgA", 0), 1);
    EXPECT_EQ (cablesIntoPitchInputs(), 0);
}

TEST_F (PatchCabling, theDensityDecidesHowManyVoicesArePatched)
{
    // max (1, 3 x (0.12 x 0.75 + 0.25) rounded) = max (1, 1.02 rounded) = 1.
    EXPECT_EQ (cable ({ { "osc", 3 } }, 0.12f).size(), 1u);
    // Voices are taken from the first oscillator on, so the ones left out are the last.
    EXPECT_EQ (cablesOutOf ("osc2") + cablesOutOf ("osc3"), 0);

    // At full density the factor is 0.75 + 0.25 = 1, so every oscillator becomes a voice.
    EXPECT_EQ (cable ({ { "osc", 3 } }, 1.0f).size(), 3u);
    EXPECT_EQ (cable ({ { "osc", 4 } }, 0.0f).size(), 1u) << "4 x 0.25 = 1";
}

TEST_F (PatchCabling, oneGateTakesFourVoicesInChannelOrderAndAFifthGoesToAFilter)
{
    const auto outputs = cable ({ { "osc", 5 }, { "lpg", 1 }, { "flt", 2 } }, 1.0f);

    ASSERT_EQ (outputs.size(), 5u);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_TRUE (isCabled (oscInstanceName (channel).toRawUTF8(), 0, "lpgA", channel)) << channel;

    // Which of the two filters takes the voice is left to chance, so either one passes.
    const auto cables = processor->createCableSnapshot();
    EXPECT_TRUE (std::any_of (cables.begin(), cables.end(), [this] (const Cable& c)
                              { return c.sourceModule == index ("osc5") && (c.destinationModule == index ("fltA") || c.destinationModule == index ("fltB")); }));
    EXPECT_EQ (cablesOutOf ("osc5"), 1) << "no gate for the fifth voice";
}

TEST_F (PatchCabling, anEnvelopeWithoutATriggerCyclesOnceThenFollowsTheTranslator)
{
    auto envelopeModes = [this]
    {
        return std::vector<float> { value ("envA1.mode"), value ("envA2.mode"), value ("envA3.mode") };
    };

    // Not sequenced: the first envelope cycles by itself, the others follow MIDI when it is there.
    cable ({ { "midi", 1 }, { "osc", 3 }, { "lpg", 1 }, { "env", 1 } }, 1.0f);
    // Mode 2 is the cycling one; the lower modes wait for a trigger.
    EXPECT_EQ (envelopeModes(), (std::vector<float> { 2, 1, 1 }));
    // The MIDI trigger goes to all three inputs, even to that of the envelope that cycles by
    // itself.
    for (int trigger = 0; trigger < 3; ++trigger)
        EXPECT_TRUE (isCabled ("midi", 1, "envA", trigger)) << trigger;

    cable ({ { "osc", 3 }, { "lpg", 1 }, { "env", 1 } }, 1.0f);
    EXPECT_EQ (envelopeModes(), (std::vector<float> { 2, 2, 2 })) << "without MIDI every one cycles";

    // A clock's ticks trigger: transient or sustained, never cyclic.
    cable ({ { "pen", 1 }, { "osc", 3 }, { "lpg", 1 }, { "env", 1 } }, 1.0f);
    for (float mode : envelopeModes())
        EXPECT_LT (mode, 2.0f);
    EXPECT_TRUE (isCabled ("penA", 0, "envA", 0));
    EXPECT_TRUE (isCabled ("penA", 4, "envA", 1));
    EXPECT_TRUE (isCabled ("penA", 3, "envA", 2));
}

// Without a mixer the two voices hold the bridge's inputs 0 and 1, and the delay and both reverb
// outputs end at 2 and 3.
TEST_F (PatchCabling, straightToTheBridgeTheEffectsTakeTheBridgesLastInputs)
{
    const auto outputs = cable ({ { "osc", 2 }, { "dly", 1 }, { "rev", 1 } }, 0.7f);
    ASSERT_EQ (outputs.size(), 2u);

    EXPECT_TRUE (isCabled ("osc1", 0, "out", 0));
    EXPECT_TRUE (isCabled ("osc2", 0, "out", 1));
    EXPECT_TRUE (isCabled ("dlyA", 0, "out", 2));
    EXPECT_TRUE (isCabled ("revA", 0, "out", 3));
    EXPECT_TRUE (isCabled ("revA", 1, "out", 3));
    EXPECT_FALSE (isCabled ("dlyA", 0, "revA", 0)) << "no delay-into-reverb chain";
    EXPECT_EQ (value ("out.pan1"), -0.25f);
    EXPECT_EQ (value ("out.pan2"), 0.25f);

    cable ({ { "osc", 2 }, { "dly", 1 }, { "rev", 1 }, { "mix", 1 } }, 0.7f);
    EXPECT_TRUE (isCabled ("dlyA", 0, "revA", 0)) << "through the mixer the delay feeds the reverb";
    // The reverb returns on two mixer inputs of its own here, while on the bridge both its outputs
    // share one.
    EXPECT_TRUE (isCabled ("revA", 0, "mixA", 4));
    EXPECT_TRUE (isCabled ("revA", 1, "mixA", 5));

    cable ({ { "osc", 2 }, { "dly", 1 }, { "rev", 1 } }, 0.15f);
    EXPECT_EQ (cablesOutOf ("dlyA") + cablesOutOf ("revA"), 0) << "too sparse for sends";
}

TEST_F (PatchCabling, theShifterTakesTheLastVoiceOnlyWhenEveryVoiceIsPatched)
{
    // 3 x 0.25 = 0.75 rounds to one voice, so two oscillators are unpatched and the shifter stays
    // unused.
    cable ({ { "osc", 3 }, { "shf", 1 } }, 0.0f);
    EXPECT_EQ (cablesInto ("shfA", 0), 0);

    cable ({ { "osc", 3 }, { "shf", 1 } }, 1.0f);
    EXPECT_TRUE (isCabled ("osc3", 0, "shfA", 0));
    // The shifted voice replaces the plain one on its way to the bridge, where either of the first
    // two inputs may take it.
    EXPECT_TRUE (isCabled ("shfA", 0, "out", 0) || isCabled ("shfA", 0, "out", 1));
}

TEST_F (PatchCabling, aRepatchStacksNoMoreCablesIntoAControlInputThanItsStackingAllows)
{
    run.repatch = true;
    run.melodic = 1.0f;
    run.allOscillators = true;

    // Each pair gives a stacking amount and the largest number of cables it may put into one
    // input.
    for (const auto& [stack, limit] : { std::pair { 0.0f, 1 }, { 0.5f, 2 }, { 0.8f, 3 } })
    {
        run.stack = stack;
        int most = 0;
        // The cabling is drawn at random, so the highest count over 20 seeds is compared. Equality
        // shows both that the limit is never passed in these runs and that at least one of them
        // reaches it.
        for (int seed = 0; seed < 20; ++seed)
        {
            cable ({ { "seq", 1 }, { "midi", 1 }, { "kbd", 1 }, { "osc", 2 } }, 1.0f, seed);
            most = juce::jmax (most, cablesInto ("osc1", 0), cablesInto ("osc2", 0));
        }
        EXPECT_EQ (most, limit) << "stack " << stack;
    }
}
