#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Clock with swing, two dividers, a rule-driven ratchet and a random tock.
class Pulsar : public Module
{
public:
    Pulsar (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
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

    // Output order: tick, divA, divB, ratchet, tock.
    enum Pulse : size_t { tickPulse, divAPulse, divBPulse, ratchetPulse, tockPulse, pulseCount };

    float clockPhase = 0.0f; // cycles
    float swingPhase = 0.0f; // cycles, at half the clock rate
    int dividerCountA = 0;
    int dividerCountB = 0;
    std::array<int, pulseCount> pulseLeft {}; // samples each output stays high

    int patternValue = 1;     // the current ratchet count
    int patternDirection = 1; // Up/Down rule
    int period = 44100;       // samples between the last two ratchet triggers
    int countedSamples = 0;   // since the last ratchet trigger
    int countLimit = INT_MAX; // beyond it no rule can tell two counts apart

    int scheduleCountdown = -1; // samples to the next ratchet; -1 when idle
    int spacing = 0;
    int ratchetsLeft = 0;

    int pulseLength = 176;
    int shortestPeriod = 441;
    int longestPeriod = 441000;
    dsp::EdgeDetector clockEdge;
    dsp::EdgeDetector ratchetEdge;
    bool ratchetInputInUse = false;
    dsp::Xorshift64Star random;

    int nextPatternValue (int ruleIndex, int largest) noexcept;
};
} // namespace vexlor
