#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Sums four audio inputs into the stereo pair that the processor copies to its output.
class Bridge : public Module
{
public:
    explicit Bridge (juce::AudioProcessorValueTreeState& state);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::vector<float> left, right;
    std::atomic<float> meterLeft { 0.0f }, meterRight { 0.0f };

private:
    std::array<std::atomic<float>*, 4> level {}, pan {};
    std::atomic<float>* master = nullptr;

    std::array<dsp::KnobGlide, 4> toLeft, toRight; // each input's gain into each side
    dsp::KnobGlide masterGlide;

    // Saturating a lopsided wave, here or upstream, leaves DC in it, which has no place in the
    // speakers.
    dsp::StereoDcBlocker dcBlocker;

    std::array<double, 2> meterSquares {}; // sums of squares over this host buffer's runs so far
    int meterSamples = 0;
};
} // namespace vexlor
