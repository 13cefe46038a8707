/*
 * Builds a whole patch from a seed, or re-patches the rack that is already there. Both ways run
 * through one sequence: read the options, settle the modules, set the knobs, cable, then write
 * cables, layout and name to the state. A fresh patch is reset first and racks its modules through
 * an adder that keeps bays, layout and instance lists in step; a re-patch takes over the old rack
 * and adds a second cabling pass. One random generator serves all steps in turn, so adding or
 * moving a draw changes what a given seed yields.
 */
#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "generators/Draws.h"
#include "generators/KnobRandomiser.h"
#include "generators/ModulePresets.h"
#include "generators/PatchCabling.h"
#include "generators/PatchIdeas.h"
#include "generators/RepatchEngine.h"
#include "generators/ToolOptions.h"
#include "modules/MemoryCore.h"
#include "modules/UncertaintyDrive.h"

using namespace vexlor;

namespace
{
// Racks the modules of a fresh patch: one more instance of a type, in the first free place of the
// cabinet. A re-patch keeps the modules it has, so it racks nothing.
class ModuleAdder
{
public:
    // Holds references, so the run, occupancy and layout must outlive the adder, and a racked
    // module shows in all three at once.
    ModuleAdder (PatchRun& r, cabinet::BayOccupancy& o, CabinetLayout& l) : run (r), occupancy (o), layout (l) {}

