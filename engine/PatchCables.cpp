/*
 * Changes the graph's cable list first, then copies it into the state tree, and announces the
 * change last, all within one patch edit. A cable the graph refuses leaves state and listeners
 * untouched.
 */
#include "engine/VexlorProcessor.h"

bool VexlorProcessor::connectCable (const vexlor::Cable& cable)
{
    const PatchEdit patchEdit (*this);
    if (! graph.connect (cable))
        return false;

    writeCablesToState();
    notifyCablesChanged();
    return true;
}

void VexlorProcessor::disconnectPort (int moduleIndex, int portIndex, bool isInput)
{
    const PatchEdit patchEdit (*this);
    {
        // Held from the copy to setCables, so no edit under this lock is overwritten.
        const juce::ScopedLock edit (graph.getEditLock());
        auto cables = graph.cablesUnderEditLock();

        // The most recently added cable at the jack goes first.
        for (auto it = cables.rbegin(); it != cables.rend(); ++it)
        {
            const bool atJack = isInput ? (it->destinationModule == moduleIndex && it->destinationPort == portIndex)
                                        : (it->sourceModule == moduleIndex && it->sourcePort == portIndex);
            if (atJack)
            {
                // A reverse iterator's base() is one element further on, hence the step first.
                cables.erase (std::next (it).base());
                break;
            }
        }

        graph.setCables (std::move (cables));
    }

    writeCablesToState();
    notifyCablesChanged();
}
