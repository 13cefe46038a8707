/*
 * Makes three colours of noise, two gliding voltages and three pulse-stored voltages by drawing
 * from one generator sample by sample. The number of draws in a sample depends on finished cycles
 * and pulses, so those events shift the noise that follows. The block callback works on local
 * copies of the filter and glide state and writes them back after the loop, while stored voltages
 * carry over from block to block until a pulse or a reset request changes them.
 */
#include "modules/UncertaintyDrive.h"

namespace vexlor
{
UncertaintyDrive::UncertaintyDrive (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("rateCv1", controlVoltage);
    addInput ("rateCv2", controlVoltage);
    addInput ("qrvPulse", gate);
    addInput ("srvPulse1", gate);
    addInput ("srvPulse2", gate);
    addOutput ("white", audio);
    addOutput ("pink", audio);
    addOutput ("red", audio);
    addOutput ("fluct1", controlVoltage);
    addOutput ("fluct2", controlVoltage);
    addOutput ("qrv", controlVoltage);
    addOutput ("srv1", controlVoltage);
    addOutput ("srv2", controlVoltage);

    rate1 = parameter (state, ".rate1");
    rate2 = parameter (state, ".rate2");
    bits = parameter (state, ".n");
    skew = parameter (state, ".skew");
}

void UncertaintyDrive::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    for (auto& lamp : fluctLamps)
        lamp.store (0.0f);
    pink0 = pink1 = pink2 = red = 0.0f;
    // The same non-zero seed at each prepare makes a run repeatable; a xorshift generator started
    // at zero would stay at zero.
    random.state = 0x9E3779B97F4A7C15ull;
    fluctuation.fill ({});
    for (auto& edge : pulseEdge)
        edge.previous = false;
}

void UncertaintyDrive::process (int n)
{
    n = clipToBuffer (n, outputs[0].buffer);
    for (const auto& port : inputs)
        n = clipToBuffer (n, port.buffer);

    // The exchange reads and clears the flag in one step, so a request arriving just after it is
    // kept for the next block.
    if (resetRequest.exchange (false))
    {
        stored.fill (0.0f);
        for (auto& edge : pulseEdge)
            edge.previous = false;
    }

    const std::array<float, 2> baseRate { valueOf (rate1), valueOf (rate2) };
    // At least one bit means at least two levels, so the later division by levels - 1 cannot
    // divide by zero.
    const int levels = 1 << juce::jlimit (1, 6, dsp::roundHalfAway (valueOf (bits)));
    // A skew of 5 gives exponent 1, an even spread; 0 gives 0.25 and 10 gives 4.
    const float skewExponent = std::exp2 ((valueOf (skew) - 5.0f) / 2.5f);
    const float secondsPerSample = dsp::secondsPerSample (sampleRate);

    float* white = outputData (0);
    float* pink = outputData (1);
    float* redOut = outputData (2);
    const std::array<float*, 2> fluctOut { outputData (3), outputData (4) };
    const std::array<float*, 3> storedOut { outputData (5), outputData (6), outputData (7) };
    const std::array<const float*, 2> rateCv { inputData (0), inputData (1) };
    const std::array<const float*, 3> pulse { inputData (2), inputData (3), inputData (4) };

    // Pulse inputs that stay low draw nothing and leave their voltages as they are.
    bool anyPulse = false;
    for (size_t k = 0; k < pulse.size(); ++k)
        anyPulse |= ! pulseEdge[k].staysLow (pulse[k], n);

    // The generator is drawn from in a fixed order within each sample (noise, then the
    // fluctuations that finish a cycle, then the stored voltages that are pulsed), so the loop
    // stays one loop; a held rate control voltage works out its step once.
    std::array<dsp::LastResult, 2> stepFor;
    auto f = fluctuation;
    float p0 = pink0, p1 = pink1, p2 = pink2, r = red;

    for (int i = 0; i < n; ++i)
    {
        const float w = 2.0f * random.next() - 1.0f;
        // Three low-passes with staggered corners plus some direct white add up to a roughly pink
        // slope.
        p0 = 0.99886f * p0 + 0.0555179f * w;
        p1 = 0.99332f * p1 + 0.0750759f * w;
        p2 = 0.969f * p2 + 0.153852f * w;
        r += (w - r) * 0.004f;

        white[i] = 5.0f * w;
        pink[i] = juce::jlimit (-5.0f, 5.0f, (p0 + p1 + p2 + 0.1848f * w) * 1.1f * 5.0f);
        redOut[i] = juce::jlimit (-5.0f, 5.0f, 40.0f * r);

        // With a base rate of 2 Hz, 5 V gives 3 Hz, while -10 V would give 0 and is held at 0.01
        // Hz, so the glide keeps moving.
        for (size_t k = 0; k < 2; ++k)
        {
            // A NaN control reads as no modulation; infinities clamp like any other extreme.
            const float step = stepFor[k] (rateCv[k][i], [&] (float cv)
            { return juce::jlimit (0.01f, 50.0f, (dsp::zeroIfNaN (cv) * 0.1f + 1.0f) * baseRate[k]) * secondsPerSample; });
            if (dsp::advancePhase (f[k].phase, step))
            {
                // The old target becomes the new start before the next draw, which keeps the
                // voltage continuous across the wrap.
                f[k].previous = f[k].next;
                f[k].next = random.next();
            }
            fluctOut[k][i] = f[k].value() * 10.0f;
        }

        if (anyPulse)
        {
            // With 8 levels a draw of 0.6 picks step 4, or 4 / 7 of 10 V, about 5.71 V; the modulo
            // keeps the step below levels.
            if (pulseEdge[0] (pulse[0][i]))
                stored[0] = (float) ((int) std::floor (random.next() * (float) levels) % levels) / (float) (levels - 1) * 10.0f;

            // High exponents crowd the results towards 0 V: at exponent 4 a draw of 0.5 stores
            // 0.625 V, at 0.25 about 8.4 V.
            for (size_t k = 1; k < 3; ++k)
                if (pulseEdge[k] (pulse[k][i]))
                    stored[k] = std::pow (random.next(), skewExponent) * 10.0f;

            // Written after the pulses are handled, so a new voltage appears on the sample of its
            // pulse.
            for (size_t k = 0; k < 3; ++k)
                storedOut[k][i] = stored[k];
        }
    }

    fluctuation = f;
    pink0 = p0;
    pink1 = p1;
    pink2 = p2;
    red = r;

    // No pulse means the voltages hold for the whole block, and the loop above has not written
    // these outputs.
    if (! anyPulse)
        for (size_t k = 0; k < storedOut.size(); ++k)
            std::fill_n (storedOut[k], n, stored[k]);

    for (size_t k = 0; k < 2; ++k)
        fluctLamps[k].store (fluctuation[k].value(), std::memory_order_relaxed);
}
} // namespace vexlor
