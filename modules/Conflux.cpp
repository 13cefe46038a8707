#include "modules/Conflux.h"

namespace vexlor
{
Conflux::Conflux (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 6; ++c)
        addInput ("in" + juce::String (c), audio);
    addInput ("panCv1", controlVoltage);
    addInput ("panCv2", controlVoltage);
    addOutput ("outL", audio);
    addOutput ("outR", audio);
    addOutput ("env", controlVoltage);

    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < pan.size(); ++c)
        pan[c] = parameter (state, juce::String ((int) c + 1) + ".pan");
    gain = parameter (state, ".gain");
    master = parameter (state, ".master");
}

void Conflux::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
