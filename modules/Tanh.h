#pragma once

#include <bit>
#include <cstdint>

// The hyperbolic tangent of float, four values at a time, giving bit for bit what the C library's
// tanhf gives on the platforms this builds for (the classic algorithm through expm1f, kept in
// single precision); the saturators call it on whole runs of samples, where the library's one
// value per call costs several times as much. Every operation below is one rounding of the
// library's own, in the same order, which is why nothing here is simplified.
//
// The algorithm is that of the freely distributable fdlibm library (Sun Microsystems, 1993), whose
// notice reads: "Permission to use, copy, modify, and distribute this software is freely granted,
// provided that this notice is preserved."

namespace vexlor::dsp
{
using FloatLanes = float __attribute__ ((vector_size (16)));
using IntLanes = std::int32_t __attribute__ ((vector_size (16)));
using UnsignedLanes = std::uint32_t __attribute__ ((vector_size (16)));

namespace tanhDetail
{
inline FloatLanes splat (float x) noexcept { return FloatLanes { x, x, x, x }; }
inline IntLanes bitsOf (FloatLanes x) noexcept { return std::bit_cast<IntLanes> (x); }
inline FloatLanes floatOf (IntLanes x) noexcept { return std::bit_cast<FloatLanes> (x); }

// x times 2^k, by adding k to the exponent field; unsigned, as lanes that are thrown away may
// hold any k.
inline FloatLanes scaledByTwoToThe (IntLanes k, FloatLanes x) noexcept
{
    return std::bit_cast<FloatLanes> (std::bit_cast<UnsignedLanes> (x) + (std::bit_cast<UnsignedLanes> (k) << 23));
}
inline IntLanes pick (IntLanes condition, IntLanes ifTrue, IntLanes ifFalse) noexcept
{
    return (condition & ifTrue) | (~condition & ifFalse);
}
inline FloatLanes pick (IntLanes condition, FloatLanes ifTrue, FloatLanes ifFalse) noexcept
{
    return floatOf (pick (condition, bitsOf (ifTrue), bitsOf (ifFalse)));
}

// exp (a) - 1 for a in [-2, -2^-55] or [2, 44], the arguments tanh gives it.
inline FloatLanes expm1 (FloatLanes a) noexcept
{
    const FloatLanes one = splat (1.0f);
    const FloatLanes ln2Hi = splat (std::bit_cast<float> (0x3f317180)), ln2Lo = splat (std::bit_cast<float> (0x3717f7d1));
    const FloatLanes invLn2 = splat (std::bit_cast<float> (0x3fb8aa3b));
    const FloatLanes q1 = splat (std::bit_cast<float> ((std::int32_t) 0xbd088889)), q2 = splat (std::bit_cast<float> (0x3ad00d01)),
                     q3 = splat (std::bit_cast<float> ((std::int32_t) 0xb8a670cd)), q4 = splat (std::bit_cast<float> (0x36867e54)),
                     q5 = splat (std::bit_cast<float> ((std::int32_t) 0xb457edbb));

    const IntLanes magnitude = bitsOf (a) & 0x7fffffff;
    const IntLanes negative = bitsOf (a) < 0;

    // Reduction to a + k ln2 with |a| <= ln2 / 2: k is 0 below half ln2 and +-1 below one and a
    // half ln2, otherwise the rounded multiple.
    IntLanes k = __builtin_convertvector (invLn2 * a + pick (negative, splat (-0.5f), splat (0.5f)), IntLanes);
    k = pick (magnitude < 0x3f851592, negative | 1, k); // negative is -1 where true
    k = pick (magnitude <= 0x3eb17218, IntLanes {}, k);

    const FloatLanes t = __builtin_convertvector (k, FloatLanes);
    const FloatLanes hi = a - t * ln2Hi;
    const FloatLanes lo = t * ln2Lo;
    const FloatLanes x = hi - lo;
    const FloatLanes c = (hi - x) - lo;

    const FloatLanes hfx = 0.5f * x;
    const FloatLanes hxs = x * hfx;
    const FloatLanes r1 = one + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const FloatLanes tt = 3.0f - r1 * hfx;
    FloatLanes e = hxs * ((r1 - tt) / (6.0f - x * tt));

    const FloatLanes unreduced = x - (x * e - hxs);

    e = (x * (e - c) - c);
    e -= hxs;
    const FloatLanes minusOne = 0.5f * (x - e) - 0.5f;

    const FloatLanes twoToMinusK = std::bit_cast<FloatLanes> ((0x7fu - std::bit_cast<UnsignedLanes> (k)) << 23);
    const FloatLanes farOut = scaledByTwoToThe (k, one - (e - x)) - one;
    const FloatLanes nearOut = scaledByTwoToThe (k, (one - twoToMinusK) - (e - x));
    FloatLanes between = x - (e + twoToMinusK);
    between += one;
    between = scaledByTwoToThe (k, between);

    FloatLanes result = pick ((k <= -2) | (k > 56), farOut, pick (k < 23, nearOut, between));
    result = pick (k == -1, minusOne, result);
    result = pick (k == 0, unreduced, result);
    return pick (magnitude < 0x33000000, a, result); // below 2^-25: a itself
}
} // namespace tanhDetail

inline FloatLanes tanh (FloatLanes x) noexcept
{
    using namespace tanhDetail;
    const FloatLanes one = splat (1.0f), two = splat (2.0f);
    const IntLanes magnitude = bitsOf (x) & 0x7fffffff;
    const IntLanes negative = bitsOf (x) < 0;
    const FloatLanes absolute = floatOf (magnitude);

    // From 1 up the tangent comes from e^2|x| - 1, below 1 from e^-2|x| - 1.
    const IntLanes fromOne = magnitude >= 0x3f800000;
    const FloatLanes t = expm1 (pick (fromOne, two * absolute, -two * absolute));
    FloatLanes z = pick (fromOne, one - two / (t + two), -t / (t + two));
    z = pick (magnitude >= 0x41b00000, one, z); // from 22 up: 1

    FloatLanes result = pick (negative, -z, z);
    result = pick (magnitude < 0x24000000, x * (one + x), result); // below 2^-55, and +-0
    return pick (magnitude >= 0x7f800000, one / x + pick (negative, -one, one), result); // infinities and NaN
}

// tanh of n values; in and out may be the same array.
inline void tanh (const float* in, float* out, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        FloatLanes x;
        __builtin_memcpy (&x, in + i, sizeof (x));
        x = tanh (x);
        __builtin_memcpy (out + i, &x, sizeof (x));
    }

    if (i < n)
    {
        FloatLanes x {};
        for (int j = 0; j < n - i; ++j)
            x[j] = in[i + j];
        x = tanh (x);
        for (int j = 0; j < n - i; ++j)
            out[i + j] = x[j];
    }
}

inline float tanh (float x) noexcept { return tanh (FloatLanes { x, x, x, x })[0]; }
} // namespace vexlor::dsp
