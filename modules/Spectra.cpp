#include "modules/Spectra.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
enum InputPort
{
    carrierInput,
    modulatorInput,
    tiltInput,
};

enum OutputPort
{
    oddOutput,
    evenOutput,
    allOutput,
};

constexpr float silenceThreshold = 1.0e-6f;
} // namespace

Spectra::Spectra (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("in", audio);
    addInput ("mod", audio);
    addInput ("tiltCv", controlVoltage);
    addOutput ("odd", audio);
    addOutput ("even", audio);
    addOutput ("all", audio);

    for (size_t c = 0; c < band.size(); ++c)
        band[c] = parameter (state, ".b" + juce::String ((int) c + 1) + "");
    q = parameter (state, ".q");
    response = parameter (state, ".response");
    tilt = parameter (state, ".tilt");
    level = parameter (state, ".level");
}

void Spectra::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
    {
        inputFilters[b].reset();
        modulatorFilters[b].reset();
        followers[b] = 0.0f;
        bandLevels[b].store (0.0f);
        bandCentres[b] = spectralBandCentres[b];
    }

    attackCoefficient = dsp::onePoleCoefficient (sampleRate, 0.008);
    releaseCoefficient = dsp::onePoleCoefficient (sampleRate, 0.12);
}

const std::array<dsp::SvfCoefficients, spectralBandCount>& Spectra::tuning (float damping) noexcept
{
    if (tunedDamping != damping || tunedRate != sampleRate)
    {
        const auto sr = (float) sampleRate;
        for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        {
            const float fc = juce::jlimit (20.0f, 0.45f * sr, bandCentres[b]);
            bandCoefficients[b] = dsp::SvfCoefficients::forCutoff (fc, sr, damping);
        }
        tunedDamping = damping;
        tunedRate = sampleRate;
    }
    return bandCoefficients;
}

bool Spectra::isSilent (int n) const noexcept
{
    const float* in = inputData (carrierInput);
    const float* mod = inputData (modulatorInput);

    for (int i = 0; i < n; ++i)
        if (! (std::abs (in[i]) < silenceThreshold && std::abs (mod[i]) < silenceThreshold))
            return false;

    float residue = 0.0f;
    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        residue += std::abs (inputFilters[b].s1) + std::abs (inputFilters[b].s2) + followers[b];

    return residue < silenceThreshold;
}

void Spectra::process (int n)
{
    n = clipToBuffer (n, outputs[allOutput].buffer);

    if (isSilent (n))
    {
        clearOutputs (n);
        for (auto& meter : bandLevels)
            meter.store (0.0f);
        return;
    }

    const float damping = 1.0f / (0.9f * valueOf (q) + 1.0f);
    const float r = valueOf (response) * 0.1f;
    const float lv = valueOf (level) * 0.1f;
    const float baseTilt = (valueOf (tilt) - 5.0f) * 0.2f;
    const auto& coefficients = tuning (damping);

    std::array<float, spectralBandCount> knobGains;
    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        knobGains[b] = valueOf (band[b]) * 0.1f;

    const float* in = inputData (carrierInput);
    const float* mod = inputData (modulatorInput);
    const float* tiltCv = inputData (tiltInput);
    float* odd = outputData (oddOutput);
    float* even = outputData (evenOutput);
    float* all = outputData (allOutput);
    std::array<float, spectralBandCount> peaks {};

    for (int i = 0; i < n; ++i)
    {
        const float x = dsp::finiteOr (in[i] * 0.2f);
        const float m = dsp::finiteOr (mod[i] * 0.2f);
        const float d = juce::jlimit (-1.0f, 1.0f, dsp::finiteOr (tiltCv[i]) * 0.1f + baseTilt);
        float oddSum = 0.0f;
        float evenSum = 0.0f;

        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
        {
            const float carrierBand = inputFilters[j].process (x, coefficients[j]).band;
            const float modulatorBand = modulatorFilters[j].process (m, coefficients[j]).band;

            // Scaling by k gives each band unity gain at its centre whatever the Q.
            const float a = std::abs (modulatorBand * damping);
            float& follower = followers[j];
            follower += (a - follower) * (a > follower ? attackCoefficient : releaseCoefficient);
            follower = dsp::finiteOr (follower);

            // Tilt tips the bank about its middle: up to +/-90 % at the outermost bands.
            const float tiltGain = ((float) j / 15.0f - 0.5f) * d * 1.8f + 1.0f;
            const float gain = (std::min (4.0f * follower, 1.0f) * r + knobGains[j] * (1.0f - r)) * tiltGain;
            const float o = carrierBand * damping * std::max (gain, 0.0f);

            peaks[j] = std::max (peaks[j], std::abs (o));
            (j % 2 == 0 ? oddSum : evenSum) += o;
        }

        const float oddTerm = std::tanh (oddSum * lv * 1.5f);
        const float evenTerm = std::tanh (evenSum * lv * 1.5f);
        odd[i] = dsp::finiteOr (5.0f * oddTerm);
        even[i] = dsp::finiteOr (5.0f * evenTerm);
        all[i] = dsp::finiteOr (2.5f * (oddTerm + evenTerm));
    }

    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        bandLevels[b].store (std::min (3.0f * peaks[b], 1.0f));
}
} // namespace vexlor
