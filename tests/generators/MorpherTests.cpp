/*
 * Drives the morpher that turns a program computer's slot change into a patch load, either at once
 * or as a glide of the continuous knobs. The fixture plays the audio thread's part by storing a
 * slot and raising a change count, then calls timerCallback by hand, so a glide advances by ticks
 * and not by waiting. Slot entries live in the processor's state as "f:" with a factory index or
 * "l:" with a library path. Expected knob values come from a second processor that loads the same
 * factory patch directly.
 */
#include "engine/FactoryPatches.h"
#include "generators/Morpher.h"
#include "generators/ProgramSlots.h"
#include "support/LibraryFixture.h"
#include <sys/stat.h>

using namespace vexlor;

namespace
{
// Counts the writes one parameter receives.
struct ParameterWrites : juce::AudioProcessorParameter::Listener
{
    int count = 0;
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
};

// The references below point into the processor that the base class has already made, so a test
// must keep that processor for its whole run.
struct Morphing : test::LibraryFixture
{
    VexlorProcessor::Morpher& morpher = processor->getMorpher();
    FlightComputer& computer = *processor->programComputers.module[0];

    // What the program computer does on the audio thread, then the morpher's next tick.
    void selectSlot (int slot)
    {
        // The slot is stored before the count is raised, so a reader that sees the new count also
        // finds the new slot. The single tick that follows begins a glide without moving the knobs
        // yet.
        computer.activeSlot.store (slot);
        computer.changeCount.fetch_add (1);
        morpher.timerCallback();
    }

    // Patch 17 playing, slot 1 holding patch 0 and slot 2 patch 30, a two-second morph, and the
    // glide to slot 1 begun.
    void beginGlide()
    {
        // The patch is loaded first, so whatever the load writes, the morph time and slots set
        // after it stand.
        processor->loadFactoryPatch (17);
        setParameter ("prgA.morph", 2.0f);
        storeProgramSlot (*processor, 1, "f:0");
        storeProgramSlot (*processor, 2, "f:30");
        selectSlot (1);
    }

    // Sixty ticks fill the two-second morph of beginGlide, which makes one tick a thirtieth of a
    // second.
    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            morpher.timerCallback();
    }

    // A missing property and an empty one both read as an empty string here, so tests that must
    // tell them apart ask hasProperty too.
    juce::String slotText (int slot) { return state()[programSlotKey (slot)].toString(); }

    // The continuous, non-program-computer knobs' normalised values.
    static std::map<juce::String, float> continuousValues (VexlorProcessor& p)
    {
        // The cast leaves out parameters of other kinds, such as switches and choices, which have
        // no in-between values to glide through. Normalised values let one tolerance serve every
        // knob, whatever its range.
        std::map<juce::String, float> values;
        for (auto* parameter : p.getParameters())
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                if (! f->getParameterID().startsWith ("prg"))
                    values[f->getParameterID()] = p.getParameterState().getParameter (f->getParameterID())->getValue();
        return values;
    }

    static std::map<juce::String, float> programComputerValues (VexlorProcessor& p)
    {
        // Unlike continuousValues this takes every ranged parameter, because stepped settings such
        // as the order must survive a load as well.
        std::map<juce::String, float> values;
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->getParameterID().startsWith ("prg"))
                    values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    // Reports at most four differing knobs, since the fifth makes the count 5 and fails the
    // comparison; the test has failed by then anyway. Both maps must hold the same ids, as at()
    // throws for an id that actual lacks.
    static void expectValues (const std::map<juce::String, float>& actual, const std::map<juce::String, float>& expected,
                              const char* what, float tolerance = 1.0e-4f)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;
        int differing = 0;
        for (const auto& [id, value] : expected)
            if (std::abs (actual.at (id) - value) > tolerance && ++differing < 5)
                ADD_FAILURE() << what << ": " << id << " is " << actual.at (id) << ", expected " << value;
    }

    // Loads the patch into a processor of its own, so asking for expected values does not disturb
    // the one under test or its glide.
    std::map<juce::String, float> factoryValues (int index)
    {
        VexlorProcessor reference;
        reference.loadFactoryPatch (index);
        return continuousValues (reference);
    }
};

