#include "modules/ThrusterArray.h"
#include "modules/Dsp.h"

namespace vexlor
{
ThrusterArray::ThrusterArray (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("trig" + juce::String (c), gate);
    for (int c = 1; c <= 4; ++c)
        addOutput ("env" + juce::String (c), controlVoltage);

    for (size_t c = 0; c < attack.size(); ++c)
        attack[c] = parameter (state, juce::String ((int) c + 1) + ".attack");
    for (size_t c = 0; c < decay.size(); ++c)
        decay[c] = parameter (state, juce::String ((int) c + 1) + ".decay");
    for (size_t c = 0; c < mode.size(); ++c)
        mode[c] = parameter (state, juce::String ((int) c + 1) + ".mode");
}

void ThrusterArray::process (int n)
{
    const double sr = sampleRate;

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& ch = channels[c];
        const int m = juce::jmin (clipToBuffer (n, outputs[c].buffer), (int) inputs[c].buffer.size());
        const float* trigIn = inputData ((int) c);
        float* out = outputData ((int) c);

        // The attack is a straight line to 1; the decay loses a factor e^5 over its time.
        const double attackSeconds = juce::jmax ((double) dsp::finiteOr (valueOf (attack[c]), 0.0f), 0.0005);
        const double decaySeconds = juce::jmax ((double) dsp::finiteOr (valueOf (decay[c]), 0.0f), 0.002);
        const float attackStep = (float) ((1.0 / sr) / attackSeconds);
        const float decayFactor = (float) std::exp ((-5.0 / sr) / decaySeconds);
        const int modeIndex = (int) juce::jlimit (0.0f, 2.0f, dsp::finiteOr (valueOf (mode[c])));
        const bool panelHeld = panelTrigger[c].load (std::memory_order_relaxed);

        for (int i = 0; i < m; ++i)
        {
            const bool trig = panelHeld || trigIn[i] > 2.5f;

            // A retrigger starts the attack from the present level rather than from zero.
            if (trig && ! ch.previousTrigger)
                ch.stage = attackStage;
            if (modeIndex == cyclic && ch.stage == idle)
                ch.stage = attackStage;

            switch (ch.stage)
            {
                case attackStage:
                    ch.level += attackStep;
                    if (modeIndex == sustained && ! trig)
                        ch.stage = decayStage;
                    if (ch.level >= 1.0f)
                    {
                        ch.level = 1.0f;
                        ch.stage = (modeIndex == sustained && trig) ? sustainStage : decayStage;
                    }
                    break;

                case sustainStage:
                    if (! trig)
                        ch.stage = decayStage;
                    break;

                case decayStage:
                    ch.level *= decayFactor;
                    if (ch.level < 0.001f)
                    {
                        ch.level = 0.0f;
                        ch.stage = modeIndex == cyclic ? attackStage : idle;
                    }
                    break;

                default:
                    break;
            }

            ch.previousTrigger = trig;
            out[i] = ch.level * 10.0f;
        }

        ch.level = juce::jlimit (0.0f, 1.0f, dsp::finiteOr (ch.level));
        envLamps[c].store (ch.level, std::memory_order_relaxed);
    }
}
} // namespace vexlor
