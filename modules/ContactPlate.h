#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Voice of the on-screen touch keyboard.
class ContactPlate : public Module
{
public:
    ContactPlate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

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
};
} // namespace vexlor
