#include "support/AllocationCounter.h"
#include "support/ProcessorFixture.h"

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

    juce::AudioBuffer<float> buffer (2, 256);
    for (int block = 0; block < 50; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block, 0.8f), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 39 + block), 3);
        midi.addEvent (juce::MidiMessage::programChange (1, block % 9), 5);

        const int made = vexlor::test::heapAllocationsDuring ([&] { processor->processBlock (buffer, midi); });
        ASSERT_EQ (made, 0) << "block " << block;
    }
}
