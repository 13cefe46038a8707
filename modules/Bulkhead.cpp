/*
 * Runs four independent channels, each of which treats its input, or makes a signal of its own, in
 * the way its type parameter selects. In each block a channel reads its type, advances its two
 * knob glides and lets one case of a switch fill the output from its input, its mod input and the
 * state kept from the block before. The same two knobs mean something else in each case, such as
 * gain and offset or rise and fall time.
 */
#include "modules/Bulkhead.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
// These are the values of the type parameter, so renumbering them would change what a given
// setting selects.
enum ChannelType { atten = 0, slew = 1, attackRelease = 2, amplifier = 3, lfo = 4 };

// Lets the oscillator compute 1250 to the power b as exp (b * logOf1250).
const float logOf1250 = std::log (1250.0f);
} // namespace

Bulkhead::Bulkhead (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // Channels 1 and 2 carry control voltages, 3 and 4 audio; each "mod" input is a control voltage.
    for (int c = 1; c <= 4; ++c)
    {
        // Inputs alternate between in and mod, and processChannel finds its ports by that order.
        addInput ("in" + juce::String (c), c <= 2 ? controlVoltage : audio);
        addInput ("mod" + juce::String (c), controlVoltage);
    }
    for (int c = 1; c <= 4; ++c)
        addOutput ("out" + juce::String (c), c <= 2 ? controlVoltage : audio);

    for (size_t c = 0; c < type.size(); ++c)
        type[c] = parameter (state, juce::String ((int) c + 1) + ".type");
    for (size_t c = 0; c < k1.size(); ++c)
        k1[c] = parameter (state, juce::String ((int) c + 1) + ".k1");
    for (size_t c = 0; c < k2.size(); ++c)
        k2[c] = parameter (state, juce::String ((int) c + 1) + ".k2");
}

void Bulkhead::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    // The remembered type stays, so a prepare alone does not count as a type change.
    for (auto& channel : channels)
    {
        channel.follower = 0.0f;
        channel.phase = 0.0f;
        channel.envelope = 0.0f;
    }
    for (auto* glides : { &k1Glide, &k2Glide })
        for (auto& glide : *glides)
            glide.reset();
}

void Bulkhead::process (int n)
{
    for (size_t c = 0; c < channels.size(); ++c)
        processChannel (c, n);
}

