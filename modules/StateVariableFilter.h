#pragma once

#include <juce_core/juce_core.h>
#include <cmath>
#include <limits>

// The trapezoidal (zero-delay feedback) state-variable filter of the morphing filter and the
// filter bank: two integrator states, low-, band- and high-pass from the same update.
namespace vexlor::dsp
{
// Coefficients for one cutoff and damping k = 1 / Q. The cutoff must lie below half the sample
// rate; callers clamp it first.
struct SvfCoefficients
{
    float k = 2.0f;
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;

    static SvfCoefficients forCutoff (float cutoff, float sampleRate, float damping) noexcept
    {
        return forWarp (warp (cutoff, sampleRate), damping);
    }

    // The cutoff as the integrators' gain g, prewarped.
    static float warp (float cutoff, float sampleRate) noexcept
    {
        return std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate);
    }

    static SvfCoefficients forWarp (float g, float damping) noexcept
    {
        SvfCoefficients c;
        c.k = damping;
        c.a1 = 1.0f / (1.0f + g * (g + damping));
        c.a2 = g * c.a1;
        c.a3 = g * c.a2;
        return c;
    }
};

struct SvfOutputs
{
    float low;
    float band;
    float high;
};

struct StateVariableFilter
{
    float s1 = 0.0f;
    float s2 = 0.0f;

    void reset() noexcept { s1 = s2 = 0.0f; }

    // One sample. States that overflowed are cleared so the filter recovers once its input is
    // sane again; the outputs of that one sample may then be non-finite and are the caller's to
    // guard.
    SvfOutputs process (float x, const SvfCoefficients& c) noexcept
    {
        const float e = x - s2;
        const float bp = c.a1 * s1 + c.a2 * e;
        const float lp = s2 + c.a2 * s1 + c.a3 * e;
        s1 = 2.0f * bp - s1;
        s2 = 2.0f * lp - s2;

        if (! (std::isfinite (s1) && std::isfinite (s2)))
            reset();

        return { lp, bp, x - c.k * bp - lp };
    }
};

// The band-pass of StateVariableFilter::process on states held apart from the filter, written
// without branches so that a loop over a bank of filters vectorises.
inline float bandPass (float x, float& s1, float& s2, float a1, float a2, float a3) noexcept
{
    const float e = x - s2;
    const float bp = a1 * s1 + a2 * e;
    const float lp = s2 + a2 * s1 + a3 * e;
    const float next1 = 2.0f * bp - s1;
    const float next2 = 2.0f * lp - s2;

    const auto finite = [] (float v) { return std::abs (v) <= std::numeric_limits<float>::max(); };
    const bool keep = finite (next1) & finite (next2); // no short cut: a branch would stop the vectorising
    s1 = keep ? next1 : 0.0f;
    s2 = keep ? next2 : 0.0f;
    return bp;
}
} // namespace vexlor::dsp
