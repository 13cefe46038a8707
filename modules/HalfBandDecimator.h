#pragma once

#include "modules/Dsp.h"
#include <array>
#include <bit>
#include <cstdint>

namespace vexlor
{
// First-order all-pass: y = c (x - y1) + x1.
struct AllPassSection
{
    float coefficient = 0.0f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;

    float process (float x) noexcept
    {
        const float y = coefficient * (x - previousOutput) + previousInput;
        previousInput = x;
        previousOutput = y;
        return y;
    }
};

// Brings the oscillators' audio core down from twice the sample rate: a polyphase half-band filter
// made of two all-pass chains, one per branch. Each output sample takes the earlier (a) and the
// later (b) of two oversampled values and comes out already scaled to the 5 V audio level.
struct HalfBandDecimator
{
    // Kept as bit patterns so every build starts from exactly the same filter.
    std::array<AllPassSection, 4> sections { { { std::bit_cast<float> (std::uint32_t { 0x3DA39103 }) },    // 0.0798664
                                               { std::bit_cast<float> (std::uint32_t { 0x3F0B9C4C }) },    // 0.5453537
                                               { std::bit_cast<float> (std::uint32_t { 0x3E915214 }) },    // 0.2838293
                                               { std::bit_cast<float> (std::uint32_t { 0x3F559C05 }) } } }; // 0.8344119
    float delayedB = 0.0f; // chain B's output of the previous sample

    // The oscillators' common prepare: coefficients in place, every state cleared.
    void reset() noexcept { *this = HalfBandDecimator {}; }

    float process (float a, float b) noexcept
    {
        // A non-finite value would circulate in the all-pass feedback for good.
        a = dsp::finiteOr (a);
        b = dsp::finiteOr (b);

        const float chainA = sections[1].process (sections[0].process (a));
        const float chainB = sections[3].process (sections[2].process (b));
        const float out = 0.5f * (chainA + delayedB) * 5.0f;
        delayedB = chainB;
        return out;
    }
};
} // namespace vexlor
