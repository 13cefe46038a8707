/*
 * Takes each seed through one cycle: draw options, generate a fresh patch, hold some knobs,
 * perhaps shrink the cabinet, re-patch, then re-knob. Checks of the rack, the cables, the
 * parameters and the sound follow the steps that may change them. One processor serves all seeds
 * of a chunk, so a patch starts from whatever the previous seed left behind. The chunk number is
 * the test parameter, which lets a failing chunk be run alone.
 */
#include "engine/CabinetLayout.h"
#include "engine/ModuleKeys.h"
#include "generators/PatchIdeas.h"
#include "panels/HeldKnobs.h"
#include "support/ProcessorFixture.h"
#include <climits>

// Hundreds of seeds, fresh and re-patched, in cabinets of 4 to 24 bays under varied options: every
// patch must be one a player can load, see and hear.
using namespace vexlor;

namespace
{
// 40 seeds in each of 8 chunks make 320. The count of audible patches at the end is measured
// against this number, so seedsOfChunk must return exactly this many.
constexpr int seedsPerChunk = 40;
constexpr int chunks = 8;

// The seeds of one chunk; the first holds the ends of the int range.
std::vector<int> seedsOfChunk (int chunk)
{
    std::vector<int> seeds;
    if (chunk == 0)
        seeds = { 0, 1, -1, INT_MIN, INT_MAX };

    // Each chunk has its own fixed source, so a failure can be repeated and the chunks draw
    // different sequences. Chunk 0 adds 35 drawn seeds to its five fixed ones.
    juce::Random source (9000 + chunk);
    while ((int) seeds.size() < seedsPerChunk)
        seeds.push_back (source.nextInt());
    return seeds;
}

// Exactly one adjective followed by one noun: swapped words, a third word or an empty name all
// fail.
bool isPatchName (const juce::String& name)
{
    const auto words = juce::StringArray::fromTokens (name, " ", "");
    return words.size() == 2 && std::find (patchNameAdjectives.begin(), patchNameAdjectives.end(), words[0]) != patchNameAdjectives.end()
           && std::find (patchNameNouns.begin(), patchNameNouns.end(), words[1]) != patchNameNouns.end();
}

// Accepts a head and a density separated by a dash with two spaces on either side, as in
// "repatched  -  lightly patched". Without that separator the second part comes out empty, so the
// text is refused.
bool isPatchIdea (const juce::String& text, bool repatch)
{
    const auto head = text.upToFirstOccurrenceOf ("  -  ", false, false);
    const auto words = text.fromFirstOccurrenceOf ("  -  ", false, false);
    const bool knownHead = repatch ? head == "repatched"
                                   : std::any_of (patchIdeas().begin(), patchIdeas().end(), [&] (auto& idea) { return head == idea.name; });
    return knownHead && (words == "lightly patched" || words == "moderately patched" || words == "densely patched");
}

struct RandomPatchSweep : test::ProcessorFixture, ::testing::WithParamInterface<int>
{
    juce::ValueTree state() { return processor->getParameterState().state; }

    // Options drawn from the seed, so the sweep visits every switch and the ends of every amount.
    void chooseOptions (int seed)
    {
        // The seed is widened before the multiplication, because INT_MIN and INT_MAX would
        // overflow an int. The derived seed also keeps these draws apart from those the generator
        // makes from the seed itself.
        juce::Random pick ((juce::int64) seed * 7919 + 17);
        auto s = state();
        for (auto* key : { "randomMidi", "randReverb", "randDelay", "randCaseVary", "randCaseSize", "rpReverb", "rpDelay", "rpMidi",
                           "rpAllOsc", "rpAllModules", "rpMelodicRandom", "rpDensityRandom", "rpReorder", "rpFlowOrder" })
            s.setProperty (key, pick.nextBool(), nullptr);
        // One draw in five gives exactly 0 or 1, as nextDouble stays below 1 and would hardly ever
        // give 0. Minimum and maximum are drawn separately, so the generator also meets pairs in
        // the wrong order.
        for (auto* key : { "randPatchMin", "randPatchMax", "randCaseMin", "randCaseMax", "randKnobVar", "randStack", "rpMelodic",
                           "rpDensity", "rpKnobVar", "rpStack" })
            s.setProperty (key, pick.nextInt (5) == 0 ? (double) pick.nextInt (2) : pick.nextDouble(), nullptr);

        // nextInt (21) gives 0 to 20, hence 4 to 24 bays.
        processor->setCabinetSize (4 + pick.nextInt (21));
    }

