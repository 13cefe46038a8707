#pragma once

#include "engine/Module.h"
#include "modules/HalfBandDecimator.h"

namespace vexlor
{
// Sine oscillator folded through a second sine, with a modulation oscillator.
class WaveformReactor : public Module
{
public:
    enum Inputs { pitchIn, timbreIn };
    enum Outputs { finalOut, sineOut, modOscOut };

    WaveformReactor (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    // Clears the decimator; the phases run on.
    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<float> modLamp { 0.5f }; // (m + 1) / 2 of the modulation oscillator's last value m

private:
    static constexpr int chunkLength = 64;

    // What one block reads from the knobs that set a pitch, a rate or a wave.
    struct Settings
    {
        float sampleRate = 44100.0f, coarseHz = 0.0f, tune = 0.0f, foldScale = 1.6f;
        float modIncrement = 0.0f;
        int wave = 0, dest = 0;
        bool symmetric = true;        // the fold's offset stands at 0, so its mean is 0
        dsp::LastResult incrementFor; // a held pitch needs its exp2 once
        dsp::LastResult besselFor, sineOfOffset;
    };

    // The knobs that shape the wave, each as a value per sample of the block.
    template <typename Knob>
    float processChunk (Settings& k, const Knob& timbreKnob, const Knob& foldOffset, const Knob& index, int start, int length) noexcept;
    static float modulationWave (int wave, float phase, float modIncrement) noexcept;

    float phase = 0.0f;    // main oscillator, cycles in [0, 1)
    float modPhase = 0.0f; // modulation oscillator, cycles in [0, 1)
    HalfBandDecimator decimator;
    dsp::KnobGlide timbreGlide, foldOffsetGlide, indexGlide;

    std::atomic<float>* coarse = nullptr;
    std::atomic<float>* fine = nullptr;
    std::atomic<float>* transpose = nullptr;
    std::atomic<float>* timbre = nullptr;
    std::atomic<float>* sym = nullptr;
    std::atomic<float>* order = nullptr;
    std::atomic<float>* modFreq = nullptr;
    std::atomic<float>* modWave = nullptr;
    std::atomic<float>* modDest = nullptr;
    std::atomic<float>* modIndex = nullptr;
};
} // namespace vexlor
