#include "modules/ContactPlate.h"

namespace vexlor
{
ContactPlate::ContactPlate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{

    addOutput ("pitch", controlVoltage);
    addOutput ("pulse", gate);
    addOutput ("press", controlVoltage);

    transpose = parameter (state, ".transpose");
    glide = parameter (state, ".glide");
}

void ContactPlate::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
