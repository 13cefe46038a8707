#include "modules/IrisGate.h"
#include "modules/Dsp.h"

namespace vexlor
{
IrisGate::IrisGate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 4; ++c)
        addInput ("cv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 4; ++c)
        addOutput ("out" + juce::String (c), audio);

    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < mode.size(); ++c)
        mode[c] = parameter (state, juce::String ((int) c + 1) + ".mode");
}

void IrisGate::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    fastRise = dsp::onePoleCoefficient (sampleRate, 0.0015);
    fastFall = dsp::onePoleCoefficient (sampleRate, 0.045);
    slowRise = dsp::onePoleCoefficient (sampleRate, 0.005);
    slowFall = dsp::onePoleCoefficient (sampleRate, 0.18);

    channels = {};
    for (auto& lamp : gateLevels)
        lamp.store (0.0f);
}

void IrisGate::process (int n)
{
    const float sr = (float) sampleRate;
    const float maximumCutoff = 0.45f * sr;
    const float piOverSampleRate = juce::MathConstants<float>::pi / sr;

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& ch = channels[c];
        int m = clipToBuffer (n, outputs[c].buffer);
        m = juce::jmin (m, (int) inputs[c].buffer.size(), (int) inputs[c + 4].buffer.size());
        const float* in = inputData ((int) c);
        const float* cv = inputData ((int) c + 4);
        float* out = outputData ((int) c);

        const float offset = dsp::finiteOr (valueOf (level[c])) * 0.1f;
        const int modeIndex = (int) juce::jlimit (0.0f, 2.0f, dsp::finiteOr (valueOf (mode[c])));

        for (int i = 0; i < m; ++i)
        {
            // Infinities clamp to closed or open; only NaN is left for finiteOr.
            const float drive = dsp::finiteOr (juce::jlimit (0.0f, 1.0f, cv[i] * 0.1f + offset));

            // The fall slows down as the cell darkens, as a vactrol's does.
            float& f = ch.fastEnvelope;
            f += (drive - f) * (drive > f ? fastRise : (f * 1.7f + 0.3f) * fastFall);
            float& s = ch.slowEnvelope;
            s += (f - s) * (s < f ? slowRise : (s * 1.7f + 0.3f) * slowFall);
            const float e = 0.35f * s + 0.65f * f;

            const float x = in[i];
            float y;

            if (modeIndex == gateMode)
            {
                y = x * e * e;
            }
            else
            {
                // Two trapezoidal one-pole low-passes in series, tuned over about nine octaves.
                const float cutoff = juce::jmin (18.0f * std::exp2 (9.3f * e), maximumCutoff);
                const float warped = std::tan (piOverSampleRate * cutoff);
                const float g = warped / (1.0f + warped);

                float v = (x - ch.firstStage) * g;
                const float first = v + ch.firstStage;
                ch.firstStage = dsp::finiteOr (first + v);

                v = (first - ch.secondStage) * g;
                y = v + ch.secondStage;
                ch.secondStage = dsp::finiteOr (y + v);

                if (modeIndex == comboMode)
                    y *= std::pow (e, 1.6f);
            }

            out[i] = dsp::finiteOr (6.0f * std::tanh (y / 6.0f));
        }

        gateLevels[c].store (0.35f * ch.slowEnvelope + 0.65f * ch.fastEnvelope, std::memory_order_relaxed);
    }
}
} // namespace vexlor
