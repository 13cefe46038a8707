#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Sixteen-band filter bank, a fixed equaliser or a vocoder.
class Spectra : public Module
{
public:
    Spectra (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 16> bandLevels {};

private:
    std::array<std::atomic<float>*, 16> band {};
    std::atomic<float>* q = nullptr;
    std::atomic<float>* response = nullptr;
    std::atomic<float>* tilt = nullptr;
    std::atomic<float>* level = nullptr;
};
} // namespace vexlor
