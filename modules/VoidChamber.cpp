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

    longestBuffer = preDelay.mask + 1;
    for (auto& line : lines)
        longestBuffer = juce::jmax (longestBuffer, line.mask + 1);
    for (auto& d : diffusers)
        longestBuffer = juce::jmax (longestBuffer, d.length);
    quietSamples = longestBuffer;
}

bool VoidChamber::isAtRest() const noexcept
{
    return quietSamples >= longestBuffer && std::all_of (damped.begin(), damped.end(), dsp::isPositiveZero);
}

void VoidChamber::restFor (int n, double modStep) noexcept
{
    // What a block of silence through a network at rest changes: the modulation phase and the
    // buffer positions. The buffers hold +0 and would be written with +0.
    for (int i = 0; i < n; ++i)
        dsp::advancePhase (modPhase, modStep);

    preDelay.writeIndex = (preDelay.writeIndex + n) & preDelay.mask;
    for (auto& line : lines)
        line.writeIndex = (line.writeIndex + n) & line.mask;
    for (auto& d : diffusers)
        d.index = (d.index + n) % d.length;

    clearOutputs (n);
    reverbLevel.store (0.0f, std::memory_order_relaxed);
}

void VoidChamber::updateLineSettings (float decaySeconds) noexcept
{
    if (lineSettings.size == smoothedSize && lineSettings.decaySeconds == decaySeconds)
        return;

    // Each line loses 60 dB per decay time, whatever its length.
    const auto sr = (float) sampleRate;
    for (size_t j = 0; j < lineCount; ++j)
    {
        lineSettings.delaySamples[j] = smoothedSize * lineSeconds[j] * sr;
        lineSettings.gains[j] = std::pow (10.0f, -3.0f * smoothedSize * lineSeconds[j] / decaySeconds);
    }
    lineSettings.size = smoothedSize;
    lineSettings.decaySeconds = decaySeconds;
}

void VoidChamber::process (int n)
{
    n = clipToBuffer (n, outputs[outL].buffer);

    const float* inputL = inputData (inL);
    const float* inputR = inputData (inR);
    const double modStep = modulationHz / sampleRate;
    smoothedSize += (valueOf (size) - smoothedSize) * 0.05f;

    if (isAtRest() && dsp::isExactSilence (inputL, n) && dsp::isExactSilence (inputR, n))
    {
        restFor (n, modStep);
        return;
    }

    const auto sr = (float) sampleRate;
    const float preDelaySamples = preDelay.limitDelay (juce::jmax (sr * valueOf (pre), 2.0f));
    const float dampCoefficient = dsp::lowPassCoefficient (sampleRate, valueOf (damp));
    updateLineSettings (juce::jmax (valueOf (decay), 0.2f));
    const auto& gains = lineSettings.gains;

    // Lines 1 and 4 wander slightly so the tail does not ring at fixed modes; the others, and
    // those two without modulation, read at a steady delay.
    const float modAmount = valueOf (mod);
    std::array<float, lineCount> steadyDelay {};
    for (size_t j = 0; j < lineCount; ++j)
        steadyDelay[j] = lines[j].limitDelay (lineSettings.delaySamples[j] + 0.0f);

    const float k = valueOf (diffusion);
    const float wet = valueOf (mix);
    const float dry = 1.0f - wet;

    float* outputL = outputData (outL);
    float* outputR = outputData (outR);
    float peak = 0.0f;
    std::uint32_t written = 0; // the bits of every value written, ORed
    auto lowPassed = damped;

    // Every write is checked: a non-finite input, or a patched loop running into overflow, would
    // otherwise leave a value circulating in the network forever.
    for (int i = 0; i < n; ++i)
    {
        const float sent = dsp::finiteOr ((inputL[i] + inputR[i]) * 0.1f);
        preDelay.write (sent);
        written |= std::bit_cast<std::uint32_t> (sent);
        float x = preDelay.readLimited (preDelaySamples);

        for (auto& d : diffusers)
        {
            auto& stored = d.buffer[(size_t) d.index];
            const float y = dsp::finiteOr (stored - k * x);
            stored = dsp::finiteOr (k * y + x);
            written |= std::bit_cast<std::uint32_t> (stored);
            if (++d.index >= d.length)
                d.index = 0;
            x = y;
        }

        dsp::advancePhase (modPhase, modStep);
        std::array<float, lineCount> delay = steadyDelay;

        if (modAmount != 0.0f) // without it both swings are ±0, which leaves the delays as they are
        {
            const float phi = dsp::twoPi * (float) modPhase;
            const float swing1 = std::sin (phi) * modAmount * 14.0f;
            const float swing4 = std::cos (phi) * modAmount * 10.0f;
            delay[0] = lines[0].limitDelay (lineSettings.delaySamples[0] + swing1);
            delay[3] = lines[3].limitDelay (lineSettings.delaySamples[3] + swing4);
        }

        std::array<float, lineCount> y;
        for (size_t j = 0; j < lineCount; ++j)
            y[j] = lines[j].readLimited (delay[j]);

        // Householder reflection: subtracting a quarter of the sum keeps the mix lossless for eight lines.
        float sum = 0.0f;
        for (float v : y)
            sum += v;
        const float quarterSum = 0.25f * sum;

        for (size_t j = 0; j < lineCount; ++j)
        {
            lowPassed[j] = dsp::finiteOr (lowPassed[j] + (y[j] - quarterSum - lowPassed[j]) * dampCoefficient);
            const float input = (j % 2 == 0) ? 0.7f * x : -0.7f * x;
            const float fed = dsp::finiteOr (lowPassed[j] * gains[j] + input);
            lines[j].write (fed);
            written |= std::bit_cast<std::uint32_t> (fed);
        }

        const float left = dsp::finiteOr ((y[0] - y[2] + y[4] - y[6]) * 0.35f);
        const float right = dsp::finiteOr ((y[1] - y[3] + y[5] - y[7]) * 0.35f);
        outputL[i] = dsp::finiteOr (wet * 5.0f * left + dry * dsp::finiteOr (inputL[i]));
        outputR[i] = dsp::finiteOr (wet * 5.0f * right + dry * dsp::finiteOr (inputR[i]));
        peak = juce::jmax (peak, std::abs (left), std::abs (right));
    }

    damped = lowPassed;
    quietSamples = written == 0 ? juce::jmin (quietSamples + n, longestBuffer) : 0;
    reverbLevel.store (juce::jmin (2.0f * peak, 1.0f), std::memory_order_relaxed);
}
} // namespace vexlor
