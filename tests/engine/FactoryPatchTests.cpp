/*
 * Pins down the built-in patch list: its order and layouts, its seeded values and the entries a
 * finishing pass appends. A patch is an ordered list of id and value pairs in which an id may
 * occur twice, so the helpers pick entries by prefix, stage number or position and keep their
 * order for the comparison. Many expected numbers come from seeded draws, so a change in a seed,
 * or in the number or order of draws, shows up as different values. Other cases state rules over
 * the whole list or call the stage generator and the patch builder directly.
 */
#include "engine/FactoryPatches.h"
#include "modules/SharedTables.h"
#include <gtest/gtest.h>

using namespace vexlor;

namespace
{
using Settings = std::vector<std::pair<juce::String, float>>;

// An unknown name fails the test but still returns a valid patch, so callers can hold the
// reference and go on to their other checks.
const FactoryPatch& patchNamed (const juce::String& name)
{
    for (const auto& patch : getFactoryPatches())
        if (patch.name == name)
            return patch;

    ADD_FAILURE() << "no factory patch " << name;
    return getFactoryPatches().front();
}

// The values of the list are single-precision results written to six significant digits.
void expectSettings (const Settings& actual, const Settings& expected)
{
    // A size mismatch ends this helper, not the calling test, and keeps the loop from reading past
    // the shorter list.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].first, expected[i].first) << "entry " << i;
        // Rounding to six digits can be off by up to 5 parts in a million, so the margin is 6 in a
        // million of the value and at least 6.0e-6: 10325.5 may differ by about 0.062.
        EXPECT_NEAR (actual[i].second, expected[i].second, 6.0e-6f * juce::jmax (1.0f, std::abs (expected[i].second)))
            << expected[i].first;
    }
}

// The entries whose id starts with the prefix, in list order.
Settings entriesStartingWith (const FactoryPatch& patch, const juce::String& prefix)
{
    Settings found;
    for (const auto& setting : patch.settings)
        if (setting.first.startsWith (prefix))
            found.push_back (setting);
    return found;
}

// The generated stages: the prefix followed by a stage number.
Settings stageEntries (const FactoryPatch& patch, const juce::String& prefix)
{
    // As a plain prefix seqA.s would also catch seqA.steps and seqA.scale. Asking for digits alone
    // in the rest keeps seqA.s12 and drops those.
    Settings found;
    for (const auto& setting : patch.settings)
        if (setting.first.startsWith (prefix) && setting.first.substring (prefix.length()).containsOnly ("0123456789"))
            found.push_back (setting);
    return found;
}

Settings lastEntries (const FactoryPatch& patch, size_t count)
{
    // The finishing pass appends, so what it added is found at the end. The count must not exceed
    // the length of the list.
    return { patch.settings.end() - (std::ptrdiff_t) count, patch.settings.end() };
}

int occurrences (const FactoryPatch& patch, const juce::String& id)
{
    // A count shows whether a second entry was added on top of an existing one, which hasSetting
    // cannot tell.
    return (int) std::count_if (patch.settings.begin(), patch.settings.end(), [&] (auto& s) { return s.first == id; });
}
} // namespace

TEST (FactoryPatchList, holdsSixteenPatchesPerCategoryInProgramOrder)
{
    const auto& patches = getFactoryPatches();
    ASSERT_EQ (patches.size(), 112u);

    const char* categories[] = { "Melodic", "Sequences", "Songlines", "Rhythmic", "Atmospheric", "FX", "Spectral" };
    // Indexed by category, as i / 16: patch 64 is the first of category 4, Atmospheric, and has
    // layout 2. For -1 the layout depends on whether the patch sets rotA.run.
    const int layouts[] = { 0, -1, -1, 6, 2, 3, 5 }; // -1: step sequencer (1) or orbit (4)
    juce::StringArray names;

    for (size_t i = 0; i < patches.size(); ++i)
    {
        const auto& patch = patches[i];
        EXPECT_EQ (patch.category, categories[i / 16]) << i;
        if (layouts[i / 16] >= 0)
            EXPECT_EQ (patch.layout, layouts[i / 16]) << patch.name;
        else
            EXPECT_EQ (patch.layout, patch.hasSetting ("rotA.run") ? 4 : 1) << patch.name;
        names.addIfNotAlreadyThere (patch.name);
    }

    EXPECT_EQ (names.size(), 112) << "names are unique";
    EXPECT_EQ (patches.front().name, "Prime Emitter");
    EXPECT_EQ (patches[16].name, "Star Chart");
    EXPECT_EQ (patches[64].name, "Nebula Bank");
    EXPECT_EQ (patches.back().name, "Star Spectrum");
    EXPECT_EQ (&getFactoryPatches(), &patches) << "built once";
}

