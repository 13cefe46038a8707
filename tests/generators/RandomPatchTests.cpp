/*
 * Pins down how a seed and the stored options become a patch. Some tests replay the generator's
 * draws on a second juce::Random with the same seed and predict the result; others compare whole
 * states between two runs, or look at single properties after setting an option. The replays need
 * the exact number and order of draws, so one added or moved in the generator shifts what they
 * expect after it. Options live in the processor's state and persist between calls within a test,
 * which is why they are often set again or removed.
 */
#include "GeneratorFixture.h"
#include "engine/CabinetLayout.h"
#include "generators/ModulePresets.h"
#include "generators/PatchIdeas.h"

using namespace vexlor;
using RandomPatch = test::GeneratorFixture;

namespace
{
// The limits belong to the upper word: 0.36 is already "moderately" and 0.72 already "densely".
juce::String densityWords (float d)
{
    return d < 0.36f ? "lightly patched" : d < 0.72f ? "moderately patched" : "densely patched";
}
} // namespace

TEST_F (RandomPatch, theSameSeedStateAndHeldKnobsRebuildTheSameStateTree)
{
    VexlorProcessor twin;
    resetHeldKnobs (false, { "osc1.fine", "lpgA1.level" });

    // Both processors take the same two steps, a fresh patch and then a re-patch of it, so a
    // difference in either would show in the final trees.
    for (auto* p : { processor.get(), &twin })
    {
        p->generateRandomPatch (42, false);
        p->getParameterState().state.setProperty ("rpAllModules", true, nullptr);
        p->generateRandomPatch (-7, true);
    }
    EXPECT_EQ (stateXml(), twin.createStateXml()->toString());

    twin.generateRandomPatch (43, false);
    EXPECT_NE (stateXml(), twin.createStateXml()->toString()) << "another seed, another patch";
}

TEST_F (RandomPatch, aFreshPatchDoesNotDependOnThePatchBeforeIt)
{
    processor->generateRandomPatch (42, false);
    const auto fromDefaults = patchContent();

    VexlorProcessor other;
    // A different past for the second processor: a factory patch, another seed and a re-patch with
    // an extra option. That option is removed again, so only the history differs when seed 42 is
    // rolled.
    other.loadFactoryPatch (30);
    other.generateRandomPatch (99, false);
    other.getParameterState().state.setProperty ("rpAllModules", true, nullptr);
    other.generateRandomPatch (99, true);
    other.getParameterState().state.removeProperty ("rpAllModules", nullptr);
    other.generateRandomPatch (42, false);

    EXPECT_EQ (patchContent (other), fromDefaults);
}

