#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Frequency shifter built on a pair of all-pass phase networks.
class Doppler : public Module
{
public:
    Doppler (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::atomic<float> shiftLevel { 0.0f };

private:
    std::atomic<float>* shift = nullptr;
    std::atomic<float>* mix = nullptr;
};
} // namespace vexlor
