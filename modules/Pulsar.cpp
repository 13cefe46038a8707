/*
 * Generates clock ticks from an internal phase or from rising edges on clkIn, and derives two
 * divided pulses, a chance-driven tock and bursts of ratchets. prepare has to run first, since it
 * turns the millisecond lengths into samples and clears the running state. For each sample,
 * process looks for a tick, advances the dividers, decides whether a burst starts and runs its
 * schedule. These stages meet in pulseLeft: loading a length starts a pulse, and the last loop
 * counts it down into the output. The state persists between calls, so pulses and bursts can span
 * blocks.
 */
#include "modules/Pulsar.h"
#include "modules/SharedTables.h"

namespace vexlor
{
Pulsar::Pulsar (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // Ports are addressed by position: process reads inputs 0 and 1, and the outputs must keep the
    // order of the Pulse enum.
    addInput ("clkIn", gate);
    addInput ("ratIn", gate);
    addOutput ("tick", gate);
    addOutput ("divA", gate);
    addOutput ("divB", gate);
    addOutput ("ratchet", gate);
    addOutput ("tock", gate);

    rate = parameter (state, ".rate");
    swing = parameter (state, ".swing");
    run = parameter (state, ".run");
    divA = parameter (state, ".divA");
    divB = parameter (state, ".divB");
    rule = parameter (state, ".rule");
    limit = parameter (state, ".limit");
    density = parameter (state, ".density");
    divisionSet = parameter (state, ".set");
}

void Pulsar::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    clockPhase = 0.0f;
    swingPhase = 0.0f;
    dividerCountA = 0;
    dividerCountB = 0;
    pulseLeft.fill (0);
    patternValue = 1;
    patternDirection = 1;
    period = dsp::samplesInMilliseconds (newSampleRate, 1000);
    countedSamples = 0;
    scheduleCountdown = -1;
    spacing = 0;
    ratchetsLeft = 0;
    pulseLength = dsp::samplesInMilliseconds (newSampleRate, 4);
    shortestPeriod = dsp::samplesInMilliseconds (newSampleRate, 10);
    longestPeriod = dsp::samplesInMilliseconds (newSampleRate, 10000);
    // The quiet test in process needs a count above twice the period, so the counter must reach
    // one past twice the longest period: 882001 at 44.1 kHz.
    countLimit = (int) juce::jmin ((std::int64_t) INT_MAX, 2 * (std::int64_t) longestPeriod + 1);
    clockEdge.previous = false;
    ratchetEdge.previous = false;
    ratchetInputInUse = false;
    // The fixed seed makes the random choices repeat after every prepare.
    random.state = 0x243F6A8885A308D3ull;

    for (auto& lamp : pulseLamps)
        lamp.store (0.0f);
}

// Returns the next ratchet count and leaves storing it to the caller. The limit must be at least
// 1, because two of the rules take a remainder by it.
int Pulsar::nextPatternValue (int ruleIndex, int largest) noexcept
{
    const int v = patternValue;

    switch (ruleIndex)
    {
        case 0: // Up
            // A limit of 4 gives 1, 2, 3, 4, 1. A value of 7 left from a higher limit becomes 7 %
            // 4 + 1 = 4.
            return v % largest + 1;

        case 1: // Down; a value above a lowered limit comes down to it at once
            return v <= 1 ? largest : juce::jmin (v - 1, largest);

        case 2: // Up/Down
            if (v >= largest)
                patternDirection = -1;
            // With a limit of 1 both tests hold; this one comes last and the clamp still yields 1.
            // A limit of 3 gives 1, 2, 3, 2, 1.
            if (v < 2)
                patternDirection = 1;
            return juce::jlimit (1, largest, v + patternDirection);

        case 3: // Random
            return (int) std::floor (random.next() * (float) largest) % largest + 1;

        default: // Drunk
            return juce::jlimit (1, largest, v + (random.next() < 0.5f ? -1 : 1));
    }
}

