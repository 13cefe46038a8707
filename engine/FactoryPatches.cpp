/*
 * Builds the factory patches from the tables once, on the first request, and hands out the same
 * list from then on. Each category has a builder that copies base and own settings, appends the
 * row's columns and, for the sequenced categories, adds stage values from a seeded generator. When
 * every category is in place, a finishing pass fills gaps with drawn values. It has to come last,
 * because it looks at which ids a patch already holds and seeds itself from the patch's position.
 * No clock or shared random state is involved, so equal tables give equal patches.
 */
#include "engine/FactoryPatches.h"

#include "engine/FactoryPatchTables.h"
#include "modules/SharedTables.h"
#include <cmath>

namespace vexlor
{
// Scans the list in order and compares whole ids, case included. It tells only that an id is
// present; for an id listed twice it does not say which value counts.
bool FactoryPatch::hasSetting (const juce::String& id) const
{
    for (const auto& setting : settings)
        if (setting.first == id)
            return true;
    return false;
}

// The returned reference stays valid until static objects are destroyed at exit, and callers share
// the one list.
const std::vector<FactoryPatch>& getFactoryPatches()
{
    // The first call builds the list, and the language makes concurrent first calls wait for it.
    // The tables are namespace-scope objects of another source file, so that first call must not
    // come from a static initializer that could run before them.
    static const std::vector<FactoryPatch> patches = buildFactoryPatches();
    return patches;
}

// Keeps duplicates: Trajectory Plotter gets envA1.decay 0.18 from the base and then 0.14 from its
// own list, both in the result. Either list may be empty.
FactoryPatch makeFactoryPatch (const juce::String& category, const juce::String& name, int layout,
                               std::span<const FactorySetting> baseList, std::span<const FactorySetting> ownList)
{
    // The struct takes the name before the category, the reverse of the parameters.
    FactoryPatch patch { name, category, layout, {} };
    // Covers the two lists only; settings appended later may reallocate, so hold no reference to
    // an element across them.
    patch.settings.reserve (baseList.size() + ownList.size());

    for (auto list : { baseList, ownList })
        for (const auto& setting : list)
            patch.settings.emplace_back (setting.id, setting.value);

    return patch;
}

// Gives each stage a pseudo-random value that depends only on seed, scale and stage number, so the
// first values stay the same when count grows.
void addGeneratedStepSettings (FactoryPatch& patch, int seedIndex, int scaleIndex, const juce::String& idPrefix, int count)
{
    // The double modulo folds any index into the table: -1 leaves a remainder of -1 and becomes
    // scaleCount - 1. The chosen scale needs at least one degree, since the count is a divisor
    // below.
    const auto degrees = (juce::uint32) scales[((scaleIndex % scaleCount) + scaleCount) % scaleCount].count;
    // Unsigned arithmetic wraps by definition, which this seeding relies on.
    auto state = 12345u - (juce::uint32) seedIndex * 0x61C8864Fu;

    // Stage ids count from 1, so sixteen stages run from s1 to s16.
    for (int i = 1; i <= count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // Takes the upper bits because the low bits of such a generator repeat after very few
        // steps.
        const auto slot = (state >> 16) % (2u * degrees);
        // Splits 0 to 10 into three slots per degree and returns the middle of a slot from the
        // lower two thirds, clear of slot borders. With 7 degrees, slot 0 gives about 0.24 and
        // slot 13 about 6.43.
        const float value = ((float) slot + 0.5f) * 10.0f / (3.0f * (float) degrees);
        patch.settings.emplace_back (idPrefix + juce::String (i), value);
    }
}

namespace
{
void add (FactoryPatch& patch, const juce::String& id, float value)
{
    patch.settings.emplace_back (id, value);
}

// Sequences and Songlines: the orbit sequencer (12 stages) on layout 4, the step sequencer's first
// track (16 stages) otherwise. Returns the id prefix; the caller adds what follows the stage count.
struct SequencerChoice
{
    juce::String prefix;
    // The number of stages the sequencer has, not the number a patch plays.
    int stages;
};

SequencerChoice addSequencerSettings (FactoryPatch& patch, int root, int scale, float rate, int steps)
{
    const bool orbit = patch.layout == 4;
    const SequencerChoice sequencer { orbit ? "rotA" : "seqA", orbit ? 12 : 16 };

    // sequenceBase has already switched seqA.run on, so layout 4 appends an off entry behind it
    // before starting the other sequencer.
    if (orbit)
    {
        add (patch, "seqA.run", 0.0f);
        add (patch, "rotA.run", 1.0f);
        add (patch, "rotA.quant", 1.0f);
    }

    add (patch, sequencer.prefix + ".root", (float) root);
    add (patch, sequencer.prefix + ".scale", (float) scale);
    add (patch, sequencer.prefix + ".rate", rate);
    // A row asking for 16 steps on layout 4 would be held to 12.
    add (patch, sequencer.prefix + ".steps", (float) juce::jmin (steps, sequencer.stages));
    return sequencer;
}

void addSequences (std::vector<FactoryPatch>& patches)
{
    for (const auto& row : factory::sequenceRows)
    {
        auto patch = makeFactoryPatch ("Sequences", row.name, row.layout, factory::sequenceBase, row.own);
        const auto sequencer = addSequencerSettings (patch, row.root, row.scale, row.rate, row.steps);
        // Fills every stage, also those past the step count: Star Chart plays 8 steps but carries
        // 16 values.
        addGeneratedStepSettings (patch, row.seed, row.scale, sequencer.prefix + ".s", sequencer.stages);
        patches.push_back (std::move (patch));
    }
}

void addSonglines (std::vector<FactoryPatch>& patches)
{
    // Passed as the own list of every songline. As both ids are then present, the finishing pass
    // cannot add its zero levels for them.
    const FactorySetting louderReverb[] = { { "out.lev3", 6.0f }, { "out.lev4", 6.0f } };

    for (const auto& row : factory::songlineRows)
    {
        auto patch = makeFactoryPatch ("Songlines", row.name, row.layout, factory::sequenceBase, louderReverb);
        const auto sequencer = addSequencerSettings (patch, row.root, row.scale, row.rate, row.steps);
        add (patch, sequencer.prefix + ".glide", row.glide);
        add (patch, "osc1.timbre", row.timbre);
        // Follows the 0.18 that came with sequenceBase; both entries remain.
        add (patch, "envA1.decay", row.decay);
        addGeneratedStepSettings (patch, row.seed, row.scale, sequencer.prefix + ".s", sequencer.stages);
        patches.push_back (std::move (patch));
    }
}

void addRhythms (std::vector<FactoryPatch>& patches)
{
    for (const auto& row : factory::rhythmRows)
    {
        auto patch = makeFactoryPatch ("Rhythmic", row.name, 6, factory::rhythmBase, row.own);
        add (patch, "penA.rate", row.rate);
        add (patch, "penA.swing", row.swing);
        add (patch, "penA.density", row.density);
        add (patch, "penA.rule", (float) row.rule);
        add (patch, "penA.set", (float) row.set);
        add (patch, "penA.divA", row.divA);
        add (patch, "penA.divB", row.divB);
        add (patch, "penA.limit", (float) row.limit);
        // Fixed at 16 to match the sixteen stage values generated below; change the two together.
        add (patch, "seqA.steps", 16.0f);
        add (patch, "seqA.root", (float) row.root);
        add (patch, "seqA.scale", (float) row.scale);
        addGeneratedStepSettings (patch, row.seed, row.scale, "seqA.s", 16);
        patches.push_back (std::move (patch));
    }
}

void addAtmospheres (std::vector<FactoryPatch>& patches)
{
    for (const auto& row : factory::atmosphereRows)
    {
        auto patch = makeFactoryPatch ("Atmospheric", row.name, 2, factory::droneBase, row.own);
        add (patch, "osc1.coarse", row.osc1Frequency);
        add (patch, "osc2.coarse", row.osc2Frequency);
        patches.push_back (std::move (patch));
    }
}

void addSpectra (std::vector<FactoryPatch>& patches)
{
    for (const auto& row : factory::spectralRows)
    {
        auto patch = makeFactoryPatch ("Spectral", row.name, 5, factory::spectralBase, row.own);
        add (patch, "spcA.response", row.response);
        add (patch, "spcA.q", row.q);
        add (patch, "spcA.tilt", row.tilt);
        patches.push_back (std::move (patch));
    }
}

// Serves the categories whose rows have no further columns. Melodic passes an empty base, so Prime
// Emitter has no settings at all until the finishing pass.
void addPlain (std::vector<FactoryPatch>& patches, const juce::String& category, int layout,
               std::span<const FactorySetting> baseList, const std::vector<factory::PlainRow>& rows)
{
    for (const auto& row : rows)
        patches.push_back (makeFactoryPatch (category, row.name, layout, baseList, row.own));
}

//==============================================================================
// The finishing pass draws from a linear congruential sequence per patch; a draw's value is bits 8
// to 23 of the state, 0 to 1 inclusive.
juce::uint32 step (juce::uint32 x) { return x * 1664525u + 1013904223u; }
float unit (juce::uint32 x) { return (float) ((x >> 8) & 0xFFFFu) / 65535.0f; }

// Appends only what the patch does not set itself; the value is drawn either way, so a patch's own
// setting never shifts the draws of the next ones.
void addUnlessSet (FactoryPatch& patch, const char* id, float value)
{
    // The value argument is evaluated before this test, which is what keeps the draw sequence in
    // step.
    if (! patch.hasSetting (id))
        add (patch, id, value);
}

// Works in two parts: first the output levels or the revA values, then the dlyA values for layouts
// that have them. The same index and settings give the same result.
void finishPatch (FactoryPatch& patch, juce::uint32 index)
{
    // These names must match the category strings given by the builders; a renamed category would
    // silently fall into the general case.
    const bool effects = patch.category == "FX";
    const bool atmospheric = patch.category == "Atmospheric";
    const bool hasDelay = patch.layout == 1 || patch.layout == 4 || patch.layout == 6;
    const juce::uint32 startA = 0x81AF1549u - index * 0x61C88647u;
    const juce::uint32 startB = 0xA8EF1E14u + index * 0x0661E465u;

    // When the levels are zeroed below, no draw is made and the dlyA part starts from this state.
    juce::uint32 x = startB;

    // Tests the unstepped start value, so about 22 in 100 of the eligible patches take this way
    // and get no revA values here.
    if (! effects && ! atmospheric && unit (startB) < 0.22f)
    {
        addUnlessSet (patch, "out.lev3", 0.0f);
        addUnlessSet (patch, "out.lev4", 0.0f);
    }
    else
    {
        x = effects || atmospheric ? startA : startB;
        // Captures x by reference, so after the five draws below the dlyA part continues from
        // where they stopped. Reordering those lines would give each id another number.
        auto draw = [&x] { x = step (x); return unit (x); };

        // Only one arm of the choice is evaluated, so exactly one draw is used: 6 to 20 for
        // Atmospheric, 0.8 to 5.3 otherwise.
        addUnlessSet (patch, "revA.decay", atmospheric ? 6.0f + 14.0f * draw() : 0.8f + 4.5f * draw());
        addUnlessSet (patch, "revA.size", 0.6f + 0.9f * draw());
        addUnlessSet (patch, "revA.damp", 1800.0f + 10000.0f * draw());
        addUnlessSet (patch, "revA.diff", 0.35f + 0.35f * draw());
        addUnlessSet (patch, "revA.pre", 0.08f * draw());
    }

    if (! hasDelay)
        return;

    juce::uint32 y[8] {};
    y[0] = x;
    // Computes the draws ahead so each has a fixed role by position: y[1] and y[2] pick the
    // branch, and the rest feed its values. Some roles differ by branch, as y[5] decides pingpong
    // in one and the feedback in the other.
    for (int k = 1; k < 8; ++k)
        y[k] = step (y[k - 1]);

    if (unit (y[1]) < 0.25f)
    {
        addUnlessSet (patch, "out.lev2", 0.0f);
    }
    else if (unit (y[2]) < 0.5f)
    {
        addUnlessSet (patch, "dlyA.sync", 1.0f);
        // The floor keeps the division whole: a draw of 0.5 gives 4 + 3 = 7 here and 2 + 3 = 5 for
        // dlyA.divB.
        addUnlessSet (patch, "dlyA.divA", 4.0f + std::floor (7.0f * unit (y[3])));
        addUnlessSet (patch, "dlyA.divB", 2.0f + std::floor (7.0f * unit (y[4])));
        addUnlessSet (patch, "dlyA.pingpong", unit (y[5]) < 0.4f ? 1.0f : 0.0f);
        addUnlessSet (patch, "dlyA.fb", 0.25f + 0.4f * unit (y[6]));
        addUnlessSet (patch, "dlyA.damp", 2500.0f + 9000.0f * unit (y[7]));
    }
    else
    {
        // The free-running times span 0.09 to 0.64 and, for dlyA.timeB, 0.12 to 0.82.
        addUnlessSet (patch, "dlyA.timeA", 0.09f + 0.55f * unit (y[3]));
        addUnlessSet (patch, "dlyA.timeB", 0.12f + 0.7f * unit (y[4]));
        addUnlessSet (patch, "dlyA.fb", 0.25f + 0.4f * unit (y[5]));
        addUnlessSet (patch, "dlyA.xfeed", 0.7f * unit (y[6]));
        addUnlessSet (patch, "dlyA.damp", 2500.0f + 9000.0f * unit (y[7]));
    }
}
} // namespace

// Uses the position in the whole list as seed index, so the first Sequences patch has 16. Patches
// added at the end leave earlier ones unchanged. A second run over the same list adds nothing,
// since each id it would add is already present.
void applyFinishingPass (std::vector<FactoryPatch>& patches)
{
    for (size_t i = 0; i < patches.size(); ++i)
        finishPatch (patches[i], (juce::uint32) i);
}

std::vector<FactoryPatch> buildFactoryPatches()
{
    std::vector<FactoryPatch> patches;
    // Seven categories of 16 rows. This only avoids reallocation, so further rows still fit.
    patches.reserve (112);

    // The order of these calls fixes every patch's position and with it the draws it gets.
    addPlain (patches, "Melodic", 0, {}, factory::melodicRows);
    addSequences (patches);
    addSonglines (patches);
    addRhythms (patches);
    addAtmospheres (patches);
    addPlain (patches, "FX", 3, factory::effectsBase, factory::effectRows);
    addSpectra (patches);

    applyFinishingPass (patches);
    return patches;
}
} // namespace vexlor
