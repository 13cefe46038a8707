#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Program computer: steps through the patch's program slots.
class FlightComputer : public Module
{
public:
    FlightComputer (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    enum Inputs { advIn };
    enum Outputs { chgOut };
    enum Order { forward, pingPong, random };

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<int> changeCount { 0 };
    std::atomic<int> activeSlot { 0 };
    std::atomic<float> changeLamp { 0.0f };
    std::atomic<int> loadedSlot { 0 }; // written only by the program morpher

    // A MIDI program change, from the block callback: selects the slot and pulses "chg" exactly
    // as an advance inside the module does.
    void programChange (int program) noexcept;

    int currentSlot = 0;
    int pulseCountdown = 0;
    int pulseLength = 192; // 4 ms

private:
    std::atomic<float>* rate = nullptr;
    std::atomic<float>* run = nullptr;
    std::atomic<float>* order = nullptr;
    std::atomic<float>* slots = nullptr;
    std::atomic<float>* morph = nullptr; // read by the program morpher, not here

    void advance (int orderIndex, int slotCount) noexcept;

    double phase = 0.0; // cycles of the advance clock
    int direction = 1; // of the ping-pong walk
    dsp::EdgeDetector advanceEdge;
    dsp::Xorshift64 generator;
};
} // namespace vexlor