// A parameter that the load of factory patch 0 after patch 17 moves by more than a fifth.
juce::RangedAudioParameter* movedKnob (const VexlorProcessor::Morpher& morpher)
{
    // Entry i of starts and of targets belongs to the same knob. A move above 0.2 stays well clear
    // of the tolerance of 0.001: even a quarter of the way in time it shifts the knob by more than
    // 0.03. Without such a knob the result is null, so callers assert on it first.
    for (size_t i = 0; i < morpher.starts.size(); ++i)
        if (std::abs (morpher.targets[i].second - morpher.starts[i].second) > 0.2f)
            return morpher.starts[i].first;
    return nullptr;
}
} // namespace

TEST_F (Morphing, aSlotChangeLoadsTheSlotsFactoryPatchAtOnceWhenTheMorphIsShort)
{
    // 0.02 seconds is less than one tick of a thirtieth of a second, so there is no room for a
    // glide.
    setParameter ("prgA.morph", 0.02f);
    storeProgramSlot (*processor, 3, "f:5");

    const auto before = stateText (*processor);
    tick (3);
    EXPECT_EQ (stateText (*processor), before) << "no change counted yet: nothing loads";

    selectSlot (3);
    // The morpher reports the slot it has loaded back to the computer through this field.
    EXPECT_EQ (computer.loadedSlot.load(), 3);
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_FALSE (morpher.morphing);
    expectValues (continuousValues (*processor), factoryValues (5), "at once");
    EXPECT_EQ (processor->getUndoHistory().size(), 0) << "slot loads are not undoable actions";
}

TEST_F (Morphing, theGlideFollowsASmoothstepOverTheMorphTime)
{
    // Taken from a separate processor, so the start of the glide is checked against patch 17
    // itself and not against what the morpher recorded.
    const auto start = factoryValues (17);
    beginGlide();
    ASSERT_TRUE (morpher.morphing);
    expectValues (continuousValues (*processor), start, "the glide starts where the patch was");

    auto* knob = movedKnob (morpher);
    ASSERT_NE (knob, nullptr);
    const float from = start.at (knob->getParameterID()), to = factoryValues (0).at (knob->getParameterID());

    // A knob whose value stays is never written.
    juce::RangedAudioParameter* still = nullptr;
    // Exact equality is meant: only a knob with the very same start and target has nothing to
    // write in any step.
    for (size_t i = 0; i < morpher.starts.size() && still == nullptr; ++i)
        if (morpher.starts[i].second == morpher.targets[i].second)
            still = morpher.starts[i].first;
    ASSERT_NE (still, nullptr);
    // The listener is added after the glide has begun, so it counts only the writes of the steps
    // that follow.
    ParameterWrites stillWrites;
    still->addListener (&stillWrites);

    // 15 of 60 ticks put the time at 0.25, and the smoothstep gives 3 x 0.0625 - 2 x 0.015625 =
    // 0.15625.
    tick (15);
    EXPECT_NEAR (knob->getValue(), from + (to - from) * 0.15625f, 1.0e-3f) << "a quarter of the way in time";
    tick (15);
    EXPECT_NEAR (knob->getValue(), from + (to - from) * 0.5f, 1.0e-3f) << "half-way after 30 ticks";
    // This makes 61 ticks in all, one more than two seconds need, so rounding in the summed time
    // cannot leave the glide a step short.
    tick (31);
    EXPECT_FALSE (morpher.morphing);
    // The last step leaves out changes of 0.0005 or less, as every step does.
    expectValues (continuousValues (*processor), factoryValues (0), "the target after 2 seconds", 0.0005f + 1.0e-6f);

    // The listener is a local while the parameter lives on in the processor, so it has to be
    // removed before the test returns.
    still->removeListener (&stillWrites);
    EXPECT_EQ (stillWrites.count, 0);
}

