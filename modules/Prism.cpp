#include "modules/Prism.h"

namespace vexlor
{
Prism::Prism (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 3; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 3; ++c)
        addInput ("cv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 3; ++c)
        addOutput ("out" + juce::String (c), audio);

    for (size_t c = 0; c < freq.size(); ++c)
        freq[c] = parameter (state, juce::String ((int) c + 1) + ".freq");
    for (size_t c = 0; c < q.size(); ++c)
        q[c] = parameter (state, juce::String ((int) c + 1) + ".q");
    for (size_t c = 0; c < lev.size(); ++c)
        lev[c] = parameter (state, juce::String ((int) c + 1) + ".lev");
    for (size_t c = 0; c < morph.size(); ++c)
        morph[c] = parameter (state, juce::String ((int) c + 1) + ".morph");
}

void Prism::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