TEST (FactoryPatchList, aPatchWithNothingOfItsOwnGetsOnlyTheDrawnReverb)
{
    // These five entries are the whole list: nothing from a base or own list, no zeroed out.lev3
    // and out.lev4 as in a dry patch, and no delay, which layout 0 does not have.
    expectSettings (patchNamed ("Prime Emitter").settings, { { "revA.decay", 3.1106f },
                                                             { "revA.size", 0.917125f },
                                                             { "revA.damp", 10325.5f },
                                                             { "revA.diff", 0.351923f },
                                                             { "revA.pre", 0.0348272f } });
}

TEST (FactoryPatchList, aSequencePatchGetsSeededStagesAndMayBeDryWithASyncedDelay)
{
    const auto& starChart = patchNamed ("Star Chart");

    Settings stages;
    // The numbers are slot centres. The minor scale has seven degrees, which makes 3 * 7 = 21
    // slots across 10, so slot 8 gives 8.5 * 10 / 21 = 4.04762 and slot 2 gives 2.5 * 10 / 21 =
    // 1.19048. Sixteen values are expected although seqA.steps is 8.
    const float values[] = { 4.04762f, 1.19048f, 1.66667f, 1.66667f, 5.95238f, 1.66667f, 5.0f, 2.61905f,
                             0.238095f, 3.09524f, 4.52381f, 4.04762f, 1.66667f, 3.09524f, 2.61905f, 1.66667f };
    for (int i = 0; i < 16; ++i)
        stages.emplace_back ("seqA.s" + juce::String (i + 1), values[i]);
    expectSettings (stageEntries (starChart, "seqA.s"), stages);

    expectSettings (entriesStartingWith (starChart, "seqA.steps"), { { "seqA.steps", 8.0f } });
    EXPECT_TRUE (entriesStartingWith (starChart, "revA.").empty()) << "a dry patch gets no reverb";
    // Being dry shows as both reverb returns set to 0 in place of the revA entries; the delay
    // settings follow them.
    expectSettings (lastEntries (starChart, 8), { { "out.lev3", 0.0f },
                                                  { "out.lev4", 0.0f },
                                                  { "dlyA.sync", 1.0f },
                                                  { "dlyA.divA", 4.0f },
                                                  { "dlyA.divB", 4.0f },
                                                  { "dlyA.pingpong", 0.0f },
                                                  { "dlyA.fb", 0.615594f },
                                                  { "dlyA.damp", 11189.6f } });
}

TEST (FactoryPatchList, aRhythmPatchEndsWithReverbAndAFreeTimeDelay)
{
    // The order counts too: reverb first, then a delay given by two times in place of the sync and
    // division entries that Star Chart has.
    expectSettings (lastEntries (patchNamed ("Prime Actuator"), 10), { { "revA.decay", 3.53838f },
                                                                       { "revA.size", 1.15443f },
                                                                       { "revA.damp", 5721.87f },
                                                                       { "revA.diff", 0.42854f },
                                                                       { "revA.pre", 0.0542428f },
                                                                       { "dlyA.timeA", 0.376695f },
                                                                       { "dlyA.timeB", 0.538985f },
                                                                       { "dlyA.fb", 0.53076f },
                                                                       { "dlyA.xfeed", 0.305026f },
                                                                       { "dlyA.damp", 6758.5f } });
}

