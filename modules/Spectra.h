#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"
#include "modules/SharedTables.h"
#include "modules/StateVariableFilter.h"

namespace vexlor
{
// Sixteen-band filter bank, a fixed equaliser or a vocoder.
class Spectra : public Module
{
public:
    Spectra (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 16> bandLevels {};

private:
    std::array<float, 16> bandPeaks {}; // of this host buffer's runs so far

    // True when the block may skip filtering: both inputs stay below 1e-6 for the whole block and
    // the carrier filters and followers have decayed below it as well.
    bool isSilent (int n) const noexcept;

    // The bands' coefficients for a damping, kept while the damping and sample rate stay.
    const std::array<dsp::SvfCoefficients, spectralBandCount>& tuning (float damping) noexcept;

    std::array<dsp::SvfCoefficients, spectralBandCount> bandCoefficients {};
    std::array<float, spectralBandCount> bandWarps {}; // tan (pi fc / sr) of each band
    float tunedDamping = -1.0f;
    double tunedRate = 0.0;

    std::array<dsp::StateVariableFilter, spectralBandCount> inputFilters {};
    std::array<dsp::StateVariableFilter, spectralBandCount> modulatorFilters {};
    std::array<float, spectralBandCount> followers {};
    std::array<float, spectralBandCount> bandCentres {};
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    std::array<dsp::KnobGlide, spectralBandCount> bandGlide; // each band's knob gain
    dsp::KnobGlide responseGlide, levelGlide, tiltGlide, dampingGlide;

    std::array<std::atomic<float>*, 16> band {};
    std::atomic<float>* q = nullptr;
    std::atomic<float>* response = nullptr;
    std::atomic<float>* tilt = nullptr;
    std::atomic<float>* level = nullptr;
};
} // namespace vexlor
