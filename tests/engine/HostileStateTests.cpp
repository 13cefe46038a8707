/*
 * Feeds the processor broken, oversized and deeply nested saved states, and checks that it either
 * refuses one without a trace or loads a bounded part of it. Small text builders make the XML,
 * wrap puts it in the binary envelope that setStateInformation reads, and the processor tests
 * compare what getStateInformation gives before and after. The cable and parameter texts are built
 * from the processor under test, so the names in them are real. The StateXmlText tests need no
 * processor: they call the text check and the parser directly.
 */
#include "engine/StateXml.h"
#include "modules/MemoryCore.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

namespace
{
// Lays out the magic number, the text length and the text with a closing zero. A declaredLength
// replaces the length in the header alone, so a test can make it disagree with the bytes that
// follow.
juce::MemoryBlock wrap (const std::string& text, std::optional<int> declaredLength = {})
{
    juce::MemoryOutputStream header;
    header.writeInt ((int) stateXml::blobMagic);
    header.writeInt (declaredLength.value_or ((int) text.size() + 1));

    // The extra 9 bytes are the two 4-byte header integers and the terminating zero, which comes
    // from zero-filling the block and is counted in the default length. For "<a/>" the blob has 13
    // bytes and declares 5.
    juce::MemoryBlock blob (text.size() + 9, true);
    blob.copyFrom (header.getData(), 0, header.getDataSize());
    blob.copyFrom (text.data(), 8, text.size());
    return blob;
}

// Doubles the text instead of appending piece by piece, so even 50 MB takes few appends. With
// times = 5 the text grows from 1 piece to 2, 4 and then 5, the last step copying min (4, 1) = 1
// piece. Zero times gives an empty string.
std::string repeated (const std::string& piece, size_t times)
{
    std::string text = times > 0 ? piece : std::string();
    for (size_t made = 1; made < times; made *= 2)
        text.append (text, 0, piece.size() * std::min (made, times - made));
    return text;
}

std::string nested (int depth) { return repeated ("<PARAMS>", (size_t) depth) + repeated ("</PARAMS>", (size_t) depth); }

constexpr size_t fiftyMegabytes = 50 << 20;

// The piece repeated until the text is at least the given size.
std::string repeatedTo (const std::string& piece, size_t bytes) { return repeated (piece, bytes / piece.size() + 1); }

// The root comes on top of the children, so the text holds one element more than they do.
std::string state (const std::string& children) { return "<PARAMS>" + children + "</PARAMS>"; }

// The first count valid cables of the processor's graph, in index order.
std::vector<Cable> firstValidCables (VexlorProcessor& p, int count)
{
    auto& graph = p.getGraph();
    std::vector<Cable> cables;

    // The destination port moves fastest and the source module slowest. The table compares loaded
    // cables with this order, so changing it changes which ones count as the first.
    for (int s = 0; s < graph.getNumModules(); ++s)
        for (int sp = 0; sp < (int) graph.getModule (s)->outputs.size(); ++sp)
            for (int d = 0; d < graph.getNumModules(); ++d)
                for (int dp = 0; dp < (int) graph.getModule (d)->inputs.size(); ++dp)
                {
                    // Tested before a cable is added, so a count of 0 gives an empty list. When
                    // the graph has fewer valid cables than asked for, the loops run out and the
                    // list is shorter than count.
                    if ((int) cables.size() == count)
                        return cables;
                    if (graph.isValidCable ({ s, sp, d, dp }))
                        cables.push_back ({ s, sp, d, dp });
                }
    return cables;
}

// The same, as "CABLE" children.
std::string distinctCables (VexlorProcessor& p, int count)
{
    juce::MemoryOutputStream out;
    for (auto& c : firstValidCables (p, count))
        out << "<CABLE sk='" << p.moduleNameAt (c.sourceModule) << "' sp='" << c.sourcePort << "' dk='"
            << p.moduleNameAt (c.destinationModule) << "' dp='" << c.destinationPort << "'/>";
    return out.toString().toStdString();
}

// Gives each parameter the value 0.25, in the processor's own order. The cast is used unchecked,
// so every parameter has to be a RangedAudioParameter.
std::string everyParameter (VexlorProcessor& p)
{
    juce::MemoryOutputStream out;
    for (auto* parameter : p.getParameters())
        out << "<PARAM id='" << dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID << "' value='0.25'/>";
    return out.toString().toStdString();
}

std::unique_ptr<juce::XmlElement> savedXml (VexlorProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return stateXml::parseBlob (blob.getData(), (int) blob.getSize());
}

// One row of the table. The text comes from a function and is not stored, because some texts need
// the processor for their names and the large ones would otherwise all exist at once.
struct HostileState
{
    const char* name;
    std::string (*text) (VexlorProcessor&);
    // False means that the state must leave the processor as it was and call neither callback;
    // check is then not run.
    bool loads;
    void (*check) (VexlorProcessor&) = nullptr; // what a loaded state kept of its oversized list
};

// Nesting hidden from a count of "<", "</" and "/>": each level's "/>" or "</" sits where the parser
// reads it as text, a value, a comment, CDATA or an instruction, never as a close.
std::string levels (const char* level, size_t count) { return "<PARAMS>" + repeated (level, count); }

// The rows fall into three groups: texts refused for their shape, texts of at least 50 MB that are
// refused, and texts that load but must be cut down. The cabinet and loop lists appear at 50 MB
// and at 7 MB, so refusing a whole text and cutting a list are tested apart. In tooManyElements
// the root joins maxElements children, which makes one element too many.
const HostileState hostileStates[] = {
    { "slashInText10000Levels", [] (VexlorProcessor&) { return levels ("<a>/>", 10000); }, false },
    { "slashInText50000Levels", [] (VexlorProcessor&) { return levels ("<a>/>", 50000); }, false },
    { "slashInAttribute50000Levels", [] (VexlorProcessor&) { return levels ("<N a=\"/>\">", 50000); }, false },
    { "closeTagInAttribute50000Levels", [] (VexlorProcessor&) { return levels ("<N a='</N>'>", 50000); }, false },
    { "slashInComment50000Levels", [] (VexlorProcessor&) { return levels ("<a><!-- /> --> ", 50000); }, false },
    { "slashInCdata50000Levels", [] (VexlorProcessor&) { return levels ("<a><![CDATA[/>]]>", 50000); }, false },
    { "slashInInstruction50000Levels", [] (VexlorProcessor&) { return levels ("<a><?x />?>", 50000); }, false },
    { "instructionBeforeText", [] (VexlorProcessor&) { return std::string ("<PARAMS><?x?>text</PARAMS>"); }, false },
    { "elementsInAnEntityName", [] (VexlorProcessor&) { return state (std::string ("&").append (repeated ("<a>", 50000)).append (";")); }, false },
    { "anAttributeOfEntities", [] (VexlorProcessor&) { return "<PARAMS patchName='" + repeated ("&amp;", 600000) + "'/>"; }, false },
    { "selfReferringEntity", [] (VexlorProcessor&) { return std::string ("<!DOCTYPE PARAMS [<!ENTITY e '&e;'>]><PARAMS a='&e;'/>"); }, false },
    { "tooManyElements", [] (VexlorProcessor&) { return state (repeated ("<a/>", stateXml::maxElements)); }, false },
    { "tooManyAttributes", [] (VexlorProcessor&)
      {
          juce::MemoryOutputStream out;
          out << "<PARAMS";
          // The end is inclusive, so this writes maxAttributes + 1 attributes. The number in each
          // name keeps the names distinct.
          for (int i = 0; i <= stateXml::maxAttributes; ++i)
              out << " a" << i << "=''";
          return out.toString().toStdString() + "/>";
      }, false },

    { "cables50MB", [] (VexlorProcessor& p) { return state ("<CABLES>" + repeatedTo (distinctCables (p, 3000), fiftyMegabytes) + "</CABLES>"); }, false },
    { "cabinetList50MB", [] (VexlorProcessor&) { return "<PARAMS><CABINET size='24' modules='" + repeatedTo ("osc1,", fiftyMegabytes) + "'/></PARAMS>"; }, false },
    { "loopText50MB", [] (VexlorProcessor&) { return "<PARAMS><LOOPS><LOOP key='loopA' ev='" + repeatedTo ("5:0.5000:1,", fiftyMegabytes) + "'/></LOOPS></PARAMS>"; }, false },
    { "parameters50MB", [] (VexlorProcessor& p) { return state (repeatedTo (everyParameter (p), fiftyMegabytes)); }, false },

    { "distinctCablesBeyondTheGraphsLimit", [] (VexlorProcessor& p) { return state ("<CABLES>" + distinctCables (p, 30000) + "</CABLES>"); }, true,
      [] (VexlorProcessor& p)
      {
          // The expected list is worked out afresh in the same order as the text, so a cable
          // dropped, moved or doubled before the limit fails here.
          EXPECT_EQ (p.createCableSnapshot(), firstValidCables (p, ModuleGraph::maxCables)) << "the first ones, in order";
          EXPECT_EQ (savedXml (p)->getChildByName ("CABLES")->getNumChildElements(), ModuleGraph::maxCables);
      } },
    { "copiesOfOneCable", [] (VexlorProcessor&) { return state ("<CABLES>" + repeated ("<CABLE sk='osc1' sp='0' dk='lpgA' dp='0'/>", 30000) + "</CABLES>"); }, true,
      [] (VexlorProcessor& p) { EXPECT_EQ (p.createCableSnapshot().size(), 1u); } },
    { "cabinetListOf7MB", [] (VexlorProcessor&) { return "<PARAMS><CABINET size='24' modules='" + repeatedTo ("osc1,", 7 << 20) + "'/></PARAMS>"; }, true,
      [] (VexlorProcessor& p)
      {
          EXPECT_EQ (p.getCabinetLayout().size(), (size_t) cabinet::maxEntries);
          EXPECT_LT (savedXml (p)->getChildByName ("CABINET")->getStringAttribute ("modules").length(), 2000);
      } },
    { "loopTextOf7MB", [] (VexlorProcessor&) { return "<PARAMS><LOOPS><LOOP key='loopA' ev='" + repeatedTo ("5:0.5000:1,", 7 << 20) + "'/></LOOPS></PARAMS>"; }, true,
      [] (VexlorProcessor& p) { EXPECT_EQ (p.loopers.module[0]->serialiseEvents().retainCharacters (",").length(), MemoryCore::maxEvents); } },
    { "everyParameterSevenTimes", [] (VexlorProcessor& p) { return state (repeated (everyParameter (p), 7)); }, true,
      [] (VexlorProcessor& p)
      {
          // Seven copies of a parameter must merge into one child, so the count is the same as if
          // each had been given once.
          EXPECT_EQ (savedXml (p)->getNumChildElements(), p.getParameters().size() + 3) << "one per parameter, then the cabinet, cables and loops";
      } },
};

struct HostileStateTable : test::ProcessorFixture, ::testing::WithParamInterface<HostileState>
{
};
} // namespace

