#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Noise, wandering, quantised and stored random voltages from one generator.
class UncertaintyDrive : public Module
{
public:
    UncertaintyDrive (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 2> fluctLamps {};
    std::atomic<bool> resetRequest { false }; // set by the random patch generator

private:
    std::atomic<float>* rate1 = nullptr;
    std::atomic<float>* rate2 = nullptr;
    std::atomic<float>* bits = nullptr;
    std::atomic<float>* skew = nullptr;
};
} // namespace vexlor
