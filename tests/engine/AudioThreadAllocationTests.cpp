#include "support/ProcessorFixture.h"
#include <cstdlib>
#include <new>

// Counts the allocations of the thread that asked for it, so a block run can prove it allocates
// nothing.
namespace
{
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

        countingAllocations = true;
        allocationCount = 0;
        processor->processBlock (buffer, midi);
        countingAllocations = false;

        ASSERT_EQ (allocationCount, 0) << "block " << block;
    }
}
