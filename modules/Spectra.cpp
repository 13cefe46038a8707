#include "modules/Spectra.h"

namespace vexlor
{
Spectra::Spectra (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("in", audio);
    addInput ("mod", audio);
    addInput ("tiltCv", controlVoltage);
    addOutput ("odd", audio);
    addOutput ("even", audio);
    addOutput ("all", audio);

    for (size_t c = 0; c < band.size(); ++c)
        band[c] = parameter (state, ".b" + juce::String ((int) c + 1) + "");
    q = parameter (state, ".q");
    response = parameter (state, ".response");
    tilt = parameter (state, ".tilt");
    level = parameter (state, ".level");
}

void Spectra::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
