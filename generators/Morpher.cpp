#include "generators/Morpher.h"
#include "modules/FlightComputer.h"

VexlorProcessor::Morpher::Morpher (VexlorProcessor& owner) : processor (owner) {}

VexlorProcessor::Morpher::~Morpher()
{
    stopTimer();
}

void VexlorProcessor::Morpher::timerCallback()
{
    auto* first = processor.programComputers.module[0];
    if (first == nullptr)
        return;

    const int changes = first->changeCount.load();
    if (changes != lastCounter)
    {
        lastCounter = changes;
        first->loadedSlot.store (first->activeSlot.load());
    }
}
