#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Four low-pass gates, each driven by a vactrol-like envelope follower on its control voltage.
class IrisGate : public Module
{
public:
    IrisGate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 4> gateLevels {};

private:
    std::array<std::atomic<float>*, 4> level {};
    std::array<std::atomic<float>*, 4> mode {};
};
} // namespace vexlor
