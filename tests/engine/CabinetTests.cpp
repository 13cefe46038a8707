/*
 * Checks how a stored module list becomes bays in a cabinet, first through the free functions of
 * the cabinet namespace, then through the processor, which keeps the list beside its graph and
 * cables. The placement cases turn a layout into text and compare it with an expected string. The
 * processor cases follow a change through the layout, the running modules, the cables and the two
 * callbacks. In the last case a second thread plays blocks while the test thread clears the patch,
 * and a module planted in the graph records how many blocks went by.
 */
#include "engine/CabinetLayout.h"
#include "support/ProcessorFixture.h"
#include <thread>

using namespace vexlor;

namespace
{
juce::String describe (const CabinetLayout& layout)
{
    juce::StringArray entries;
    for (auto& e : layout)
        entries.add (e.key + " " + juce::String (e.bay));
    return entries.joinIntoString (", ");
}
} // namespace

TEST (CabinetPlacement, readsAStoredListIntoBaysByItsRules)
{
    // Rows are six bays long and a placed module must not straddle two of them. In the default
    // list seq takes 15 and 16, so the two-bay kbd would run from 17 past the row end; it starts
    // at 18 and leaves 17 free. A module that finds no room gets the cabinet size as its bay, as
    // envA and the four after it do at 6, which keeps it in the list but marks it as unplaced.
    struct Case { const char* list; int size; const char* expected; };
    const Case cases[] = {
        { cabinet::defaultModuleList, 24,
          "midi 0, osc1 1, osc2 2, osc3 3, envA 4, envB 5, lpgA 6, lpgB 7, fltA 8, spcA 9, dlyA 11, revA 12, "
          "souA 13, out 14, seq 15, kbd 18, rotA 20" },
        { "midi,seq@3", 24, "midi 0, seq 3" },
        { "midi,seq@5", 24, "midi 0, seq 1" },           // 5 + 2 crosses the row end
        { "midi,osc1@30,seq", 24, "midi 0, osc1 30, seq 1" }, // beyond the cabinet: kept, unplaced
        { "midi,penA,seq,osc1,osc2,envA,lpgA,dlyA,revA,out", 6,
          "midi 0, penA 1, seq 2, osc1 4, osc2 5, envA 6, lpgA 6, dlyA 6, revA 6, out 6" },
        { " , osc1 , ,osc1", 24, "osc1 0, osc1 1" },       // blanks skipped, a key listed twice placed twice
        { "osc1@-4,osc2@ +2,osc3@x", 24, "osc1 0, osc2 2, osc3 1" },
        { "osc1,osc2", 0, "osc1 0, osc2 0" },
        { "osc1@99999999999999999999", 24, "osc1 1073741824" },
    };

    for (auto& c : cases)
        EXPECT_EQ (describe (cabinet::placeModules (c.list, c.size)), c.expected) << c.list;
}

