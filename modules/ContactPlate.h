#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Voice of the on-screen touch keyboard.
class ContactPlate : public Module
{
public:
    ContactPlate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    enum Outputs { pitchOut, pulseOut, pressOut };

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<float> gateLamp { 0.0f };

    // Written by the keyboard panel on the message thread.
    std::atomic<int> touchKey { 0 };
    std::atomic<bool> touchGate { false };
    std::atomic<bool> touchRetrigger { false };
    std::atomic<float> touchPressure { 0.0f };

private:
    std::atomic<float>* transpose = nullptr;
    std::atomic<float>* glide = nullptr;

    // Double, so a long glide at a high key still lands on the key rather than stalling a few
    // cents short once each step drops below float resolution.
    double glidedPitch = 0.0; // volts
    float smoothedPressure = 0.0f; // volts
    dsp::RetriggerGate pulseGate;
};
} // namespace vexlor
