#pragma once

#include <juce_core/juce_core.h>
#include <cmath>
#include <utility>
#include <vector>

// The shared ways the generators draw from their one juce::Random. A result is reproduced from its
// seed only while these stay exactly as they are: one draw per uniform value, one Fisher-Yates pass
// per shuffle, halves rounded away from zero.
namespace vexlor::draws
{
// One draw: a float from a up to (not including) b.
inline float uniformFloat (juce::Random& random, float a, float b)
{
    return random.nextFloat() * (b - a) + a;
}

// The nearest integer, halves away from zero.
inline int rounded (double value)
{
    return (int) std::round (value);
}

// i from the last index down to 1 swaps with j = nextInt (i + 1): count - 1 draws.
template <typename Item>
void shuffle (std::vector<Item>& items, juce::Random& random)
{
    for (int i = (int) items.size() - 1; i >= 1; --i)
    {
        const int j = random.nextInt (i + 1);
        std::swap (items[(size_t) i], items[(size_t) j]);
    }
}
} // namespace vexlor::draws
