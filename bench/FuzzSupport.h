#pragma once

#include "engine/VexlorProcessor.h"
#include <cstdint>
#include <cstdlib>

// Shared by the fuzz harnesses (libFuzzer targets in the fuzz build, seed replays in the sanitizer
// build): one processor for the whole run, the seeds each harness starts from, and the checks
// that the processor still plays.
namespace vexlor::fuzz
{
// One processor for the whole run. It and JUCE's initialiser are left for the process exit to
// reclaim: libFuzzer exits from inside its own loop, after static destruction has begun.
inline VexlorProcessor& processor()
{
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = [] {
        auto* p = new VexlorProcessor();
        p->prepareToPlay (48000.0, 64);
        return p;
    }();
    juce::ignoreUnused (juceInitialiser);
    return *instance;
}

using Seeds = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

inline juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// The bytes of a literal as they stand, without its terminating zero: for bytes that are no UTF-8.
template <size_t length>
juce::MemoryBlock rawBytes (const char (&text)[length]) { return { text, length - 1 }; }

// Writes the seeds, one file each, into the folder that KZTA_FUZZ_WRITE_SEEDS names, when it is set.
inline void writeSeedsWhenAsked (const std::function<Seeds()>& makeSeeds)
{
    const auto* folderName = std::getenv ("KZTA_FUZZ_WRITE_SEEDS");
    if (folderName == nullptr)
        return;

    const juce::File folder (folderName);
    folder.createDirectory();
    for (const auto& [name, bytes] : makeSeeds())
        folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

// The harness's libFuzzer initialiser: it writes the harness's seeds when asked.
#define KZTA_FUZZ_SEEDS(makeSeeds)                                \
    extern "C" int LLVMFuzzerInitialize (int*, char***)           \
    {                                                             \
        vexlor::fuzz::writeSeedsWhenAsked (makeSeeds);            \
        return 0;                                                 \
    }

// Bytes from outside as JUCE's X11 clipboard makes a string of them: unchecked.
inline juce::String uncheckedText (const std::uint8_t* data, std::size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) std::min (size, (std::size_t) 1 << 24));
}

// A block with a note played: every sample must be a finite number.
inline void expectFinitePlaying()
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
    processor().processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                __builtin_trap();
}
} // namespace vexlor::fuzz
