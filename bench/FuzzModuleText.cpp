// libFuzzer harness for pasted module text: whatever bytes another program puts on the clipboard,
// the paste offer and the paste take them or refuse them cleanly, and the processor plays on.

#include "bench/FuzzSupport.h"
#include "engine/ModuleKeys.h"
#include "generators/ModuleText.h"

using namespace vexlor;

namespace
{
// A copy of an oscillator and of a sequencer, the same with other line ends, and the hostile
// shapes: bytes that are not UTF-8 at the end, one very long line, values that are no numbers or
// have exponents of any length, and suffixes that build another module's id.
fuzz::Seeds seeds()
{
    auto& p = fuzz::processor();
    const auto osc = moduleText (p, "osc1", "osc");
    return {
        { "osc", fuzz::bytesOf (osc) },
        { "osc-crlf", fuzz::bytesOf (osc.replace ("\n", "\r\n")) },
        { "osc-cr", fuzz::bytesOf (osc.replace ("\n", "\r")) },
        { "seq", fuzz::bytesOf (moduleText (p, "seq1", "seq")) },
        { "invalid-utf8-at-the-end", fuzz::rawBytes ("kzta-module:osc\n\xF9") },
        { "invalid-utf8-in-a-value", fuzz::rawBytes ("kzta-module:osc\n.timbre=\xC3\n.sym=2") },
        { "long-line", fuzz::bytesOf ("kzta-module:osc\n" + juce::String::repeatedString ("x", 150000) + "=1") },
        { "not-numbers", fuzz::bytesOf ("kzta-module:osc\n.timbre=nan\n.sym=inf\n.fine=1e999\n2.timbre=9\n.coarse=\n") },
        { "long-exponents", fuzz::bytesOf ("kzta-module:osc\n.timbre=1e2147483648\n.sym=1e4294967297\n.fine=-1e99999999999\n.modindex=1e-99999999999\n") },
    };
}
} // namespace

KZTA_FUZZ_SEEDS (seeds)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = fuzz::processor();
    const auto text = fuzz::uncheckedText (data, size);

    for (const auto* key : { "osc1", "seq1" })
    {
        isModuleTextFor (text, typeCodeOfKey (key));
        pasteModuleText (p, key, text);
    }

    fuzz::expectFinitePlaying();
    return 0;
}