    // A cabinet a player can see: every entry a module of the directory, in a bay of its own that
    // lies inside one row of the cabinet. After the cabinet shrank, entries may also wait beyond it.
    void expectLegalCabinet (const juce::String& context, bool mayWaitBeyond = false)
    {
        const int size = processor->getCabinetSize();
        cabinet::BayOccupancy occupancy (size);

        for (const auto& entry : processor->getCabinetLayout())
        {
            const int width = cabinet::moduleSlotWidth (entry.key);
            EXPECT_GE (index (entry.key.toRawUTF8()), 0) << context << entry.key;
            // Only an entry that reaches past the end is excused. One that lies wholly inside the
            // smaller cabinet must still have its bays to itself.
            if (mayWaitBeyond && entry.bay + width > size)
                continue;
            EXPECT_TRUE (occupancy.fits (entry.bay, width)) << context << entry.key << "@" << entry.bay << " in " << size;
            // Bays are marked only for an entry that fits, so a misplaced one is reported without
            // being entered into the occupancy.
            if (occupancy.fits (entry.bay, width))
                occupancy.take (entry.bay, width);
        }
    }

    void expectLegalCables (const juce::String& context)
    {
        const auto cables = processor->createCableSnapshot();
        EXPECT_LE ((int) cables.size(), ModuleGraph::maxCables) << context;

        const auto racked = processor->getCabinetModuleNames();
        for (const auto& c : cables)
        {
            // The bridge is exempt from the rack check below: it is a valid cable end without
            // being a module in the cabinet.
            EXPECT_TRUE (processor->getGraph().isValidCable (c)) << context;
            for (int module : { c.sourceModule, c.destinationModule })
                EXPECT_TRUE (module == bridgeIndex || racked.contains (processor->moduleNameAt (module)))
                    << context << processor->moduleNameAt (module) << " is cabled but not racked";
        }
    }

    void expectParametersInRange (const juce::String& context)
    {
        for (auto* p : processor->getParameters())
        {
            // getValue is the normalised value, so 0 to 1 holds for every parameter whatever its
            // own range.
            const float value = p->getValue();
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
                << context << dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID() << " = " << value;
        }
    }

    // Two seconds with a MIDI phrase: the output stays a finite, limited signal and no module
    // leaves anything but numbers on its jacks.
    float renderAndCheck (const juce::String& context)
    {
        // The peak is returned so the caller can judge whether the patch was heard; silence is no
        // failure here.
        float peak = 0.0f;
        constexpr int block = 512;
        for (int start = 0; start < 96000; start += block)
        {
            if (start % 12000 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (start / 12000) % 5 * 3, 0.8f), 0);
            if (start % 12000 == 9216)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

            const auto buffer = render (block);
            // The events belong to the block just rendered and would be sent again with the next
            // one if they stayed.
            midi.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    EXPECT_TRUE (std::isfinite (x) && std::abs (x) <= 1.0f) << context << x;
                    // Stops at the first bad sample, so a broken patch reports one failure and not
                    // one for each remaining sample. The jacks are then left unchecked.
                    if (! std::isfinite (x) || std::abs (x) > 1.0f)
                        return peak;
                    peak = juce::jmax (peak, std::abs (x));
                }
        }

        // Read once after the last block, so this sees what that block left in the port buffers.
        auto& graph = processor->getGraph();
        for (int m = 0; m < graph.getNumModules(); ++m)
            for (const auto* ports : { &graph.getModule (m)->inputs, &graph.getModule (m)->outputs })
                for (const auto& port : *ports)
                    EXPECT_TRUE (std::all_of (port.buffer.begin(), port.buffer.end(), [] (float x) { return std::isfinite (x); }))
                        << context << processor->moduleNameAt (m) << "." << port.name;
        return peak;
    }
};
} // namespace

