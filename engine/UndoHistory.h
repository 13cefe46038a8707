#pragma once

#include <juce_core/juce_core.h>
#include <deque>

// Compressed whole-state snapshots of the patches the big actions produced, oldest first.
struct UndoHistory
{
    static constexpr int maxEntries = 100;

    std::deque<juce::MemoryBlock> entries;
    int position = -1; // the entry standing for the current patch; -1 while empty

    int size() const noexcept { return (int) entries.size(); }
    bool canGoBack() const noexcept { return position > 0; }
    bool canGoForward() const noexcept { return position + 1 < size(); }

    // The decompressed host state of an entry; empty for an index outside the history.
    juce::MemoryBlock snapshot (int index) const;
};