TEST (FactoryPatchList, theFinishingPassKeepsWhatAPatchSetsItselfButStillMakesTheDraw)
{
    const auto& nebula = patchNamed ("Nebula Bank");
    // The decay of 10 stays a single entry. The drawn numbers come from a seeded sequence, so a
    // draw skipped because its setting already exists would shift the ones after it and change
    // them here.
    expectSettings (entriesStartingWith (nebula, "revA."), { { "revA.decay", 10.0f },
                                                             { "revA.size", 1.4762f },
                                                             { "revA.damp", 5505.96f },
                                                             { "revA.diff", 0.550221f },
                                                             { "revA.pre", 0.0504561f } });

    // Songlines raise the reverb returns and every sequence patch sets the delay return: the pass
    // never adds a second entry for those, whether the patch drew dry or delay-less.
    for (const auto& patch : getFactoryPatches())
    {
        if (patch.category == "Songlines")
        {
            EXPECT_EQ (occurrences (patch, "out.lev3"), 1) << patch.name;
            EXPECT_EQ (occurrences (patch, "out.lev4"), 1) << patch.name;
        }
        if (patch.category == "Sequences" || patch.category == "Songlines")
        {
            EXPECT_EQ (occurrences (patch, "out.lev2"), 1) << patch.name;
        }
    }
}

TEST (FactoryPatchList, theFinishingPassLeavesDelaysToTheTemplatesThatHaveOne)
{
    for (const auto& patch : getFactoryPatches())
    {
        // Layouts 1, 4 and 6 have a delay for the pass to set. revA.decay would not do as the mark
        // of a drawn reverb, since Nebula Bank sets that one itself.
        const bool hasDelay = patch.layout == 1 || patch.layout == 4 || patch.layout == 6;
        const bool reverbDrawn = patch.hasSetting ("revA.pre"); // no patch sets it itself

        if (! hasDelay)
        {
            EXPECT_FALSE (patch.hasSetting ("dlyA.sync") || patch.hasSetting ("dlyA.pingpong")) << patch.name;
            if (patch.category != "FX") // effects set their delays themselves
            {
                EXPECT_FALSE (patch.hasSetting ("dlyA.damp")) << patch.name;
            }
        }
        if (patch.category == "FX" || patch.category == "Atmospheric")
            EXPECT_TRUE (reverbDrawn) << patch.name << ": drones and effects are never dry";
        else
            EXPECT_TRUE (reverbDrawn || (patch.hasSetting ("out.lev3") && patch.hasSetting ("out.lev4")))
                << patch.name << ": either dry or with reverb";
    }
}

TEST (FactoryPatchList, anOrbitPatchSwitchesTheStepSequencerOffAndFillsTwelveStages)
{
    const auto& gyro = patchNamed ("Gyro Wheel");
    EXPECT_EQ (gyro.layout, 4);
    // The 1 stays in the list and a 0 is added after it. Their order matters, as the later entry
    // is the one meant to count.
    expectSettings (entriesStartingWith (gyro, "seqA.run"), { { "seqA.run", 1.0f }, { "seqA.run", 0.0f } });
    expectSettings (entriesStartingWith (gyro, "rotA.r"), { { "rotA.run", 1.0f }, { "rotA.root", 4.0f }, { "rotA.rate", 5.0f } });
    EXPECT_EQ (stageEntries (gyro, "rotA.s").size(), 12u);
    EXPECT_EQ (stageEntries (gyro, "rotA.s").back().first, "rotA.s12");
    EXPECT_FALSE (gyro.hasSetting ("seqA.s1"));

    // Stage counts beyond the orbit's twelve are capped; all stages get a value whatever the count.
    const auto& copper = patchNamed ("Copper Winding");
    expectSettings (entriesStartingWith (copper, "rotA.steps"), { { "rotA.steps", 10.0f } });
    EXPECT_TRUE (copper.hasSetting ("rotA.s12"));
}

TEST (FactoryPatchList, ownListsFollowTheBaseListAndKeepRepeatedIds)
{
    // Repeated ids are not merged. The base value 0.11 comes first and the patch's own 0.55 after
    // it, so swapping the two lists would change which one comes last.
    expectSettings (entriesStartingWith (patchNamed ("Ion Injector"), "envA1.decay"),
                    { { "envA1.decay", 0.11f }, { "envA1.decay", 0.55f } });

    const auto& ghost = patchNamed ("Ghost Transmission");
    expectSettings (entriesStartingWith (ghost, "dlyA.fb"), { { "dlyA.fb", 0.75f }, { "dlyA.fb", 0.8f } });
    EXPECT_EQ (ghost.settings.front().first, "envA2.mode");

    // The out-of-range values stay as authored; loading clamps them.
    expectSettings (entriesStartingWith (patchNamed ("Harmonic Manifold"), "revA.size"), { { "revA.size", 8.0f } });
}