// In a four-bay cabinet every module after the first four is refused, so the draws up to the
// module settings can be followed by hand: the idea, the optional types' shuffle and coin flips,
// the density, then a preset for each racked module in rack order and the oscillator's transposition.
TEST_F (RandomPatch, aSmallCabinetPatchDrawsInTheOrderOfTheRecipe)
{
    processor->setCabinetSize (4);
    // Repeated entries act as weights: of eight equal chances, three give no transposition and two
    // an octave down.
    constexpr int transpositions[] = { -24, -12, -12, 0, 0, 0, 7, 12 };

    for (int seed : { 0, 1, 2, 3, 5, 8, 13, 21, -1, 1000003 })
    {
        processor->generateRandomPatch (seed, false);

        juce::Random r ((juce::int64) seed);
        // The first draw picks the idea among ten. Other tests rely on this when they search for a
        // seed by its first draw.
        const auto& idea = patchIdeas()[(size_t) r.nextInt (10)];
        // The results do not matter here, only that the draws are used up. Three optional types,
        // for example, take two integers for the shuffle and then three floats for the coin flips.
        for (int i = (int) idea.optional.size() - 1; i >= 1; --i)
            r.nextInt (i + 1);
        for (size_t i = 0; i < idea.optional.size(); ++i)
            r.nextFloat();
        // Maps a draw from 0 up to 1 onto 0.12 up to 1: a draw of 0.5 gives 0.56, which reads as
        // "moderately patched".
        const float density = r.nextFloat() * (1.0f - 0.12f) + 0.12f;

        // The transposition is drawn between the oscillator's preset and the next module's. The
        // bounds 8, 5 and 7 have to match the generator's, since another bound turns the same draw
        // into another index. Nothing after the envelope is compared, so the replay can stop
        // there.
        const auto& oscPreset = modulePresets ("osc")[(size_t) r.nextInt (8)];
        const int transpose = transpositions[r.nextInt (8)];
        const auto& lpgPreset = modulePresets ("lpg")[(size_t) r.nextInt (5)];
        const auto& envPreset = modulePresets ("env")[(size_t) r.nextInt (7)];

        const juce::String context = "seed " + juce::String (seed);
        EXPECT_EQ (rackedKeys(), juce::StringArray ({ "osc1", "lpgA", "envA", "out" })) << context;
        EXPECT_EQ (property ("patchIdea"), juce::String (idea.name) + "  -  " + densityWords (density)) << context;
        EXPECT_EQ (value ("osc1.transpose"), (float) transpose) << context;

        // Choices never vary, and the one voice only takes the first channels of gate and envelope.
        const auto expectPreset = [&] (const ModulePreset& preset, const char* key, const juce::StringArray& suffixes, float fallback)
        {
            // A suffix the preset does not mention must hold the fallback, so the check also
            // covers settings that a preset leaves alone.
            for (const auto& suffix : suffixes)
            {
                float expected = fallback;
                for (const auto& [presetSuffix, presetValue] : preset.settings)
                    if (presetSuffix == suffix)
                        expected = presetValue;
                EXPECT_EQ (value (key + suffix), expected) << context << " " << preset.name << " " << key << suffix;
            }
        };
        // The key and suffix are simply joined, "lpgA" and "2.mode" giving "lpgA2.mode". Channel 1
        // is left out because the voice may change it.
        expectPreset (oscPreset, "osc1", { ".order", ".moddest" }, 0.0f);
        expectPreset (lpgPreset, "lpgA", { "2.mode", "3.mode", "4.mode" }, 1.0f);
        expectPreset (envPreset, "envA", { "2.mode", "3.mode", "4.mode" }, 1.0f);
    }
}

// In a full-size cabinet the idea's required types are racked in their order, then its optional
// types in the order of one Fisher-Yates pass, each kept on a draw below 0.8.
TEST_F (RandomPatch, aFullCabinetRacksTheIdeaThenItsShuffledOptionalTypes)
{
    for (int seed : { 0, 4, 9, 16, 25, 36, 49, 64, -81, 100 })
    {
        processor->generateRandomPatch (seed, false);

        juce::Random r ((juce::int64) seed);
        const auto& idea = patchIdeas()[(size_t) r.nextInt (10)];
        // A copy, since the shuffle below reorders it and the idea itself is shared by all seeds.
        auto optional = idea.optional;
        // Walks from the last entry down to the second, swapping each with one at or before it.
        // The direction matters: the same draws taken upwards would give another order.
        for (int i = (int) optional.size() - 1; i >= 1; --i)
            std::swap (optional[(size_t) i], optional[(size_t) r.nextInt (i + 1)]);

        // One count per type code, shared by required and optional types, so an optional type that
        // is also required gets the next instance and not the first one again.
        std::map<juce::String, int> instances;
        juce::StringArray expected;
        for (auto* code : idea.required)
            expected.add (instanceIdFor (code, instances[code]++));
        // The draw is made for each type, kept or not, so a refusal does not shift the draws of
        // those after it.
        for (auto* code : optional)
            if (r.nextFloat() < 0.8f)
                expected.add (instanceIdFor (code, instances[code]++));

        const auto racked = rackedKeys();
        // More modules may follow the idea's own, so only the first part of the rack is compared.
        ASSERT_GE (racked.size(), expected.size());
        juce::StringArray prefix;
        prefix.addArray (racked, 0, expected.size());
        EXPECT_EQ (prefix, expected) << "seed " << seed << ", " << idea.name;
    }
}

TEST_F (RandomPatch, aFreshSequenceKeepsTheFourOrMoreStagesItDrew)
{
    int sequences = 0;
    for (int seed = 0; seed < 60; ++seed)
    {
        processor->generateRandomPatch (seed, false);
        for (const auto& key : rackedKeys())
        {
            // A "seq" module has two tracks, each with its own steps parameter, while a "rot"
            // module is a single track under its own key. Other modules leave the list empty and
            // are passed over.
            juce::StringArray tracks;
            if (key.startsWith ("seq"))
                tracks = { key + "A", key + "B" };
            else if (key.startsWith ("rot"))
                tracks = { key };

            for (const auto& track : tracks)
            {
                EXPECT_GE (value (track + ".steps"), 4.0f) << track << " in seed " << seed;
                ++sequences;
            }
        }
    }
    // Guards against a run in which no sequencer was racked and the loop checked nothing.
    EXPECT_GT (sequences, 0);
}