void Bulkhead::processChannel (size_t c, int n) noexcept
{
    // Channel index 1, for example, reads ports 2 and 3.
    const int inPort = 2 * (int) c;
    const int modPort = inPort + 1;
    n = clipToBuffer (n, outputs[c].buffer);
    n = clipToBuffer (n, inputs[(size_t) inPort].buffer);
    n = clipToBuffer (n, inputs[(size_t) modPort].buffer);

    auto& channel = channels[c];
    const int kind = juce::jlimit ((int) atten, (int) lfo, dsp::toInt (valueOf (type[c])));
    if (kind != channel.lastType)
    {
        // The follower is a voltage for the slew but a gain for the amplifier, so a slew resting
        // at 5 would otherwise hand the amplifier a gain of 5, where 1 is its ceiling. The type is
        // stored after the reset, which clears it too.
        channel = ChannelState {};
        channel.lastType = kind;
    }

    // Where a knob scales or offsets the signal it glides; where it sets a time or a rate, the
    // smoothers and the phase already make its steps smooth.
    k1Glide[c].next (valueOf (k1[c]) * 0.1f, n, sampleRate);
    k2Glide[c].next (valueOf (k2[c]) * 0.1f, n, sampleRate);
    // The glides advance for every type, so these targets are the current knob tenths even in the
    // cases that never glide.
    const float g = k1Glide[c].target();
    const float l = k2Glide[c].target();
    const float dt = dsp::secondsPerSample (sampleRate);
    const float* u = inputData (inPort);
    const float* v = inputData (modPort);
    float* out = outputData ((int) c);

    switch (kind)
    {
        case atten:
        {
            dsp::withGlides ([&] (const auto& gain, const auto& level)
            {
                // k1 scales and k2 shifts: with k2 at 5 nothing is added, at 0 the output drops by
                // 5, at 10 it rises by 5.
                for (int i = 0; i < n; ++i)
                    out[i] = dsp::safeInput (u[i]) * gain[i] + (level[i] - 0.5f) * 10.0f;
            }, k1Glide[c], k2Glide[c]);
            break;
        }

        case slew:
        {
            // Rise time from k1, fall time from k2; a knob near zero follows at once.
            const float rise = g < 0.01f ? 1.0f : dsp::onePoleCoefficient (sampleRate, 0.25 * g);
            const float fall = l < 0.01f ? 1.0f : dsp::onePoleCoefficient (sampleRate, 0.25 * l);
            float f = channel.follower;
            for (int i = 0; i < n; ++i)
            {
                const float x = dsp::safeInput (u[i]);
                // The direction of travel picks the coefficient. A coefficient of 1 covers the
                // whole distance, so the output equals the input in that sample.
                f += (x - f) * (x > f ? rise : fall);
                out[i] = f;
            }
            channel.follower = f;
            break;
        }

        case attackRelease:
        {
            const float attack = dsp::onePoleCoefficient (sampleRate, juce::jmax (0.5 * g, 0.001));
            const float release = dsp::onePoleCoefficient (sampleRate, juce::jmax ((double) l, 0.002));
            float level = channel.envelope;
            for (int i = 0; i < n; ++i)
            {
                // The input acts as a gate: above 2.5 the level climbs towards 1, otherwise it
                // decays towards 0. Both start from the present level, so a new gate during the
                // release does not jump.
                if (dsp::safeInput (u[i]) > 2.5f)
                    level += (1.0f - level) * attack;
                else
                    level -= level * release;
                out[i] = 10.0f * level;
            }
            channel.envelope = level;
            break;
        }

        case amplifier:
        {
            // The gain follows the mod input through a short smoother, so a stepped control
            // voltage does not click.
            const float smoothing = dsp::onePoleCoefficient (sampleRate, juce::jmax (0.1 * l, 0.0005));
            float f = channel.follower;
            dsp::withGlides ([&] (const auto& gain)
            {
                for (int i = 0; i < n; ++i)
                {
                    f += (juce::jlimit (0.0f, 1.0f, dsp::safeInput (v[i]) * 0.1f) - f) * smoothing;
                    // With k1 at 0 the factor is still 0.2, and at 10 it is 1.5; only a mod input
                    // at or below 0 closes the amplifier.
                    out[i] = (1.3f * gain[i] + 0.2f) * f * dsp::safeInput (u[i]);
                }
            }, k1Glide[c]);
            channel.follower = f;
            break;
        }

        case lfo:
        {
            // Channels 1 and 2 swing from 0 to 10 l for modulating levels; 3 and 4 are audio and
            // swing around 0.
            const bool unipolar = c < 2;
            float phase = channel.phase;
            dsp::withGlides ([&] (const auto& level)
            {
                for (int i = 0; i < n; ++i)
                {
                    // Clamping b keeps the rate between 0.02 and 25 Hz. With k1 at 5 and 5 on the
                    // mod input, b is 0.6 and the rate about 1.4 Hz.
                    const float b = juce::jlimit (0.0f, 1.0f, dsp::safeInput (v[i]) * 0.02f + g);
                    dsp::advancePhase (phase, 0.02f * std::exp (b * logOf1250) * dt);
                    const float depth = 5.0f * level[i];
                    out[i] = depth * std::sin (dsp::twoPi * phase) + (unipolar ? depth : 0.0f);
                }
            }, k2Glide[c]);
            channel.phase = phase;
            break;
        }
    }

    // Both values feed back into themselves, so a NaN left in one would last through the following
    // blocks.
    channel.follower = dsp::finiteOr (channel.follower);
    channel.envelope = dsp::finiteOr (channel.envelope);

    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = juce::jmax (peak, std::abs (out[i]));
    showPeak (channelLevels[c], levelPeaks[c], peak, [] (float p) { return juce::jmin (0.12f * p, 1.0f); });
}
} // namespace vexlor
