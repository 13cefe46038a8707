#include "engine/OutputFade.h"
#include <gtest/gtest.h>
#include <thread>

// The fade that covers a patch swap: a hold returns once the output is silent, the gain gets there
// and back within 10 ms each way along a curve without a kink, and the output stays silent while
// the hold lasts.
using vexlor::OutputFade;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int bufferSize = 256;

// An audio thread that fades a steady 1.0 and records what comes out.
struct SteadyTone
{
    OutputFade& fade;
    std::vector<float> heard = std::vector<float> ((size_t) 2000 * bufferSize);
    std::atomic<int> buffers { 0 };
    std::atomic<bool> stop { false };
    std::thread thread { [this] { run(); } };

    ~SteadyTone()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (1, bufferSize);
        for (auto next = std::chrono::steady_clock::now(); ! stop && buffers < 2000; std::this_thread::sleep_until (next))
        {
            next += std::chrono::microseconds (500);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, bufferSize);
            fade.apply (buffer, bufferSize);
            std::copy_n (buffer.getReadPointer (0), bufferSize, heard.begin() + buffers * bufferSize);
            ++buffers;
        }
    }

    void waitFor (int count) const
    {
        while (buffers < count)
            std::this_thread::yield();
    }
};

// Where the gain leaves `from` and reaches `to` after sample `start`, checking that it moves one
// way along a smooth curve.
int rampLength (const std::vector<float>& x, int start, float from, float to)
{
    const int first = (int) (std::find_if (x.begin() + start, x.end(), [from] (float v) { return v != from; }) - x.begin());
    const int last = (int) (std::find (x.begin() + first, x.end(), to) - x.begin());
    const float kink = juce::MathConstants<float>::pi / (float) (OutputFade::fadeSeconds * sampleRate);
    for (int i = first; i <= last; ++i)
    {
        EXPECT_GE ((x[(size_t) i] - x[(size_t) i - 1]) * (to - from), 0.0f) << "sample " << i;
        EXPECT_LE (std::abs (x[(size_t) i + 1] - 2.0f * x[(size_t) i] + x[(size_t) i - 1]), kink * kink) << "sample " << i;
    }
    return last - first + 1;
}
} // namespace

TEST (OutputFade, aHoldReturnsOnceTheOutputIsSilentAndTheGainComesBackWhenItEnds)
{
    OutputFade fade;
    fade.prepare (sampleRate);
    SteadyTone tone { fade };
    tone.waitFor (10);

    int heldFrom = 0;
    {
        const OutputFade::Hold hold (fade);
        heldFrom = tone.buffers;
        EXPECT_EQ (tone.heard[(size_t) heldFrom * bufferSize - 1], 0.0f) << "silent when the hold returns";

        {
            const OutputFade::Hold inner (fade); // within a hold, another returns at once
        }
        tone.waitFor (heldFrom + 20);
        for (int i = heldFrom * bufferSize; i < (heldFrom + 20) * bufferSize; ++i)
            ASSERT_EQ (tone.heard[(size_t) i], 0.0f) << "sample " << i;
    }
    const int releasedAt = tone.buffers;
    tone.waitFor (releasedAt + 20);

    const int tenMilliseconds = (int) (OutputFade::fadeSeconds * sampleRate);
    EXPECT_LE (rampLength (tone.heard, 10 * bufferSize, 1.0f, 0.0f), tenMilliseconds);
    EXPECT_LE (rampLength (tone.heard, (heldFrom + 20) * bufferSize - 1, 0.0f, 1.0f), tenMilliseconds);
    EXPECT_EQ (tone.heard[(size_t) (releasedAt + 20) * bufferSize - 1], 1.0f);
}
