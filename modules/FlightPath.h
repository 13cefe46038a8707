#pragma once

#include "engine/Module.h"
#include "modules/SequencerTrack.h"

namespace vexlor
{
// Dual 16-stage step sequencer with tracks A and B.
class FlightPath : public Module
{
public:
    FlightPath (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<int>, 2> currentStep {};

private:
    std::array<TrackParameters<16>, 2> track {};
    std::array<SequencerTrack, 2> sequencer {};
};
} // namespace vexlor
