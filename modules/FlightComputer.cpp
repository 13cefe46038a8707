#include "modules/FlightComputer.h"

namespace vexlor
{
FlightComputer::FlightComputer (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("advIn", gate);
    addOutput ("chg", gate);

    rate = parameter (state, ".rate");
    run = parameter (state, ".run");
    order = parameter (state, ".order");
    slots = parameter (state, ".slots");
    morph = parameter (state, ".morph");
}

void FlightComputer::process (int n)
{
    clearOutputs (n);
}

void FlightComputer::programChange (int program) noexcept
{
    const int slotCount = juce::jlimit (2, 8, (int) std::round (valueOf (slots)));
    currentSlot = juce::jlimit (0, slotCount - 1, program);
    activeSlot.store (currentSlot);
    changeCount.fetch_add (1);
    pulseCountdown = pulseLength;
}
} // namespace vexlor
