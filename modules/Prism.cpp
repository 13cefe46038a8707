/*
 * Runs three channels, each through its own state-variable filter, a morph between the low, band
 * and high outputs, a level and a tanh saturation. process finishes one channel before the next:
 * it advances the glides, leaves early if the filter is at rest and the input silent, else filters
 * sample by sample into the output buffer, saturates that buffer as a whole and meters its peak.
 */
#include "modules/Prism.h"
#include "modules/Dsp.h"
#include "modules/Tanh.h"

namespace vexlor
{
namespace
{
// What a channel's lamp shows of its peak.
float shownLevel (float peak) noexcept { return std::min (1.6f * peak / 5.0f, 1.0f); }
} // namespace

Prism::Prism (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 3; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 3; ++c)
        addInput ("cv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 3; ++c)
        addOutput ("out" + juce::String (c), audio);

    for (size_t c = 0; c < freq.size(); ++c)
        freq[c] = parameter (state, juce::String ((int) c + 1) + ".freq");
    for (size_t c = 0; c < q.size(); ++c)
        q[c] = parameter (state, juce::String ((int) c + 1) + ".q");
    for (size_t c = 0; c < lev.size(); ++c)
        lev[c] = parameter (state, juce::String ((int) c + 1) + ".lev");
    for (size_t c = 0; c < morph.size(); ++c)
        morph[c] = parameter (state, juce::String ((int) c + 1) + ".morph");
}

void Prism::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    for (auto& filter : filters)
        filter.reset();
    for (auto& meter : channelLevels)
        meter.store (0.0f);
    for (auto* glides : { &levelGlide, &morphGlide, &cutoffGlide })
        for (auto& glide : *glides)
            glide.reset();
}

void Prism::process (int n)
{
    const auto sr = (float) sampleRate;
    // Keeps the tuning below half the sample rate; at 48 kHz the ceiling is 21600 Hz.
    const float highestCutoff = 0.45f * sr;

    for (size_t c = 0; c < filters.size(); ++c)
    {
        const int count = clipToBuffer (n, outputs[c].buffer);
        const float* in = inputData ((int) c);
        const float* cv = inputData ((int) c + 3);
        float* out = outputData ((int) c);
        auto& filter = filters[c];
        // The glides advance ahead of the silent exit, so knob moves made during silence reach
        // them too.
        levelGlide[c].next (valueOf (lev[c]) * 0.1f, count, sampleRate);
        morphGlide[c].next (valueOf (morph[c]), count, sampleRate);
        cutoffGlide[c].next (valueOf (freq[c]), count, sampleRate);

        // A filter at rest fed silence gives exactly silence, whatever its tuning.
        if (dsp::isPositiveZero (filter.s1) && dsp::isPositiveZero (filter.s2) && isSilentInput ((int) c, count))
        {
            std::fill_n (out, count, 0.0f);
            showPeak (channelLevels[c], levelPeaks[c], 0.0f, shownLevel);
            continue;
        }

        // A setting of 0 gives a damping of 2, 5 gives 0.5 and 10 gives 0.125, which is a
        // resonance of 0.5, 2 and 8.
        const float damping = 1.0f / (0.5f * std::pow (16.0f, valueOf (q[c]) * 0.1f));

        dsp::LastResultOf<dsp::SvfCoefficients> coefficientsFor; // a held control voltage tunes once
        dsp::StateVariableFilter state = filter;
        float peak = 0.0f;

        dsp::withGlides ([&] (const auto& l, const auto& morphAt, const auto& cutoffAt)
        {
            float cutoff = cutoffAt[0];
            for (int i = 0; i < count; ++i)
            {
                // A moving cutoff knob tunes every sample, as a moving control voltage does.
                if (cutoffAt[i] != cutoff)
                {
                    cutoff = cutoffAt[i];
                    // The cached coefficients are keyed on the control voltage alone, so a changed
                    // cutoff has to discard them or a held voltage would keep the old tuning.
                    coefficientsFor.valid = false;
                }

                const auto& coefficients = coefficientsFor (cv[i], [&] (float v)
                {
                    // 1.2 V per octave; exp2 of a huge control voltage saturates into the clamp.
                    const float fc = juce::jlimit (20.0f, highestCutoff, cutoff * std::exp2 (dsp::finiteOr (v) / 1.2f));
                    return dsp::SvfCoefficients::forCutoff (fc, sr, damping);
                });
                // The factor 0.2 turns 5 V into 1 for the filter and the tanh; the 5 after the
                // saturation turns it back.
                const auto y = state.process (dsp::finiteOr (in[i] * 0.2f), coefficients);

                // Morph crossfades low-pass to band-pass over 0 to 5, band-pass to high-pass over 5
                // to 10.
                const float m = morphAt[i];
                // At 5 both branches give the pure band output, so the morph has no jump; 7.5
                // gives half band and half high.
                const float shaped = m >= 5.0f ? y.band + (y.high - y.band) * ((m - 5.0f) * 0.2f)
                                               : y.low + (y.band - y.low) * (m * 0.2f);

                out[i] = shaped * l[i] * 1.4f;
            }
        }, levelGlide[c], morphGlide[c], cutoffGlide[c]);

        dsp::tanh (out, out, count);
        for (int i = 0; i < count; ++i)
        {
            // The peak is taken after finiteOr, so a non-finite sample cannot reach the lamp.
            out[i] = dsp::finiteOr (5.0f * out[i]);
            peak = std::max (peak, std::abs (out[i]));
        }

        filter = state;
        showPeak (channelLevels[c], levelPeaks[c], peak, shownLevel);
    }
}
} // namespace vexlor
