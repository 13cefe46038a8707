/*
 * Keeps the set of held parameter ids, where presence means held and absence means free, and
 * converts it to and from comma-separated text.
 */
#include "panels/HeldKnobs.h"

namespace vexlor
{
std::function<void()> heldKnobsListener;

HeldKnobSet& heldKnobSet()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static HeldKnobSet set;
    return set;
}

void setKnobFree (const juce::String& paramId, bool free)
{
    if (free)
        heldKnobSet().erase (paramId);
    else
        heldKnobSet().insert (paramId);

    // A repeated hold still notifies: the listener also marks the animation's knob choice custom.
    if (heldKnobsListener)
        heldKnobsListener();
}

bool isKnobFree (const juce::String& paramId)
{
    // An id that was never stored counts as free.
    return heldKnobSet().count (paramId) == 0;
}

HeldKnobSet heldKnobsFromString (const juce::String& text)
{
    HeldKnobSet set;
    // Since pieces are not trimmed, "a,,b" gives a and b, but "a, b" gives a and " b".
    for (const auto& piece : juce::StringArray::fromTokens (text, ",", ""))
        if (piece.isNotEmpty())
            set.insert (piece);
    return set;
}

void setHeldKnobsFromString (const juce::String& text)
{
    heldKnobSet() = heldKnobsFromString (text);
}

juce::String heldKnobsToString()
{
    juce::StringArray ids;
    for (const auto& id : heldKnobSet())
        ids.add (id);
    return ids.joinIntoString (",");
}

void resetHeldKnobs (bool allFree, const juce::StringArray& heldIds)
{
    auto& set = heldKnobSet();
    // The given ids replace the old set rather than join it; with allFree they are ignored.
    set.clear();

    if (! allFree)
        for (const auto& id : heldIds)
            set.insert (id);
}
} // namespace vexlor
