#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Phase-distortion oscillator with a bit-depth crusher and a sine modulation oscillator.
class WarpCore : public Module
{
public:
    WarpCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::atomic<float> modLamp { 0.5f };

private:
    std::atomic<float>* coarse = nullptr;
    std::atomic<float>* fine = nullptr;
    std::atomic<float>* transpose = nullptr;
    std::atomic<float>* twist = nullptr;
    std::atomic<float>* crush = nullptr;
    std::atomic<float>* modFreq = nullptr;
    std::atomic<float>* modDest = nullptr;
    std::atomic<float>* modIndex = nullptr;
};
} // namespace vexlor