void Pulsar::process (int n)
{
    n = clipToBuffer (n, outputs[0].buffer);
    n = juce::jmin (n, clipToBuffer (n, inputs[0].buffer), clipToBuffer (n, inputs[1].buffer));

    const float ticksPerSecond = valueOf (rate);
    const float swingDepth = valueOf (swing) * 0.1f * 0.6f;
    const bool running = valueOf (run) > 0.5f;
    const int ratchetLimit = juce::jlimit (1, 8, dsp::roundHalfAway (valueOf (limit)));
    const auto& set = divisionSets[dsp::tableIndex (valueOf (divisionSet), divisionSetCount)];
    // The knob spreads over the set's own count, so position 5 picks 12 from ALL but 13 from FIB.
    const auto divisionFor = [&set] (float knob) { return set.divisions[dsp::tableIndex (knob * 0.1f * (float) set.count, set.count)]; };
    const int divisionA = divisionFor (valueOf (divA));
    const int divisionB = divisionFor (valueOf (divB));
    const int ratchetRule = juce::jlimit (0, 4, dsp::toInt (valueOf (rule)));
    const float tockChance = valueOf (density) * 0.1f;
    const float secondsPerSample = dsp::secondsPerSample (sampleRate);

    const float* clockIn = inputData (0);
    const float* ratchetIn = inputData (1);
    std::array<float*, pulseCount> out {};
    for (size_t k = 0; k < pulseCount; ++k)
        out[k] = outputData ((int) k);

    for (int i = 0; i < n; ++i)
    {
        bool tick = clockEdge (clockIn[i]);

        if (running)
        {
            // One swing cycle spans two clock periods at the nominal rate, so one tick comes early
            // and the next late. At a knob value of 10 the clock speed varies between 0.4 and 1.6
            // times the rate.
            dsp::advancePhase (swingPhase, ticksPerSecond * 0.5f * secondsPerSample);
            // Without swing the sine would be scaled to +-0, which leaves the 1 as it is.
            const float swingFactor = swingDepth == 0.0f ? 1.0f : std::sin (dsp::twoPi * swingPhase) * swingDepth + 1.0f;
            const float clockStep = swingFactor * ticksPerSecond * secondsPerSample;
            if (dsp::advancePhase (clockPhase, clockStep))
                tick = true;
        }

        if (tick)
        {
            pulseLeft[tickPulse] = pulseLength;
            if (random.next() < tockChance)
                pulseLeft[tockPulse] = pulseLength;

            // At or past: a division lowered below the count fires on the next tick instead of never.
            if (++dividerCountA >= divisionA)
            {
                dividerCountA = 0;
                pulseLeft[divAPulse] = pulseLength;
            }
            if (++dividerCountB >= divisionB)
            {
                dividerCountB = 0;
                pulseLeft[divBPulse] = pulseLength;
            }
        }

        // A patched ratchet input takes over from the ticks until it has been quiet for two periods.
        const bool ratchetRising = ratchetEdge (ratchetIn[i]);
        const bool ratchetHigh = ratchetEdge.previous;
        if (ratchetRising)
            ratchetInputInUse = true;
        // While the ratchet input is high, its rising edge alone can trigger, even if ticks
        // arrive.
        const bool trigger = ratchetHigh ? ratchetRising : (tick && ! ratchetInputInUse);

        countedSamples = dsp::countUp (countedSamples, countLimit);
        if (ratchetInputInUse && (std::int64_t) countedSamples > 2 * (std::int64_t) period)
            ratchetInputInUse = false;

        if (trigger)
        {
            // The gap just measured sets the length of the coming burst: 22050 samples and a count
            // of 4 give a spacing of 5512.
            period = juce::jlimit (shortestPeriod, longestPeriod, countedSamples);
            countedSamples = 0;
            patternValue = nextPatternValue (ratchetRule, ratchetLimit);
            ratchetsLeft = patternValue;
            // Zero fires the first ratchet on the trigger's own sample. Whatever remained of the
            // previous burst is dropped.
            scheduleCountdown = 0;
            spacing = period / juce::jmax (patternValue, 1);
        }

        if (scheduleCountdown >= 0 && ratchetsLeft > 0)
        {
            if (scheduleCountdown == 0)
            {
                pulseLeft[ratchetPulse] = pulseLength;
                --ratchetsLeft;
                scheduleCountdown = ratchetsLeft > 0 ? spacing : -1;
            }
            else
            {
                --scheduleCountdown;
            }
        }

        for (size_t k = 0; k < pulseCount; ++k)
            out[k][i] = dsp::countDownPulse (pulseLeft[k]);
    }

    // Lamps show the state at the block's end, and the tock has none.
    for (size_t k = 0; k < pulseLamps.size(); ++k)
        pulseLamps[k].store (pulseLeft[k] > 0 ? 1.0f : 0.0f, std::memory_order_relaxed);
}
} // namespace vexlor
