#include "modules/Orbit.h"

namespace vexlor
{
Orbit::Orbit (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("clk", gate);
    addOutput ("cv", controlVoltage);
    addOutput ("pulse", gate);

    fetchTrack (state, track, {});
}

void Orbit::fetchTrack (juce::AudioProcessorValueTreeState& state, TrackParameters& p, const juce::String& letter)
{
    p.rate = parameter (state, letter + ".rate");
    p.steps = parameter (state, letter + ".steps");
    p.glide = parameter (state, letter + ".glide");
    p.run = parameter (state, letter + ".run");
    p.root = parameter (state, letter + ".root");
    p.scale = parameter (state, letter + ".scale");
    p.quantise = parameter (state, letter + ".quant");
    for (size_t k = 0; k < p.stages.size(); ++k)
        p.stages[k] = parameter (state, letter + ".s" + juce::String ((int) k + 1));
}

void Orbit::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    sequencer.prepare (newSampleRate);
}

void Orbit::process (int n)
{
    n = juce::jmin (clipToBuffer (n, outputs[0].buffer), clipToBuffer (n, outputs[1].buffer),
                    clipToBuffer (n, inputs[0].buffer));
    sequencer.process (SequencerTrack::read (track, sampleRate), inputData (0), outputData (0), outputData (1), n);
    currentStep.store (sequencer.stage(), std::memory_order_relaxed);
}
} // namespace vexlor
