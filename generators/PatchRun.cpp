/*
 * Turns a run's module list entries into graph indices and writes its parameter values, leaving
 * held float knobs alone while the lock is on.
 */
#include "generators/PatchRun.h"

#include "engine/VexlorProcessor.h"
#include "generators/PatchIdeas.h"

namespace vexlor
{
int PatchTypeLists::instanceIndexOf (const VexlorProcessor& processor, const juce::String& code, int i)
{
    // An entry is an instance ordinal, not a graph index: with {0, 2}, i = 1 asks for the type's
    // third instance.
    const auto& list = lists[code];
    if (! juce::isPositiveAndBelow (i, (int) list.size()))
        return -1;

    const auto key = instanceIdFor (code, list[(size_t) i]);
    return key.isEmpty() ? -1 : processor.moduleIndexForName (key);
}

bool ParameterSetter::isParameterFree (const juce::String& id) const
{
    auto* parameter = processor.getParameterState().getParameter (id);
    // A null or non-float parameter fails the cast and counts as free, even when its id is held.
    return dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr || held.count (id) == 0;
}

void ParameterSetter::set (const juce::String& id, float value) const
{
    auto* parameter = processor.getParameterState().getParameter (id);
    if (parameter == nullptr || (lock && ! isParameterFree (id)))
        return;

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace vexlor
