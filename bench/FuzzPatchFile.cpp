// libFuzzer harness for library patch files: whatever a patch file holds, the library's hint
// (which reads only the root's start tag), reading and loading it are clean, and the processor
// plays on. Each input is written as a patch file of "My Patches".

#include "bench/FuzzSupport.h"
#include "engine/PatchFiles.h"
#include "generators/GlobalSettings.h"
#include "generators/PatchLibrary.h"

using namespace vexlor;

namespace
{
// The default patch as the library writes it, and the hostile shapes: bytes that are not UTF-8 in
// the root's start tag and after it, a start tag followed by garbage, a byte-order mark, comments
// and a document type before the root, deep nesting, numbers with exponents of any length.
fuzz::Seeds seeds()
{
    const auto patch = fuzz::processor().createStateXml()->toString();
    return {
        { "default", fuzz::bytesOf (patch) },
        { "invalid-utf8-in-the-root", fuzz::rawBytes ("<PARAMS\xF9/>") },
        { "invalid-utf8-after-the-root", fuzz::rawBytes ("<PARAMS patchIdea='x'><A b='\xC3'/></PARAMS>") },
        { "start-tag-then-garbage", fuzz::bytesOf ("<?xml version=\"1.0\"?>\r\n<!-- a > comment -->\r\n<PARAMS patchIdea=\"a > b\" patchName='Q'>\r\n<PARAM id=") },
        { "byte-order-mark", fuzz::rawBytes ("\xEF\xBB\xBF<!DOCTYPE PARAMS><PARAMS patchName='B'/>") },
        { "deep-nesting", fuzz::bytesOf (juce::String::repeatedString ("<PARAMS>", 30000)) },
        { "long-exponents", fuzz::bytesOf ("<PARAMS theme='1e4294967297' cableway='-2147483648' preset='1e2147483648'>"
                                           "<PARAM id='osc1.timbre' value='1e4294967297'/><PARAM id='osc1.coarse' value='-1e99999999999'/>"
                                           "<CABINET size='24' modules='midi,osc1@1e2147483648,out'/>"
                                           "<CABLES><CABLE sk='midi' sp='-2147483648' dk='osc1' dp='1e4294967297'/></CABLES></PARAMS>") },
    };
}

juce::File patchFileOfTheRun()
{
    static const auto file = [] {
        ensurePatchFolders();
        return getPatchesFolder().getChildFile ("My Patches").getChildFile ("Fuzzed.k500v");
    }();
    return file;
}
} // namespace

KZTA_FUZZ_SEEDS (seeds)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static juce::PropertySet settings;
    useGlobalSettings (&settings);

    auto& p = fuzz::processor();
    if (! patchFileOfTheRun().replaceWithData (data, size))
        return 0;

    if (const auto root = readPatchFileRoot (patchFileOfTheRun()))
        root->getStringAttribute ("patchIdea");
    loadLibraryPatch (p, patchFileOfTheRun(), {});
    fuzz::expectFinitePlaying();
    return 0;
}
