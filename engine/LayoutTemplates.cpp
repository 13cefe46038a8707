/*
 * Turns cabling written as directory keys and port numbers into live graph cables and cabinet
 * contents. A list passes through resolveCables, which keeps what the graph accepts, and
 * installCables, which replaces the graph's whole cable list; the result is then written to the
 * state. The default patch touches cables only, while a template also has a cabinet list, which
 * loadFactoryPatch applies after the cables with the same index. The module directory must be
 * filled first, since a key it does not know yields no cable.
 */
#include "engine/LayoutTemplates.h"
#include "engine/VexlorProcessor.h"

namespace vexlor::templates
{
// MIDI into an oscillator, an envelope opening a low-pass gate, and the gate into the output
// directly and through a reverb.
const std::vector<TemplateCable> defaultCables = {
    { "midi", 0, "osc1", 0 }, { "midi", 1, "envA", 0 }, { "envA", 0, "lpgA", 4 }, { "osc1", 0, "lpgA", 0 },
    { "lpgA", 0, "out", 0 },  { "lpgA", 0, "revA", 0 }, { "revA", 0, "out", 2 },  { "revA", 1, "out", 3 },
};

// FactoryPatch::layout is a position in this array, so reordering the entries would rewire factory
// patches. Each cabinet string names every module its own cables use. Cables may share an input,
// which then receives their sum: at index 3, envA outputs 0 and 1 both enter lpgA input 4, the
// first starting the sum and the second added to it.
const LayoutTemplate layoutTemplates[templateCount] = {
    { "midi,kbd,osc1,envA,lpgA,revA,out",
      { { "midi", 0, "osc1", 0 }, { "midi", 1, "envA", 0 }, { "kbd", 0, "osc1", 0 }, { "kbd", 1, "envA", 0 },
        { "envA", 0, "lpgA", 4 }, { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 }, { "lpgA", 0, "revA", 0 },
        { "revA", 0, "out", 2 }, { "revA", 1, "out", 3 } } },

    { "midi,seq,osc1,envA,lpgA,dlyA,revA,out",
      { { "seq", 0, "osc1", 0 }, { "seq", 1, "envA", 0 }, { "midi", 0, "osc1", 0 }, { "envA", 0, "lpgA", 4 },
        { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 }, { "lpgA", 0, "dlyA", 0 }, { "dlyA", 0, "out", 1 },
        { "lpgA", 0, "revA", 0 }, { "revA", 0, "out", 2 }, { "revA", 1, "out", 3 } } },

    { "osc1,osc2,envA,lpgA,fltA,souA,revA,out",
      { { "envA", 0, "lpgA", 4 }, { "envA", 1, "lpgA", 5 }, { "osc1", 0, "lpgA", 0 }, { "osc2", 0, "fltA", 0 },
        { "fltA", 0, "lpgA", 1 }, { "lpgA", 0, "out", 0 }, { "lpgA", 1, "out", 1 }, { "souA", 3, "osc1", 1 },
        { "souA", 4, "osc2", 1 }, { "lpgA", 0, "revA", 0 }, { "lpgA", 1, "revA", 1 }, { "revA", 0, "out", 2 },
        { "revA", 1, "out", 3 } } },

    { "souA,osc1,seq,envA,lpgA,fltA,dlyA,revA,out",
      { { "souA", 0, "fltA", 0 }, { "fltA", 0, "lpgA", 0 }, { "osc1", 0, "lpgA", 1 }, { "seq", 1, "envA", 0 },
        { "envA", 0, "lpgA", 4 }, { "envA", 1, "lpgA", 4 }, { "envA", 1, "lpgA", 5 }, { "lpgA", 0, "dlyA", 0 },
        { "lpgA", 1, "dlyA", 1 }, { "dlyA", 0, "out", 0 }, { "dlyA", 1, "out", 1 }, { "dlyA", 0, "revA", 0 },
        { "revA", 0, "out", 2 }, { "revA", 1, "out", 3 }, { "souA", 3, "dlyA", 2 } } },

    { "midi,rotA,osc1,envA,lpgA,dlyA,revA,out",
      { { "rotA", 0, "osc1", 0 }, { "rotA", 1, "envA", 0 }, { "midi", 0, "osc1", 0 }, { "envA", 0, "lpgA", 4 },
        { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 }, { "lpgA", 0, "dlyA", 0 }, { "dlyA", 0, "out", 1 },
        { "lpgA", 0, "revA", 0 }, { "revA", 0, "out", 2 }, { "revA", 1, "out", 3 } } },

    { "midi,kbd,osc1,souA,spcA,envA,lpgA,revA,out",
      { { "midi", 0, "osc1", 0 }, { "midi", 1, "envA", 0 }, { "kbd", 0, "osc1", 0 }, { "kbd", 1, "envA", 0 },
        { "osc1", 0, "spcA", 0 }, { "souA", 0, "spcA", 1 }, { "spcA", 0, "lpgA", 0 }, { "spcA", 1, "lpgA", 1 },
        { "envA", 0, "lpgA", 4 }, { "envA", 0, "lpgA", 5 }, { "lpgA", 0, "out", 0 }, { "lpgA", 1, "out", 1 },
        { "lpgA", 0, "revA", 0 }, { "lpgA", 1, "revA", 1 }, { "revA", 0, "out", 2 }, { "revA", 1, "out", 3 } } },

    { "midi,penA,seq,osc1,osc2,envA,lpgA,dlyA,revA,out",
      { { "penA", 0, "seq", 0 }, { "seq", 0, "osc1", 0 }, { "seq", 1, "envA", 0 }, { "midi", 0, "osc1", 0 },
        { "envA", 0, "lpgA", 4 }, { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 }, { "penA", 3, "envA", 1 },
        { "envA", 1, "lpgA", 5 }, { "osc2", 0, "lpgA", 1 }, { "lpgA", 1, "out", 1 }, { "lpgA", 0, "dlyA", 0 },
        { "dlyA", 0, "out", 1 }, { "lpgA", 0, "revA", 0 }, { "lpgA", 1, "revA", 1 }, { "revA", 0, "out", 2 },
        { "revA", 1, "out", 3 } } },
};
} // namespace vexlor::templates

