#include "modules/WaveformReactor.h"

namespace vexlor
{
WaveformReactor::WaveformReactor (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("pitch", controlVoltage);
    addInput ("timbre", controlVoltage);
    addOutput ("final", audio);
    addOutput ("sine", audio);
    addOutput ("modosc", audio);

    coarse = parameter (state, ".coarse");
    fine = parameter (state, ".fine");
    transpose = parameter (state, ".transpose");
    timbre = parameter (state, ".timbre");
    sym = parameter (state, ".sym");
    order = parameter (state, ".order");
    modFreq = parameter (state, ".modfreq");
    modWave = parameter (state, ".modwave");
    modDest = parameter (state, ".moddest");
    modIndex = parameter (state, ".modindex");
}

void WaveformReactor::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
