/*
 * Checks how a patch is saved to the host's memory block and read back, through
 * getStateInformation and setStateInformation. Some tests make a round trip with a real blob, and
 * others feed in handwritten XML that is incomplete, repeated or out of range. Loading is expected
 * to keep what can be used, skip the rest piece by piece and fall back to defaults for missing
 * cables, so that saving again gives a clean and stable text.
 */
#include "engine/StateXml.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

namespace
{
juce::MemoryBlock saveState (VexlorProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

void loadState (VexlorProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

// A state made from XML text, wrapped the way a host stores it.
juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    // The parse result is dereferenced at once, and parseXML returns null for malformed text, so
    // the XML passed in has to be well formed even where its content is nonsense.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), blob);
    return blob;
}
} // namespace

TEST_F (ProcessorFixture, theHostBlobIsXmlInJucesMemoryBlockLayout)
{
    const auto blob = saveState (*processor);
    // Nine bytes are the frame around the text: four of magic, four of length and a closing zero.
    // The check also keeps the unsigned subtraction below from wrapping.
    ASSERT_GT (blob.getSize(), 9u);
    auto* bytes = static_cast<const char*> (blob.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), stateXml::blobMagic);
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8);
    // The declaration and the root element share one line with a space between them, unlike a
    // saved patch file, which has CR LF line ends.
    EXPECT_TRUE (text.startsWith ("<?xml") && text.contains ("?> <PARAMS ")) << text.substring (0, 80).toStdString();
    EXPECT_FALSE (text.containsChar ('\n'));
}

// Changes something of each kind, saves, loads into a fresh processor and compares. The values are
// picked to differ from the defaults, so a part that was not restored would show.
TEST_F (ProcessorFixture, saveThenLoadReproducesTheWholePatch)
{
    setParameter ("osc3.coarse", 880.0f);
    setParameter ("seq2B.s16", 7.5f);
    setParameter ("dlyA.divB", 11.0f);
    ASSERT_TRUE (processor->connectCable ({ index ("souA"), 3, index ("osc2"), 1 }));
    ASSERT_TRUE (processor->connectCable ({ index ("osc2"), 0, index ("lpgB"), 0 }));
    processor->addCabinetModule ("loopB", 21);
    processor->setCabinetSize (12); // loopB stays listed, without a place
    processor->getParameterState().state.setProperty ("patchName", "Hollow Comet", nullptr);
    processor->getParameterState().state.setProperty ("zoom", 0.75, nullptr);

    // Each event is a position, a value and an on flag. They are saved as 48000:0.2000:0, with
    // four decimals, and eventCount counts only those with the flag on, so these three give 2.
    std::vector<LoopEvent> recording { { 0, 0.2f, true }, { 48000, 0.2f, false }, { 96000, -1.1f, true } };
    processor->loopers.module[1]->replaceEvents (recording);

    const auto cables = processor->createCableSnapshot();
    const auto layout = processor->getCabinetLayout();
    const auto blob = saveState (*processor);

    auto restored = std::make_unique<VexlorProcessor>();
    // The callbacks are attached before loading and must fire once each for the whole load, not
    // once per cable or module restored.
    int cabinetNotes = 0, cableNotes = 0;
    restored->onCabinetChanged = [&] { ++cabinetNotes; };
    restored->onCablesChanged = [&] { ++cableNotes; };
    loadState (*restored, blob);

    auto& state = restored->getParameterState();
    EXPECT_NEAR (state.getRawParameterValue ("osc3.coarse")->load(), 880.0f, 0.01f);
    EXPECT_EQ (state.getRawParameterValue ("seq2B.s16")->load(), 7.5f);
    EXPECT_EQ (state.getRawParameterValue ("dlyA.divB")->load(), 11.0f);
    EXPECT_EQ (restored->createCableSnapshot(), cables) << "the same cables in the same order";
    EXPECT_EQ (restored->getCabinetLayout(), layout);
    EXPECT_EQ (restored->getCabinetSize(), 12);
    EXPECT_EQ (state.state["patchName"].toString(), "Hollow Comet");
    EXPECT_EQ ((double) state.state["zoom"], 0.75);
    EXPECT_EQ (restored->loopers.module[1]->serialiseEvents(), "0:0.2000:1,48000:0.2000:0,96000:-1.1000:1,");
    EXPECT_EQ (restored->loopers.module[1]->eventCount.load(), 2);
    EXPECT_EQ (restored->loopers.module[0]->serialiseEvents(), "");
    EXPECT_TRUE (restored->getGraph().isActive (restored->moduleIndexForName ("loopB")));
    EXPECT_EQ (cableNotes, 1);
    EXPECT_EQ (cabinetNotes, 1);

    // Equal bytes also cover every setting that is not compared one by one above.
    EXPECT_EQ (saveState (*restored), blob) << "saving the loaded patch gives the same blob";
}

