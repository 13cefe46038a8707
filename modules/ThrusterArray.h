#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Four envelope generators with a linear attack and an exponential decay.
class ThrusterArray : public Module
{
public:
    ThrusterArray (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 4> envLamps {};
    std::array<std::atomic<bool>, 4> panelTrigger {}; // held PULSE buttons of the panel

private:
    std::array<std::atomic<float>*, 4> attack {};
    std::array<std::atomic<float>*, 4> decay {};
    std::array<std::atomic<float>*, 4> mode {};
};
} // namespace vexlor