TEST_F (Morphing, aNewSlotChangeGlidesOnFromWhereTheKnobsAre)
{
    beginGlide();
    auto* knob = movedKnob (morpher);
    ASSERT_NE (knob, nullptr);
    // A third of the way in time the smoothstep stands at 7/27, about 0.26, so the knob is at
    // neither end of its path.
    tick (20);
    const float reached = knob->getValue();

    // The second change arrives in mid-glide. The new glide must take the knob's present value as
    // its start, or the knob would jump back towards patch 17 or on to patch 0.
    selectSlot (2);
    ASSERT_TRUE (morpher.morphing);
    EXPECT_EQ (morpher.elapsed, 0.0);
    EXPECT_FLOAT_EQ (knob->getValue(), reached);
    // The new glide has its own list of starts, so the knob is looked up by pointer and not by its
    // earlier position.
    const auto s = std::find_if (morpher.starts.begin(), morpher.starts.end(), [&] (auto& p) { return p.first == knob; });
    ASSERT_NE (s, morpher.starts.end());
    EXPECT_FLOAT_EQ (s->second, reached);
}

TEST_F (Morphing, theProgramComputersKeepTheirOwnSettingsThroughEveryLoad)
{
    setParameter ("prgA.rate", 1.5f);
    setParameter ("prgA.run", 1.0f);
    setParameter ("prgA.order", 2.0f);
    setParameter ("prgA.slots", 5.0f);
    // With no morph time each slot load is complete within the tick that selectSlot runs.
    setParameter ("prgA.morph", 0.0f);
    // A setting of another computer shows that all of them are kept, not just the one whose slot
    // changes.
    setParameter ("prgC.rate", 3.0f);
    const auto computers = programComputerValues (*processor);

    // A library patch that carries program computers of its own.
    ensurePatchFolders();
    const auto carrier = patches.getChildFile ("FX").getChildFile ("Carrier.k500v");
    {
        VexlorProcessor other;
        // setValueNotifyingHost takes normalised values from 0 to 1, while the fixture's
        // setParameter takes them in the parameter's own units.
        other.getParameterState().getParameter ("prgA.rate")->setValueNotifyingHost (0.9f);
        other.getParameterState().getParameter ("prgA.slots")->setValueNotifyingHost (0.0f);
        // This knob is the marker that the file was really loaded. Without it, unchanged computers
        // would also pass if the slot had done nothing.
        other.getParameterState().getParameter ("osc1.sym")->setValueNotifyingHost (0.9f);
        ASSERT_TRUE (other.createStateXml()->writeTo (carrier));
    }
    storeProgramSlot (*processor, 0, "f:12");
    storeProgramSlot (*processor, 1, "l:" + carrier.getFullPathName());

    selectSlot (0);
    expectValues (programComputerValues (*processor), computers, "after a factory slot");
    selectSlot (1);
    EXPECT_FLOAT_EQ (processor->getParameterState().getParameter ("osc1.sym")->getValue(), 0.9f) << "the library patch played";
    expectValues (programComputerValues (*processor), computers, "after a library slot");
}

TEST_F (Morphing, aLibrarySlotLoadsItsFileButKeepsThePlayersSlotTable)
{
    setParameter ("osc1.timbre", 8.0f);
    // These two entries are in the state when writePatch saves it, so the file carries a slot
    // table of its own.
    state().setProperty ("prgSlot0", "f:7", nullptr);
    state().setProperty ("prgSlot5", "f:2", nullptr);
    const auto file = writePatch ("Melodic", "Slot Patch");
    const auto patchValues = continuousValues (*processor);

    processor->loadFactoryPatch (3);
    setParameter ("prgA.morph", 0.0f);
    // Clearing every entry means that a prgSlot0 or prgSlot5 found after the load can only have
    // come out of the file.
    for (int slot = 0; slot < programSlotCount; ++slot)
        state().removeProperty (programSlotKey (slot), nullptr);
    storeProgramSlot (*processor, 1, "l:" + file.getFullPathName());
    storeProgramSlot (*processor, 4, "f:9");

    selectSlot (1);
    expectValues (continuousValues (*processor), patchValues, "the file's knobs");
    EXPECT_EQ (slotText (1), "l:" + file.getFullPathName());
    EXPECT_EQ (slotText (4), "f:9");
    EXPECT_FALSE (state().hasProperty ("prgSlot0")) << "the file's own slots do not come along";
    EXPECT_FALSE (state().hasProperty ("prgSlot5"));
}

