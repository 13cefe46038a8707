#include "engine/VexlorProcessor.h"

namespace
{
struct TemplateCable
{
    const char* sourceKey;
    int sourcePort;
    const char* destinationKey;
    int destinationPort;
};

// The patch a new processor starts with: MIDI into an oscillator, an envelope opening a low-pass
// gate, and the gate into the output directly and through a reverb.
const TemplateCable defaultCables[] = {
    { "midi", 0, "osc1", 0 }, { "midi", 1, "envA", 0 }, { "envA", 0, "lpgA", 4 }, { "osc1", 0, "lpgA", 0 },
    { "lpgA", 0, "out", 0 },  { "lpgA", 0, "revA", 0 }, { "revA", 0, "out", 2 },  { "revA", 1, "out", 3 },
};
} // namespace

void VexlorProcessor::connectDefaultCables()
{
    std::vector<vexlor::Cable> cables;
    for (auto& c : defaultCables)
        graph.appendIfValid (cables, { moduleIndexForName (c.sourceKey), c.sourcePort,
                                       moduleIndexForName (c.destinationKey), c.destinationPort });
    {
        const juce::ScopedLock edit (graph.getEditLock());
        graph.setCables (std::move (cables));
    }
    writeCablesToState();
}