// Whatever its shape, a hostile state is refused or loads cut to what the instrument can use,
// without growing what is saved back; a refused one changes nothing.
TEST_P (HostileStateTable, isRefusedOrLoadsBoundedAndSavesBackSmall)
{
    const auto& row = GetParam();
    prepare (48000.0, 256);
    juce::MemoryBlock before;
    processor->getStateInformation (before);

    // One counter serves both callbacks, so a loaded state must bring it to 2 and a refused one
    // must leave it at 0.
    int notified = 0;
    processor->onCabinetChanged = [&] { ++notified; };
    processor->onCablesChanged = [&] { ++notified; };

    const auto blob = wrap (row.text (*processor));
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    juce::MemoryBlock after;
    processor->getStateInformation (after);
    if (row.loads)
    {
        EXPECT_EQ (notified, 2);
        EXPECT_LT (after.getSize(), before.getSize() + 150000) << "nothing beyond what the instrument uses is stored back";
        if (row.check != nullptr)
            row.check (*processor);
    }
    else
    {
        EXPECT_EQ (after, before);
        EXPECT_EQ (notified, 0);
    }

    const auto output = render (256);
    EXPECT_TRUE (std::isfinite (output.getMagnitude (0, 256)));
}

INSTANTIATE_TEST_SUITE_P (Rows, HostileStateTable, ::testing::ValuesIn (hostileStates),
                          [] (const auto& row) { return std::string (row.param.name); });