// A slot entry travels with shared patches and may name anything. Whatever it names that is not
// a patch of the player's own library, the slot is emptied and the patch stays as it was.
TEST_F (Morphing, aLibrarySlotThatIsNotALibraryPatchIsEmptiedAndThePatchStays)
{
    ensurePatchFolders();
    const auto myPatches = patches.getChildFile ("My Patches");
    // A complete, valid patch, so its place outside the library is the only reason to refuse it.
    const auto outside = temporaryHome.home.getChildFile ("outside.k500v");
    processor->createStateXml()->writeTo (outside);

    // Opening a named pipe for reading waits for a writer, and none comes here. A loader that
    // opened it would hang the test.
    const auto pipe = myPatches.getChildFile ("pipe.k500v");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // The link has the right extension and lies in the right folder, but reading it would never
    // reach an end.
    const auto device = myPatches.getChildFile ("zero.k500v");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    myPatches.getChildFile ("text.k500v").replaceWithText ("no XML here");
    myPatches.getChildFile ("other.k500v").replaceWithText ("<svg/>");
    myPatches.getChildFile ("folder.k500v").createDirectory();
    // Again a valid patch, this time in the library but with another extension.
    processor->createStateXml()->writeTo (myPatches.getChildFile ("patch.xml"));

    // The entry with the dots begins with a path inside the library and then climbs out to the
    // same outside file. The last two give a relative path and no path at all.
    const juce::String entries[] = {
        "l:" + myPatches.getChildFile ("deleted.k500v").getFullPathName(),
        "l:" + pipe.getFullPathName(),
        "l:" + device.getFullPathName(),
        "l:/dev/zero",
        "l:" + outside.getFullPathName(),
        "l:" + myPatches.getFullPathName() + "/../../../../outside.k500v",
        "l:" + myPatches.getChildFile ("text.k500v").getFullPathName(),
        "l:" + myPatches.getChildFile ("other.k500v").getFullPathName(),
        "l:" + myPatches.getChildFile ("folder.k500v").getFullPathName(),
        "l:" + myPatches.getChildFile ("patch.xml").getFullPathName(),
        "l:outside.k500v",
        "l:",
    };

    setParameter ("prgA.morph", 3.0f);
    processor->loadFactoryPatch (21);
    // The tested slot's own entry is expected to change, so it is taken out before the comparison.
    // The rest of the state, knobs and cables included, must match to the letter.
    const auto withoutSlot = [this]
    {
        auto xml = processor->createStateXml();
        xml->removeAttribute ("prgSlot6");
        return xml->toString();
    };
    const auto before = withoutSlot();

    for (const auto& entry : entries)
    {
        storeProgramSlot (*processor, 6, entry);
        // The slot number is 6 on every pass; the raised change count is what makes each pass a
        // new selection.
        selectSlot (6);
        EXPECT_EQ (slotText (6), "") << entry;
        // An emptied slot keeps its property with an empty text, which slotText alone could not
        // tell from a removed one.
        EXPECT_TRUE (state().hasProperty ("prgSlot6")) << entry;
        EXPECT_FALSE (morpher.morphing) << entry;
        EXPECT_EQ (withoutSlot(), before) << entry;
    }
}