    // Returns false when the type is switched off, at its limit, without a key or without a free
    // bay. All these tests come before the first write, so a refusal leaves no bay taken without a
    // layout entry.
    bool add (const juce::String& code)
    {
        if (run.repatch || (! run.midiOK && (code == "midi" || code == "kbd")) || (! run.reverbOK && code == "rev")
            || (! run.delayOK && code == "dly"))
            return false;

        auto& instances = run.types.of (code);
        // Ordinals are handed out from 0 without gaps, so the count so far is the next one: with
        // two oscillators racked, the new one gets ordinal 2.
        const int n = (int) instances.size();
        if (n >= instanceLimit (code))
            return false;

        const auto key = instanceIdFor (code, n);
        if (key.isEmpty())
            return false;

        const int width = cabinet::moduleSlotWidth (key);
        const int bay = occupancy.firstFit (width);
        if (bay < 0)
            return false;

        occupancy.take (bay, width);
        layout.push_back ({ key, bay });
        instances.push_back (n);
        return true;
    }

private:
    PatchRun& run;
    cabinet::BayOccupancy& occupancy;
    CabinetLayout& layout;
};

// Counts bays, not modules: a module three bays wide counts as three. The lottery's target is in
// the same unit.
int countOccupiedBays (const cabinet::BayOccupancy& occupancy)
{
    return (int) std::count (occupancy.taken.begin(), occupancy.taken.end(), true);
}

// The type and instance ordinal of a racked key among the types a re-patch knows; no type for
// utilities, program computers and keys that name no instance.
std::pair<const char*, int> rackedInstance (const juce::String& key)
{
    // The result points at one of these literals, so it stays valid after the call.
    static constexpr const char* types[] = { "midi", "out", "osc", "env", "lpg", "flt", "dly", "rev", "sou", "pen",
                                             "mix",  "rtr", "tws", "shf", "rot", "spc", "seq", "kbd", "loop" };

    // Every instance key begins with its own type code, so only that type can hold it.
    const auto typeCode = typeCodeOfKey (key);
    for (auto* code : types)
        if (typeCode == code)
            for (int n = 0; n < instanceLimit (code); ++n)
                if (instanceIdFor (code, n) == key)
                    return { code, n };
    return { nullptr, -1 };
}

// A re-patch starts from the cabinet as it is, optionally re-ordered, and records which instances of
// which types it holds.
CabinetLayout takeRackForRepatch (VexlorProcessor& processor, PatchRun& run, cabinet::BayOccupancy& occupancy)
{
    // A copy: the processor keeps its old layout until generateRandomPatch hands the new one back
    // at its end.
    auto layout = processor.getCabinetLayout();
    const auto& state = processor.getParameterState().state;

    if (options::read (state, options::rpReorder))
    {
        // The stable sort keeps modules of equal rank in their present order; the shuffle draws
        // from the run's generator.
        if (options::read (state, options::rpFlowOrder))
            std::stable_sort (layout.begin(), layout.end(), [] (const CabinetEntry& a, const CabinetEntry& b)
                              { return flowOrderRank (a.key) < flowOrderRank (b.key); });
        else
            draws::shuffle (layout, run.random);

        // Repacked from the first bay on; when that no longer fits everything, the old bays stay.
        cabinet::BayOccupancy repacked (occupancy.size);
        // Bays are tried out on a copy, so a failure halfway leaves no entry moved. The new order
        // of the list stays in either case.
        auto packed = layout;
        bool everyEntryFits = true;
        for (auto& entry : packed)
        {
            const int width = cabinet::moduleSlotWidth (entry.key);
            entry.bay = repacked.firstFit (width);
            if (entry.bay < 0)
                everyEntryFits = false;
            else
                repacked.take (entry.bay, width);
        }
        if (everyEntryFits)
            layout = packed;
    }

    for (const auto& entry : layout)
    {
        // Only bays of the cabinet: an unplaced entry (at or beyond the size) marks nothing.
        const int width = cabinet::moduleSlotWidth (entry.key);
        // In 24 bays, an entry at bay 22 that is three wide marks 22 and 23.
        for (int bay = juce::jmax (0, entry.bay); bay < entry.bay + width && bay < occupancy.size; ++bay)
            occupancy.taken[(size_t) bay] = true;

        // The ordinal comes from the key, not from a count, so gaps survive: a rack whose one
        // oscillator is the third instance records 2.
        if (const auto [code, n] = rackedInstance (entry.key); code != nullptr)
            run.types.of (code).push_back (n);
    }

    return layout;
}

// Fills the cabinet towards the target by weighted draws: each type's tickets shrink as it gains
// instances, and a refused draw falls back to the first ticket that can still be racked.
void runModuleLottery (PatchRun& run, ModuleAdder& adder, const cabinet::BayOccupancy& occupancy, int target)
{
    struct Row
    {
        const char* code;
        int cap, weight;
    };

    // "mm" has no key a generator may rack: its tickets only ever send a draw to the fallback.
    static constexpr Row rows[] = { { "osc", 6, 5 }, { "tws", 3, 2 }, { "lpg", 3, 4 }, { "env", 3, 4 },
                                    { "flt", 3, 3 }, { "sou", 2, 3 }, { "pen", 2, 2 }, { "seq", 2, 2 },
                                    { "mm", 2, 1 },  { "dly", 2, 1 }, { "rev", 2, 1 }, { "mix", 1, 1 } };

    // A draw that does not end the lottery has racked a module, so 64 also limits the modules
    // added here. In a re-patch the adder refuses the first draw and the whole fallback, which
    // ends the lottery with the rack unchanged.
    for (int draw = 0; draw < 64 && countOccupiedBays (occupancy) < target; ++draw)
    {
        // Rebuilt for each draw from the current counts, which include what the idea has racked.
        // The "osc" row gives 5 tickets with none racked, 2 with three, still 1 with five, and
        // none at its cap of 6.
        std::vector<const char*> tickets;
        for (const auto& row : rows)
            if (const int count = run.types.count (row.code); count < row.cap)
                tickets.insert (tickets.end(), (size_t) juce::jmax (1, row.weight - count), row.code);

        if (tickets.empty())
            return;

        if (adder.add (tickets[(size_t) run.random.nextInt ((int) tickets.size())]))
            continue;
        // The test itself racks: none_of stops at the first add that succeeds, so at most one
        // module is added. When all are refused nothing has changed, and further draws would be
        // refused too.
        if (std::none_of (tickets.begin(), tickets.end(), [&adder] (const char* code) { return adder.add (code); }))
            return;
    }
}

// A fresh patch's modules get a random factory preset, and the sequencers, clocks and oscillators
// musical settings of their own. The setter overwrites held knobs here too.
void dialInModules (PatchRun& run, const CabinetLayout& layout)
{
    const auto setter = run.setter();
    auto& random = run.random;
    const auto uniform = [&random] (float a, float b) { return draws::uniformFloat (random, a, b); };

    // stepChoices counts the lengths from 4 upwards: 13 gives 4 to 16 steps, 9 gives 4 to 12. The
    // calls below pass 16 and 12 stages to match, so a sequence does not run past the stages set
    // here. Stages beyond the chosen length are set as well.
    const auto setStages = [&] (const juce::String& prefix, float rateLow, float rateHigh, int stepChoices, int stages)
    {
        setter.set (prefix + ".run", 1.0f);
        setter.set (prefix + ".quant", 1.0f);
        const int root = random.nextInt (12);
        setter.set (prefix + ".root", (float) root);
        const int scale = random.nextInt (16);
        setter.set (prefix + ".scale", (float) scale);
        setter.set (prefix + ".rate", uniform (rateLow, rateHigh));
        const int steps = 4 + random.nextInt (stepChoices);
        setter.set (prefix + ".steps", (float) steps);
        for (int s = 1; s <= stages; ++s)
            setter.set (prefix + ".s" + juce::String (s), uniform (0.0f, 6.0f));
    };

    for (const auto& entry : layout)
    {
        const auto& key = entry.key;
        const auto type = typeCodeOfKey (key);
        if (key == "midi" || key == "out")
            continue;

        // The preset goes in first, so the type's own settings below win where both write the same
        // knob.
        if (const auto& presets = modulePresets (type); ! presets.empty())
            for (const auto& [suffix, value] : presets[(size_t) random.nextInt ((int) presets.size())].settings)
                setter.set (key + suffix, value);

        if (type == "seq")
        {
            for (auto* track : { "A", "B" })
                setStages (key + track, 1.0f, 8.0f, 13, 16);
        }
        else if (type == "rot")
        {
            setStages (key, 0.8f, 6.0f, 9, 12);
        }
        else if (type == "pen")
        {
            setter.set (key + ".run", 1.0f);
            setter.set (key + ".rate", uniform (1.5f, 8.0f));
            // About two in five get a swing from 2 to 7. The others are set to 0 outright, which
            // also replaces a preset's value.
            const float r = random.nextFloat();
            setter.set (key + ".swing", r < 0.4f ? uniform (2.0f, 7.0f) : 0.0f);
        }
        else if (type == "osc" || type == "tws")
        {
            // Repeated entries are weights: no transposition comes up in three of eight draws, an
            // octave down in two. The bound of nextInt must match the length of the table.
            static constexpr int transpositions[] = { -24, -12, -12, 0, 0, 0, 7, 12 };
            setter.set (key + ".transpose", (float) transpositions[random.nextInt (8)]);
        }
    }
}

// Every sequencer and clock of the processor runs, racked or not.
void startEverySequencer (const ParameterSetter& setter)
{
    // A sequencer has one run switch per track, so 12 instances make 24 ids.
    for (int n = 0; n < 12; ++n)
        for (auto* track : { "A", "B" })
            setter.set (instanceIdFor ("seq", n) + track + ".run", 1.0f);
    for (int n = 0; n < 24; ++n)
        setter.set (instanceIdFor ("pen", n) + ".run", 1.0f);
    for (int n = 0; n < 12; ++n)
        setter.set (instanceIdFor ("rot", n) + ".run", 1.0f);
}

// The limits belong to the upper word: 0.36 is already moderate and 0.72 already dense.
juce::String densityWords (float d)
{
    return d < 0.36f ? "lightly patched" : d < 0.72f ? "moderately patched" : "densely patched";
}
} // namespace

