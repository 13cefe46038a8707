#include "modules/FlightComputer.h"

namespace vexlor
{
FlightComputer::FlightComputer (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("advIn", gate);
    addOutput ("chg", gate);

    rate = parameter (state, ".rate");
    run = parameter (state, ".run");
    order = parameter (state, ".order");
    slots = parameter (state, ".slots");
    morph = parameter (state, ".morph");
}

void FlightComputer::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    // The working slot starts over; activeSlot and changeCount keep what the morpher last saw.
    phase = 0.0;
    generator = {};
    pulseCountdown = 0;
    currentSlot = 0;
    direction = 1;
    advanceEdge.previous = false;
    pulseLength = dsp::samplesInMilliseconds (sampleRate, 4);
    changeLamp.store (0.0f);
}

void FlightComputer::process (int n)
{
    n = clipToBuffer (n, outputs[chgOut].buffer);

    const bool running = valueOf (run) > 0.5f;

    // An input without a buffer never gives an edge.
    const auto& advanceBuffer = inputs[advIn].buffer;
    const float* advanceInput = (int) advanceBuffer.size() >= n ? advanceBuffer.data() : nullptr;
    float* chg = outputData (chgOut);

    // Stopped and not clocked: nothing advances, and the pulse runs out. An output without a
    // cable need not be written, which makes the many idle computers cheap.
    bool unclocked = true;
    if (advanceInput != nullptr)
        unclocked = advanceEdge.staysLow (advanceInput, n);
    else if (n > 0)
        advanceEdge.previous = false; // the missing input reads as 0 V

    if (! running && unclocked)
    {
        if (outputs[chgOut].patched)
            dsp::countDownPulses (chg, n, pulseCountdown);
        else
            pulseCountdown = juce::jmax (0, pulseCountdown - n);
        changeLamp.store (pulseCountdown > 0 ? 1.0f : 0.0f, std::memory_order_relaxed);
        return;
    }

    const int slotCount = juce::jlimit (2, 8, dsp::roundHalfAway (valueOf (slots)));
    const double step = juce::jmax (valueOf (rate), 0.001f) / sampleRate;
    const int orderIndex = juce::jlimit (0, 2, dsp::toInt (valueOf (order)));

    for (int i = 0; i < n; ++i)
    {
        bool advances = advanceEdge (advanceInput != nullptr ? advanceInput[i] : 0.0f);
        if (running && dsp::advancePhase (phase, step))
            advances = true;

        if (advances)
            advance (orderIndex, slotCount);

        chg[i] = dsp::countDownPulse (pulseCountdown);
    }

    changeLamp.store (pulseCountdown > 0 ? 1.0f : 0.0f);
}

void FlightComputer::advance (int orderIndex, int slotCount) noexcept
{
    switch (orderIndex)
    {
        case forward:
            currentSlot = (currentSlot + 1) % slotCount;
            break;

        case pingPong:
            // A slot left beyond a lowered slot count turns back from the last slot.
            currentSlot += direction;
            if (currentSlot >= slotCount - 1)
            {
                currentSlot = slotCount - 1;
                direction = -1;
            }
            else if (currentSlot < 1)
            {
                currentSlot = 0;
                direction = 1;
            }
            break;

        default:
        {
            // A few draws rule out staying put, short of an unlucky run.
            int candidate = currentSlot;
            for (int draw = 0; draw < 8; ++draw)
            {
                candidate = (int) (generator.next() % (std::uint64_t) slotCount);
                if (candidate != currentSlot)
                    break;
            }
            currentSlot = candidate;
            break;
        }
    }

    activeSlot.store (currentSlot);
    changeCount.fetch_add (1);
    pulseCountdown = pulseLength;
}

void FlightComputer::programChange (int program) noexcept
{
    const int slotCount = juce::jlimit (2, 8, dsp::roundHalfAway (valueOf (slots)));
    currentSlot = juce::jlimit (0, slotCount - 1, program);
    activeSlot.store (currentSlot);
    changeCount.fetch_add (1);
    pulseCountdown = pulseLength;
}
} // namespace vexlor