TEST_F (Morphing, aFactoryEntryIsReadAsAnIndexWithinTheList)
{
    setParameter ("prgA.morph", 0.0f);
    const int last = (int) getFactoryPatches().size() - 1;
    // The index is read from the third character on, whatever the first two are, so "zz7" gives 7.
    // Text without a number reads as 0, text after the number is ignored, and the result is
    // limited to the list: -4 becomes 0 and 999 the last patch.
    const std::pair<const char*, int> cases[] = {
        { "f:12", 12 }, { "f:999", last }, { "f:-4", 0 }, { "f:abc", 0 }, { "zz7", 7 }, { "f:3junk", 3 },
    };

    for (const auto& [entry, program] : cases)
    {
        // Patch 50 is not the expected result of any case, so a slot that loaded nothing would be
        // noticed. The morph time is set again afterwards so that the load cannot leave another
        // one.
        processor->loadFactoryPatch (50);
        setParameter ("prgA.morph", 0.0f);
        storeProgramSlot (*processor, 2, entry);
        selectSlot (2);
        EXPECT_EQ (processor->getCurrentProgram(), program) << entry;
        EXPECT_EQ (slotText (2), entry) << "a factory entry stays as it is";
    }
}

// An empty slot rolls a patch with a seed of slot x 977 + roll x 40503 over the factory patches
// and then the library's, stores it, and plays it again on every later visit.
TEST_F (Morphing, anEmptySlotRollsOnceFromItsSeedAndKeepsWhatItRolled)
{
    setParameter ("prgA.morph", 0.0f);
    writePatch ("Rhythmic", "Kick Loop");
    writePatch ("FX", "Alarm");
    const auto files = listAllPatchFiles();
    ASSERT_EQ (files.size(), 2);
    const int factoryCount = (int) getFactoryPatches().size();

    // Repeats the roll independently. A draw below the factory count is a factory index, and the
    // draws from there on count through the library files, so factoryCount + 1 is files[1]. The
    // order of listAllPatchFiles therefore decides which file a seed picks.
    const auto expectedText = [&] (juce::int64 seed)
    {
        const int k = juce::Random (seed).nextInt (factoryCount + files.size());
        return k < factoryCount ? "f:" + juce::String (k) : "l:" + files[k - factoryCount].getFullPathName();
    };

    selectSlot (2);
    // The first roll has the seed 1954 + 40503 = 42457.
    EXPECT_EQ (slotText (2), expectedText (2 * 977 + 1 * 40503));
    const auto rolled = slotText (2);

    // The roll number belongs to the morpher and not to the slot, so this slot's first roll is
    // number 2, with the seed 4885 + 81006 = 85891.
    selectSlot (5);
    EXPECT_EQ (slotText (5), expectedText (5 * 977 + 2 * 40503));

    selectSlot (2);
    EXPECT_EQ (slotText (2), rolled) << "rolled only once";
    EXPECT_EQ (morpher.counter, 2);

    // After many rolls the seed passes what an int holds; it keeps growing instead of wrapping.
    morpher.counter = 60000;
    selectSlot (4);
    // The seed is 3908 + 2430220503 = 2430224411, above the int maximum of 2147483647. The casts
    // keep the expected side from overflowing as well.
    EXPECT_EQ (slotText (4), expectedText ((juce::int64) 4 * 977 + (juce::int64) 60001 * 40503));
}

TEST_F (Morphing, aPatchChangeElsewhereEndsTheGlideAndSwallowsAPendingSlotChange)
{
    beginGlide();
    ASSERT_TRUE (morpher.morphing);

    // Done by hand and not through selectSlot, which would tick at once. The change must still be
    // waiting when the undoable action runs.
    computer.activeSlot.store (2);
    computer.changeCount.fetch_add (1);
    processor->performUndoable ([this] { processor->loadFactoryPatch (60); });

    EXPECT_FALSE (morpher.morphing);
    EXPECT_TRUE (morpher.starts.empty() && morpher.targets.empty());
    // These ticks give the morpher the chance to act on the waiting change or to move knobs on,
    // and it must do neither.
    tick (5);
    EXPECT_EQ (processor->getCurrentProgram(), 60) << "the slot change before the action is not acted upon";
    expectValues (continuousValues (*processor), factoryValues (60), "no glide continues");
}
