#include "engine/OutsideNumbers.h"
#include <charconv>
#include <limits>

namespace vexlor::outside
{
namespace
{
bool isBlank (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

// An exponent is held here once it is far beyond any double; the sum with the digits' own places
// then still says which way the number lies.
constexpr juce::int64 exponentBeyondAnyDouble = 1'000'000'000;

// The parts of a number's text as JUCE's reader takes them, found in one pass over the number alone.
struct NumberText
{
    const char* start = nullptr; // after the blanks and the sign
    const char* end = nullptr;   // past the digits, the point and the exponent
    bool negative = false;
    bool anyNonZero = false;
    int integerPlaces = 0;      // digits before the point, leading zeros not counted
    int zerosAfterPoint = 0;    // when there are no integer places: zeros before the first other digit
    juce::int64 exponent = 0;   // held at exponentBeyondAnyDouble
    int exponentDigits = 0;     // leading zeros not counted
};

NumberText scanNumber (const char* p) noexcept
{
    NumberText number;
    while (isBlank (*p))
        ++p;
    if (*p == '-' || *p == '+')
        number.negative = *p++ == '-';
    number.start = p;

    for (bool point = false;; ++p)
    {
        if (*p == '.' && ! point)
        {
            point = true;
        }
        else if (isDigit (*p))
        {
            number.anyNonZero |= *p != '0';
            if (! point && number.anyNonZero)
                ++number.integerPlaces;
            else if (point && number.integerPlaces == 0 && ! number.anyNonZero)
                ++number.zerosAfterPoint;
        }
        else
        {
            break;
        }
    }
    number.end = p;

    // An exponent counts only when a digit follows its sign, as "5e" reads as 5.
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        if (isDigit (*p))
        {
            for (; isDigit (*p); ++p)
            {
                if (number.exponentDigits > 0 || *p != '0')
                    ++number.exponentDigits;
                number.exponent = std::min (number.exponent * 10 + (*p - '0'), exponentBeyondAnyDouble);
            }
            if (negativeExponent)
                number.exponent = -number.exponent;
            number.end = p;
        }
    }
    return number;
}

bool startsWithWord (const char* p, const char* word) noexcept
{
    for (; *word != 0; ++p, ++word)
        if (*p != *word && *p != *word - 'a' + 'A')
            return false;
    return true;
}
} // namespace

double readNumber (juce::StringRef text) noexcept
{
    const auto number = scanNumber (text.text.getAddress());
    const double sign = number.negative ? -1.0 : 1.0;

    if (number.start == number.end)
    {
        // JUCE reads these words after a sign, and nothing else that lacks digits.
        if (startsWithWord (number.start, "nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (startsWithWord (number.start, "inf"))
            return sign * std::numeric_limits<double>::infinity();
        return 0.0;
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars (number.start, number.end, value);
    if (error == std::errc::result_out_of_range)
    {
        // Beyond the doubles: which way is told by the place of the first digit that is not zero.
        const auto place = (number.integerPlaces > 0 ? number.integerPlaces : -number.zerosAfterPoint) + number.exponent;
        value = number.anyNonZero && place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (error != std::errc())
    {
        value = 0.0; // a point without digits
    }

    juce::ignoreUnused (end);
    return sign * value;
}

float readFloat (juce::StringRef text) noexcept
{
    const double value = readNumber (text);
    if (std::abs (value) > (double) std::numeric_limits<float>::max())
        return value > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return (float) value;
}

int readInteger (juce::StringRef text) noexcept
{
    const char* p = text.text.getAddress();
    while (isBlank (*p))
        ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    constexpr juce::int64 beyondInt = (juce::int64) std::numeric_limits<int>::max() + 2;
    juce::int64 value = 0;
    for (; isDigit (*p); ++p)
        value = std::min (value * 10 + (*p - '0'), beyondInt);

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(),
                               negative ? -value : value);
}

double storedNumber (const juce::var& value) noexcept
{
    return value.isString() ? readNumber (value.toString()) : (double) value;
}

int storedInteger (const juce::var& value) noexcept
{
    if (value.isString())
        return readInteger (value.toString());

    if (value.isDouble() || value.isInt64())
    {
        // Truncated toward zero as JUCE converts, but held at the ends of int.
        const double number = value;
        if (std::isnan (number))
            return 0;
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
    }
    return (int) value;
}

bool storedBool (const juce::var& value) noexcept
{
    if (! value.isString())
        return (bool) value;

    const auto text = value.toString().trim();
    return readInteger (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

bool isPlainNumber (juce::StringRef text) noexcept
{
    const char* p = text.text.getAddress();
    if (*p == '-' || *p == '+')
        ++p;

    const auto number = scanNumber (p);
    if (number.start != p || number.end == p || *number.end != 0 || number.exponentDigits > 3)
        return false;

    int digits = 0;
    for (auto* q = p; q != number.end && *q != 'e' && *q != 'E'; ++q)
        digits += isDigit (*q) ? 1 : 0;
    return digits >= 1 && digits <= 17;
}

bool isWithinJuceReach (juce::StringRef text) noexcept
{
    const auto number = scanNumber (text.text.getAddress());

    // JUCE's integer reader keeps the digits in an unsigned int, wrapping, and negates the result.
    juce::uint32 wrapped = 0;
    for (auto* q = number.start; isDigit (*q); ++q)
        wrapped = wrapped * 10u + (juce::uint32) (*q - '0');

    const bool negatesTheMostNegative = number.negative && number.start[-1] == '-' && wrapped == 0x80000000u;
    return ! negatesTheMostNegative && number.exponentDigits <= 9;
}
} // namespace vexlor::outside
