#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// The modules racked in the cabinet: (directory key, bay) pairs in the order of the stored list.
// A bay at or beyond the cabinet size means the module is listed but has no place.
struct CabinetEntry
{
    juce::String key;
    int bay = 0;

    bool operator== (const CabinetEntry&) const = default;
};

using CabinetLayout = std::vector<CabinetEntry>;

namespace vexlor::cabinet
{
constexpr int bayColumns = 6;

// Cabinet sizes read from a state are bounded to this before they size anything.
constexpr int maxBays = 1024;

// Every module instance but the 24 program computers can be racked: a stored list is read no
// further than this many entries.
constexpr int maxEntries = 362;

extern const char* const defaultModuleList;

// Two bays for the wide modules (sequencers, keyboards, filter banks, panners, loopers), else one.
int moduleSlotWidth (const juce::String& key);

// Which bays of a cabinet are taken. A placement fits when it starts at a bay of the cabinet, ends
// inside it, stays in one row and finds every bay free.
struct BayOccupancy
{
    std::vector<bool> taken;
    int size;

    explicit BayOccupancy (int cabinetSize) : taken ((size_t) juce::jmax (1, cabinetSize), false), size (cabinetSize) {}

    bool fits (int bay, int width) const
    {
        if (bay < 0 || bay > size - width || (bay % bayColumns) + width > bayColumns)
            return false;
        for (int b = bay; b < bay + width; ++b)
            if (taken[(size_t) b])
                return false;
        return true;
    }

    void take (int bay, int width)
    {
        for (int b = bay; b < bay + width; ++b)
            taken[(size_t) b] = true;
    }

    // The lowest bay where the width fits, or -1.
    int firstFit (int width) const
    {
        for (int bay = 0; bay <= size - width; ++bay)
            if (fits (bay, width))
                return bay;
        return -1;
    }
};

// Places the entries of a stored "modules" list into a cabinet of the given size: a requested
// bay when it is free and fits its row, else the first free place, else the size (no place).
CabinetLayout placeModules (const juce::String& moduleList, int size);

// The bay a module would take when dropped at the hint into the layout (its own entries removed
// by the caller), or -1 when there is no room.
int findBay (const CabinetLayout& others, const juce::String& key, int hint, int size);

// A stored list as it is read: when it holds more pieces than maxEntries (blank ones included),
// its first maxEntries entries joined by ","; otherwise the list itself.
juce::String boundedModuleList (const juce::String& moduleList);

// The stored form of a layout: key@bay entries joined by ",".
juce::String toModuleList (const CabinetLayout& layout);
} // namespace vexlor::cabinet