TEST_F (RandomPatch, oneUndoAfterAGeneratorActionRestoresTheStateTreeExactly)
{
    // The order counts: the actions run on one processor, and each starts from the patch the one
    // before it left.
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "random patch", [this] { processor->generateRandomPatch (11, false); } },
        { "re-patch", [this] { processor->generateRandomPatch (12, true); } },
        { "re-knob", [this] { processor->reknob (13); } },
    };

    for (const auto& [name, action] : actions)
    {
        const auto before = stateXml();
        processor->performUndoable (action);
        EXPECT_NE (stateXml(), before) << name;

        const auto& history = processor->getUndoHistory();
        // The snapshot just before the current position must hold the state from before the
        // action, which is what the step back restores.
        const auto stored = history.snapshot (history.position - 1);
        EXPECT_EQ (VexlorProcessor::getXmlFromBinary (stored.getData(), (int) stored.getSize())->toString(), before) << name;

        ASSERT_TRUE (processor->stepHistory (-1)) << name;
        EXPECT_EQ (stateXml(), before) << name;
        // Goes forward again so that the next action works on the generated patch and not on the
        // state before it.
        ASSERT_TRUE (processor->stepHistory (+1)) << name;
    }
}

TEST_F (RandomPatch, theFirstOpeningRollsOnceAndOutsideTheHistory)
{
    ASSERT_FALSE (state().hasProperty ("opened"));
    EXPECT_TRUE (processor->rollPatchOnFirstOpening());
    // The mark is kept in the state, so a second call on the same state finds it and leaves the
    // patch as it is.
    EXPECT_TRUE ((bool) state().getProperty ("opened"));
    EXPECT_TRUE (property ("patchIdea").contains ("  -  "));
    EXPECT_EQ (processor->getUndoHistory().size(), 0);

    const auto rolled = stateXml();
    EXPECT_FALSE (processor->rollPatchOnFirstOpening()) << "a second editor on the same state";
    EXPECT_EQ (stateXml(), rolled);
}

// Options come back with patch files and host state: a stored amount that is no number reads as
// its default, one beyond its range as the range's end, and the generators do exactly what they
// do with that value.
TEST_F (RandomPatch, storedOptionsOutsideTheirRangeActAsTheNearestValueTheyOffer)
{
    enum Tool { fresh, repatch, reknob };
    struct Case
    {
        Tool tool;
        const char* key;
        juce::var stored, equivalent; // a void equivalent: the key absent
    };

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each row must behave alike with either value. A finite amount goes to the nearest end, so -5
    // for randPatchMin acts as 0.05 and 1.0e9 for randPatchMax as 1. NaN and the infinities count
    // as no number and act like an absent key, even where a large finite value would be clamped.
    const Case cases[] = {
        { fresh, "randStack", 1.0e9, 1.0 },        { fresh, "randStack", nan, {} },          { fresh, "randKnobVar", 1.0e9, 1.0 },
        { fresh, "randKnobVar", -3.0, 0.0 },       { fresh, "randKnobVar", "inf", {} },       { fresh, "randPatchMin", -5.0, 0.05 },
        { fresh, "randPatchMax", 1.0e9, 1.0 },     { fresh, "randPatchMin", nan, {} },        { fresh, "randCaseMin", nan, {} },
        { fresh, "randCaseMax", inf, {} },         { fresh, "randCaseMin", 0.0, 0.3 },        { fresh, "randCaseMax", 1.0e9, 1.0 },
        { repatch, "rpKnobVar", 1.0e9, 1.0 },      { repatch, "rpKnobVar", nan, {} },         { repatch, "rpStack", nan, {} },
        { repatch, "rpStack", -inf, {} },          { repatch, "rpDensity", nan, {} },         { repatch, "rpDensity", 7.0, 1.0 },
        { repatch, "rpMelodic", nan, {} },         { reknob, "rkAmount", nan, {} },           { reknob, "rkAmount", 1.0e9, 1.0 },
    };

    // Rolls seed 5 with the key absent, so that the tool under test starts from the same patch for
    // both values of a case. Only the tested key differs between the two calls; options left by
    // earlier cases are equal on both sides.
    const auto patchWith = [this] (Tool tool, const char* key, const juce::var& stored)
    {
        state().removeProperty (key, nullptr);
        // The case amounts only matter when the fill varies; without this their rows would compare
        // equal whatever was stored.
        state().setProperty ("randCaseVary", true, nullptr);
        processor->generateRandomPatch (5, false);

        if (! stored.isVoid())
            state().setProperty (key, stored, nullptr);
        if (tool == fresh)
            processor->generateRandomPatch (6, false);
        else if (tool == repatch)
            processor->generateRandomPatch (6, true);
        else
            processor->reknob (6);
        return patchContent();
    };

    for (const auto& c : cases)
        EXPECT_EQ (patchWith (c.tool, c.key, c.stored), patchWith (c.tool, c.key, c.equivalent)) << c.key << " = " << c.stored.toString();
}

