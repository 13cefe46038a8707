#include "modules/VoidChamber.h"

namespace vexlor
{
namespace
{
enum InputPort { inL, inR };
enum OutputPort { outL, outR };

// Lengths of the network lines in seconds at size 1.
constexpr float lineSeconds[8] = { 0.0297f, 0.0371f, 0.0411f, 0.0437f, 0.0533f, 0.0613f, 0.0719f, 0.0833f };
constexpr double diffuserSeconds[4] = { 0.0051, 0.0079, 0.0127, 0.0157 };
constexpr float modulationHz = 0.9f;
} // namespace

VoidChamber::VoidChamber (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("inL", audio);
    addInput ("inR", audio);
    addOutput ("outL", audio);
    addOutput ("outR", audio);

    pre = parameter (state, ".pre");
    size = parameter (state, ".size");
    decay = parameter (state, ".decay");
    damp = parameter (state, ".damp");
    diffusion = parameter (state, ".diff");
    mod = parameter (state, ".mod");
    mix = parameter (state, ".mix");
}

void VoidChamber::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    preDelay.prepare (8 + dsp::wholeSamples (0.3 * newSampleRate));
    for (auto& line : lines)
        line.prepare (8 + dsp::wholeSamples (0.25 * newSampleRate));

    for (size_t k = 0; k < diffusers.size(); ++k)
    {
        auto& d = diffusers[k];
        d.length = juce::jmax (1, dsp::wholeSamples (newSampleRate * diffuserSeconds[k]));

        // Same length as before: keep the buffer, so a repeated prepare does not reallocate.
        if ((int) d.buffer.size() != d.length)
            d.buffer.assign ((size_t) d.length, 0.0f);
        else
            std::fill (d.buffer.begin(), d.buffer.end(), 0.0f);
        d.index = 0;
    }

    damped.fill (0.0f);
    modPhase = 0.0;
    smoothedSize = valueOf (size);
}

void VoidChamber::process (int n)
{
    n = clipToBuffer (n, outputs[outL].buffer);

    const auto sr = (float) sampleRate;
    const float preDelaySamples = juce::jmax (sr * valueOf (pre), 2.0f);
    const float dampCoefficient = dsp::lowPassCoefficient (sampleRate, valueOf (damp));
    const float decaySeconds = juce::jmax (valueOf (decay), 0.2f);
    smoothedSize += (valueOf (size) - smoothedSize) * 0.05f;

    // Each line loses 60 dB per decay time, whatever its length.
    std::array<float, lineCount> delaySamples {}, gains {};
    for (size_t j = 0; j < lineCount; ++j)
    {
        delaySamples[j] = smoothedSize * lineSeconds[j] * sr;
        gains[j] = std::pow (10.0f, -3.0f * smoothedSize * lineSeconds[j] / decaySeconds);
    }

    const float k = valueOf (diffusion);
    const float modAmount = valueOf (mod);
    const double modStep = modulationHz / sampleRate;
    const float wet = valueOf (mix);
    const float dry = 1.0f - wet;

    const float* inputL = inputData (inL);
    const float* inputR = inputData (inR);
    float* outputL = outputData (outL);
    float* outputR = outputData (outR);
    float peak = 0.0f;

    // Every write is checked: a non-finite input, or a patched loop running into overflow, would
    // otherwise leave a value circulating in the network forever.
    for (int i = 0; i < n; ++i)
    {
        preDelay.write (dsp::finiteOr ((inputL[i] + inputR[i]) * 0.1f));
        float x = preDelay.readCubic (preDelaySamples);

        for (auto& d : diffusers)
        {
            auto& stored = d.buffer[(size_t) d.index];
            const float y = dsp::finiteOr (stored - k * x);
            stored = dsp::finiteOr (k * y + x);
            if (++d.index >= d.length)
                d.index = 0;
            x = y;
        }

        dsp::advancePhase (modPhase, modStep);
        const float phi = dsp::twoPi * (float) modPhase;

        // Lines 1 and 4 wander slightly so the tail does not ring at fixed modes.
        const float swing1 = std::sin (phi) * modAmount * 14.0f;
        const float swing4 = std::cos (phi) * modAmount * 10.0f;

        std::array<float, lineCount> y;
        for (size_t j = 0; j < lineCount; ++j)
            y[j] = lines[j].readCubic (delaySamples[j] + (j == 0 ? swing1 : j == 3 ? swing4 : 0.0f));

        // Householder reflection: subtracting a quarter of the sum keeps the mix lossless for eight lines.
        float sum = 0.0f;
        for (float v : y)
            sum += v;
        const float quarterSum = 0.25f * sum;

        for (size_t j = 0; j < lineCount; ++j)
        {
            damped[j] = dsp::finiteOr (damped[j] + (y[j] - quarterSum - damped[j]) * dampCoefficient);
            const float input = (j % 2 == 0) ? 0.7f * x : -0.7f * x;
            lines[j].write (dsp::finiteOr (damped[j] * gains[j] + input));
        }

        const float left = dsp::finiteOr ((y[0] - y[2] + y[4] - y[6]) * 0.35f);
        const float right = dsp::finiteOr ((y[1] - y[3] + y[5] - y[7]) * 0.35f);
        outputL[i] = dsp::finiteOr (wet * 5.0f * left + dry * dsp::finiteOr (inputL[i]));
        outputR[i] = dsp::finiteOr (wet * 5.0f * right + dry * dsp::finiteOr (inputR[i]));
        peak = juce::jmax (peak, std::abs (left), std::abs (right));
    }

    reverbLevel.store (juce::jmin (2.0f * peak, 1.0f), std::memory_order_relaxed);
}
} // namespace vexlor