// Blobs that are not a state tree at all: the patch must stay exactly as it was.
TEST_F (ProcessorFixture, aStateThatIsNotAStateTreeChangesNothing)
{
    // Moves the patch away from its starting point, so that a load which reset it would show up as
    // a difference.
    setParameter ("osc1.coarse", 500.0f);
    processor->addCabinetModule ("osc7", 20);
    juce::MemoryBlock before;
    processor->getStateInformation (before);

    juce::Random random (1234);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // Cuts a genuine state in half: its start is intact and the end of its text is gone.
    juce::MemoryBlock truncated = before;
    truncated.setSize (before.getSize() / 2);

    juce::MemoryBlock wrongMagic = before;
    // Changes the first byte and leaves the rest a valid state, so the magic number alone has to
    // cause the refusal.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;

    // The blobs fail at different stages. "eight bytes" is a header with no text after it,
    // "negative length" has good text behind a bad length, and "foreign root" is well-formed XML
    // whose root is not PARAMS.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (before.getData(), 8) },
        { "random bytes", noise },
        { "wrong magic", wrongMagic },
        { "truncated", truncated },
        { "negative length", wrap ("<PARAMS/>", -5) },
        { "not XML", wrap ("this is not XML at all") },
        { "foreign root", wrap ("<svg><rect/></svg>") },
        { "deep nesting", wrap (nested (200000)) },
    };

    int notified = 0;
    processor->onCabinetChanged = [&] { ++notified; };
    processor->onCablesChanged = [&] { ++notified; };

    for (auto& [what, blob] : cases)
    {
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
        juce::MemoryBlock after;
        processor->getStateInformation (after);
        EXPECT_EQ (after, before) << what;
    }
    EXPECT_EQ (notified, 0);
}

