#pragma once

#include <juce_core/juce_core.h>
#include <span>
#include <utility>
#include <vector>

namespace vexlor
{
// One factory patch: the layout template it starts from and the parameter settings applied on top,
// by full parameter id and plain value (a choice as its index, a bool as 0 or 1), in order; a later
// entry for the same id wins.
struct FactoryPatch
{
    juce::String name;
    juce::String category;
    int layout = 0;
    std::vector<std::pair<juce::String, float>> settings;

    bool hasSetting (const juce::String& id) const;
};

// An authored (id, value) pair of the factory tables.
struct FactorySetting
{
    const char* id;
    float value;
};

// The 112 factory patches in program order, built on the first call and never changed after.
const std::vector<FactoryPatch>& getFactoryPatches();

std::vector<FactoryPatch> buildFactoryPatches();

FactoryPatch makeFactoryPatch (const juce::String& category, const juce::String& name, int layout,
                               std::span<const FactorySetting> baseList, std::span<const FactorySetting> ownList);

// Appends stage values prefix1 to prefix<count>: seeded, on the lower two thirds of the stage range,
// one slot per degree of the scale.
void addGeneratedStepSettings (FactoryPatch& patch, int seedIndex, int scaleIndex, const juce::String& idPrefix, int count);

// Gives every patch the reverb and, on the templates with a delay, the delay settings it does not
// set itself; some patches are left dry instead.
void applyFinishingPass (std::vector<FactoryPatch>& patches);
} // namespace vexlor
