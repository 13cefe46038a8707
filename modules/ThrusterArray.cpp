/*
 * Turns four gate inputs into four envelopes from 0 to 10, each channel running its own small
 * state machine. For every block, process reads a channel's settings and asks isHolding whether
 * the level stays put; if so it fills the output with one value, otherwise runStages steps through
 * the stages sample by sample. Stage, level and last gate state stay in the channel between
 * blocks, so an envelope can span many of them.
 */
#include "modules/ThrusterArray.h"
#include "modules/Dsp.h"

namespace vexlor
{
ThrusterArray::ThrusterArray (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // The order of adding matters: process pairs input c, output c and parameter set c by index,
    // though the names count from 1.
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

        // The cast truncates, so 1.9 still selects mode 1.
        const int modeIndex = (int) juce::jlimit (0.0f, 2.0f, dsp::finiteOr (valueOf (mode[c])));
        const bool panelHeld = panelTrigger[c].load (std::memory_order_relaxed);

        if (isHolding (ch, modeIndex, panelHeld, trigIn, m))
        {
            std::fill_n (out, m, ch.level * 10.0f);
        }
        else
        {
            // The attack is a straight line to 1; the decay loses a factor e^5 over its time.
            const double attackSeconds = juce::jmax ((double) dsp::finiteOr (valueOf (attack[c]), 0.0f), 0.0005);
            const double decaySeconds = juce::jmax ((double) dsp::finiteOr (valueOf (decay[c]), 0.0f), 0.002);
            // At 48 kHz an attack of 0.01 s gives a step of 1/480, so a rise from zero takes about
            // 480 samples.
            const auto attackStep = (float) ((1.0 / sr) / attackSeconds);
            const auto decayFactor = (float) std::exp ((-5.0 / sr) / decaySeconds);
            runStages (ch, modeIndex, panelHeld, attackStep, decayFactor, trigIn, out, m);
        }

        ch.level = juce::jlimit (0.0f, 1.0f, dsp::finiteOr (ch.level));
        envLamps[c].store (ch.level, std::memory_order_relaxed);
    }
}

bool ThrusterArray::isHolding (Channel& ch, int modeIndex, bool panelHeld, const float* trigIn, int m) noexcept
{
    // At rest with the gate low, or sustaining with the gate held: the level stays for the block.
    if (ch.stage == idle && modeIndex != cyclic && ! panelHeld && ! dsp::EdgeDetector::anyHigh (trigIn, m))
    {
        // An empty block has shown no gate sample, so the edge state must survive it.
        if (m > 0)
            ch.previousTrigger = false;
        return true;
    }

    // Still held from the previous block, so no retrigger either; previousTrigger stays set.
    return ch.stage == sustainStage && ch.previousTrigger && (panelHeld || dsp::EdgeDetector::allHigh (trigIn, m));
}

void ThrusterArray::runStages (Channel& ch, int modeIndex, bool panelHeld, float attackStep, float decayFactor,
                               const float* trigIn, float* out, int m) noexcept
{
    int stage = ch.stage;
    float level = ch.level;
    bool previousTrigger = ch.previousTrigger;

    for (int i = 0; i < m; ++i)
    {
        // The button and the input act as one gate: an input edge while the button is held does
        // not retrigger.
        const bool trig = panelHeld || trigIn[i] > 2.5f;

        // A retrigger starts the attack from the present level rather than from zero.
        if (trig && ! previousTrigger)
            stage = attackStage;
        // Cyclic mode needs no gate to leave idle.
        if (modeIndex == cyclic && stage == idle)
            stage = attackStage;

        switch (stage)
        {
            case attackStage:
                level += attackStep;
                if (modeIndex == sustained && ! trig)
                    stage = decayStage;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    // Only a gate still high on the sample that reaches the top leads to sustain.
                    stage = (modeIndex == sustained && trig) ? sustainStage : decayStage;
                }
                break;

            case sustainStage:
                if (! trig)
                    stage = decayStage;
                break;

            case decayStage:
                level *= decayFactor;
                // A pure exponential would not end by itself; from 1, this floor is reached after
                // about 1.4 decay times, as ln 1000 is 6.9 against the 5 per decay time.
                if (level < 0.001f)
                {
                    level = 0.0f;
                    stage = modeIndex == cyclic ? attackStage : idle;
                }
                break;

            default:
                break;
        }

        previousTrigger = trig;
        out[i] = level * 10.0f;
    }

    ch.stage = stage;
    ch.level = level;
    ch.previousTrigger = previousTrigger;
}
} // namespace vexlor
