/*
 * Pins down the fixed data behind random patches: the ideas with their required and optional type
 * codes, the name lists, the flow ranks, and the limits and keys of module instances. The ideas
 * depend on the keys, since a code in an idea is only usable if instanceIdFor can make a first
 * instance of it. Names come from a random generator handed in by the caller, so the number and
 * order of draws are part of what is checked.
 */
#include "engine/ModuleKeys.h"
#include "generators/PatchIdeas.h"
#include <gtest/gtest.h>

using namespace vexlor;

TEST (PatchIdeas, tenIdeasInTheirFixedOrderNameOnlyRackableTypes)
{
    const auto& ideas = patchIdeas();
    ASSERT_EQ (ideas.size(), 10u);
    EXPECT_STREQ (ideas[0].name, "Sequenced Voice");
    EXPECT_STREQ (ideas[9].name, "Mixed Ensemble");

    const auto& drone = ideas[2];
    EXPECT_STREQ (drone.name, "Generative Drone");
    ASSERT_EQ (drone.required.size(), 6u);
    EXPECT_STREQ (drone.required[0], "osc");
    EXPECT_STREQ (drone.required[1], "osc") << "a repeated code asks for a second instance";
    EXPECT_STREQ (drone.optional.back(), "spc");

    for (const auto& idea : ideas)
    {
        // Every idea must require the output module, and as its last entry.
        EXPECT_STREQ (idea.required.back(), "out") << idea.name;
        for (const auto& list : { idea.required, idea.optional })
            for (const auto* code : list)
                EXPECT_NE (instanceIdFor (code, 0), "") << idea.name << ": " << code << " cannot be added";
    }
}

TEST (PatchIdeas, aRandomNameDrawsTheAdjectiveThenTheNoun)
{
    EXPECT_EQ (patchNameAdjectives.front(), juce::String ("Velvet"));
    EXPECT_EQ (patchNameAdjectives.back(), juce::String ("Warm"));
    EXPECT_EQ (patchNameNouns.back(), juce::String ("Anchor"));

    // A generator whose first two draws are 0 of 40 and 35 of 36.
    juce::int64 seed = 0;
    // Tries seeds until one fits. A seed does so about once in 40 x 36 = 1440, so the search is
    // short, and no seed has to be written down.
    for (;; ++seed)
    {
        juce::Random probe (seed);
        if (probe.nextInt (40) == 0 && probe.nextInt (36) == 35)
            break;
    }

    juce::Random random (seed);
    EXPECT_EQ (randomPatchName (random), "Velvet Anchor");

    juce::Random again (seed);
    EXPECT_EQ (makeRandomPatchName (again), "Velvet Anchor");
    // A second generator with the same seed is moved on by two draws. The next numbers agree only
    // if making the name used up just as many.
    juce::Random skipped (seed);
    skipped.nextInt (40);
    skipped.nextInt (36);
    EXPECT_EQ (again.nextInt (1000), skipped.nextInt (1000)) << "exactly two draws";
}

TEST (PatchIdeas, theFlowRankStripsTheInstancePartOfAKey)
{
    // Trailing digits or a trailing capital are cut before the lookup, so osc12 ranks as osc and
    // loopL as loop. Anything without a rank, the empty key and the program computers included,
    // gets 99 and sorts last.
    const std::pair<const char*, int> cases[] = {
        { "midi", 0 }, { "kbd2", 1 }, { "seq", 2 },  { "rotA", 3 },  { "osc12", 6 }, { "lpgC", 12 },
        { "mmB", 13 }, { "loopL", 16 }, { "out", 19 }, { "prgA", 99 }, { "", 99 },    { "zzz9", 99 },
    };
    for (const auto& [key, rank] : cases)
        EXPECT_EQ (flowOrderRank (key), rank) << key;
}

TEST (PatchIdeas, instanceLimitsAndKeysFollowThePools)
{
    const std::pair<const char*, int> limits[] = {
        { "midi", 1 }, { "out", 1 }, { "loop", 12 }, { "seq", 12 }, { "spc", 12 }, { "rtr", 12 }, { "mm", 24 }, { "osc", 24 },
    };
    for (const auto& [code, limit] : limits)
        EXPECT_EQ (instanceLimit (code), limit) << code;

    struct Case
    {
        const char* code;
        int n;
        const char* key;
    };
    // n counts from 0 and the key's form depends on the type: osc counts from 1, a first kbd has
    // no number, and rev takes letters, so 3 gives D. midi has one instance and ignores n. An n
    // outside the pool gives an empty key, as does a type that cannot be added.
    const Case keys[] = {
        { "kbd", 0, "kbd" },   { "kbd", 1, "kbd2" },  { "osc", 0, "osc1" }, { "osc", 23, "osc24" }, { "rev", 3, "revD" },
        { "loop", 11, "loopL" }, { "seq", 11, "seq12" }, { "midi", 5, "midi" }, { "out", 0, "out" },
        { "mm", 0, "" },       { "prg", 0, "" },      { "xyz", 0, "" },     { "loop", 12, "" },     { "env", -1, "" },
    };
    for (const auto& c : keys)
        EXPECT_EQ (instanceIdFor (c.code, c.n), c.key) << c.code << " " << c.n;

    // Every key a generator can ask for within the limits is a real instance.
    for (const auto& pool : modulePools)
    {
        // Pools whose type has no key, such as mm, are passed over.
        if (instanceIdFor (pool.typeCode, 0).isNotEmpty())
        {
            // The highest n within the limit must land on the pool's last instance, which fails if
            // limit and pool size drift apart.
            EXPECT_EQ (instanceIdFor (pool.typeCode, instanceLimit (pool.typeCode) - 1), pool.instanceName (pool.instances - 1));
        }
    }
}
