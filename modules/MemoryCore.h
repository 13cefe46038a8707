#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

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

    enum Inputs { pitchIn, gateIn, clkIn };
    enum Outputs { pitchOut, gateOut, barOut };

    void prepare (double newSampleRate, int maximumBlockSize) override;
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

    // The events as the state tree stores them: "position:value:gate," per event, the value with
    // four decimals. Message thread.
    juce::String serialiseEvents() const;

    // Reads event text as serialiseEvents writes it, up to maxEvents events; the rest of the text is
    // not looked at. A piece that is empty, has other than three parts or a value that is not a
    // finite number is skipped.
    static std::vector<LoopEvent> parseEvents (const juce::String& text);

    // Puts a list built on the message thread in place of the recorded one. The caller caps it at
    // maxEvents; the list's reserved room is kept so recording never reallocates.
    void replaceEvents (std::vector<LoopEvent>& newEvents);

private:
    std::atomic<float>* bars = nullptr;
    std::atomic<float>* tempo = nullptr;
    std::atomic<float>* rec = nullptr;
    std::atomic<float>* play = nullptr;
    std::atomic<float>* overdub = nullptr;
    std::atomic<float>* quant = nullptr;

    int position = 0; // samples from the loop start
    int gateCountdown = 0;
    int barCountdown = 0;
    int pulseLength = 240; // 5 ms
    bool previousGate = false;
    dsp::EdgeDetector clockEdge;
    bool previousRec = false;
    bool playedGate = false;
    float playedPitch = 0.0f; // volts
};
} // namespace vexlor
