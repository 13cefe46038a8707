#include "engine/VexlorProcessor.h"
#include "generators/Morpher.h"
#include "modules/FlightComputer.h"

namespace
{
// Snapshots are zlib streams at level 1: fast enough to take on every big action.
juce::MemoryBlock compress (const juce::MemoryBlock& state)
{
    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream out (compressed, false);
        juce::GZIPCompressorOutputStream zip (out, 1, 0);
        zip.write (state.getData(), state.getSize());
        zip.flush();
    }
    return compressed;
}

juce::MemoryBlock decompress (const juce::MemoryBlock& entry)
{
    juce::MemoryInputStream in (entry, false);
    juce::GZIPDecompressorInputStream unzip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock state;
    unzip.readIntoMemoryBlock (state);
    return state;
}
} // namespace

juce::MemoryBlock UndoHistory::snapshot (int index) const
{
    return juce::isPositiveAndBelow (index, (int) entries.size()) ? decompress (entries[(size_t) index]) : juce::MemoryBlock();
}

juce::MemoryBlock VexlorProcessor::captureState()
{
    juce::MemoryBlock state;
    getStateInformation (state);
    return state;
}

void VexlorProcessor::performUndoable (const std::function<void()>& edit)
{
    // First, so that the wait for the fade is outside anything the edit locks.
    const vexlor::OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    auto& h = undoHistory;
    const auto before = compress (captureState());

    if (h.entries.empty())
    {
        h.entries.push_back (before);
    }
    else
    {
        // The entry of the current patch takes what was changed by hand since it was stored;
        // the forward history is lost.
        h.entries[(size_t) h.position] = before;
        h.entries.erase (h.entries.begin() + h.position + 1, h.entries.end());
    }

    resetMorpher();
    if (edit)
        edit();
    resetMorpher();

    h.entries.push_back (compress (captureState()));
    while ((int) h.entries.size() > UndoHistory::maxEntries)
        h.entries.pop_front();

    h.position = (int) h.entries.size() - 1;
}

bool VexlorProcessor::stepHistory (int delta)
{
    auto& h = undoHistory;
    const auto canStep = [&h, delta]
    {
        return (delta == -1 || delta == 1) && juce::isPositiveAndBelow (h.position + delta, (int) h.entries.size());
    };

    {
        const PatchEdit patchEdit (*this);
        if (! canStep())
            return false;
    }

    // The output fades before the patch lock is taken, so that the wait is outside it; the step is
    // checked again under the lock, as an edit from another thread may have moved the history since.
    const vexlor::OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    if (! canStep())
        return false;

    h.entries[(size_t) h.position] = compress (captureState());

    const auto state = h.snapshot (h.position + delta);
    if (state.isEmpty())
        return false;

    h.position += delta;
    resetMorpher();
    setStateInformation (state.getData(), (int) state.getSize());
    resetMorpher();
    return true;
}

void VexlorProcessor::resetMorpher()
{
    const PatchEdit patchEdit (*this);
    if (morpher == nullptr)
        return;

    morpher->morphing = false;
    morpher->starts.clear();
    morpher->targets.clear();
    if (auto* first = programComputers.module[0])
        morpher->lastCounter = first->changeCount.load();
}
