#include "modules/WarpCore.h"

namespace vexlor
{
WarpCore::WarpCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("pitch", controlVoltage);
    addInput ("twist", controlVoltage);
    addOutput ("final", audio);
    addOutput ("modosc", audio);

    coarse = parameter (state, ".coarse");
    fine = parameter (state, ".fine");
    transpose = parameter (state, ".transpose");
    twist = parameter (state, ".twist");
    crush = parameter (state, ".crush");
    modFreq = parameter (state, ".modfreq");
    modDest = parameter (state, ".moddest");
    modIndex = parameter (state, ".modindex");
}

void WarpCore::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