TEST_F (RandomPatch, aNegativeStoredCabinetSizeStillMakesALegalPatch)
{
    // Written straight into the tree, as a loaded state would bring it, and not through
    // setCabinetSize. The list mixes negative bays with entries that name no bay.
    state().getChildWithName ("CABINET").setProperty ("size", -5, nullptr);
    state().getChildWithName ("CABINET").setProperty ("modules", "osc1@-3,lpgA@-1,seq,out", nullptr);

    // The re-patch comes first because it works on the broken rack as stored; a fresh patch
    // replaces it, and the last pass re-patches that new one.
    for (bool repatch : { true, false, true })
    {
        processor->generateRandomPatch (3, repatch);
        for (const auto& c : processor->createCableSnapshot())
            EXPECT_TRUE (processor->getGraph().isValidCable (c));
        for (const auto& entry : processor->getCabinetLayout())
            EXPECT_GE (entry.bay, 0) << entry.key;
    }
}

TEST_F (RandomPatch, aCabinetOfFewerThanEightBaysStartsWithAPlayableVoice)
{
    processor->setCabinetSize (4);
    for (int seed = 0; seed < 10; ++seed)
    {
        processor->generateRandomPatch (seed, false);
        const CabinetLayout expected { { "osc1", 0 }, { "lpgA", 1 }, { "envA", 2 }, { "out", 3 } };
        EXPECT_EQ (processor->getCabinetLayout(), expected) << "seed " << seed;
    }

    // Below eight bays the voice comes first, so an idea's two oscillators are the second and third.
    const int droneSeed = seedWhoseFirstDrawIs (10, 2);
    ASSERT_STREQ (patchIdeas()[2].name, "Generative Drone");

    processor->setCabinetSize (6);
    processor->generateRandomPatch (droneSeed, false);
    // The four modules of the voice and the two oscillators fill the six bays exactly, so nothing
    // else can be racked.
    EXPECT_EQ (rackedKeys(), juce::StringArray ({ "osc1", "lpgA", "envA", "out", "osc2", "osc3" }));

    processor->setCabinetSize (24);
    processor->generateRandomPatch (droneSeed, false);
    // With room enough no voice is put in front, and the idea's own order shows: two oscillators,
    // then the envelope, before the first lpg.
    EXPECT_EQ (rackedKeys().joinIntoString (",").upToFirstOccurrenceOf (",lpgA", false, false), "osc1,osc2,envA");
}

TEST_F (RandomPatch, withoutMidiInputNoFreshPatchRacksTheTranslatorOrAKeyboard)
{
    state().setProperty ("randomMidi", false, nullptr);

    for (int idea : { 0, 1, 3 }) // the ideas that ask for "midi"
    {
        processor->generateRandomPatch (seedWhoseFirstDrawIs (10, idea), false);
        for (const auto& key : rackedKeys())
            EXPECT_FALSE (key == "midi" || key.startsWith ("kbd")) << patchIdeas()[(size_t) idea].name << ": " << key;
        // The rack is not the only way in: a cable could still leave the translator without its
        // module being racked.
        EXPECT_EQ (cablesOutOf ("midi"), 0);
    }
}