// States that parse but carry hostile values: what is usable loads, the rest is refused.
TEST_F (ProcessorFixture, hostileValuesInsideAStateAreBoundedOrSkipped)
{
    // Many numbers sit at or past the edges of their types: 2147483647 and -2147483648 are the
    // ends of a 32-bit int, 2147483648 is one beyond, 1e39 is too large for a float and 1e999 for
    // a double. Some lists are also broken up by empty entries and surplus separators.
    const char* cases[] = {
        "<PARAMS><CABINET size='2147483647' modules='osc1@2147483647,seq@-2147483648,kbd@99999999999999999999'/></PARAMS>",
        "<PARAMS><CABINET size='-2147483648' modules='osc1'/></PARAMS>",
        "<PARAMS><CABINET size='nonsense' modules=',,,@,@@@,'/></PARAMS>",
        "<PARAMS><CABLES><CABLE sk='osc1' sp='2147483647' dk='lpgA' dp='-2147483648'/></CABLES></PARAMS>",
        "<PARAMS><LOOPS><LOOP key='loopA' ev=':::,1:2:3:4,,,-5:1e39:1,2147483648:nan:1'/></LOOPS></PARAMS>",
        "<PARAMS><PARAM id='osc1.coarse' value='nan'/><PARAM id='osc1.fine' value='inf'/>"
        "<PARAM id='osc1.timbre' value='-1e999'/><PARAM id='osc1.sym' value='1e30'/></PARAMS>",
    };

    prepare (48000.0, 256);
    for (auto* text : cases)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), blob);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_LE (processor->getCabinetSize(), cabinet::maxBays) << text;
        processor->getCabinetLayout();
        for (auto* p : processor->getParameters())
            ASSERT_TRUE (std::isfinite (p->getValue())) << text << " " << p->getName (64);
        render (256);
    }

    // Read after the loop, so these are the values that the last text left: sym was given 1e30 and
    // sits at 10, coarse was given nan and reads 261.63.
    EXPECT_EQ (processor->getParameterState().getRawParameterValue ("osc1.sym")->load(), 10.0f) << "a huge value clamps";
    EXPECT_NEAR (processor->getParameterState().getRawParameterValue ("osc1.coarse")->load(), 261.63f, 0.01f);
}

