#include "modules/Bulkhead.h"

namespace vexlor
{
Bulkhead::Bulkhead (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // Channels 1 and 2 carry control voltages, 3 and 4 audio; each "mod" input is a control voltage.
    for (int c = 1; c <= 4; ++c)
    {
        addInput ("in" + juce::String (c), c <= 2 ? controlVoltage : audio);
        addInput ("mod" + juce::String (c), controlVoltage);
    }
    for (int c = 1; c <= 4; ++c)
        addOutput ("out" + juce::String (c), c <= 2 ? controlVoltage : audio);

    for (size_t c = 0; c < type.size(); ++c)
        type[c] = parameter (state, juce::String ((int) c + 1) + ".type");
    for (size_t c = 0; c < k1.size(); ++c)
        k1[c] = parameter (state, juce::String ((int) c + 1) + ".k1");
    for (size_t c = 0; c < k2.size(); ++c)
        k2[c] = parameter (state, juce::String ((int) c + 1) + ".k2");
}

void Bulkhead::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
