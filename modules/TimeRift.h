#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Dual delay with feedback, cross-feed, damping, modulation, tempo sync and ping-pong.
class TimeRift : public Module
{
public:
    TimeRift (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    // The host tempo, stored by the block callback every block; 0 when the host gives none.
    std::atomic<double> hostBpm { 0.0 };
    std::array<std::atomic<float>, 2> delayLevels {};

private:
    std::atomic<float>* timeA = nullptr;
    std::atomic<float>* timeB = nullptr;
    std::atomic<float>* feedback = nullptr;
    std::atomic<float>* crossFeed = nullptr;
    std::atomic<float>* damp = nullptr;
    std::atomic<float>* modRate = nullptr;
    std::atomic<float>* modDepth = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* sync = nullptr;
    std::atomic<float>* divA = nullptr;
    std::atomic<float>* divB = nullptr;
    std::atomic<float>* tempo = nullptr;
    std::atomic<float>* pingPong = nullptr;
};
} // namespace vexlor
