/*
 * Feeds one clock input through a twelve-stage track that fills a control voltage and a pulse
 * buffer, then publishes the stage reached.
 */
#include "modules/Orbit.h"

namespace vexlor
{
Orbit::Orbit (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("clk", gate);
    addOutput ("cv", controlVoltage);
    addOutput ("pulse", gate);

    track.fetch (state, name);
}

void Orbit::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    sequencer.prepare (newSampleRate);
}

void Orbit::process (int n)
{
    // The shortest of the three buffers sets the length, so the track neither reads nor writes
    // past one.
    n = juce::jmin (clipToBuffer (n, outputs[0].buffer), clipToBuffer (n, outputs[1].buffer),
                    clipToBuffer (n, inputs[0].buffer));
    sequencer.process (SequencerTrack::read (track, sampleRate), inputData (0), outputData (0), outputData (1), n);
    currentStep.store (sequencer.stage(), std::memory_order_relaxed);
}
} // namespace vexlor