TEST_P (RandomPatchSweep, everyPatchIsLegalKeepsItsHeldKnobsAndPlaysFiniteAudio)
{
    // Must agree with renderAndCheck, whose 512-sample blocks and 96000 samples amount to two
    // seconds only at this rate.
    prepare (48000.0, 512);
    int audible = 0;

    // Knobs no fresh patch sets on purpose: held, the variation must leave them at their defaults.
    const juce::StringArray heldInFreshPatches { "osc1.fine", "revA.mix", "dlyA.xfeed", "fltA2.q" };

    for (int seed : seedsOfChunk (GetParam()))
    {
        const juce::String context = "seed " + juce::String (seed) + ": ";
        chooseOptions (seed);

        // The holds surround the fresh generation alone. The re-patch below gets its own list
        // through the knobHeld property.
        resetHeldKnobs (false, heldInFreshPatches);
        const auto name = processor->generateRandomPatch (seed, false);
        resetHeldKnobs (true, {});

        EXPECT_EQ (name, state().getProperty ("patchName").toString()) << context;
        EXPECT_TRUE (isPatchName (name)) << context << name;
        EXPECT_TRUE (isPatchIdea (state().getProperty ("patchIdea").toString(), false)) << context << state().getProperty ("patchIdea").toString();
        // The previous seed's re-patch and re-knob may have moved these knobs, so the comparison
        // also shows that a fresh patch brings them back to their defaults.
        for (const auto& id : heldInFreshPatches)
        {
            auto* p = processor->getParameterState().getParameter (id);
            EXPECT_EQ (p->getValue(), p->getDefaultValue()) << context << id;
        }
        expectLegalCabinet (context + "fresh: ");
        expectLegalCables (context + "fresh: ");
        expectParametersInRange (context + "fresh: ");
        // Only fresh patches count as audible; the re-patched ones are rendered for the signal
        // checks alone.
        if (renderAndCheck (context + "fresh: ") > 0.001f)
            ++audible;

        // Re-patched with a handful of held knobs of the racked modules, the master among them.
        juce::Random pickHeld (seed);
        // Only float parameters of racked modules can join the list, each on a chance of one in
        // six, so the number held differs from seed to seed.
        juce::StringArray held { "out.master" };
        const auto racked = processor->getCabinetModuleNames();
        for (auto* p : processor->getParameters())
            if (auto* knob = dynamic_cast<juce::AudioParameterFloat*> (p))
                if (racked.contains (processor->moduleNameForParameter (knob->getParameterID())) && pickHeld.nextInt (6) == 0)
                    held.add (knob->getParameterID());

        // Taken after the fresh patch and before the re-patch. The same values are the reference
        // for the re-knob later, so both steps must leave them bit for bit alone.
        std::map<juce::String, float> heldValues;
        for (const auto& id : held)
            heldValues[id] = processor->getParameterState().getParameter (id)->getValue();

        // One seed in four halves the cabinet, never below four bays: 24 becomes 12, 6 stays at 4
        // and not 3. The rack is not regenerated by a re-patch, which is why the layout check is
        // told about it.
        const bool shrunk = pickHeld.nextInt (4) == 0;
        if (shrunk)
            processor->setCabinetSize (juce::jmax (4, processor->getCabinetSize() / 2));

        state().setProperty ("rpUseAnimLocks", true, nullptr);
        state().setProperty ("knobHeld", held.joinIntoString (","), nullptr);
        // The exclusive or gives the re-patch a seed of its own and, unlike an addition, cannot
        // overflow at the ends of the int range.
        const auto repatchedName = processor->generateRandomPatch (seed ^ 0x5a5a5a5a, true);

        EXPECT_EQ (repatchedName, name) << context << "a re-patch keeps the name";
        EXPECT_TRUE (isPatchIdea (state().getProperty ("patchIdea").toString(), true)) << context;
        EXPECT_EQ ((int) state().getProperty ("rpLastCableCount"), (int) processor->createCableSnapshot().size()) << context;
        for (const auto& [id, value] : heldValues)
            EXPECT_EQ (processor->getParameterState().getParameter (id)->getValue(), value) << context << "held " << id;
        expectLegalCabinet (context + "re-patch: ", shrunk);
        expectLegalCables (context + "re-patch: ");
        expectParametersInRange (context + "re-patch: ");
        renderAndCheck (context + "re-patch: ");

        // knobHeld is still set from the re-patch; this switch makes the re-knob respect it.
        state().setProperty ("rkUseAnimLocks", true, nullptr);
        processor->reknob (seed);
        for (const auto& [id, value] : heldValues)
            EXPECT_EQ (processor->getParameterState().getParameter (id)->getValue(), value) << context << "held through re-knob " << id;
        expectParametersInRange (context + "re-knob: ");
        // Properties outlast the loop turn and chooseOptions does not touch these two, so without
        // the removal the next fresh patch would start with them set.
        state().removeProperty ("rkUseAnimLocks", nullptr);
        state().removeProperty ("rpUseAnimLocks", nullptr);
    }

    // A patch may stay quiet for two seconds (a sequencer varied down to a step every few seconds),
    // but nearly all of them play at once.
    EXPECT_GE (audible, seedsPerChunk * 9 / 10) << "fresh patches heard within two seconds";
}

// The end of the range is exclusive: chunks 0 to 7, with the fixed extreme seeds in chunk 0.
INSTANTIATE_TEST_SUITE_P (Seeds, RandomPatchSweep, ::testing::Range (0, chunks));
