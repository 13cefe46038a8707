#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Six-channel stereo mixer with a preamp on channel 1, pan inputs and an envelope output.
class Conflux : public Module
{
public:
    Conflux (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 6> channelLevels {};
    std::array<std::atomic<float>, 2> outLevels {};

private:
    std::array<float, 6> levelPeaks {}; // of this host buffer's runs so far
    std::array<float, 2> outPeaks {};

    std::array<std::atomic<float>*, 6> level {};
    std::array<std::atomic<float>*, 6> pan {};
    std::atomic<float>* gain = nullptr;
    std::atomic<float>* master = nullptr;

    float follower = 0.0f;
    float followerCoefficient = 0.0f;

    std::array<dsp::KnobGlide, 6> channelGain, panKnob;
    dsp::KnobGlide masterGain;
};
} // namespace vexlor
