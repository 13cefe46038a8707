#include "bench/RenderCases.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorFixture.h"
#include <thread>

using vexlor::test::ProcessorFixture;

TEST_F (ProcessorFixture, theBlockRunAllocatesNothingWithEveryModuleRunning)
{
    prepare (48000.0, 256);

    std::vector<int> everyModule ((size_t) processor->getGraph().getNumModules());
    std::iota (everyModule.begin(), everyModule.end(), 0);
    processor->getGraph().setInCabinet (everyModule);

    vexlor::test::FixedTempoPlayHead playHead;
    playHead.bpm = 128.0;
    processor->setPlayHead (&playHead);

    // Notes and program changes cut the buffer; controllers, pressure, pitch bend, clock and a long
    // system message are read where they lie and passed over.
    const juce::uint8 sysex[64] = {};
    juce::AudioBuffer<float> buffer (2, 256);
    midi.ensureSize (4096);
    for (int block = 0; block < 50; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block, 0.8f), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 39 + block), 3);
        midi.addEvent (juce::MidiMessage::programChange (1, block % 9), 5);
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 7);
        for (int k = 0; k < 32; ++k)
            midi.addEvent (vexlor::bench::ignoredMessage (k), 8 * k);

        const int made = vexlor::test::heapAllocationsDuring ([&] { processor->processBlock (buffer, midi); });
        ASSERT_EQ (made, 0) << "block " << block;
    }
}

TEST_F (ProcessorFixture, theBlockRunAllocatesNothingWhilePatchesAreSwappedUnderItsFade)
{
    prepare (48000.0, 256);

    // Another thread swaps patch after patch; each swap fades the output out and back in.
    std::atomic<bool> stop { false };
    std::atomic<int> swaps { 0 };
    std::thread swapper ([&]
    {
        for (int program = 1; ! stop; program = program % 20 + 1, ++swaps)
            processor->loadFactoryPatch (program);
    });

    juce::AudioBuffer<float> buffer (2, 256);
    for (int block = 0; block < 400 && (block < 50 || swaps < 3); ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

        const int made = vexlor::test::heapAllocationsDuring ([&] { processor->processBlock (buffer, midi); });
        ASSERT_EQ (made, 0) << "block " << block;

        // Paced, as a host's audio thread is: one that renders without a pause holds the graph's
        // spin lock nearly all the time, and the swaps would wait for it instead of the fade.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    stop = true;
    swapper.join();
    EXPECT_GE (swaps.load(), 3);
}
