#include "modules/Pulsar.h"

namespace vexlor
{
Pulsar::Pulsar (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("clkIn", gate);
    addInput ("ratIn", gate);
    addOutput ("tick", gate);
    addOutput ("divA", gate);
    addOutput ("divB", gate);
    addOutput ("ratchet", gate);
    addOutput ("tock", gate);

    rate = parameter (state, ".rate");
    swing = parameter (state, ".swing");
    run = parameter (state, ".run");
    divA = parameter (state, ".divA");
    divB = parameter (state, ".divB");
    rule = parameter (state, ".rule");
    limit = parameter (state, ".limit");
    density = parameter (state, ".density");
    divisionSet = parameter (state, ".set");
}

void Pulsar::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
