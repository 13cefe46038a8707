#pragma once

#include "engine/Module.h"
#include "panels/Controls.h"
#include <iterator>

// A panel lists its knobs and jacks as tables in its own coordinates; these build the controls
// from a table, in table order, and put them where the table says.
namespace vexlor
{
struct KnobSpec
{
    const char* caption;
    const char* suffix; // the parameter id after the instance key
    juce::Rectangle<int> bounds;
    int capRole = 0;
};

struct JackSpec
{
    const char* caption;
    int port; // the index in the module's input list or its output list
    int isOutput;
    PortKind kind;
    juce::Point<int> topLeft;
};

template <typename Table>
void addKnobs (juce::OwnedArray<LabeledKnob>& knobs, juce::AudioProcessorValueTreeState& state,
               const juce::String& key, const Table& table)
{
    for (const KnobSpec& spec : table)
        knobs.add (new LabeledKnob (state, key + spec.suffix, spec.caption, spec.capRole));
}

// portOffset moves every port along, for a band of jacks repeated per channel.
template <typename Table>
void addJacks (juce::OwnedArray<Jack>& jacks, CableHost* host, int moduleIndex, const Table& table, int portOffset = 0)
{
    for (const JackSpec& spec : table)
        jacks.add (new Jack (host, moduleIndex, spec.port + portOffset, spec.isOutput, spec.kind, spec.caption));
}

// dy moves every control down, for a band repeated per channel.
template <typename Table>
void placeKnobs (const juce::OwnedArray<LabeledKnob>& knobs, const Table& table, int dy = 0)
{
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (std::data (table)[i].bounds.translated (0, dy));
}

template <typename Table>
void placeJacks (const juce::OwnedArray<Jack>& jacks, const Table& table, int dy = 0)
{
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setTopLeftPosition (std::data (table)[i].topLeft.translated (0, dy));
}
} // namespace vexlor
