#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

namespace vexlor
{
// Takes the output down to silence and back while a patch is swapped, so that the new cables and
// knobs do not come in with a jump. The audio thread applies the gain to what it hands the host;
// a patch edit holds the output silent (`Hold`) and waits, bounded, until the audio thread has
// faded it out. Only atomics pass between the two.
class OutputFade
{
public:
    // Each way; a raised cosine, so the gain starts and ends without a kink.
    static constexpr double fadeSeconds = 0.01;

    //==============================================================================
    // Audio thread, or wherever the host prepares: the fade's length at this rate, the output
    // fully up.
    void prepare (double sampleRate) noexcept;

    // Audio thread, as a host buffer begins: the audio thread is at work.
    void bufferStarts() noexcept;

    // Audio thread, as the buffer ends: applies the gain to the first n samples of every channel;
    // a buffer at full gain with nobody holding is left as it is.
    void apply (juce::AudioBuffer<float>& buffer, int n) noexcept;

    //==============================================================================
    // Holds the output silent from its construction to its destruction. The constructor asks the
    // audio thread to fade out and waits until it has, except where waiting would be for nothing:
    // on the audio thread itself, when no audio thread has rendered lately or when it stops
    // rendering during the wait; and never longer than a second. Holds nest: one inside another
    // on the same thread does nothing. Take it before any lock, so that the audio thread is never
    // kept waiting on one.
    class Hold
    {
    public:
        explicit Hold (OutputFade& fade);
        ~Hold();

    private:
        OutputFade& fade;
        Hold* const outer;
        const bool holding;

        static bool isHeldBy (const Hold* hold, const OutputFade& fade) noexcept;
        static thread_local Hold* innermost;

        JUCE_DECLARE_NON_COPYABLE (Hold)
    };

private:
    void waitUntilSilent (juce::uint32 request);
    bool isAudioThreadRendering() const noexcept;

    // Message side: how many holds are open, and how many have ever asked for silence.
    std::atomic<int> holders { 0 };
    std::atomic<juce::uint32> requests { 0 };

    // Audio side: the last request it has answered with a silent buffer; whether it is inside a
    // buffer, when a buffer last began or ended, on which thread and how long one lasts, which
    // tell a wait whether an audio thread is at work.
    std::atomic<juce::uint32> silentThrough { 0 };
    std::atomic<bool> insideBuffer { false };
    std::atomic<juce::int64> lastBufferTicks { 0 };
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };
    std::atomic<double> bufferSeconds { 0.0 };

    // The audio thread's own: the rate, and the samples into the fade (0 silent, length full gain).
    double rate = 0.0;
    int position = 0;
    int length = 0;
};
} // namespace vexlor
