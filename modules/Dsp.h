#pragma once

#include <juce_core/juce_core.h>
#include <cmath>
#include <cstdint>
#include <vector>

// Small DSP pieces shared by the modules. Everything here is audio-thread safe: no allocation
// outside the prepare-time calls marked as such.
namespace vexlor::dsp
{
constexpr float twoPi = 6.2831855f;

// Coefficient of a one-pole smoother that covers about 63 % of a step in the given time.
inline float onePoleCoefficient (double sampleRate, double seconds) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / (sampleRate * seconds)));
}

// Nearest integer, halves away from zero.
inline int roundHalfAway (float x) noexcept { return (int) std::round (x); }

// A state variable that picked up a non-finite value is reset rather than left to spread.
inline float finiteOr (float x, float fallback = 0.0f) noexcept { return std::isfinite (x) ? x : fallback; }

// Rising edges through 2.5 V, the threshold of every trigger and clock input.
struct EdgeDetector
{
    bool previous = false;

    bool operator() (float x) noexcept
    {
        const bool high = x > 2.5f;
        const bool rising = high && ! previous;
        previous = high;
        return rising;
    }
};

// Smooths the discontinuity of a saw or square at phase t, for a phase step of dt per sample.
inline float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }
    return 0.0f;
}

// xorshift64*: the noise source's and the clock's generator. next() gives a float in [0, 1).
struct Xorshift64Star
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;

    float next() noexcept
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return (float) ((state * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
    }
};

// xorshift64: the program computer's generator. next() gives the raw 64-bit state.
struct Xorshift64
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;

    std::uint64_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// A circular delay line whose length is a power of two, read with four-point cubic interpolation.
struct DelayLine
{
    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;

    // Prepare time: at least minimumLength samples (and at least 8), zeroed. The buffer is reused
    // when it already has the right length.
    void prepare (int minimumLength)
    {
        int length = 8;
        while (length < minimumLength)
            length <<= 1;

        if ((int) buffer.size() != length)
            buffer.assign ((size_t) length, 0.0f);
        else
            std::fill (buffer.begin(), buffer.end(), 0.0f);

        mask = length - 1;
        writeIndex = 0;
    }

    void write (float x) noexcept
    {
        buffer[(size_t) writeIndex] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    // The value d samples behind the last write, d limited to [2, length - 6].
    float readCubic (float d) const noexcept
    {
        d = juce::jlimit (2.0f, (float) (mask + 1 - 6), finiteOr (d, 2.0f));
        const float p = (float) (writeIndex - 1) - d;
        const float floorP = std::floor (p);
        const int k = (int) floorP;
        const float t = p - floorP;

        const float y0 = buffer[(size_t) ((k - 1) & mask)];
        const float y1 = buffer[(size_t) (k & mask)];
        const float y2 = buffer[(size_t) ((k + 1) & mask)];
        const float y3 = buffer[(size_t) ((k + 2) & mask)];

        return ((y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3 + (1.5f * (y1 - y2) + 0.5f * (y3 - y0)) * t) * t
                + 0.5f * (y2 - y0)) * t
             + y1;
    }
};
} // namespace vexlor::dsp
