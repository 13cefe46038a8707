#pragma once

#include "engine/Module.h"
#include "modules/HalfBandDecimator.h"

namespace vexlor
{
// Phase-distortion oscillator with a bit-depth crusher and a sine modulation oscillator.
class WarpCore : public Module
{
public:
    enum Inputs { pitchIn, twistIn };
    enum Outputs { finalOut, modOscOut };

    WarpCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    // Clears the decimator; the phases run on.
    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<float> modLamp { 0.5f }; // (m + 1) / 2 of the modulation oscillator's last value m

private:
    float phase = 0.0f;    // main oscillator, cycles in [0, 1)
    float modPhase = 0.0f; // modulation oscillator, cycles in [0, 1)
    HalfBandDecimator decimator;
    dsp::KnobGlide twistGlide, crushGlide, indexGlide;

    std::atomic<float>* coarse = nullptr;
    std::atomic<float>* fine = nullptr;
    std::atomic<float>* transpose = nullptr;
    std::atomic<float>* twist = nullptr;
    std::atomic<float>* crush = nullptr;
    std::atomic<float>* modFreq = nullptr;
    std::atomic<float>* modDest = nullptr;
    std::atomic<float>* modIndex = nullptr;
};
} // namespace vexlor
