#pragma once

#include "panels/HeldKnobs.h"
#include <juce_core/juce_core.h>
#include <map>
#include <vector>

class VexlorProcessor;

// The working state of one run of the random patch generator, shared by its cabling stage.
namespace vexlor
{
// One jack of a module: its graph index and the port's index in its input or output list.
struct PortRef
{
    int module = -1;
    int port = -1;

    auto operator<=> (const PortRef&) const = default;
};

// The modules of a patch by type code: each type's instance ordinals (0 = the type's first
// instance) in the order they joined. Looking a code up creates its list; codes iterate in
// ascending order.
class PatchTypeLists
{
public:
    std::vector<int>& of (const juce::String& code) { return lists[code]; }
    bool has (const juce::String& code) { return ! lists[code].empty(); }
    int count (const juce::String& code) { return (int) lists[code].size(); }

    // The graph index of entry i of the type; -1 when the list is shorter or the type is none the
    // generator racks.
    int instanceIndexOf (const VexlorProcessor& processor, const juce::String& code, int i);

    std::map<juce::String, std::vector<int>>& all() { return lists; }

private:
    std::map<juce::String, std::vector<int>> lists;
};

// Sets a parameter, by id, to a value in its own units (the range clamps it). With the lock on, a
// held knob (a float parameter in the held set) stays; an unknown id is skipped.
struct ParameterSetter
{
    VexlorProcessor& processor;
    const HeldKnobSet& held;
    bool lock;

    void set (const juce::String& id, float value) const;
    bool isParameterFree (const juce::String& id) const;
};

struct PatchRun
{
    PatchRun (VexlorProcessor& owner, juce::Random& generator, bool repatchMode)
        : processor (owner), random (generator), repatch (repatchMode)
    {
    }

    VexlorProcessor& processor;
    juce::Random& random;
    bool repatch = false;
    HeldKnobSet held;

    bool midiOK = true, reverbOK = true, delayOK = true;
    float melodic = 0.7f; // how melodic a re-patch is, 0 to 1
    float density = 0.5f; // how densely the patch is cabled, 0 to 1
    bool allOscillators = false, allModules = false;
    float stack = 0.45f; // layered modulation of a re-patch, 0 to 1
    float freshStack = 0.2f; // extra stacked modulation of a fresh patch, 0 to 1

    PatchTypeLists types;

    ParameterSetter setter() const { return { processor, held, repatch }; }
};
} // namespace vexlor
