#include "engine/FactoryPatches.h"
#include "generators/Morpher.h"
#include "generators/PatchLibrary.h"
#include "generators/ProgramSlots.h"
#include "support/ProcessorFixture.h"
#include "support/TemporaryHome.h"
#include <thread>

// A patch changed while a note sounds comes in without a click, as a host plays it: an audio thread
// renders buffer after buffer while the test, the message thread, switches through the factory
// patches with the host's program call, through some with a MIDI program change that the program
// computer turns into a slot load, and swaps one pair in each of the other ways a patch comes in.
using namespace vexlor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int bufferSize = 512;
constexpr int twentyMilliseconds = 960;

// The audio thread: renders a buffer every millisecond, ten times as fast as a device would ask,
// from the first, which starts the held note, and keeps the last few seconds of both channels; a
// program change handed to it goes into the next buffer.
class HostAudioThread
{
public:
    static constexpr int keptBuffers = 4096;

    explicit HostAudioThread (VexlorProcessor& p) : processor (p)
    {
        for (auto* channel : { &left, &right })
            channel->resize ((size_t) keptBuffers * bufferSize);
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread()
    {
        stop = true;
        thread.join();
    }

    int buffersRendered() const { return rendered.load(); }
    void sendProgramChange (int program) { programChange = program; }

    void waitUntilRendered (int count) const
    {
        while (rendered.load() < count)
            std::this_thread::yield();
    }

    // Sample i from the start of the render, of one channel; only the kept seconds.
    float sample (bool leftChannel, int i) const
    {
        return (leftChannel ? left : right)[(size_t) i % left.size()];
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, bufferSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);

        for (auto next = std::chrono::steady_clock::now(); ! stop; std::this_thread::sleep_until (next))
        {
            next += std::chrono::milliseconds (1);
            if (const int program = programChange.exchange (-1); program >= 0)
                midi.addEvent (juce::MidiMessage::programChange (1, program), 0);

            processor.processBlock (buffer, midi);

            const auto at = (size_t) (rendered.load() % keptBuffers) * bufferSize;
            std::copy_n (buffer.getReadPointer (0), bufferSize, left.begin() + (std::ptrdiff_t) at);
            std::copy_n (buffer.getReadPointer (1), bufferSize, right.begin() + (std::ptrdiff_t) at);
            rendered.fetch_add (1);
        }
    }

