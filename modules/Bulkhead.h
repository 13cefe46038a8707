#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Four utility channels: attenuator, slew, attack-release envelope, amplifier or LFO.
class Bulkhead : public Module
{
public:
    Bulkhead (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 4> channelLevels {};

private:
    std::array<std::atomic<float>*, 4> type {};
    std::array<std::atomic<float>*, 4> k1 {};
    std::array<std::atomic<float>*, 4> k2 {};
};
} // namespace vexlor
