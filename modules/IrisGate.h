#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Four low-pass gates, each driven by a vactrol-like envelope follower on its control voltage.
class IrisGate : public Module
{
public:
    IrisGate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 4> gateLevels {};

    enum Mode : int
    {
        gateMode = 0,   // amplitude only
        comboMode = 1,  // low-pass and amplitude
        filterMode = 2  // low-pass only
    };

private:
    struct Channel
    {
        float fastEnvelope = 0.0f;
        float slowEnvelope = 0.0f;
        float firstStage = 0.0f;  // low-pass states
        float secondStage = 0.0f;

        bool isAtRest() const noexcept;
    };

    // One channel's block; the channel is moving or has something at its inputs. Unheard, it
    // moves its envelopes and filters but leaves its output unfinished.
    void processChannel (Channel& ch, const float* in, const float* cv, float* out, int m, float offset, int modeIndex,
                         bool heard) const noexcept;

    std::array<Channel, 4> channels {};

    std::array<std::atomic<float>*, 4> level {};
    std::array<std::atomic<float>*, 4> mode {};

    // The two halves of the vactrol: a quick cell (1.5 ms up, 45 ms down) and a slow one
    // (5 ms up, 180 ms down).
    float fastRise = 0.0f, fastFall = 0.0f, slowRise = 0.0f, slowFall = 0.0f;
};
} // namespace vexlor