    VexlorProcessor& processor;
    std::vector<float> left, right;
    std::atomic<int> rendered { 0 }, programChange { -1 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

// Notes the buffer the audio thread was rendering when a swap first changed a parameter: the
// first buffer a swap can have changed.
struct FirstChange : juce::AudioProcessorListener
{
    const HostAudioThread* host = nullptr;
    std::atomic<int> buffer { -1 };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        int none = -1;
        if (host != nullptr)
            buffer.compare_exchange_strong (none, host->buffersRendered());
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

struct PatchSwapFixture : test::ProcessorFixture
{
    // A tenth of a second of each patch before the next swap, which the check's windows fit in.
    static constexpr int buffersBetweenSwaps = 10;

    FirstChange firstChange;

    void SetUp() override
    {
        prepare (sampleRate, bufferSize);
        processor->addListener (&firstChange);
    }

    void TearDown() override { processor->removeListener (&firstChange); }

    // Runs the swap while the host plays, then checks that it did not click. Everything a swap
    // changes takes effect where a buffer starts: from the one the audio thread was rendering at
    // the swap's first change to the one after it returned, or to the first that comes out of
    // silence, where a fade brings the new patch in. No step where two of those buffers meet may
    // outdo the largest second difference that the sound made of itself in the 20 ms before, or
    // that the new patch makes in 20 ms once it has come in.
    void swapWithoutAClick (HostAudioThread& host, const juce::String& name, const std::function<void()>& swap)
    {
        firstChange.host = &host;
        firstChange.buffer = -1;
        const int called = host.buffersRendered();
        swap();
        const int returned = host.buffersRendered();
        host.waitUntilRendered (returned + buffersBetweenSwaps);

        const int first = firstChange.buffer >= 0 ? (int) firstChange.buffer : called;
        int last = returned;
        for (int buffer = first + 1; buffer < returned; ++buffer)
            if (isSilentBuffer (host, buffer - 1) && ! isSilentBuffer (host, buffer))
                last = buffer;
        const int settled = (last + 2) * bufferSize; // past a fade in

        for (bool left : { true, false })
        {
            const float newPatch = largestSecondDifference (host, left, settled, settled + twentyMilliseconds);
            for (int start = first * bufferSize; start <= last * bufferSize; start += bufferSize)
            {
                const float own = juce::jmax (newPatch, largestSecondDifference (host, left, start - 1 - twentyMilliseconds, start - 1));
                EXPECT_LE (largestSecondDifference (host, left, start - 1, start + 1), own)
                    << name << (left ? ", left" : ", right") << ", buffer " << start / bufferSize - first;
            }
        }
    }

    // The largest second difference of a channel over samples [from, to).
    static float largestSecondDifference (const HostAudioThread& host, bool left, int from, int to)
    {
        float largest = 0.0f;
        for (int i = juce::jmax (from, 1); i < to; ++i)
            largest = juce::jmax (largest, std::abs (host.sample (left, i + 1) - 2.0f * host.sample (left, i) + host.sample (left, i - 1)));
        return largest;
    }

    static bool isSilentBuffer (const HostAudioThread& host, int buffer)
    {
        for (int i = buffer * bufferSize; i < (buffer + 1) * bufferSize; ++i)
            if (host.sample (true, i) != 0.0f || host.sample (false, i) != 0.0f)
                return false;
        return true;
    }
};
} // namespace

TEST_F (PatchSwapFixture, everyFactoryPatchFollowsTheOneBeforeThroughTheProgramCallWithoutAClick)
{
    const int count = (int) getFactoryPatches().size();
    processor->loadFactoryPatch (0);

    HostAudioThread host (*processor);
    host.waitUntilRendered (buffersBetweenSwaps);

    for (int k = 1; k <= count; ++k)
        swapWithoutAClick (host, juce::String (k - 1) + " to " + juce::String (k % count),
                           [&] { processor->setCurrentProgram (k % count); });
}

TEST_F (PatchSwapFixture, aMidiProgramChangeLoadsItsSlotWithoutAClick)
{
    // The slots hold factory patches, in pairs that click without a fade; the program computer
    // switches to a slot's patch at once.
    const int slotPatches[] = { 3, 4, 15, 16, 110, 111, 0 };
    for (int slot = 0; slot < (int) std::size (slotPatches); ++slot)
        storeProgramSlot (*processor, slot, "f:" + juce::String (slotPatches[slot]));
    setParameter ("prgA.slots", 8.0f);
    setParameter ("prgA.morph", 0.0f);
    auto& first = *processor->programComputers.module[0];

    HostAudioThread host (*processor);
    host.waitUntilRendered (buffersBetweenSwaps);

    for (int slot = 0; slot < (int) std::size (slotPatches); ++slot)
    {
        const int changes = first.changeCount.load();
        host.sendProgramChange (slot);
        while (first.changeCount.load() == changes)
            std::this_thread::yield();

        // What the morpher's timer does on its next tick.
        swapWithoutAClick (host, "slot " + juce::String (slot), [&] { processor->getMorpher().timerCallback(); });
        ASSERT_EQ (processor->getCurrentProgram(), slotPatches[slot]);
    }
}

TEST_F (PatchSwapFixture, theHostsStateTheBrowserAHistoryStepAndTheLibraryFadeTheSwapToo)
{
    // Each way swaps one patch for another, a pair that clicks without a fade, and begins from the
    // first.
    constexpr int from = 111, to = 0;
    test::TemporaryHome home;
    ensurePatchFolders();
    processor->loadFactoryPatch (to);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    ASSERT_TRUE (saveRunningPatch (*processor, userCategory, "Saved").wasOk());
    const auto file = libraryPatchFile (userCategory, "Saved");
    processor->loadFactoryPatch (from);

    auto& p = *processor;
    const auto backAgain = [&p] { p.loadFactoryPatch (from); };
    struct Way
    {
        const char* name;
        std::function<void()> before, swap;
    };
    const Way ways[] = {
        { "the host's state", backAgain, [&] { p.setStateInformation (state.getData(), (int) state.getSize()); } },
        { "the patch browser", backAgain, [&] { p.performUndoable ([&] { p.loadFactoryPatch (to); }); } },
        { "a history step", [&] { p.stepHistory (-1); }, [&] { p.stepHistory (+1); } },
        { "the library", backAgain, [&] { loadLibraryPatch (p, file, {}); } },
    };

    HostAudioThread host (*processor);
    for (const auto& way : ways)
    {
        way.before();
        host.waitUntilRendered (host.buffersRendered() + buffersBetweenSwaps);
        swapWithoutAClick (host, way.name, way.swap);
        EXPECT_EQ (p.getCurrentProgram(), to) << way.name;
    }
}
