#include "modules/VoidChamber.h"

namespace vexlor
{
VoidChamber::VoidChamber (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("inL", audio);
    addInput ("inR", audio);
    addOutput ("outL", audio);
    addOutput ("outR", audio);

    pre = parameter (state, ".pre");
    size = parameter (state, ".size");
    decay = parameter (state, ".decay");
    damp = parameter (state, ".damp");
    diffusion = parameter (state, ".diff");
    mod = parameter (state, ".mod");
    mix = parameter (state, ".mix");
}

void VoidChamber::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
