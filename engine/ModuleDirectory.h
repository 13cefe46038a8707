#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <vector>

// Module directory keys to graph indices and back.
struct ModuleDirectory
{
    std::vector<juce::String> names; // by graph index; "" for an index without a key
    std::map<juce::String, int> indices;
};

// The (suffix, value) pairs of one module: the suffix is the parameter id without the module's
// key (".coarse", "3.level", "B.steps"), the value is in the parameter's own units.
using ModuleSettings = std::vector<std::pair<juce::String, float>>;
