#include "modules/Tanh.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

using namespace vexlor;

namespace
{
std::uint32_t bitsOf (float x) { return std::bit_cast<std::uint32_t> (x); }
} // namespace

// The saturators' sound must not move by a bit when they switch between the library's tanhf and
// the run version; an exhaustive comparison of all 2^32 inputs passed when the run version was
// written, and this checks a spread of them quickly.
TEST (Tanh, givesTheLibrarysResultBitForBitAcrossTheWholeFloatRange)
{
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> inputs { 0.0f, -0.0f, 1.0f, -1.0f, 22.0f, -22.0f, 0.3465736f, 1.0397208f, 9.0f, 44.0f,
                                std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::max(), infinity, -infinity, std::numeric_limits<float>::quiet_NaN() };

    // Every 1021st bit pattern, and every 1009th float of the audio range below +-12.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 1021)
        inputs.push_back (std::bit_cast<float> ((std::uint32_t) bits));
    for (std::uint32_t bits = 0; bits < bitsOf (12.0f); bits += 1009)
        for (std::uint32_t sign : { 0u, 0x80000000u })
            inputs.push_back (std::bit_cast<float> (bits | sign));

    std::vector<float> outputs (inputs.size());
    dsp::tanh (inputs.data(), outputs.data(), (int) inputs.size());

    int wrong = 0;
    for (size_t i = 0; i < inputs.size() && wrong < 10; ++i)
    {
        const float expected = std::tanh (inputs[i]);
        if (std::isnan (expected) ? ! std::isnan (outputs[i]) : bitsOf (outputs[i]) != bitsOf (expected))
        {
            ++wrong;
            ADD_FAILURE() << "tanh of " << inputs[i] << " (bits " << std::hex << bitsOf (inputs[i]) << ") gave bits "
                          << bitsOf (outputs[i]) << ", the library gives " << bitsOf (expected);
        }
    }
}

TEST (Tanh, runsOfAnyLengthWorkInPlaceAndLeaveTheRestAlone)
{
    for (int n = 0; n <= 9; ++n)
    {
        std::vector<float> x (12, 7.0f);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = 0.5f * (float) i - 2.0f;

        dsp::tanh (x.data(), x.data(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (bitsOf (x[(size_t) i]), bitsOf (std::tanh (0.5f * (float) i - 2.0f))) << n << ", " << i;
        for (size_t i = (size_t) n; i < x.size(); ++i)
            EXPECT_EQ (x[i], 7.0f) << n << ", " << i;
        EXPECT_EQ (bitsOf (dsp::tanh (0.75f)), bitsOf (std::tanh (0.75f)));
    }
}