// Loading moves every knob, and JUCE takes a skewed knob's value through its range twice: the
// state must still save back to the very text it was loaded from (as one undo step requires).
TEST_F (ProcessorFixture, aStateLoadedOverAnotherPatchSavesBackToTheSameText)
{
    const auto blob = saveState (*processor);
    // All knobs are pushed to the same normalised position first, so the load really has to move
    // them back.
    for (auto* p : processor->getParameters())
        p->setValueNotifyingHost (0.37f);

    loadState (*processor, blob);
    EXPECT_EQ (saveState (*processor), blob);

    // A value beyond the knob's range is not its position: it saves as what the knob holds.
    loadState (*processor, blobOf ("<PARAMS><PARAM id=\"osc1.timbre\" value=\"99\"/></PARAMS>"));
    // The stored 99 is beyond timbre's upper end of 10, so the saved text must show the clamped
    // value and not the one that was loaded.
    const auto xml = processor->createStateXml();
    EXPECT_EQ (xml->getChildByAttribute ("id", "osc1.timbre")->getStringAttribute ("value"), "10.0");
}

TEST_F (ProcessorFixture, cablesInAStateAreCheckedLikeHandDrawnOnes)
{
    // Only the first and last entries survive. The second runs audio into a control input, the
    // third names an unknown module and the fourth has no source. The last is accepted because the
    // element's tag is not checked and the port text zero, having no digits, reads as 0.
    loadState (*processor, blobOf ("<PARAMS><CABLES>"
                                   "<CABLE sk='osc1' sp='0' dk='lpgA' dp='0'/>"
                                   "<CABLE sk='osc1' sp='0' dk='lpgA' dp='4'/>"
                                   "<CABLE sk='nowhere' sp='0' dk='lpgA' dp='1'/>"
                                   "<CABLE sp='0' dk='lpgA' dp='1'/>"
                                   "<WHATEVER sk='osc2' sp='zero' dk='lpgA' dp='1'/>"
                                   "</CABLES></PARAMS>"));

    EXPECT_EQ (processor->createCableSnapshot(),
               (std::vector<Cable> { { index ("osc1"), 0, index ("lpgA"), 0 }, { index ("osc2"), 0, index ("lpgA"), 1 } }));
}

TEST_F (ProcessorFixture, missingOrUnusableCablesFallBackToTheDefaultPatch)
{
    const auto defaults = processor->createCableSnapshot();
    ASSERT_EQ (defaults.size(), 8u);

    // One cable is pulled out before each of the first two loads. Otherwise a load that left the
    // cables alone would look the same as one that restored the defaults.
    processor->disconnectPort (index ("out"), 0, true);
    loadState (*processor, blobOf ("<PARAMS/>"));
    EXPECT_EQ (processor->createCableSnapshot(), defaults) << "no CABLES child";

    processor->disconnectPort (index ("out"), 0, true);
    loadState (*processor, blobOf ("<PARAMS><CABLES><CABLE sk='osc1' sp='0' dk='lpgA' dp='4'/></CABLES></PARAMS>"));
    EXPECT_EQ (processor->createCableSnapshot(), defaults) << "no cable connects";

    // An empty list is a valid patch without cables, so it must be told apart from a missing list
    // and from one in which every entry fails.
    loadState (*processor, blobOf ("<PARAMS><CABLES/></PARAMS>"));
    EXPECT_TRUE (processor->createCableSnapshot().empty()) << "an empty CABLES child means no cables";
}

