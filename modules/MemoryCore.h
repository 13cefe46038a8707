#pragma once

#include "engine/Module.h"

namespace vexlor
{
// One recorded gate transition of the looper.
struct LoopEvent
{
    int position = 0; // samples from the loop start
    float value = 0.0f; // the pitch input at the transition
    bool gate = false; // true for a rising gate
};

// Pitch and gate looper of 1 to 16 bars.
class MemoryCore : public Module
{
public:
    MemoryCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    // The host tempo, stored by the block callback every block; 0 when the host gives none.
    std::atomic<double> hostBpm { 0.0 };
    std::atomic<float> loopPosition { 0.0f };
    std::atomic<int> eventCount { 0 };
    std::atomic<bool> recording { false };

    static constexpr int maxEvents = 4096;
    std::vector<LoopEvent> events; // in recording order; room for maxEvents is reserved
    juce::SpinLock eventLock;

    void clearLoop();

private:
    std::atomic<float>* bars = nullptr;
    std::atomic<float>* tempo = nullptr;
    std::atomic<float>* rec = nullptr;
    std::atomic<float>* play = nullptr;
    std::atomic<float>* overdub = nullptr;
    std::atomic<float>* quant = nullptr;
};
} // namespace vexlor
