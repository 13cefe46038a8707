/*
 * Splits the carrier and the modulator into sixteen matching bands and sets the gain of each
 * carrier band from its knob, the modulator's envelope in that band, or a blend of both. process
 * first advances the knob glides, leaves early on silence, and otherwise filters sample by sample
 * on local copies of the filter state, which it writes back at the end. Odd and even bands are
 * summed separately, saturated as whole blocks and then mixed for the third output. tuning
 * supplies the coefficients and also the warped cutoffs that a moving Q needs.
 */
#include "modules/Spectra.h"
#include "modules/Dsp.h"
#include "modules/Tanh.h"

namespace vexlor
{
namespace
{
// The values are port positions, so both enums must follow the order in which the constructor adds
// the ports.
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

// What a band's lamp shows of its peak.
float shownLevel (float peak) noexcept { return std::min (3.0f * peak, 1.0f); }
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

    for (auto& glide : bandGlide)
        glide.reset();
    for (auto* glide : { &responseGlide, &levelGlide, &tiltGlide, &dampingGlide })
        glide->reset();
}

// Must run before bandWarps is read, as it fills both arrays. The initial damping of -1 matches no
// real setting and forces the first calculation. A change to bandCentres alone would not trigger a
// new one.
const std::array<dsp::SvfCoefficients, spectralBandCount>& Spectra::tuning (float damping) noexcept
{
    if (tunedDamping != damping || tunedRate != sampleRate)
    {
        const auto sr = (float) sampleRate;
        for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        {
            // The upper limit keeps the cutoff below Nyquist, where the tangent in the warp grows
            // without bound. At 22.05 kHz the 11000 Hz band comes down to about 9922 Hz.
            const float fc = juce::jlimit (20.0f, 0.45f * sr, bandCentres[b]);
            bandCoefficients[b] = dsp::SvfCoefficients::forCutoff (fc, sr, damping);
            bandWarps[b] = dsp::SvfCoefficients::warp (fc, sr);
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

    // Written as a negated "below" test so that a NaN, which fails every comparison, counts as
    // signal.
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

    // The |= matters: unlike a short-circuiting ||, it lets every glide advance in each block,
    // even after an earlier one reports movement. Running before the silence test, the glides also
    // keep moving through silent blocks.
    bool gliding = false;
    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        gliding |= bandGlide[b].next (valueOf (band[b]) * 0.1f, n, sampleRate);
    gliding |= responseGlide.next (valueOf (response) * 0.1f, n, sampleRate);
    gliding |= levelGlide.next (valueOf (level) * 0.1f, n, sampleRate);
    gliding |= tiltGlide.next ((valueOf (tilt) - 5.0f) * 0.2f, n, sampleRate);
    // A Q knob at 0 gives a damping of 1, and at 10 it gives 0.1, so the divisor stays at 1 or
    // more over that range.
    gliding |= dampingGlide.next (1.0f / (0.9f * valueOf (q) + 1.0f), n, sampleRate);

    if (isSilent (n))
    {
        clearOutputs (n);
        for (size_t b = 0; b < bandLevels.size(); ++b)
            showPeak (bandLevels[b], bandPeaks[b], 0.0f, shownLevel);
        return;
    }

    // These targets serve the whole block when nothing glides; otherwise the loop replaces them on
    // each sample.
    float damping = dampingGlide.target();
    float r = responseGlide.target();
    float lv = levelGlide.target();
    float baseTilt = tiltGlide.target();
    const auto& coefficients = tuning (damping);

    std::array<float, spectralBandCount> knobGains;
    for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
        knobGains[b] = bandGlide[b].target();

    const float* in = inputData (carrierInput);
    const float* mod = inputData (modulatorInput);
    const float* tiltCv = inputData (tiltInput);
    float* odd = outputData (oddOutput);
    float* even = outputData (evenOutput);
    float* all = outputData (allOutput);

    // The bank as one array per value, so that each step runs over the sixteen bands at once.
    using Bands = std::array<float, spectralBandCount>;
    Bands a1, a2, a3, carrier1, carrier2, modulator1, modulator2, follow = followers, peaks {}, tiltPosition;
    for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
    {
        a1[j] = coefficients[j].a1;
        a2[j] = coefficients[j].a2;
        a3[j] = coefficients[j].a3;
        carrier1[j] = inputFilters[j].s1;
        carrier2[j] = inputFilters[j].s2;
        modulator1[j] = modulatorFilters[j].s1;
        modulator2[j] = modulatorFilters[j].s2;
        tiltPosition[j] = (float) j / 15.0f - 0.5f;
    }

    for (int i = 0; i < n; ++i)
    {
        if (gliding)
        {
            for (size_t b = 0; b < (size_t) spectralBandCount; ++b)
                knobGains[b] = bandGlide[b][i];
            r = responseGlide[i];
            lv = levelGlide[i];
            baseTilt = tiltGlide[i];

            // A moving Q retunes every band; the warped cutoffs stay.
            damping = dampingGlide[i];
            for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
            {
                const auto c = dsp::SvfCoefficients::forWarp (bandWarps[j], damping);
                a1[j] = c.a1;
                a2[j] = c.a2;
                a3[j] = c.a3;
            }
        }

        // Feedback would keep a single non-finite sample in the filter states for good, so it is
        // replaced before filtering. The factor 0.2 is undone by the 5 at the outputs.
        const float x = dsp::finiteOr (in[i] * 0.2f);
        const float m = dsp::finiteOr (mod[i] * 0.2f);
        // The clamp applies to knob and voltage together: a knob tilt of 0.8 plus 5 V would make
        // 1.3 and is held at 1.
        const float d = juce::jlimit (-1.0f, 1.0f, dsp::finiteOr (tiltCv[i]) * 0.1f + baseTilt);
        Bands carrierBand, modulatorBand, ceiling, o;

        // One step per loop: loops this plain run four bands at a time.
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
            carrierBand[j] = dsp::bandPass (x, carrier1[j], carrier2[j], a1[j], a2[j], a3[j]);
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
            modulatorBand[j] = dsp::bandPass (m, modulator1[j], modulator2[j], a1[j], a2[j], a3[j]);

        // Scaling by k gives each band unity gain at its centre whatever the Q.
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
        {
            const float a = std::abs (modulatorBand[j] * damping);
            // The follower rises with the 8 ms coefficient and falls with the 120 ms one, so it
            // catches onsets quickly and rides over the ripple of the rectified band.
            follow[j] += (a - follow[j]) * (a > follow[j] ? attackCoefficient : releaseCoefficient);
            follow[j] = dsp::finiteOr (follow[j]);
        }
        // A follower level of 0.25 already opens the band fully.
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
            ceiling[j] = std::min (4.0f * follow[j], 1.0f);

        // Tilt tips the bank about its middle: up to +/-90 % at the outermost bands.
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
        {
            // At full positive tilt the lowest band gets -0.5 * 1.8 + 1 = 0.1 and the highest 1.9.
            const float tiltGain = tiltPosition[j] * d * 1.8f + 1.0f;
            // The response blends the two sources: at 0 the knobs alone set the gain, at 1 the
            // modulator alone. Halfway, a ceiling of 1 and a knob gain of 0.4 give 0.7 before
            // tilt.
            const float gain = (ceiling[j] * r + knobGains[j] * (1.0f - r)) * tiltGain;
            o[j] = carrierBand[j] * damping * std::max (gain, 0.0f);
        }
        for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
            peaks[j] = std::max (peaks[j], std::abs (o[j]));

        // Odd and even follow the bands' numbering from 1, so index 0 is odd. Reading j + 1 relies
        // on an even band count.
        float oddSum = 0.0f;
        float evenSum = 0.0f;
        for (size_t j = 0; j < (size_t) spectralBandCount; j += 2)
        {
            oddSum += o[j];
            evenSum += o[j + 1];
        }

        odd[i] = oddSum * lv * 1.5f;
        even[i] = evenSum * lv * 1.5f;
    }

    // The saturation runs over the whole block at once.
    dsp::tanh (odd, odd, n);
    dsp::tanh (even, even, n);
    for (int i = 0; i < n; ++i)
    {
        // The mix must come first, while odd and even still hold the saturated values that the
        // next two lines scale in place. Its factor is half of theirs, so two full-scale halves
        // reach the same peak as one.
        all[i] = dsp::finiteOr (2.5f * (odd[i] + even[i]));
        odd[i] = dsp::finiteOr (5.0f * odd[i]);
        even[i] = dsp::finiteOr (5.0f * even[i]);
    }

    // Without this write-back the next block would resume from old filter states and click.
    for (size_t j = 0; j < (size_t) spectralBandCount; ++j)
    {
        inputFilters[j].s1 = carrier1[j];
        inputFilters[j].s2 = carrier2[j];
        modulatorFilters[j].s1 = modulator1[j];
        modulatorFilters[j].s2 = modulator2[j];
        showPeak (bandLevels[j], bandPeaks[j], peaks[j], shownLevel);
    }
    followers = follow;
}
} // namespace vexlor
