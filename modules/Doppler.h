#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Frequency shifter built on a pair of all-pass phase networks.
class Doppler : public Module
{
public:
    Doppler (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<float> shiftLevel { 0.0f };

private:
    float shiftPeak = 0.0f; // of this host buffer's runs so far

    // Second-order all-pass y = a * (x + y[-2]) - x[-2].
    struct AllPassSection
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

        float process (float x, float a) noexcept
        {
            const float y = a * (x + y2) - x2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    using PhaseChain = std::array<AllPassSection, 4>;

    // Runs a chain on x; a chain whose output overflowed starts again from silence.
    static float runChain (PhaseChain& chain, const std::array<float, 4>& coefficients, float x) noexcept;

    PhaseChain laggingChain {};
    PhaseChain leadingChain {};
    float previousInput = 0.0f; // the lagging chain hears the input one sample late
    float phase = 0.0f;         // oscillator, in cycles
    dsp::KnobGlide mixGlide, shiftGlide;

    std::atomic<float>* shift = nullptr;
    std::atomic<float>* mix = nullptr;
};
} // namespace vexlor
