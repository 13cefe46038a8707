// Runs a fuzz harness over its seeds and the inputs named on the command line (files, or folders
// of them), once each, without libFuzzer: the sanitizer build's compiler need not be clang. The
// test command replays every harness this way, so the shapes its seeds hold stay covered.

#include <juce_core/juce_core.h>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
    const auto seeds = juce::File::createTempFile ("fuzz-seeds");
    setenv ("KZTA_FUZZ_WRITE_SEEDS", seeds.getFullPathName().toRawUTF8(), 1);
    LLVMFuzzerInitialize (&argc, &argv);

    auto inputs = seeds.findChildFiles (juce::File::findFiles, false);
    for (int i = 1; i < argc; ++i)
    {
        const auto place = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        if (place.isDirectory())
            inputs.addArray (place.findChildFiles (juce::File::findFiles, false));
        else
            inputs.add (place);
    }

    inputs.sort();
    int replayed = 0;
    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        if (input.loadFileAsData (bytes))
        {
            LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            ++replayed;
        }
    }

    seeds.deleteRecursively();
    std::printf ("%d of %d inputs replayed\n", replayed, inputs.size());
    return replayed > 0 && replayed == inputs.size() ? 0 : 1;
}
