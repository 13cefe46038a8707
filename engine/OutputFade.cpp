#include "engine/OutputFade.h"

namespace vexlor
{
void OutputFade::prepare (double sampleRate) noexcept
{
    rate = sampleRate;
    length = juce::jmax (1, juce::roundToInt (sampleRate * fadeSeconds));
    position = length;
}

void OutputFade::bufferStarts() noexcept
{
    audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    lastBufferTicks.store (juce::Time::getHighResolutionTicks(), std::memory_order_relaxed);
    insideBuffer.store (true, std::memory_order_relaxed);
}

void OutputFade::apply (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    lastBufferTicks.store (juce::Time::getHighResolutionTicks(), std::memory_order_relaxed);
    insideBuffer.store (false, std::memory_order_relaxed);
    if (rate > 0.0)
        bufferSeconds.store (n / rate, std::memory_order_relaxed);

    // The request first: a hold counts itself before it asks, so a request seen here comes with
    // its hold.
    const auto request = requests.load();
    const bool down = holders.load() > 0;

    if (! down && position >= length)
        return;

    const int channels = buffer.getNumChannels();
    n = juce::jlimit (0, buffer.getNumSamples(), n);

    if (down && position == 0)
    {
        for (int ch = 0; ch < channels; ++ch)
            buffer.clear (ch, 0, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            position = down ? juce::jmax (0, position - 1) : juce::jmin (length, position + 1);
            const auto gain = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) position / (float) length);
            for (int ch = 0; ch < channels; ++ch)
                buffer.getWritePointer (ch)[i] *= gain;
        }
    }

    if (down && position == 0)
        silentThrough.store (request);
}

bool OutputFade::isAudioThreadRendering() const noexcept
{
    // Inside a buffer, however slow, it is at work; two buffers late to begin the next, and a
    // little for the scheduler, it has stopped calling.
    const auto last = lastBufferTicks.load (std::memory_order_relaxed);
    const double since = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - last);
    return last != 0 && (insideBuffer.load (std::memory_order_relaxed) || since < 2.0 * bufferSeconds.load (std::memory_order_relaxed) + 0.02);
}

void OutputFade::waitUntilSilent (juce::uint32 request)
{
    if (juce::Thread::getCurrentThreadId() == audioThread.load (std::memory_order_relaxed))
        return;

    // An audio thread at work answers within a fade and two buffers; the bound only guards
    // against one that hangs inside a buffer.
    const double started = juce::Time::getMillisecondCounterHiRes();

    while ((juce::int32) (silentThrough.load() - request) < 0)
    {
        if (! isAudioThreadRendering() || juce::Time::getMillisecondCounterHiRes() - started > 1000.0)
            return;
        juce::Thread::sleep (1);
    }
}

//==============================================================================
thread_local OutputFade::Hold* OutputFade::Hold::innermost = nullptr;

bool OutputFade::Hold::isHeldBy (const Hold* hold, const OutputFade& fade) noexcept
{
    for (; hold != nullptr; hold = hold->outer)
        if (&hold->fade == &fade)
            return true;
    return false;
}

OutputFade::Hold::Hold (OutputFade& f) : fade (f), outer (innermost), holding (! isHeldBy (innermost, f))
{
    innermost = this;

    if (holding)
    {
        fade.holders.fetch_add (1);
        fade.waitUntilSilent (fade.requests.fetch_add (1) + 1);
    }
}

OutputFade::Hold::~Hold()
{
    innermost = outer;

    if (holding)
        fade.holders.fetch_sub (1);
}
} // namespace vexlor
