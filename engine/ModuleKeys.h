#pragma once

#include <juce_core/juce_core.h>

// Directory keys of the module instances. Instance i counts from 0; oscillators are numbered from
// 1, the first sequencer and keyboard are bare ("seq", "kbd"), every other pool takes a letter.
namespace vexlor
{
juce::String instanceLetter (int i);

juce::String oscInstanceName (int i);
juce::String seqInstanceName (int i);
juce::String kbdInstanceName (int i);
juce::String envInstanceName (int i);
juce::String lpgInstanceName (int i);
juce::String dlyInstanceName (int i);
juce::String revInstanceName (int i);
juce::String souInstanceName (int i);
juce::String mixInstanceName (int i);
juce::String rtrInstanceName (int i);
juce::String loopInstanceName (int i);
juce::String twsInstanceName (int i);
juce::String shfInstanceName (int i);
juce::String fltInstanceName (int i);
juce::String penInstanceName (int i);
juce::String mmInstanceName (int i);
juce::String prgInstanceName (int i);
juce::String rotInstanceName (int i);
juce::String spcInstanceName (int i);

// One pool of module instances of a type, in graph order.
struct ModulePool
{
    const char* typeCode;
    int instances;
    juce::String (*instanceName) (int);
};

// The 19 pools between the translator ("midi", graph index 0) and the bridge ("out", the last
// index), in the order the processor creates them.
extern const ModulePool modulePools[19];

constexpr int moduleCount = 386;
constexpr int translatorIndex = 0;
constexpr int bridgeIndex = moduleCount - 1;

// The type code of a key: the part before the instance number or letter ("osc", "seq", "midi").
juce::String typeCodeOfKey (const juce::String& key);
} // namespace vexlor
