/*
 * Checks how numbers held as text or in a juce::var become doubles, floats, ints and bools, and
 * which texts count as plain or as within reach of JUCE's own readers. The tests feed rows of
 * input and expected result to free functions, with no fixture and no shared state, so a row can
 * be added or moved alone.
 */
#include "engine/OutsideNumbers.h"
#include <gtest/gtest.h>

using namespace vexlor;

// The reader takes text as JUCE's own reader does, with an exponent of any length.
TEST (OutsideNumbers, readAsJuceReadsThemWithAnExponentOfAnyLength)
{
    const auto inf = std::numeric_limits<double>::infinity();
    // 4294967297 is 2^32 + 1, so an exponent cut to 32 bits would be 1 and "1e4294967297" would
    // read as 10 instead of infinity.
    const std::pair<const char*, double> numbers[] = {
        { "1e2147483648", inf }, { "1e4294967297", inf }, { "-1e99999999999999999999", -inf }, { "1e-99999999999", 0.0 },
        { "1e308", 1e308 }, { "1e309", inf }, { "4.9e-324", 4.9e-324 }, { "1e-400", 0.0 }, { "0e99999999999", 0.0 },
        { "  -2.5e+1xyz", -25.0 }, { "+.5", 0.5 }, { "7.", 7.0 }, { "5e", 5.0 }, { "5e+", 5.0 }, { "0x10", 0.0 },
        { "", 0.0 }, { ".", 0.0 }, { "-", 0.0 }, { "--5", 0.0 }, { "abc", 0.0 }, { "-INF", -inf }, { "infinity", inf },
        { "0.000000000000000000045e20", 4.5 }, { "12345678901234567890123", 12345678901234567890123.0 },
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ (outside::readNumber (text), value) << text;

    // NaN is unequal even to itself, so it can't be a row of the table above.
    EXPECT_TRUE (std::isnan (outside::readNumber ("-nan")));
    EXPECT_EQ (outside::readFloat ("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ (outside::readFloat ("-3.4e38"), -3.4e38f);

    // Integers outside int's range stop at its nearest end: "4294967297" gives 2147483647, where
    // keeping its low 32 bits would give 1.
    const std::pair<const char*, int> integers[] = {
        { "42", 42 }, { " -7:1", -7 }, { "+3", 3 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "-2147483648", -2147483647 - 1 }, { "-99999999999999999999", -2147483647 - 1 }, { "4294967297", 2147483647 }, { "x1", 0 },
    };
    for (const auto& [text, value] : integers)
        EXPECT_EQ (outside::readInteger (text), value) << text;
}

TEST (OutsideNumbers, storedValuesAreReadByTheirKind)
{
    EXPECT_EQ (outside::storedNumber (juce::var ("1e4294967297")), std::numeric_limits<double>::infinity());
    EXPECT_EQ (outside::storedNumber (juce::var (0.25)), 0.25);
    EXPECT_EQ (outside::storedNumber (juce::var()), 0.0);
    EXPECT_EQ (outside::storedInteger (juce::var ("-2147483648")), std::numeric_limits<int>::min());
    EXPECT_EQ (outside::storedInteger (juce::var (1.0e12)), std::numeric_limits<int>::max());
    // The fraction is dropped towards zero; rounding down or to nearest would give -4.
    EXPECT_EQ (outside::storedInteger (juce::var (-3.9)), -3);
    EXPECT_EQ (outside::storedInteger (juce::var (std::nan (""))), 0);
    EXPECT_EQ (outside::storedInteger (juce::var (7)), 7);
    for (auto* yes : { "1", " true ", "YES", "-2147483648" })
        EXPECT_TRUE (outside::storedBool (juce::var (yes))) << yes;
    // "0.9" is false because text counts by its whole part, here 0.
    for (auto* no : { "0", "false", "", "0.9" })
        EXPECT_FALSE (outside::storedBool (juce::var (no))) << no;
    EXPECT_TRUE (outside::storedBool (juce::var (true)));
}

// Which texts JUCE's own readers may meet: the plain numbers the program writes, and any text whose
// leading number holds no exponent or integer that breaks them.
TEST (OutsideNumbers, tellWhatJucesReadersReadAsWritten)
{
    for (auto* plain : { "0", "-1.5", "261.63", "1e-06", "-2.5E+308", "12345678901234567", ".5", "7." })
        EXPECT_TRUE (outside::isPlainNumber (plain)) << plain;
    for (auto* other : { "123456789012345678", "1e1000", " 1", "1 ", "1e", "inf", "nan", "", "-", "0x1", "1,5" })
        EXPECT_FALSE (outside::isPlainNumber (other)) << other;

    for (auto* reached : { "48000.0", "-2147483647", "1e999999999", "USB Audio 2.0", "", "-4294967296", "1e0000000000001" })
        EXPECT_TRUE (outside::isWithinJuceReach (reached)) << reached;
    // -6442450944 is -(2^32 + 2^31), so its low 32 bits match those of -2147483648; those of
    // -4294967296, accepted above, are 0.
    for (auto* beyond : { "1e2147483648", "1e1000000000", "-2147483648", " -6442450944 dB", "0.5e-99999999999" })
        EXPECT_FALSE (outside::isWithinJuceReach (beyond)) << beyond;
}
