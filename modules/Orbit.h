#pragma once

#include "engine/Module.h"
#include "modules/SequencerTrack.h"

namespace vexlor
{
// Twelve-stage step sequencer.
class Orbit : public Module
{
public:
    Orbit (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<int> currentStep { 0 };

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
        std::array<std::atomic<float>*, 12> stages {};
    };
    TrackParameters track {};
    SequencerTrack sequencer;

    void fetchTrack (juce::AudioProcessorValueTreeState&, TrackParameters&, const juce::String& letter);
};
} // namespace vexlor
