// libFuzzer harness for the host state: whatever bytes arrive through setStateInformation, the
// processor must refuse or load them cleanly, save again and go on playing.
//
// Half of the inputs are taken as raw blobs; the other half as XML text, wrapped the way a host
// stores a state, so the fuzzer reaches the state reader rather than only the blob header.

#include "bench/FuzzSupport.h"

using vexlor::fuzz::processor;

namespace
{
juce::String repeated (const juce::String& piece, int times) { return juce::String::repeatedString (piece, times); }

// The first count valid cables of the graph, in index order, as "CABLE" children.
juce::String distinctCables (int count)
{
    auto& graph = processor().getGraph();
    juce::MemoryOutputStream out;

    for (int s = 0; s < graph.getNumModules(); ++s)
        for (int sp = 0; sp < (int) graph.getModule (s)->outputs.size(); ++sp)
            for (int d = 0; d < graph.getNumModules(); ++d)
                for (int dp = 0; dp < (int) graph.getModule (d)->inputs.size(); ++dp)
                {
                    if (count == 0)
                        return out.toString();
                    if (! graph.isValidCable ({ s, sp, d, dp }))
                        continue;

                    out << "<CABLE sk='" << processor().moduleNameAt (s) << "' sp='" << sp << "' dk='"
                        << processor().moduleNameAt (d) << "' dp='" << dp << "'/>";
                    --count;
                }
    return out.toString();
}

// Seeds for the corpus: the default state's XML and the same with loops and odd cables, then the
// hostile shapes the reader bounds (each within the run's 200,000-byte input length): nesting with
// its "/>" or "</" hidden where the parser does not read a close, an instruction before a text,
// entities (a value of nothing else among them), lists beyond what the instrument uses, and
// numbers with exponents of any length and integers beyond int.
vexlor::fuzz::Seeds seeds()
{
    const auto asText = [] (const juce::String& text) { return vexlor::fuzz::bytesOf ("\x01" + text); };
    auto xml = processor().createStateXml();
    auto* loops = xml->getChildByName ("LOOPS");
    auto* loop = loops->createNewChildElement ("LOOP");
    loop->setAttribute ("key", "loopC");
    loop->setAttribute ("ev", "0:0.2000:1,48000:0.2000:0,");

    vexlor::fuzz::Seeds made;
    made.emplace_back ("default-state", asText (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())));
    made.emplace_back ("small-state", asText (
        "<PARAMS preset='3'><CABINET size='12' modules='midi,seq@3,osc1'/><CABLES><CABLE sk='midi' sp='0' dk='osc1' dp='0'/>"
        "</CABLES><LOOPS><LOOP key='loopA' ev='1:1.0000:1,'/></LOOPS></PARAMS>"));

    const std::pair<const char*, juce::String> hostile[] = {
        { "slash-in-text", "<PARAMS>" + repeated ("<a>/>", 30000) },
        { "slash-in-attribute", "<PARAMS>" + repeated ("<N a=\"/>\">", 15000) },
        { "close-in-attribute", "<PARAMS>" + repeated ("<N a='</N>'>", 15000) },
        { "slash-in-comment", "<PARAMS>" + repeated ("<a><!--/>-->", 15000) },
        { "slash-in-cdata", "<PARAMS>" + repeated ("<a><![CDATA[/>]]>", 10000) },
        { "slash-in-instruction", "<PARAMS>" + repeated ("<a><?x />?>", 15000) },
        { "instruction-before-text", "<PARAMS><CABLES><?x?>text</CABLES></PARAMS>" },
        { "entities", "<!DOCTYPE PARAMS [<!ENTITY e '&e;'>]><PARAMS a='&e;&#x41;&amp;'>&<a><a>;&#0;</PARAMS>" },
        { "entities-in-a-value", "<PARAMS patchName='" + repeated ("&amp;", 30000) + "'/>" },
        { "many-cables", "<PARAMS><CABLES>" + distinctCables (3000) + "</CABLES></PARAMS>" },
        { "copies-of-a-cable", "<PARAMS><CABLES>" + repeated ("<CABLE sk='osc1' sp='0' dk='lpgA' dp='0'/>", 4000) + "</CABLES></PARAMS>" },
        { "long-cabinet-list", "<PARAMS><CABINET size='24' modules='" + repeated ("osc1,", 38000) + "'/></PARAMS>" },
        { "long-loop-text", "<PARAMS><LOOPS><LOOP key='loopA' ev='" + repeated ("5:0.5000:1,", 15000) + "'/></LOOPS></PARAMS>" },
        { "repeated-parameters", "<PARAMS>" + repeated ("<PARAM id='osc1.coarse' value='300'/><PARAM id='no.such' value='1'/>", 2500) + "</PARAMS>" },
        { "long-exponents", "<PARAMS preset='-2147483648' animSpeed='1e2147483648' zoom='1e-99999999999' theme='1e4294967297'>"
                            "<PARAM id='osc1.timbre' value='1e4294967297'/><PARAM id='osc1.sym' value='-1e99999999999'/>"
                            "<PARAM id='osc1.fine' value='0.000000000000000000045e20'/><PARAM id='prgA.slots' value='1e-2147483649'/>"
                            "<CABINET size='1e99999999999' modules='midi,osc1@1e4294967297,out@-2147483648'/>"
                            "<CABLES><CABLE sk='midi' sp='1e2147483648' dk='osc1' dp='-2147483648'/></CABLES>"
                            "<LOOPS><LOOP key='loopA' ev='-2147483648:1e4294967297:1,5:1e-99999999999:1e2147483648,'/></LOOPS></PARAMS>" },
    };
    for (auto& [name, hostileText] : hostile)
        made.emplace_back (juce::String ("hostile-") + name, asText (hostileText));

    juce::MemoryBlock blob;
    processor().getStateInformation (blob);
    juce::MemoryBlock raw ("\x00", 1);
    raw.append (blob.getData(), blob.getSize());
    made.emplace_back ("default-blob", raw);
    return made;
}
} // namespace

KZTA_FUZZ_SEEDS (seeds)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    auto& p = processor();
    const bool asText = (data[0] & 1) != 0;

    if (asText)
    {
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) size);
        blob.write (data + 1, size - 1);
        blob.writeByte (0);
        p.setStateInformation (blob.getData(), (int) blob.getDataSize());
    }
    else
    {
        p.setStateInformation (data + 1, (int) size - 1);
    }

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    vexlor::fuzz::expectFinitePlaying();
    return 0;
}