// A host that sets a parameter to a value that is no number, as a host sets one (the value, then
// the news of it): the parameter keeps the value it had (to the float's last digits, which its range
// may move), and the patch plays on, sounding and finite.
TEST_F (ProcessorFixture, aParameterAHostSetsToNoNumberKeepsItsValueAndThePatchSounds)
{
    prepare (48000.0, 64);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
    render (64);
    // With the block before, this gives the note 41 * 64 = 2624 samples, about 55 ms at 48 kHz, to
    // build up its level before the first parameter is touched.
    for (int block = 0; block < 40; ++block)
        render (64);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto* parameter : processor->getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
        const float before = parameter->getValue();
        // The value and the message to the listeners travel separately, so NaN has to be stopped
        // on both ways.
        parameter->setValue (nan);
        parameter->sendValueChangedMessageToListeners (nan);
        ASSERT_NEAR (parameter->getValue(), before, 1.0e-6f) << id;

        const auto output = render (64);
        const float level = output.getRMSLevel (0, 0, 64) + output.getRMSLevel (1, 0, 64);
        ASSERT_TRUE (std::isfinite (level)) << id;
        ASSERT_GT (level, 0.001f) << id << " silenced the patch";
    }
}

TEST_F (ProcessorFixture, stateTextIsReadInEveryFormTheParserReadsUpToTheNestingBound)
{
    // Holds markup, quotes, control characters and multi-byte letters, which writing and reading
    // must carry through unchanged. The space after \x01 is needed: without it the letters "caf"
    // would be taken as further hex digits.
    const auto name = juce::String::fromUTF8 ("A <&> \"q\" 's' \t\r\n\x01 caf\xc3\xa9 \xe2\x98\x83 /> </PARAMS> ]]> --> &amp;");
    processor->getParameterState().state.setProperty ("patchName", name, nullptr);
    const auto written = processor->createStateXml()->toString().toStdString(); // as a patch file holds it
    const auto read = stateXml::parseText (written);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getStringAttribute ("patchName"), name);

    // Loose forms that must be accepted: a prolog, spaces inside tags, attributes with no space
    // between them, an entity name in capitals, a close tag with the wrong name, and text after
    // the document. The last one is nested exactly to the bound.
    const std::string documents[] = {
        "<?xml version=\"1.0\"?>\r\n<!-- a comment -->\r\n<PARAMS a='1'><CABLES><CABLE/></CABLES></PARAMS>",
        "< PARAMS  a = \"1\"b='2' >text &amp; &LT; &#10; &#x41;<![CDATA[ </PARAMS> ]]><?pi /> ?><!-- </PARAMS> --></PARAMS >",
        "<PARAMS a='<b> </b> /> &quot;'><a></b>\xc3\xa9</PARAMS> ignored after the document <<<",
        nested (stateXml::maxNesting),
    };
    for (auto& text : documents)
        EXPECT_NE (stateXml::parseText (text), nullptr) << text.substr (0, 100);

    EXPECT_EQ (stateXml::parseText (nested (stateXml::maxNesting + 1)), nullptr);
}

// What the parser would read differently, or only with an error (and then recurse on regardless).
TEST (StateXmlText, refusesWhatTheParserWouldReadOtherwise)
{
    struct Case { const char* text; const char* what; };
    // Some of these end in "</PARAMS>" and still count as unclosed, because inside an open comment
    // or CDATA section that is mere content. They go to the check alone and never to the parser,
    // which might not return.
    const Case cases[] = {
        { "<!DOCTYPE PARAMS><PARAMS/>", "a document type" },
        { "<PARAMS a='&e;'/>", "an entity a document type would define" },
        { "<PARAMS>&<a><a>;</PARAMS>", "elements in an entity name" },
        { "<PARAMS>&#0;&#xd800;</PARAMS>", "character numbers that are no characters" },
        { "<PARAMS>&#x", "a character number cut off at the end" },
        { "<PARAMS a=1/>", "an unquoted value" },
        { "<PARAMS a='1/>", "an unclosed value" },
        { "<PARAMS><!-- </PARAMS>", "an unclosed comment" },
        { "<PARAMS><![CDATA[ </PARAMS>", "an unclosed CDATA section" },
        { "<PARAMS><caf\xc3\xa9/></PARAMS>", "a name outside ASCII" },
        { "<PARAMS><!x/></PARAMS>", "a tag without a name" },
        { "<PARAMS>", "an unclosed element" },
        { "<PARAMS> <?pi?> text</PARAMS>", "an instruction before a text, where the parser would loop for ever" },
        { "  ", "no element" },
    };
    for (auto& c : cases)
        EXPECT_FALSE (stateXml::staysWithinBounds (c.text)) << c.what;
}

