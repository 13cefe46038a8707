#pragma once

#include "engine/Module.h"

namespace vexlor
{
// Clock with swing, two dividers, a rule-driven ratchet and a random tock.
class Pulsar : public Module
{
public:
    Pulsar (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void process (int n) override;

    std::array<std::atomic<float>, 4> pulseLamps {};

private:
    std::atomic<float>* rate = nullptr;
    std::atomic<float>* swing = nullptr;
    std::atomic<float>* run = nullptr;
    std::atomic<float>* divA = nullptr;
    std::atomic<float>* divB = nullptr;
    std::atomic<float>* rule = nullptr;
    std::atomic<float>* limit = nullptr;
    std::atomic<float>* density = nullptr;
    std::atomic<float>* divisionSet = nullptr;
};
} // namespace vexlor
