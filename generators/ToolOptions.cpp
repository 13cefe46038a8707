/*
 * Reads options out of the state tree, with fallbacks for what is absent.
 */
#include "generators/ToolOptions.h"
#include "engine/OutsideNumbers.h"

namespace vexlor::options
{
bool read (const juce::ValueTree& state, const Switch& option)
{
    return outside::storedBool (state.getProperty (option.key, option.fallback));
}

double read (const juce::ValueTree& state, const Amount& option)
{
    const auto stored = state.getProperty (option.key);
    const double value = stored.isVoid() ? option.fallback : outside::storedNumber (stored);
    // Finiteness is tested before the clamp, because jlimit would let a NaN through.
    return juce::jlimit (option.lowest, option.highest, std::isfinite (value) ? value : option.fallback);
}
} // namespace vexlor::options
