#include "modules/MemoryCore.h"

namespace vexlor
{
MemoryCore::MemoryCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("pitchIn", controlVoltage);
    addInput ("gateIn", gate);
    addInput ("clkIn", gate);
    addOutput ("pitch", controlVoltage);
    addOutput ("gate", gate);
    addOutput ("bar", gate);

    bars = parameter (state, ".bars");
    tempo = parameter (state, ".tempo");
    rec = parameter (state, ".rec");
    play = parameter (state, ".play");
    overdub = parameter (state, ".overdub");
    quant = parameter (state, ".quant");
    events.reserve ((size_t) maxEvents);
}

void MemoryCore::process (int n)
{
    clearOutputs (n);
}

void MemoryCore::clearLoop()
{
    const juce::SpinLock::ScopedLockType lock (eventLock);
    events.clear();
    eventCount.store (0);
}
} // namespace vexlor
