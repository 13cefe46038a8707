#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <set>

// The held knobs: one process-wide set of parameter ids whose knobs the animator, REPATCH and
// REKNOB leave alone. It outlives every editor; an open editor mirrors it into "knobHeld".
namespace vexlor
{
// Ordered by plain code-point comparison, so the stored text is the same on every platform.
struct CodePointLess
{
    bool operator() (const juce::String& a, const juce::String& b) const noexcept
    {
        return a.compare (b) < 0;
    }
};

using HeldKnobSet = std::set<juce::String, CodePointLess>;

HeldKnobSet& heldKnobSet();

// Called by setKnobFree after every toggle; the editor installs it while it is open.
extern std::function<void()> heldKnobsListener;

void setKnobFree (const juce::String& paramId, bool free);
bool isKnobFree (const juce::String& paramId);

// The set a stored "knobHeld" text names: its non-empty pieces between commas, untrimmed.
HeldKnobSet heldKnobsFromString (const juce::String& text);

// The bulk operations leave storing "knobHeld" to their callers and notify nobody.
void setHeldKnobsFromString (const juce::String& text);
juce::String heldKnobsToString();
void resetHeldKnobs (bool allFree, const juce::StringArray& heldIds);
} // namespace vexlor