TEST (CabinetPlacement, aHugeSizeIsBoundedBeforeItSizesAnything)
{
    // A seq is two bays wide, so its last possible start in a cabinet bounded to maxBays is
    // maxBays - 2. The hint 2147483000 is still below the size passed in, so it falls outside
    // because of the bound alone.
    const auto layout = cabinet::placeModules ("osc1,seq@2147483000", std::numeric_limits<int>::max());
    ASSERT_EQ (layout.size(), 2u);
    EXPECT_EQ (layout[0].bay, 0);
    EXPECT_GE (layout[1].bay, cabinet::maxBays) << "far beyond the bounded cabinet: listed without a place";
    EXPECT_EQ (cabinet::findBay ({}, "seq", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
               cabinet::maxBays - 2);
}

TEST (CabinetPlacement, aStoredListIsReadNoFurtherThanTheRackableModules)
{
    const auto many = juce::String::repeatedString ("osc1,", 1000);
    EXPECT_EQ (cabinet::placeModules (many, cabinet::maxBays).size(), (size_t) cabinet::maxEntries);

    juce::StringArray firstEntries;
    for (int i = 0; i < cabinet::maxEntries; ++i)
        firstEntries.add ("osc1");

    struct Case { juce::String list, bounded; };
    // The result is text again, not a layout. A short list comes back with its blanks and trailing
    // comma, while in the last case the 400 leading blanks vanish and the space before seq stays.
    const Case cases[] = {
        { " midi , ,osc1@3,", " midi , ,osc1@3," },                     // within the bound: as it stands
        { many, firstEntries.joinIntoString (",") },                     // cut after the first entries
        { juce::String::repeatedString (" ,", 400) + "osc2@4, seq", "osc2@4, seq" }, // blanks are no entries
    };
    for (auto& c : cases)
        EXPECT_EQ (cabinet::boundedModuleList (c.list), c.bounded) << c.list.substring (0, 40);
}

TEST (CabinetPlacement, findsTheNearestFreeBayToAHint)
{
    // Bays 17, 22 and 23 are free here. The nearest to 10 is 17, and hints outside the cabinet end
    // at the free bay closest to that side, 17 for -5 and 23 for 500. loopA needs two bays, and 17
    // with 18 would cross a row end, so it goes to 22.
    const auto layout = cabinet::placeModules (cabinet::defaultModuleList, 24);
    struct Case { const char* key; int hint; int bay; };
    const Case cases[] = {
        { "loopA", 17, 22 }, { "osc4", 10, 17 }, { "osc4", -5, 17 }, { "osc4", 500, 23 },
    };
    for (auto& c : cases)
        EXPECT_EQ (cabinet::findBay (layout, c.key, c.hint, 24), c.bay) << c.key << " at " << c.hint;

    EXPECT_EQ (cabinet::findBay (layout, "osc4", 3, 0), -1);
    // Three two-bay modules fill the six bays. findBay answers that with -1, unlike placeModules,
    // which gives an unplaced entry a bay at or beyond the size.
    EXPECT_EQ (cabinet::findBay (cabinet::placeModules ("seq,seq2,seq3", 6), "osc4", 0, 6), -1);
}

TEST (CabinetPlacement, widthsFollowTheTypeCode)
{
    for (auto* wide : { "seq", "seq12", "kbd", "rotA", "spcL", "rtrA", "loopA" })
        EXPECT_EQ (cabinet::moduleSlotWidth (wide), 2) << wide;
    for (auto* narrow : { "osc1", "midi", "out", "mixA", "prgA", "envA" })
        EXPECT_EQ (cabinet::moduleSlotWidth (narrow), 1) << narrow;
}

//==============================================================================
using test::ProcessorFixture;

TEST_F (ProcessorFixture, aStoredListHoldsEveryRackableModule)
{
    // maxEntries has to equal the number of modules that may be racked. A module added to the
    // directory needs the bound raised with it, or a full list would lose its end on loading.
    juce::StringArray rackable;
    for (auto& key : processor->getModuleDirectory().names)
        if (key.isNotEmpty() && ! key.startsWith ("prg"))
            rackable.add (key);
    ASSERT_EQ (rackable.size(), cabinet::maxEntries);

    const auto list = rackable.joinIntoString (",");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<PARAMS><CABINET size='1024' modules='" + list + "'/></PARAMS>"), blob);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (processor->getCabinetModuleNames(), rackable);
}

TEST_F (ProcessorFixture, aNewProcessorHasTheDefaultCabinetRacked)
{
    EXPECT_EQ (processor->getCabinetSize(), 24);
    EXPECT_EQ (processor->getCabinetModuleNames().joinIntoString (","), cabinet::defaultModuleList);
    EXPECT_TRUE (processor->getGraph().isActive (index ("rotA"))) << "racked modules run without cables";
    EXPECT_FALSE (processor->getGraph().isActive (index ("rotB")));
}

TEST_F (ProcessorFixture, addingMovingAndRemovingModulesKeepsTheirCables)
{
    int cabinetNotes = 0, cableNotes = 0;
    processor->onCabinetChanged = [&] { ++cabinetNotes; };
    processor->onCablesChanged = [&] { ++cableNotes; };

    processor->addCabinetModule ("osc4", 10);
    EXPECT_EQ (processor->getCabinetLayout().back(), (CabinetEntry { "osc4", 17 }));
    EXPECT_TRUE (processor->getGraph().isActive (index ("osc4")));

    // The old bay has to be given up before the search, or osc1 would find bay 1 taken by itself.
    // The move also puts its entry at the end of the list.
    processor->addCabinetModule ("osc1", 1);
    EXPECT_EQ (processor->getCabinetLayout().back(), (CabinetEntry { "osc1", 1 })) << "moved onto its own bay";

    // osc1 carries two default cables; lpgA's other cables stay in their order.
    const auto before = processor->createCableSnapshot();
    processor->removeCabinetModule ("osc1");
    auto expected = before;
    const int osc1 = index ("osc1");
    expected.erase (std::remove_if (expected.begin(), expected.end(),
                                    [&] (auto& c) { return c.sourceModule == osc1 || c.destinationModule == osc1; }),
                    expected.end());
    EXPECT_EQ (processor->createCableSnapshot(), expected);
    EXPECT_EQ (expected.size(), before.size() - 2);
    EXPECT_FALSE (processor->getGraph().isActive (osc1));
    EXPECT_EQ (cableNotes, 1);
    EXPECT_EQ (cabinetNotes, 3);

    // A module that is cabled but not racked: nothing changes, not even its cables.
    ASSERT_TRUE (processor->connectCable ({ index ("osc9"), 0, index ("lpgB"), 0 }));
    const auto withOsc9 = processor->createCableSnapshot();
    processor->removeCabinetModule ("osc9");
    EXPECT_EQ (processor->createCableSnapshot(), withOsc9);
}

TEST_F (ProcessorFixture, aSmallerCabinetLeavesModulesListedButUnplaced)
{
    processor->setCabinetSize (6);
    const auto layout = processor->getCabinetLayout();
    EXPECT_EQ (layout[6].key, "lpgA");
    EXPECT_GE (layout[6].bay, 6);
    EXPECT_TRUE (processor->getGraph().isActive (index ("lpgB"))) << "listed modules still run";

    processor->toggleCabinetModule ("osc1"); // remove
    EXPECT_FALSE (processor->getCabinetModuleNames().contains ("osc1"));
    // Bay 1 is still free because removing osc1 does not pull the unplaced lpgA into the gap.
    processor->toggleCabinetModule ("osc1"); // add, into the first free bay
    EXPECT_EQ (processor->getCabinetLayout().back(), (CabinetEntry { "osc1", 1 }));
}

TEST_F (ProcessorFixture, anEmptyPatchKeepsOnlyTheEndsAndResetsEverything)
{
    prepare (48000.0, 128);
    setParameter ("osc1.coarse", 1000.0f);
    // One shared counter stamps both callbacks, so the later one holds the higher number. A cable
    // callback that never came would leave 0 and fail the comparison below.
    int order = 0, cabinetAt = 0, cablesAt = 0;
    processor->onCabinetChanged = [&] { cabinetAt = ++order; };
    processor->onCablesChanged = [&] { cablesAt = ++order; };

    processor->initPatch();

    EXPECT_TRUE (processor->createCableSnapshot().empty());
    EXPECT_EQ (processor->getCabinetModuleNames().joinIntoString (","), "midi,out");
    EXPECT_EQ (processor->getCabinetSize(), 24);
    EXPECT_NEAR (parameterValue ("osc1.coarse"), 261.63f, 0.01f);
    EXPECT_FALSE (processor->getGraph().isActive (index ("osc1")));
    EXPECT_EQ (processor->getParameterState().state.getChildWithName ("CABLES").getNumChildren(), 0);
    EXPECT_LT (cabinetAt, cablesAt);
}

namespace
{
// A module of the test's own in the processor's graph, outside the cabinet and without cables:
// its preparation waits until the audio thread has played a whole block, which it can do only
// while nothing holds the graph's spin lock. A preparation that the audio thread cannot outrun
// gives up after a few seconds and says so.
class PreparationWatch : public Module
{
public:
    explicit PreparationWatch (const std::atomic<int>& playedBlocks) : Module ("watch"), blocks (playedBlocks) {}

    // While watching is off nothing is waited for or recorded, so the test can add the module and
    // load a patch before its audio thread exists.
    void prepare (double newSampleRate, int maximumBlockSize) override
    {
        Module::prepare (newSampleRate, maximumBlockSize);
        if (! watching)
            return;

        // Two more counts are needed because the first may belong to a block already under way
        // when the count was read; the second belongs to one begun after that. The deadline turns
        // a blocked audio thread into a recorded number below 2 instead of a hang.
        const int from = blocks.load();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (blocks.load() < from + 2 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        blocksPlayedMeanwhile.push_back (blocks.load() - from);
    }

    void process (int) override {}

    bool watching = false;
    std::vector<int> blocksPlayedMeanwhile;

private:
    const std::atomic<int>& blocks;
};
} // namespace

// "Clear system" while an audio thread plays 64-sample blocks at their pace: the modules that no
// longer run are prepared again while the audio thread plays on, so no block waits for them.
TEST_F (ProcessorFixture, clearingTheSystemPreparesTheModulesWhileTheAudioThreadPlaysOn)
{
    prepare (48000.0, 64);
    std::atomic<int> playedBlocks { 0 };
    auto watch = std::make_unique<PreparationWatch> (playedBlocks);
    auto& watched = *watch;
    processor->getGraph().addModule (std::move (watch));
    processor->generateRandomPatch (11, false);
    watched.watching = true;

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer blockMidi;
        // 64 samples at 48000 Hz last 1333 microseconds. Wake times are counted from the previous
        // target, so one late wake-up does not shift those after it.
        const auto period = std::chrono::microseconds (1333);
        for (auto next = std::chrono::steady_clock::now(); ! done.load(); next += period)
        {
            processor->processBlock (buffer, blockMidi);
            ++playedBlocks;
            std::this_thread::sleep_until (next + period);
        }
    });

    for (int clear = 0; clear < 3; ++clear)
        processor->performUndoable ([this] { processor->initPatch(); });

    // The thread is joined before the assertions, because an ASSERT that returned earlier would
    // destroy a joinable std::thread and end the whole program.
    done = true;
    audio.join();

    ASSERT_EQ (watched.blocksPlayedMeanwhile.size(), 3u);
    for (int played : watched.blocksPlayedMeanwhile)
        EXPECT_GE (played, 2) << "the audio thread waited for the preparation";
    EXPECT_EQ (processor->getCabinetModuleNames().joinIntoString (","), "midi,out");
}
