#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

// The constant tables random patches start from: the patch ideas, the name words and the
// signal-flow order, with the small functions that read them.
namespace vexlor
{
// A recipe of module types: the required codes are racked first, in order, one instance per
// occurrence; the optional ones may be added.
struct PatchIdea
{
    const char* name;
    std::vector<const char*> required;
    std::vector<const char*> optional;
};

// The ten ideas, in the fixed order a generator picks them by index.
const std::vector<PatchIdea>& patchIdeas();

extern const std::array<const char*, 40> patchNameAdjectives;
extern const std::array<const char*, 36> patchNameNouns;

// An adjective, a blank and a noun, drawn in that order (two draws of the generator).
juce::String randomPatchName (juce::Random& random);

// The name quick save gives its files: the same as randomPatchName.
juce::String makeRandomPatchName (juce::Random& random);

// The position of a key's type in signal-flow order (midi 0 ... out 19), or 99 for a type outside
// it (the program computer, an unknown code).
int flowOrderRank (const juce::String& key);

// The most instances of a type a generator racks: 1 for "midi" and "out", 12 for the two-bay
// types, 24 for every other.
int instanceLimit (const juce::String& typeCode);

// The directory key of instance n (from 0) of a type; empty for a type the generator may not add
// ("mm", "prg", unknown codes) and for an instance the pool does not have.
juce::String instanceIdFor (const juce::String& typeCode, int n);
} // namespace vexlor
