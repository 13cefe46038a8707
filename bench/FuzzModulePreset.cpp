// libFuzzer harness for user module preset files: whatever a preset file holds, reading it,
// matching a module against it (what the preset button shows) and applying it are clean, and the
// processor plays on. Each input is written as a preset file of the oscillators.

#include "bench/FuzzSupport.h"
#include "generators/ModulePresets.h"

using namespace vexlor;

namespace
{
// A preset as the program writes it, the same with other line ends, and the hostile shapes: bytes
// that are not UTF-8, one very long line, blanks, values that are no numbers or have exponents of
// any length.
fuzz::Seeds seeds()
{
    juce::StringArray lines;
    for (const auto& [suffix, value] : fuzz::processor().getModuleParameterValues ("osc1"))
        lines.add (suffix + "=" + juce::String ((double) value, 6));
    const auto written = lines.joinIntoString ("\r\n");

    return {
        { "written", fuzz::bytesOf (written) },
        { "lf", fuzz::bytesOf (written.replace ("\r\n", "\n")) },
        { "cr", fuzz::bytesOf (written.replace ("\r\n", "\r")) },
        { "blanks-and-comments", fuzz::bytesOf ("  .timbre  =  4.5  \n\nno equals\n=3\n.sym=\n") },
        { "invalid-utf8", fuzz::rawBytes (".timbre=3\r\n.sym=\xF9") },
        { "long-line", fuzz::bytesOf (juce::String::repeatedString ("y", 30000) + "=1") },
        { "not-numbers", fuzz::bytesOf (".timbre=nan\n.sym=-inf\n.fine=1e999\n2.timbre=9\n") },
        { "long-exponents", fuzz::bytesOf (".timbre=1e2147483648\r\n.sym=1e4294967297\r\n.fine=-1e99999999999\r\n.modindex=1e-99999999999\r\n") },
    };
}

juce::File presetFileOfTheRun()
{
    static const auto file = [] {
        const auto f = getModulePresetFolder ("osc").getChildFile ("Fuzzed.txt");
        f.getParentDirectory().createDirectory();
        return f;
    }();
    return file;
}
} // namespace

KZTA_FUZZ_SEEDS (seeds)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = fuzz::processor();
    if (! presetFileOfTheRun().replaceWithData (data, size))
        return 0;

    presetNameFor (p, "osc1", "osc");
    p.setModuleParameterValues ("osc1", readModulePreset ("osc", "Fuzzed"));
    fuzz::expectFinitePlaying();
    return 0;
}