// Returns the name the patch ends up with. The seed alone does not fix the result: the options
// steer it too, and so do the current rack and held knobs in a re-patch.
juce::String VexlorProcessor::generateRandomPatch (int seed, bool repatch)
{
    // Both guards last until the return, so they span the whole stretch from clearing the cables
    // to announcing the new ones. The edit ends before the silence does.
    const OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    juce::Random random ((juce::int64) seed);
    auto& state = parameters.state;
    const auto read = [&state] (const auto& option) { return options::read (state, option); };

    PatchRun run (*this, random, repatch);
    run.held = repatch ? heldKnobsFromSettings (state, read (options::rpUseAnimLocks)) : heldKnobSet();

    // A re-patch drops its old cables as well; it keeps the modules, not the connections.
    graph.clearCables();

    if (! repatch)
    {
        for (auto* noise : noiseSources.module)
            noise->resetRequest.store (true);
        for (auto* looper : loopers.module)
            looper->clearLoop();
        // The reset has to come before the knobs are dialled in and randomised, or it would wipe
        // their values.
        resetAllParameters();
    }

    run.midiOK = read (repatch ? options::rpMidi : options::randomMidi);
    run.reverbOK = read (repatch ? options::rpReverb : options::randReverb);
    run.delayOK = read (repatch ? options::rpDelay : options::randDelay);
    // The option decides whether a number is drawn at all, so switching it shifts the later draws
    // of the same seed.
    run.melodic = read (options::rpMelodicRandom) ? random.nextFloat() : (float) read (options::rpMelodic);
    run.allOscillators = read (options::rpAllOsc);
    run.allModules = read (options::rpAllModules);
    run.stack = (float) read (options::rpStack);
    run.freshStack = (float) read (options::randStack);

    double densityLow = read (options::randPatchMin), densityHigh = read (options::randPatchMax);
    if (repatch)
    {
        const bool rolled = read (options::rpDensityRandom);
        // Without a rolled density both ends are the same, which leaves the draw further down just
        // the set value.
        densityLow = rolled ? 0.05 : read (options::rpDensity);
        densityHigh = rolled ? 1.0 : densityLow;
    }
    const double fillLow = read (options::randCaseMin), fillHigh = read (options::randCaseMax);

    // Drawn in a re-patch too, where the adder refuses its modules and "repatched" stands in for
    // its name.
    const auto& idea = patchIdeas()[(size_t) random.nextInt ((int) patchIdeas().size())];

    if (! repatch && read (options::randCaseSize))
    {
        static constexpr int sizes[] = { 4, 6, 12, 18, 24 };
        setCabinetSize (sizes[random.nextInt (5)]);
    }

    // Read after the size may have been rolled, and kept at one bay or more so that the fill
    // limits below stay in order.
    const int size = juce::jmax (1, getCabinetSize());
    cabinet::BayOccupancy occupancy (size);
    CabinetLayout layout;

    if (repatch)
        layout = takeRackForRepatch (*this, run, occupancy);

    // A small cabinet gets a playable voice before the idea asks for anything.
    ModuleAdder adder (run, occupancy, layout);
    // Of the rolled sizes this concerns 4 and 6. These modules go first because the bays may run
    // out before the idea's turn.
    if (size < 8)
        for (auto* code : { "osc", "lpg", "env", "out" })
            adder.add (code);

    for (auto* code : idea.required)
        adder.add (code);

    // A copy, since the shuffle must not reorder the shared idea. The random order varies which
    // modules miss out when space is short, and each is tried with a chance of 0.8.
    auto optional = idea.optional;
    draws::shuffle (optional, random);
    for (auto* code : optional)
    {
        const float r = random.nextFloat();
        if (r < 0.8f)
            adder.add (code);
    }

    // The two options can be set the wrong way round, so the smaller one serves as the lower end.
    run.density = draws::uniformFloat (random, (float) juce::jmin (densityLow, densityHigh), (float) juce::jmax (densityLow, densityHigh));

    int fillTarget = size;
    // With 18 bays and a draw of 0.5 the target is 9 bays. Modules racked so far count towards it
    // and are not removed when they exceed it.
    if (read (options::randCaseVary))
    {
        const float t = draws::uniformFloat (random, (float) juce::jmin (fillLow, fillHigh), (float) juce::jmax (fillLow, fillHigh));
        fillTarget = juce::jlimit (1, size, draws::rounded (t * (float) size));
    }

    runModuleLottery (run, adder, occupancy, fillTarget);

    if (! repatch)
        dialInModules (run, layout);

    juce::StringArray keys;
    for (const auto& entry : layout)
        keys.add (entry.key);
    // Comes after the presets, so what it writes to a knob is what stays.
    randomiseKnobs (*this, random, keys, (float) read (repatch ? options::rpKnobVar : options::randKnobVar),
                    ! repatch || run.melodic > 0.5f, run.held);

    const auto voiceOutputs = cableRandomPatch (run);

    int engineVoices = 0;
    // The engine copies the graph's cables when it is constructed, so it must be built after
    // cableRandomPatch to add to that cabling and to judge which modules already carry audio.
    if (repatch)
        engineVoices = RepatchEngine (*this, random, layout, run.density, run.stack, run.melodic, run.allModules,
                                      run.midiOK, run.reverbOK, run.delayOK, run.held)
                           .run();

    // More voices, less master level, so a dense patch does not drive the output into its limiter.
    const int voices = juce::jmax (1, engineVoices + (int) voiceOutputs.size());
    // One voice gives 7, four give 3.5, and from nine on the lower limit of 2.5 holds.
    run.setter().set ("out.master", juce::jlimit (2.5f, 7.0f, 7.0f / std::sqrt ((float) voices)));

    if (! repatch)
        startEverySequencer (run.setter());

    ensureCabinetState();
    writeCablesToState();
    setCabinetLayout (layout);

    // Rolled in both modes; a re-patch falls back on it when no name is stored.
    auto name = randomPatchName (random);
    if (const auto stored = state.getProperty ("patchName").toString(); repatch && stored.isNotEmpty())
        name = stored;

    state.setProperty ("patchName", name, nullptr);
    state.setProperty ("patchIdea", (repatch ? juce::String ("repatched") : juce::String (idea.name)) + "  -  " + densityWords (run.density), nullptr);
    if (repatch)
    {
        state.setProperty ("rpLastDensity", (double) run.density, nullptr);
        // Counts the graph's cables after both cabling passes, not just those the engine added.
        state.setProperty ("rpLastCableCount", (int) createCableSnapshot().size(), nullptr);
    }

    notifyCablesChanged();
    if (! repatch)
        resetMorpher();
    return name;
}

// Returns true when it rolled a patch. The mark lives in the state, so a restored state that
// carries it keeps its own patch; its presence counts, not its value.
bool VexlorProcessor::rollPatchOnFirstOpening()
{
    const PatchEdit patchEdit (*this);
    if (parameters.state.hasProperty ("opened"))
        return false;

    parameters.state.setProperty ("opened", true, nullptr);
    generateRandomPatch (juce::Random::getSystemRandom().nextInt(), false);
    return true;
}
