#include "engine/CabinetLayout.h"
#include "engine/OutsideNumbers.h"

namespace vexlor::cabinet
{
const char* const defaultModuleList = "midi,osc1,osc2,osc3,envA,envB,lpgA,lpgB,fltA,spcA,dlyA,revA,souA,out,seq,kbd,rotA";

int moduleSlotWidth (const juce::String& key)
{
    for (auto* wide : { "seq", "kbd", "rot", "spc", "rtr", "loop" })
        if (key.startsWith (wide))
            return 2;
    return 1;
}

namespace
{
// The bay number after "@": leading blanks and a sign allowed, digits up to the first non-digit.
// Held far beyond any cabinet, so that a bay plus a width cannot overflow.
int parseBay (juce::String::CharPointerType text)
{
    constexpr int farBeyond = 1 << 30;
    return juce::jlimit (-farBeyond, farBeyond, outside::readInteger (text));
}

// Calls visit with each piece of a stored list that is not blank, as it stands, up to maxEntries
// of them; the text beyond is not looked at.
template <typename Visit>
void forEachEntry (const juce::String& moduleList, Visit&& visit)
{
    int entries = 0;
    for (auto p = moduleList.getCharPointer(); entries < maxEntries && ! p.isEmpty();)
    {
        auto end = p;
        while (! end.isEmpty() && *end != ',')
            ++end;

        if (p.findEndOfWhitespace() < end)
        {
            visit (juce::String (p, end));
            ++entries;
        }

        p = end;
        if (! p.isEmpty())
            ++p;
    }
}
} // namespace

CabinetLayout placeModules (const juce::String& moduleList, int size)
{
    size = juce::jlimit (0, maxBays, size);
    BayOccupancy occupancy (size);
    CabinetLayout layout;

    forEachEntry (moduleList, [&] (const juce::String& piece)
    {
        const int at = piece.indexOfChar ('@');
        const auto key = (at < 0 ? piece : piece.substring (0, at)).trim();
        const int width = moduleSlotWidth (key);
        const int requested = at < 0 ? -1 : parseBay (piece.getCharPointer() + at + 1);

        if (requested >= 0 && requested > size - width)
        {
            // Beyond a shrunken cabinet: keep the request so enlarging it brings the module back.
            layout.push_back ({ key, requested });
            return;
        }

        int bay = requested >= 0 && occupancy.fits (requested, width) ? requested : occupancy.firstFit (width);

        if (bay >= 0)
            occupancy.take (bay, width);
        else
            bay = size;

        layout.push_back ({ key, bay });
    });

    return layout;
}

int findBay (const CabinetLayout& others, const juce::String& key, int hint, int size)
{
    size = juce::jlimit (0, maxBays, size);
    if (size <= 0)
        return -1;

    const int width = moduleSlotWidth (key);
    BayOccupancy occupancy (size);

    for (auto& entry : others)
    {
        const int w = moduleSlotWidth (entry.key);
        if (entry.bay >= 0 && entry.bay <= size - w)
            occupancy.take (entry.bay, w);
    }

    // The hint pulled left within its row so the module fits before the row end; then outward,
    // the higher bay first at equal distance.
    const int d = hint < 0 ? 0 : juce::jmin (hint, juce::jmax (size - width, 0));
    const int start = (d / bayColumns) * bayColumns + juce::jmin (bayColumns - width, d % bayColumns);

    for (int k = 0; k < size; ++k)
        for (int bay : { start + k, start - k })
            if (occupancy.fits (bay, width))
                return bay;

    return -1;
}

juce::String boundedModuleList (const juce::String& moduleList)
{
    int pieces = 1;
    for (auto p = moduleList.getCharPointer(); pieces <= maxEntries && ! p.isEmpty(); ++p)
        if (*p == ',')
            ++pieces;

    if (pieces <= maxEntries)
        return moduleList;

    juce::StringArray entries;
    forEachEntry (moduleList, [&] (const juce::String& piece) { entries.add (piece); });
    return entries.joinIntoString (",");
}

juce::String toModuleList (const CabinetLayout& layout)
{
    juce::StringArray entries;
    for (auto& entry : layout)
        entries.add (entry.key + "@" + juce::String (entry.bay));
    return entries.joinIntoString (",");
}
} // namespace vexlor::cabinet
