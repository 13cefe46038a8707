#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Noise, wandering, quantised and stored random voltages from one generator.
class UncertaintyDrive : public Module
{
public:
    UncertaintyDrive (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 2> fluctLamps {};
    std::atomic<bool> resetRequest { false }; // set by the random patch generator

private:
    std::atomic<float>* rate1 = nullptr;
    std::atomic<float>* rate2 = nullptr;
    std::atomic<float>* bits = nullptr;
    std::atomic<float>* skew = nullptr;

    // A voltage that glides in straight lines between random points, one new point per cycle.
    struct Fluctuation
    {
        float phase = 0.0f; // cycles
        float previous = 0.5f;
        float next = 0.5f;

        float value() const noexcept { return previous + (next - previous) * phase; }
    };

    dsp::Xorshift64Star random;
    float pink0 = 0.0f, pink1 = 0.0f, pink2 = 0.0f;
    float red = 0.0f;
    std::array<Fluctuation, 2> fluctuation {};
    std::array<dsp::EdgeDetector, 3> pulseEdge {}; // qrv, srv1, srv2
    std::array<float, 3> stored {};                // qrv, srv1, srv2 in volts; kept across prepare
};
} // namespace vexlor
