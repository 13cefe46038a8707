#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <set>
#include <string>
#include <vector>

// Module directory keys to graph indices and back.
struct ModuleDirectory
{
    std::vector<juce::String> names; // by graph index; "" for an index without a key
    std::map<juce::String, int> indices;

    // The keys as UTF-8 text, to find the key an id begins with without copying the id's prefixes.
    std::set<std::string, std::less<>> keyTexts;
    size_t longestKey = 0; // in bytes
};

// The (suffix, value) pairs of one module: the suffix is the parameter id without the module's
// key (".coarse", "3.level", "B.steps"), the value is in the parameter's own units.
using ModuleSettings = std::vector<std::pair<juce::String, float>>;
