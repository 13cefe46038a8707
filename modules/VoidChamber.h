#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Stereo reverb: pre-delay, four diffusers and an eight-line feedback delay network.
class VoidChamber : public Module
{
public:
    VoidChamber (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::atomic<float> reverbLevel { 0.0f };

private:
    std::atomic<float>* pre = nullptr;
    std::atomic<float>* size = nullptr;
    std::atomic<float>* decay = nullptr;
    std::atomic<float>* damp = nullptr;
    std::atomic<float>* diffusion = nullptr;
    std::atomic<float>* mod = nullptr;
    std::atomic<float>* mix = nullptr;
};
} // namespace vexlor
