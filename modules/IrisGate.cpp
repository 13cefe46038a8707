#include "modules/IrisGate.h"

namespace vexlor
{
IrisGate::IrisGate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 4; ++c)
        addInput ("cv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 4; ++c)
        addOutput ("out" + juce::String (c), audio);

    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < mode.size(); ++c)
        mode[c] = parameter (state, juce::String ((int) c + 1) + ".mode");
}

void IrisGate::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
