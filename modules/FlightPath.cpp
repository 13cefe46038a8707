/*
 * Runs two sequencer tracks side by side, each with its own clock input, control voltage output
 * and pulse output. process reads each track's parameters once per block, lets the sequencer fill
 * its two buffers and then publishes the stage it reached.
 */
#include "modules/FlightPath.h"

namespace vexlor
{
FlightPath::FlightPath (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // process addresses ports by number, so this order is fixed: the two clocks are inputs 0 and
    // 1, and each pulse directly follows its track's cv.
    addInput ("clkA", gate);
    addInput ("clkB", gate);
    addOutput ("cvA", controlVoltage);
    addOutput ("pulseA", gate);
    addOutput ("cvB", controlVoltage);
    addOutput ("pulseB", gate);

    for (size_t t = 0; t < 2; ++t)
        track[t].fetch (state, name + (t == 0 ? "A" : "B"));
}

void FlightPath::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    for (auto& t : sequencer)
        t.prepare (newSampleRate);
}

void FlightPath::process (int n)
{
    // Track t reads input t and writes outputs 2t (cv) and 2t + 1 (pulse).
    for (size_t t = 0; t < 2; ++t)
    {
        const int cvPort = 2 * (int) t;
        const int m = juce::jmin (clipToBuffer (n, outputs[(size_t) cvPort].buffer),
                                  clipToBuffer (n, outputs[(size_t) cvPort + 1].buffer),
                                  clipToBuffer (n, inputs[t].buffer));
        sequencer[t].process (SequencerTrack::read (track[t], sampleRate), inputData ((int) t),
                              outputData (cvPort), outputData (cvPort + 1), m);
        currentStep[t].store (sequencer[t].stage(), std::memory_order_relaxed);
    }
}
} // namespace vexlor
