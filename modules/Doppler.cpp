#include "modules/Doppler.h"

namespace vexlor
{
Doppler::Doppler (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("in", audio);
    addInput ("cv", controlVoltage);
    addOutput ("up", audio);
    addOutput ("down", audio);
    addOutput ("ring", audio);

    shift = parameter (state, ".shift");
    mix = parameter (state, ".mix");
}

void Doppler::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
