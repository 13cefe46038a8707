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
    struct TrackParameters
    {
        std::atomic<float>* rate = nullptr;
        std::atomic<float>* steps = nullptr;
        std::atomic<float>* glide = nullptr;
        std::atomic<float>* run = nullptr;
        std::atomic<float>* root = nullptr;
        std::atomic<float>* scale = nullptr;
        std::atomic<float>* quantise = nullptr;
        std::array<std::atomic<float>*, 16> stages {};
    };
    std::array<TrackParameters, 2> track {};
    std::array<SequencerTrack, 2> sequencer {};

    void fetchTrack (juce::AudioProcessorValueTreeState&, TrackParameters&, const juce::String& letter);
};
} // namespace vexlor
