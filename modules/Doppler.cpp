/*
 * Shifts the frequencies of its input up and down by a fixed number of hertz rather than by a
 * ratio. Each sample passes through two all-pass chains, and their outputs are multiplied by the
 * cosine and sine of one oscillator. The sum and difference of those products feed two outputs,
 * while the third carries the input times the sine. Chain history, oscillator phase and knob
 * glides carry over between process calls until prepare clears them.
 */
#include "modules/Doppler.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
// Port indices follow the order of the constructor's addInput and addOutput calls, so both must
// change together.
enum InputPort
{
    signalInput,
    shiftInput,
};

enum OutputPort
{
    upOutput,
    downOutput,
    ringOutput,
};

// Two all-pass chains whose outputs stay a quarter period apart across the audio band, the
// second leading the first.
constexpr std::array<float, 4> laggingCoefficients { 0.47940087f, 0.8762185f, 0.976603f, 0.9974992f };
constexpr std::array<float, 4> leadingCoefficients { 0.1617585f, 0.73302895f, 0.9453497f, 0.99059916f };

// In hertz.
constexpr float highestShift = 5000.0f;
} // namespace

Doppler::Doppler (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("in", audio);
    addInput ("cv", controlVoltage);
    addOutput ("up", audio);
    addOutput ("down", audio);
    addOutput ("ring", audio);

    shift = parameter (state, ".shift");
    mix = parameter (state, ".mix");
}

void Doppler::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    laggingChain = {};
    leadingChain = {};
    previousInput = 0.0f;
    phase = 0.0f;
    shiftLevel.store (0.0f);
    mixGlide.reset();
    shiftGlide.reset();
}

float Doppler::runChain (PhaseChain& chain, const std::array<float, 4>& coefficients, float x) noexcept
{
    for (size_t s = 0; s < chain.size(); ++s)
        x = chain[s].process (x, coefficients[s]);

    // A non-finite value carries through every later section, so the chain's output shows it.
    if (! std::isfinite (x))
    {
        // Each section feeds back its own past outputs, so the whole history must go or the bad
        // value would keep circulating.
        chain = {};
        return 0.0f;
    }

    return x;
}

void Doppler::process (int n)
{
    n = clipToBuffer (n, outputs[upOutput].buffer);

    // A setting of 10 becomes 1, which removes the dry signal. Both glides must advance before
    // withGlides reads them.
    mixGlide.next (valueOf (mix) * 0.1f, n, sampleRate);
    shiftGlide.next (valueOf (shift), n, sampleRate);
    const auto sr = (float) sampleRate;

    const float* in = inputData (signalInput);
    const float* cv = inputData (shiftInput);
    float* up = outputData (upOutput);
    float* down = outputData (downOutput);
    float* ring = outputData (ringOutput);
    float peak = 0.0f;
    dsp::LastResult octavesFor; // a held control voltage needs its exp2 once

    dsp::withGlides ([&] (const auto& m, const auto& baseShift)
    {
        for (int i = 0; i < n; ++i)
        {
            const float dry = dsp::finiteOr (in[i]);
            const float x = dsp::finiteOr (in[i] * 0.2f);
            const float c1 = runChain (laggingChain, laggingCoefficients, previousInput);
            const float c2 = runChain (leadingChain, leadingCoefficients, x);
            previousInput = x;

            // At 1.2 V per octave, a 100 Hz knob with 2.4 V gives 400 Hz.
            const float f = juce::jlimit (0.0f, highestShift, baseShift[i] * octavesFor (cv[i], [] (float v) { return std::exp2 (dsp::finiteOr (v) / 1.2f); }));
            dsp::advancePhase (phase, f / sr);

            const float s = std::sin (dsp::twoPi * phase);
            const float c = std::cos (dsp::twoPi * phase);

            // With the leading chain a quarter period ahead, c1 c + c2 s is the sum frequency.
            const float raised = c1 * c + c2 * s;
            // A 1000 Hz input shifted by 100 Hz gives 900 Hz here and 1100 Hz in raised.
            const float lowered = c1 * c - c2 * s;

            up[i] = dsp::finiteOr (5.0f * m[i] * raised + (1.0f - m[i]) * dry);
            down[i] = dsp::finiteOr (5.0f * m[i] * lowered + (1.0f - m[i]) * dry);
            // Holds both sidebands at once and ignores the mix.
            ring[i] = dsp::finiteOr (5.0f * s * x);
            // Taken before the mix, so the level shows even when the output is fully dry.
            peak = std::max (peak, std::abs (raised));
        }
    }, mixGlide, shiftGlide);

    showPeak (shiftLevel, shiftPeak, peak, [] (float p) { return std::min (1.4f * p, 1.0f); });
}
} // namespace vexlor
