#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"
#include "modules/StateVariableFilter.h"

namespace vexlor
{
// Three state-variable filters morphing from low-pass through band-pass to high-pass.
class Prism : public Module
{
public:
    Prism (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 3> channelLevels {};

private:
    std::array<float, 3> levelPeaks {}; // of this host buffer's runs so far

    std::array<dsp::StateVariableFilter, 3> filters {};
    std::array<dsp::KnobGlide, 3> levelGlide, morphGlide, cutoffGlide;

    std::array<std::atomic<float>*, 3> freq {};
    std::array<std::atomic<float>*, 3> q {};
    std::array<std::atomic<float>*, 3> lev {};
    std::array<std::atomic<float>*, 3> morph {};
};
} // namespace vexlor
