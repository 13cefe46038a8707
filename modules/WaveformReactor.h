#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Sine oscillator folded through a second sine, with a modulation oscillator.
class WaveformReactor : public Module
{
public:
    WaveformReactor (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::atomic<float> modLamp { 0.5f };

private:
    std::atomic<float>* coarse = nullptr;
    std::atomic<float>* fine = nullptr;
    std::atomic<float>* transpose = nullptr;
    std::atomic<float>* timbre = nullptr;
    std::atomic<float>* sym = nullptr;
    std::atomic<float>* order = nullptr;
    std::atomic<float>* modFreq = nullptr;
    std::atomic<float>* modWave = nullptr;
    std::atomic<float>* modDest = nullptr;
    std::atomic<float>* modIndex = nullptr;
};
} // namespace vexlor
