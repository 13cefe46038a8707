/*
 * The rack is stored as text in the state's CABINET child: a bay count and a comma-separated list
 * of entries such as "osc1@3". Reads parse that text afresh, so there is no second copy of the
 * layout to keep in step. Edits parse it, change the resulting layout, write the whole list back,
 * then hand the racked modules to the graph and notify. They hold a PatchEdit throughout and call
 * one another while holding it, so it has to nest.
 */
#include "engine/OutsideNumbers.h"
#include "engine/VexlorProcessor.h"
#include "modules/MemoryCore.h"

using namespace vexlor;

juce::ValueTree VexlorProcessor::cabinetState()
{
    ensureCabinetState();
    return parameters.state.getChildWithName ("CABINET");
}

void VexlorProcessor::ensureCabinetState()
{
    // Read far more often than written (every layout read passes here), so the lock is taken
    // only for a write.
    const auto existing = parameters.state.getChildWithName ("CABINET");
    if (existing.hasProperty ("size") && existing.hasProperty ("modules"))
        return;

    const PatchEdit patchEdit (*this);
    auto cabinetTree = parameters.state.getOrCreateChildWithName ("CABINET", nullptr);
    // Each property is tested again and filled on its own, so a state that holds only one of them
    // keeps that value.
    if (! cabinetTree.hasProperty ("size"))
        cabinetTree.setProperty ("size", 24, nullptr);
    if (! cabinetTree.hasProperty ("modules"))
        cabinetTree.setProperty ("modules", cabinet::defaultModuleList, nullptr);
}

int VexlorProcessor::getCabinetSize()
{
    // The setter stores its number as given and a loaded state may hold anything, so the range is
    // enforced here, at the read.
    return juce::jlimit (0, cabinet::maxBays, outside::storedInteger (cabinetState().getProperty ("size")));
}

// The module list is left alone. After shrinking from 24 to 12 bays, "osc1@20" still parses to bay
// 20: it stays racked and reappears once the cabinet is large enough again.
void VexlorProcessor::setCabinetSize (int bays)
{
    const PatchEdit patchEdit (*this);
    cabinetState().setProperty ("size", bays, nullptr);
    notifyCabinetChanged();
}

CabinetLayout VexlorProcessor::getCabinetLayout()
{
    const int size = getCabinetSize();
    return cabinet::placeModules (cabinetState().getProperty ("modules").toString(), size);
}

// Includes modules whose bay lies beyond the cabinet's present size.
juce::StringArray VexlorProcessor::getCabinetModuleNames()
{
    juce::StringArray keys;
    for (auto& entry : getCabinetLayout())
        keys.add (entry.key);
    return keys;
}

void VexlorProcessor::setCabinetLayout (const CabinetLayout& layout)
{
    const PatchEdit patchEdit (*this);
    cabinetState().setProperty ("modules", cabinet::toModuleList (layout), nullptr);
    // Must follow the write above, because it reads the racked modules back from the state.
    syncCabinetToGraph();
    notifyCabinetChanged();
}

static CabinetLayout withoutKey (CabinetLayout layout, const juce::String& key)
{
    layout.erase (std::remove_if (layout.begin(), layout.end(), [&] (auto& e) { return e.key == key; }), layout.end());
    return layout;
}

void VexlorProcessor::addCabinetModule (const juce::String& key, int bayHint)
{
    const PatchEdit patchEdit (*this);
    // A move is an add: the module's old bays are freed before the search.
    auto layout = withoutKey (getCabinetLayout(), key);
    const int bay = cabinet::findBay (layout, key, bayHint, getCabinetSize());
    // Only the local copy has lost the module so far, so a move that finds no room leaves it in
    // its old bays.
    if (bay < 0)
        return;

    layout.push_back ({ key, bay });
    setCabinetLayout (layout);
}

void VexlorProcessor::removeCabinetModule (const juce::String& key)
{
    const PatchEdit patchEdit (*this);
    const auto before = getCabinetLayout();
    const auto layout = withoutKey (before, key);
    if (layout.size() == before.size())
        return;

    const int index = moduleIndexForName (key);
    if (index >= 0)
    {
        bool cablesRemoved = false;
        {
            // Held from reading the cables to replacing them, so that no edit made under this lock
            // in between is overwritten.
            const juce::ScopedLock edit (graph.getEditLock());
            auto remaining = graph.cablesUnderEditLock();
            const auto touches = [index] (const Cable& c) { return c.sourceModule == index || c.destinationModule == index; };
            cablesRemoved = std::any_of (remaining.begin(), remaining.end(), touches);

            if (cablesRemoved)
            {
                remaining.erase (std::remove_if (remaining.begin(), remaining.end(), touches), remaining.end());
                graph.setCables (std::move (remaining));
            }
        }
        if (cablesRemoved)
            writeCablesToState();
    }

    setCabinetLayout (layout);
    notifyCablesChanged();
}

void VexlorProcessor::toggleCabinetModule (const juce::String& key)
{
    const PatchEdit patchEdit (*this);
    // Hint 0 searches from the first bay: with bays 0 and 1 taken, a single-width module lands in
    // bay 2.
    if (getCabinetModuleNames().contains (key))
        removeCabinetModule (key);
    else
        addCabinetModule (key, 0);
}

void VexlorProcessor::syncCabinetToGraph()
{
    const PatchEdit patchEdit (*this);
    std::vector<int> racked;
    for (auto& key : getCabinetModuleNames())
        if (const int index = moduleIndexForName (key); index >= 0)
            racked.push_back (index);

    graph.setInCabinet (racked);
}

void VexlorProcessor::syncCabinetAndNotify()
{
    const PatchEdit patchEdit (*this);
    syncCabinetToGraph();
    notifyCabinetChanged();
}

void VexlorProcessor::initPatch()
{
    // Declared before the edit, so it is released last, after the edit has ended.
    const OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    graph.clearCables();

    for (auto* looper : loopers.module)
        looper->clearLoop();

    resetAllParameters();
    writeCablesToState();
    // Without bay numbers the entries are packed from the left when read: midi in bay 0, out in
    // bay 1.
    cabinetState().setProperty ("modules", "midi,out", nullptr);
    syncCabinetToGraph();

    // With no cables and only midi and out racked, what still runs is the always-active few, so
    // nearly every module is prepared without the audio thread waiting for it.
    graph.prepareAgain();

    notifyCabinetChanged();
    notifyCablesChanged();
}