TEST (FactoryPatchList, everyGeneratedStageIsTheCentreOfOneOfTheLowerTwoThirdsOfTheScaleSlots)
{
    for (const auto& patch : getFactoryPatches())
    {
        const auto scaleId = patch.hasSetting ("rotA.scale") ? "rotA.scale" : "seqA.scale";
        if (! patch.hasSetting (scaleId))
            continue;

        // Where the scale id repeats, the last entry is taken as the one in force.
        const auto scale = entriesStartingWith (patch, scaleId).back().second;
        const float degrees = (float) scales[(int) scale].count;
        const auto stages = stageEntries (patch, patch.layout == 4 ? "rotA.s" : "seqA.s");
        EXPECT_EQ (stages.size(), patch.layout == 4 ? 12u : 16u) << patch.name;

        for (const auto& [id, value] : stages)
        {
            // This inverts the generator's value = (slot + 0.5) * 10 / (3 * degrees). With seven
            // degrees, 4.04762 * 21 / 10 - 0.5 gives slot 8, and the highest slot allowed is 13
            // out of 0 to 20. A value off a centre leaves a fraction that the rounding check
            // catches.
            const float slot = value * 3.0f * degrees / 10.0f - 0.5f;
            EXPECT_NEAR (slot, std::round (slot), 1.0e-3f) << patch.name << " " << id;
            EXPECT_GE (std::round (slot), 0.0f);
            EXPECT_LT (std::round (slot), 2.0f * degrees) << patch.name << " " << id;
        }
    }
}

TEST (FactoryPatchList, theStageGeneratorUsesTheScaleDegreeCountAndWrapsTheScaleIndex)
{
    FactoryPatch chromatic, wrapped, pentatonic;
    addGeneratedStepSettings (chromatic, 11, 0, "seqA.s", 16);
    // With the same seed, scale index 16 must give the same values as index 0, so an index past
    // the end wraps round to the start of the table.
    addGeneratedStepSettings (wrapped, 11, 16, "seqA.s", 16);
    addGeneratedStepSettings (pentatonic, 11, 10, "x.s", 3);

    expectSettings (wrapped.settings, chromatic.settings);
    ASSERT_EQ (pentatonic.settings.size(), 3u);
    EXPECT_EQ (pentatonic.settings[2].first, "x.s3");
    for (const auto& [id, value] : pentatonic.settings)
    {
        const float slot = value * 1.5f - 0.5f; // slots of 10/15 for five degrees
        EXPECT_NEAR (slot, std::round (slot), 1.0e-4f) << id;
    }

    // Star Chart's seed on the minor scale gives its first stage.
    FactoryPatch minor;
    // Asking for one stage gives the same first value as the sixteen of Star Chart, so the count
    // does not influence the draw.
    addGeneratedStepSettings (minor, 11, 2, "seqA.s", 1);
    expectSettings (minor.settings, { { "seqA.s1", 4.04762f } });
}

TEST (FactoryPatchList, hasSettingComparesIdsExactly)
{
    const FactorySetting base[] = { { "osc1.timbre", 1.0f } };
    const FactorySetting own[] = { { "envA1.decay", 2.0f } };
    // A patch built this way holds its base list followed by its own and nothing more; the
    // finishing pass is not part of this call.
    const auto patch = makeFactoryPatch ("Melodic", "Test", 0, base, own);

    expectSettings (patch.settings, { { "osc1.timbre", 1.0f }, { "envA1.decay", 2.0f } });
    EXPECT_TRUE (patch.hasSetting ("envA1.decay"));
    EXPECT_FALSE (patch.hasSetting ("ENVA1.decay"));
    EXPECT_FALSE (patch.hasSetting ("envA1.deca"));
}
