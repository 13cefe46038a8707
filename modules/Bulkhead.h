#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Four utility channels: attenuator, slew, attack-release envelope, amplifier or LFO.
class Bulkhead : public Module
{
public:
    Bulkhead (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 4> channelLevels {};

private:
    std::array<float, 4> levelPeaks {}; // of this host buffer's runs so far

    std::array<std::atomic<float>*, 4> type {};
    std::array<std::atomic<float>*, 4> k1 {};
    std::array<std::atomic<float>*, 4> k2 {};

    // What each channel carries from block to block; all of it restarts when its type changes.
    struct ChannelState
    {
        float follower = 0.0f; // slew output and amplifier gain
        float phase = 0.0f;    // oscillator, cycles in [0, 1)
        float envelope = 0.0f; // attack-release level, 0 to 1
        int lastType = 0;
    };
    std::array<ChannelState, 4> channels {};
    std::array<dsp::KnobGlide, 4> k1Glide, k2Glide; // the knobs' tenths, where they scale or offset a signal

    void processChannel (size_t c, int n) noexcept;
};
} // namespace vexlor