// Of repeated or unknown children only what the instrument reads is kept, so nothing else is
// stored back: the parameter state takes the last child of an id, the readers the first cabinet,
// cable list and loop list.
TEST_F (ProcessorFixture, onlyWhatTheInstrumentReadsOfALoadedStateIsKept)
{
    loadState (*processor, blobOf ("<PARAMS patchName='Kept'>"
                                   "<PARAM id='osc1.coarse' value='300'/><PARAM id='no.such' value='1'/><PARAM value='2'/>"
                                   "<JUNK id='osc1.fine' value='3'><PARAM id='osc1.fine' value='4'/></JUNK>"
                                   "<CABINET size='12' modules='osc1'/><CABINET size='6' modules='osc2'/>"
                                   "<PARAM id='osc1.coarse' value='500'/>"
                                   "<LOOPS/><LOOPS><LOOP key='loopA' ev='1:1.0000:1,'/></LOOPS>"
                                   "</PARAMS>"));

    // The two rules differ: the last osc1.coarse wins, 500 over 300, but the first CABINET wins,
    // 12 over 6. The first LOOPS is empty, so the recording in the second one is never read.
    EXPECT_NEAR (parameterValue ("osc1.coarse"), 500.0f, 0.01f);
    EXPECT_EQ (processor->getCabinetSize(), 12);
    EXPECT_EQ (processor->loopers.module[0]->serialiseEvents(), "");

    const auto saved = processor->createStateXml();
    juce::StringArray children;
    for (auto* child : saved->getChildIterator())
        if (! child->hasTagName ("PARAM"))
            children.add (child->getTagName());
    // Sorting makes the check independent of the order in which the children are stored.
    children.sort (false);
    EXPECT_EQ (children.joinIntoString (","), "CABINET,CABLES,LOOPS");
    // The three extra children are the ones named above. CABLES is among them although the loaded
    // text had none, because the default cables were filled in.
    EXPECT_EQ (saved->getNumChildElements(), processor->getParameters().size() + 3) << "one child per parameter";
    EXPECT_EQ (saved->getChildByAttribute ("id", "no.such"), nullptr);
    EXPECT_EQ (saved->getStringAttribute ("patchName"), "Kept");
}

// A number past the end selects the last factory patch and a negative one selects the first, so a
// state from elsewhere cannot lead to an index outside the list.
TEST_F (ProcessorFixture, theProgramNumberIsClampedIntoTheFactoryList)
{
    const int last = processor->getNumPrograms() - 1;
    struct Case { const char* preset; int program; };
    const Case cases[] = { { "500", last }, { "-3", 0 } };
    for (auto& c : cases)
    {
        loadState (*processor, blobOf (juce::String ("<PARAMS preset='") + c.preset + "'/>"));
        EXPECT_EQ (processor->getCurrentProgram(), c.program) << c.preset;
    }
}

TEST_F (ProcessorFixture, loopTextIsReadPieceByPiece)
{
    // loopA gets a recording first, so its empty text after the load proves that it was cleared.
    std::vector<LoopEvent> recorded { { 5, 1.0f, true } };
    processor->loopers.module[0]->replaceEvents (recorded);
    loadState (*processor, blobOf ("<PARAMS><LOOPS>"
                                   "<LOOP key='loopC' ev='10:1.0000:1,,20:1.5000,30:nan:1,40:inf:0,7:x:0,'/>"
                                   "<LOOP key='loopM' ev='1:1.0000:1,'/>"
                                   "<LOOP key='loopD' ev='1:1.0000:1,'/>"
                                   "<LOOP key='loopD' ev='2:2.0000:0,'/>"
                                   "</LOOPS></PARAMS>"));

    EXPECT_EQ (processor->loopers.module[0]->serialiseEvents(), "") << "a state without loopA clears it";
    // Of loopC's pieces, the blank one, the one with only two fields and those with nan or inf are
    // dropped. 7:x:0 stays because x reads as 0, and it stays after 10, so events keep their
    // written order. loopM names no module, since the twelve loopers end at loopL.
    EXPECT_EQ (processor->loopers.module[2]->serialiseEvents(), "10:1.0000:1,7:0.0000:0,");
    EXPECT_EQ (processor->loopers.module[3]->serialiseEvents(), "2:2.0000:0,") << "a later LOOP replaces an earlier one";
}

// The text holds 100000 events, more than a looper may keep. Each saved event ends in one comma,
// so counting commas counts events. The flags alternate between 0 and 1, which is why eventCount
// is half the limit.
TEST_F (ProcessorFixture, loopTextIsCappedAtTheRecordingLimit)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < 100000; ++i)
        text << i << ":0.1000:" << (i % 2) << ",";

    loadState (*processor, blobOf ("<PARAMS><LOOPS><LOOP key='loopA' ev='" + text.toString() + "'/></LOOPS></PARAMS>"));
    auto* looper = processor->loopers.module[0];
    EXPECT_EQ (looper->serialiseEvents().retainCharacters (",").length(), MemoryCore::maxEvents);
    EXPECT_EQ (looper->eventCount.load(), MemoryCore::maxEvents / 2);
}
