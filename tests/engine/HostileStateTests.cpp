#include "engine/StateXml.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

namespace
{
juce::MemoryBlock wrap (const juce::String& text, std::optional<int> declaredLength = {})
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) stateXml::blobMagic);
    out.writeInt (declaredLength.value_or ((int) text.getNumBytesAsUTF8() + 1));
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<PARAMS>", depth) + juce::String::repeatedString ("</PARAMS>", depth);
}
} // namespace

// Blobs that are not a state tree at all: the patch must stay exactly as it was.
TEST_F (ProcessorFixture, aStateThatIsNotAStateTreeChangesNothing)
{
    setParameter ("osc1.coarse", 500.0f);
    processor->addCabinetModule ("osc7", 20);
    juce::MemoryBlock before;
    processor->getStateInformation (before);

    juce::Random random (1234);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    juce::MemoryBlock truncated = before;
    truncated.setSize (before.getSize() / 2);

    juce::MemoryBlock wrongMagic = before;
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;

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

    EXPECT_EQ (processor->getParameterState().getRawParameterValue ("osc1.sym")->load(), 10.0f) << "a huge value clamps";
    EXPECT_NEAR (processor->getParameterState().getRawParameterValue ("osc1.coarse")->load(), 261.63f, 0.01f);
}

TEST (StateXmlText, refusesDeepNestingButReadsStates)
{
    EXPECT_EQ (stateXml::parseText (nested (100)), nullptr);
    EXPECT_NE (stateXml::parseText (nested (3)), nullptr);
    EXPECT_NE (stateXml::parseText ("<?xml version=\"1.0\"?>\r\n<!-- a comment -->\r\n<PARAMS a='1'><CABLES><CABLE/></CABLES></PARAMS>"), nullptr);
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
    EXPECT_NE (stateXml::parseText (juce::String::fromUTF8 ("<PARAMS name='Caf\xc3\xa9'/>")), nullptr);
}