using namespace vexlor;

std::vector<Cable> VexlorProcessor::resolveCables (const std::vector<templates::TemplateCable>& list) const
{
    std::vector<Cable> cables;
    // An unknown key becomes index -1, which isValidCable rejects, so that cable is dropped and
    // the rest still resolve. Duplicates, joins of audio to control and cables beyond maxCables
    // are dropped too.
    for (auto& c : list)
        graph.appendIfValid (cables, { moduleIndexForName (c.sourceKey), c.sourcePort,
                                       moduleIndexForName (c.destinationKey), c.destinationPort });
    return cables;
}

void VexlorProcessor::installCables (std::vector<Cable> cables)
{
    // setCables takes just the spin lock, and that only for the final swap. It reads the current
    // cables and module flags before then, so the edit lock has to cover the whole call.
    const juce::ScopedLock edit (graph.getEditLock());
    graph.setCables (std::move (cables));
}

// Stores the cables without calling notifyCablesChanged, unlike connectTemplateCables.
void VexlorProcessor::connectDefaultCables()
{
    const PatchEdit patchEdit (*this);
    installCables (resolveCables (templates::defaultCables));
    writeCablesToState();
}

void VexlorProcessor::connectTemplateCables (int index)
{
    // loadFactoryPatch calls this with its own PatchEdit open, so the two nest.
    const PatchEdit patchEdit (*this);
    // Every factory patch names one of the seven templates; any other index changes nothing.
    if (! juce::isPositiveAndBelow (index, templates::templateCount))
        return;

    // Nothing of the previous cabling survives, even when no cable of the template resolves.
    installCables (resolveCables (templates::layoutTemplates[index].cables));
    writeCablesToState();
    notifyCablesChanged();
}

void VexlorProcessor::applyCabinetTemplate (int index)
{
    const PatchEdit patchEdit (*this);
    if (! juce::isPositiveAndBelow (index, templates::templateCount))
        return;

    // The null undo manager keeps the change out of any undo history.
    cabinetState().setProperty ("modules", templates::layoutTemplates[index].cabinet, nullptr);
    syncCabinetToGraph();
    notifyCabinetChanged();
}
