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

    enum Mode : int
    {
        transient = 0, // one attack and decay per rising gate
        sustained = 1, // holds at the top while the gate is high
        cyclic = 2     // runs attack and decay for ever
    };

private:
    enum Stage : int
    {
        idle = 0,
        attackStage = 1,
        sustainStage = 2,
        decayStage = 3
    };

    // Kept across prepare, so a re-prepared rack does not cut or restart its envelopes.
    struct Channel
    {
        int stage = idle;
        float level = 0.0f; // 0 to 1
        bool previousTrigger = false;
    };

    std::array<Channel, 4> channels {};

    // True, with the channel's edge state brought up to the block's end, when the level stays put
    // for the whole block.
    static bool isHolding (Channel& ch, int modeIndex, bool panelHeld, const float* trigIn, int m) noexcept;
    static void runStages (Channel& ch, int modeIndex, bool panelHeld, float attackStep, float decayFactor,
                           const float* trigIn, float* out, int m) noexcept;

    std::array<std::atomic<float>*, 4> attack {};
    std::array<std::atomic<float>*, 4> decay {};
    std::array<std::atomic<float>*, 4> mode {};
};
} // namespace vexlor