TEST_F (RandomPatch, theFillTargetStopsTheLotteryAtThatShareOfTheCabinet)
{
    state().setProperty ("randCaseVary", true, nullptr);
    // Equal bounds leave the target no room to vary, and the fixed seed keeps the other draws the
    // same between calls.
    const auto layoutWithFill = [this] (double low, double high)
    {
        state().setProperty ("randCaseMin", low, nullptr);
        state().setProperty ("randCaseMax", high, nullptr);
        processor->generateRandomPatch (77, false);
        return processor->getCabinetLayout();
    };

    const auto full = layoutWithFill (1.0, 1.0);
    const auto half = layoutWithFill (0.5, 0.5);

    // The same draws up to the lottery, which stops once twelve of the 24 bays are taken.
    ASSERT_LT (half.size(), full.size());
    EXPECT_TRUE (std::equal (half.begin(), half.end(), full.begin()));
    int bays = 0;
    for (const auto& entry : half)
        bays += cabinet::moduleSlotWidth (entry.key);
    // The target is reached, but not before the last module: a two-bay module added at 11 bays
    // gives 13, and 13 - 2 = 11 is still under 12.
    EXPECT_GE (bays, 12);
    EXPECT_LT (bays - cabinet::moduleSlotWidth (half.back().key), 12);

    layoutWithFill (0.6, 0.9);
    const auto inOrder = patchContent();
    layoutWithFill (0.9, 0.6);
    EXPECT_EQ (patchContent(), inOrder) << "bounds in the wrong order are swapped";
}

TEST_F (RandomPatch, aRepatchKeepsTheRackAndTheNameAndSaysWhatItDid)
{
    processor->generateRandomPatch (21, false);
    const auto layout = processor->getCabinetLayout();
    const auto name = property ("patchName");

    processor->generateRandomPatch (22, true);
    EXPECT_EQ (processor->getCabinetLayout(), layout);
    EXPECT_EQ (property ("patchName"), name);
    EXPECT_TRUE (property ("patchIdea").startsWith ("repatched  -  ")) << property ("patchIdea");
    EXPECT_EQ ((int) state().getProperty ("rpLastCableCount"), (int) processor->createCableSnapshot().size());
    const double density = state().getProperty ("rpLastDensity");
    EXPECT_NEAR (density, 0.6, 1.0e-6) << "the stored density, not rolled";

    // The rest of the state stays, so the missing name is the only reason for the re-patch to make
    // one.
    state().removeProperty ("patchName", nullptr);
    const auto returned = processor->generateRandomPatch (22, true);
    EXPECT_TRUE (returned.isNotEmpty());
    EXPECT_EQ (property ("patchName"), returned) << "a patch without a name gets one";
}

TEST_F (RandomPatch, reorderingRepacksTheRackOnlyWhenEverythingStillFits)
{
    state().setProperty ("rpReorder", true, nullptr);
    state().setProperty ("rpFlowOrder", true, nullptr);
    auto cabinetTree = state().getChildWithName ("CABINET");

    // Signal-flow order packed from the first bay.
    cabinetTree.setProperty ("modules", "out@0,osc1@1,seq@2,midi@5", nullptr);
    processor->generateRandomPatch (1, true);
    EXPECT_EQ (processor->getCabinetLayout(), (CabinetLayout { { "midi", 0 }, { "seq", 1 }, { "osc1", 3 }, { "out", 4 } }));

    // In seven bays the flow order would leave no pair of free bays in one row for the orbit.
    processor->setCabinetSize (7);
    // Three modules of two bays and one of a single bay fill all seven, leaving no spare bay to
    // make up for a bad split.
    cabinetTree.setProperty ("modules", "kbd@0,seq@2,rotA@4,midi@6", nullptr);
    processor->generateRandomPatch (1, true);
    // Every module keeps its bay, yet the list itself is in flow order, with midi first although
    // it sits in the last bay.
    EXPECT_EQ (processor->getCabinetLayout(), (CabinetLayout { { "midi", 6 }, { "kbd", 0 }, { "seq", 2 }, { "rotA", 4 } }));
}

TEST_F (RandomPatch, aHeldKnobStillTakesItsPresetInAFreshPatchButIsNotVaried)
{
    // The values are compared exactly, so even a small variation would take the knob out of this
    // set.
    std::set<float> presetTimbres;
    for (const auto& preset : modulePresets ("osc"))
        for (const auto& [suffix, v] : preset.settings)
            if (suffix == ".timbre")
                presetTimbres.insert (v);

    setKnobFree ("osc1.timbre", false);
    for (int seed = 0; seed < 8; ++seed)
    {
        processor->generateRandomPatch (seed, false);
        // Without the oscillator in the rack its timbre would say nothing about presets.
        ASSERT_TRUE (rackedKeys().contains ("osc1"));
        EXPECT_EQ (presetTimbres.count (value ("osc1.timbre")), 1u) << "seed " << seed << ": " << value ("osc1.timbre");
    }
}