namespace
{
// The depth of the deepest element, text elements not counted.
int elementDepth (const juce::XmlElement& element)
{
    // A leaf leaves this at 0 and so returns 1; "<a><b/>text</a>" gives 2. The recursion goes as
    // deep as the document, so the test calls it only on texts that the check has accepted.
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, elementDepth (*child));
    return deepest + 1;
}
} // namespace

// Random documents around the nesting bound, with "/>" and "</" hidden wherever the parser does not
// read them as a close, some with a stray token spliced in: whatever the one-pass check accepts,
// the parser reads without error and no deeper than the bound; a clean document within the bound
// is accepted.
TEST (StateXmlText, whatTheCheckAcceptsTheParserReadsAsCounted)
{
    // (An instruction right before a text would hang the parser: it is always followed by a tag here.)
    const char* decorations[] = { "<!-- /> </a> -->", "<?pi /> ?><e/>", "<![CDATA[ /> </a> ]]>", "text /> &amp; &#10;", " ",
                                  "<e b='/>' c=\"</a>\"/>", "<e/>", ">" };
    // A token can change how the rest is read: an opened quote, comment or CDATA section swallows
    // tags, and a stray "<a>" adds a level that the counters below do not know of.
    const char* splices[] = { "/>", "</", "<", "'", "\"", "&", "&x;", "-->", "]]>", "?>", "<!--", "<?", "<![CDATA[", "=", "<a>",
                              "\r", "<!", "</a>", "<a ", " b=", "&#x41;", "&AMP;", "&#", "<?x?>", "<!---->", ";", "-" };
    juce::Random random (77);
    int accepted = 0;

    for (int run = 0; run < 20000; ++run)
    {
        // nextInt (10) gives 0 to 9, so documents start from 8 levels below the bound to 1 above
        // it and fall on both sides.
        int depth = stateXml::maxNesting - 8 + random.nextInt (10);
        int deepest = depth;
        std::string text = repeated ("<a>", (size_t) depth);
        for (int step = random.nextInt (40); --step >= 0;)
        {
            switch (random.nextInt (4))
            {
                case 0: text += random.nextBool() ? "<a>" : "<a b='/>'>"; deepest = juce::jmax (deepest, ++depth); break;
                // The root is never closed here, because whatever followed its close would no
                // longer be inside the document.
                case 1: if (depth > 1) { text += "</a>"; --depth; } break;
                default:
                {
                    const std::string decoration = decorations[random.nextInt ((int) std::size (decorations))];
                    text += decoration;
                    if (decoration.find ("<e") != std::string::npos)
                        deepest = juce::jmax (deepest, depth + 1);
                    break;
                }
            }
        }
        text += repeated ("</a>", (size_t) depth);

        const bool spliced = random.nextBool();
        // Puts in one or two tokens at random bytes, even in the middle of a tag or value. From
        // here on deepest may no longer be true.
        for (int splice = spliced ? 1 + random.nextInt (2) : 0; --splice >= 0;)
            text.insert ((size_t) random.nextInt ((int) text.size()), splices[random.nextInt ((int) std::size (splices))]);

        if (! stateXml::staysWithinBounds (text.c_str()))
        {
            EXPECT_TRUE (spliced || deepest > stateXml::maxNesting) << text;
            continue;
        }

        ++accepted;
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << text;
        ASSERT_LE (elementDepth (*xml), stateXml::maxNesting) << text;
    }
    // Without this, a check that refused nearly everything would pass with the parser hardly
    // tried: more than a quarter of the 20000 documents must get through.
    EXPECT_GT (accepted, 5000);
}

TEST (StateXmlText, refusesMalformedUtf8ThatWouldCarryTheParserPastTheEnd)
{
    // A close tag whose name holds a truncated multi-byte sequence, as a fuzzer found it.
    const char text[] = "<PARAMS><LOOPS></L\xff\xff";
    juce::MemoryOutputStream blob;
    blob.writeInt ((int) stateXml::blobMagic);
    blob.writeInt ((int) sizeof (text));
    blob.write (text, sizeof (text));
    EXPECT_EQ (stateXml::parseBlob (blob.getData(), (int) blob.getDataSize()), nullptr);
    // Complete multi-byte letters must still be read, so refusing whatever lies outside ASCII
    // would fail here.
    EXPECT_NE (stateXml::parseText (juce::String::fromUTF8 ("<PARAMS name='Caf\xc3\xa9'/>")), nullptr);
}
