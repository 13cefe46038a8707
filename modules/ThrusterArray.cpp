#include "modules/ThrusterArray.h"

namespace vexlor
{
ThrusterArray::ThrusterArray (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("trig" + juce::String (c), gate);
    for (int c = 1; c <= 4; ++c)
        addOutput ("env" + juce::String (c), controlVoltage);

    for (size_t c = 0; c < attack.size(); ++c)
        attack[c] = parameter (state, juce::String ((int) c + 1) + ".attack");
    for (size_t c = 0; c < decay.size(); ++c)
        decay[c] = parameter (state, juce::String ((int) c + 1) + ".decay");
    for (size_t c = 0; c < mode.size(); ++c)
        mode[c] = parameter (state, juce::String ((int) c + 1) + ".mode");
}

void ThrusterArray::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
