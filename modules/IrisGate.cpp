#include "modules/IrisGate.h"
#include "modules/Dsp.h"
#include "modules/Tanh.h"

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

bool IrisGate::Channel::isAtRest() const noexcept
{
    return dsp::isPositiveZero (fastEnvelope) && dsp::isPositiveZero (slowEnvelope) && dsp::isPositiveZero (firstStage)
        && dsp::isPositiveZero (secondStage);
}

void IrisGate::process (int n)
{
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

        // A closed gate with nothing at its inputs stays closed and silent, exactly.
        const bool heard = outputs[c].patched;
        if (ch.isAtRest() && offset == 0.0f && isSilentInput ((int) c, m) && isSilentInput ((int) c + 4, m))
        {
            if (heard)
                std::fill_n (out, m, 0.0f);
            gateLevels[c].store (0.0f, std::memory_order_relaxed);
            continue;
        }

        processChannel (ch, in, cv, out, m, offset, modeIndex, heard);
        gateLevels[c].store (0.35f * ch.slowEnvelope + 0.65f * ch.fastEnvelope, std::memory_order_relaxed);
    }
}

void IrisGate::processChannel (Channel& ch, const float* in, const float* cv, float* out, int m, float offset,
                               int modeIndex, bool heard) const noexcept
{
    const float sr = (float) sampleRate;
    const float maximumCutoff = 0.45f * sr;
    const float piOverSampleRate = juce::MathConstants<float>::pi / sr;

    // The envelope rests during sustain and while the gate is shut; its costly functions are
    // computed again only when it moves.
    dsp::LastResult coefficientFor, openingFor;
    float f = ch.fastEnvelope, s = ch.slowEnvelope, firstStage = ch.firstStage, secondStage = ch.secondStage;

    // In chunks, stage by stage: the envelope, then its costly functions, then the filters, so
    // that the functions of neighbouring samples overlap instead of each waiting on the filters.
    constexpr int chunkLength = 64;
    std::array<float, chunkLength> openness, gain, opening;

    for (int done = 0; done < m; done += chunkLength)
    {
        const int length = juce::jmin (chunkLength, m - done);

        for (int i = 0; i < length; ++i)
        {
            // Infinities clamp to closed or open; only NaN is left for finiteOr.
            const float drive = dsp::finiteOr (juce::jlimit (0.0f, 1.0f, cv[done + i] * 0.1f + offset));

            // The fall slows down as the cell darkens, as a vactrol's does.
            f += (drive - f) * (drive > f ? fastRise : (f * 1.7f + 0.3f) * fastFall);
            s += (f - s) * (s < f ? slowRise : (s * 1.7f + 0.3f) * slowFall);
            openness[(size_t) i] = 0.35f * s + 0.65f * f;
        }

        // Two trapezoidal one-pole low-passes in series, tuned over about nine octaves.
        if (modeIndex != gateMode)
        {
            for (int i = 0; i < length; ++i)
            {
                gain[(size_t) i] = coefficientFor (openness[(size_t) i], [&] (float e)
                {
                    const float cutoff = juce::jmin (18.0f * std::exp2 (9.3f * e), maximumCutoff);
                    const float warped = std::tan (piOverSampleRate * cutoff);
                    return warped / (1.0f + warped);
                });
            }
        }
        if (modeIndex == comboMode)
            for (int i = 0; i < length; ++i)
                opening[(size_t) i] = openingFor (openness[(size_t) i], [] (float e) { return std::pow (e, 1.6f); });

        for (int i = 0; i < length; ++i)
        {
            const float x = in[done + i];
            const float e = openness[(size_t) i];
            float y;

            if (modeIndex == gateMode)
            {
                y = x * e * e;
            }
            else
            {
                const float g = gain[(size_t) i];
                float v = (x - firstStage) * g;
                const float first = v + firstStage;
                firstStage = dsp::finiteOr (first + v);

                v = (first - secondStage) * g;
                y = v + secondStage;
                secondStage = dsp::finiteOr (y + v);

                if (modeIndex == comboMode)
                    y *= opening[(size_t) i];
            }

            if (heard)
                out[done + i] = y / 6.0f;
        }
    }

    // The saturation runs over the whole block at once, when a cable hears it.
    if (heard)
    {
        dsp::tanh (out, out, m);
        for (int i = 0; i < m; ++i)
            out[i] = dsp::finiteOr (6.0f * out[i]);
    }

    ch.fastEnvelope = f;
    ch.slowEnvelope = s;
    ch.firstStage = firstStage;
    ch.secondStage = secondStage;
}
} // namespace vexlor
