/*
 * Fills the module shelf with tiles and carries out the drags that add, move or remove cabinet
 * modules. A tile's text is an unracked module's key or "type:" and a type, and handleModuleDrag
 * reads it back to choose between the processor's calls. A drag starts with phase 0, which notes
 * the text in dragText, and ends with phase 2; in between it only moves the hints on the cable
 * overlay.
 */
#include "editor/VexlorEditor.h"
#include "editor/BayGeometry.h"
#include "editor/ShelfTile.h"

using namespace vexlor;
using namespace vexlor::bayGeometry;

namespace
{
constexpr int tilePitch = 98; // neighbouring tiles overlap by 6 pixels

constexpr const char* typePrefix = "type:";
} // namespace

//==============================================================================
int VexlorEditor::rebuildShelfTiles (const juce::StringArray& cabinetNames, const juce::StringArray& unracked)
{
    if (tileInDrag != nullptr && ! tileInDrag->isMouseButtonDown())
        tileInDrag.reset();
    // A tile still held down is taken out of the shelf without being deleted, as deleting it would
    // end its drag half-way. It lives on in tileInDrag until a rebuild finds the button up.
    for (int i = 0; i < shelfTiles.size(); ++i)
        if (shelfTiles[i]->isMouseButtonDown())
            tileInDrag.reset (shelfTiles.removeAndReturn (i));

    shelfTiles.clear();
    shelfList.removeAllChildren();

    // Two free modules of one type share a tile: the second finds its type here and is passed
    // over. An unracked module has a tile of its own.
    juce::StringArray typesShown;
    for (auto& entry : moduleEntries)
    {
        juce::String text, subtitle;
        if (unracked.contains (entry.key))
        {
            text = entry.key;
            subtitle = entry.subtitle + "  (unracked)";
        }
        else if (! cabinetNames.contains (entry.key) && ! typesShown.contains (entry.type))
        {
            text = typePrefix + entry.type;
            subtitle = entry.subtitle;
            typesShown.add (entry.type);
        }
        else
        {
            continue;
        }

        auto* tile = shelfTiles.add (new ShelfTile (text, entry.title, subtitle));
        tile->onDrag = [this, text, title = entry.title] (ShelfTile*, int phase, juce::Point<int> screenPosition)
        {
            handleModuleDrag (text, title, phase, screenPosition);
        };
        tile->setTopLeftPosition (6, tilePitch * (shelfTiles.size() - 1));
        shelfList.addAndMakeVisible (tile);
    }

    return shelfTiles.size();
}

//==============================================================================
int VexlorEditor::slotAt (juce::Point<float> p) const
{
    const int left = cabinetLeft();
    if (p.y < (float) firstRowTop || p.y >= (float) (cabinetHeight - 4) || p.x < (float) left)
        return -1;

    // A point right of the sixth column counts as that column. Row 1 and column 2 make bay 8,
    // which a case of 6 bays does not have, so the answer there is -1.
    const int column = juce::jlimit (0, 5, ((int) p.x - left) / bayWidth);
    const int row = std::max (0, ((int) p.y - firstRowTop) / rowPitch);
    const int bay = row * 6 + column;
    return bay < processor.getCabinetSize() ? bay : -1;
}

void VexlorEditor::handleModuleDrag (const juce::String& text, const juce::String& title, int phase,
                                     juce::Point<int> screenPosition)
{
    const auto p = content.getLocalPoint (nullptr, screenPosition.toFloat());
    auto& overlay = cableOverlay;

    if (phase == 0)
    {
        dragText = text;
        overlay.hintShown = true;
        overlay.hintLabel = title;
    }
    // Only the tile or panel that started the drag moves and drops it.
    if (dragText != text)
        return;

    const bool isType = text.startsWith (typePrefix);
    const auto type = text.fromFirstOccurrenceOf (typePrefix, false, false);

    int width = 1;
    if (isType)
    {
        for (auto& entry : moduleEntries)
            if (entry.type == type)
            {
                width = entry.width;
                break;
            }
    }
    else if (auto* entry = findEntry (text))
    {
        width = entry->width;
    }

    overlay.hintBox = { p.x - 75.0f, p.y - 40.0f, (float) (width * 150), 80.0f };

    const int target = slotAt (p);
    const int left = cabinetLeft();
    const bool remove = ! isType
                        && (p.x < (float) left || p.y < 0.0f || p.y >= (float) cabinetHeight || p.x > (float) designWidth);
    overlay.hintRemove = remove;

    // A wide module's hint never shows past the row's end.
    const int firstBayShown = target / 6 * 6 + std::min (6 - width, target % 6);
    // For a module of width 2 over bay 11, firstBayShown is 6 + min (4, 5) = 10, so bays 10 and 11
    // are marked, while the drop still passes on 11.
    overlay.dropBay = target < 0 ? juce::Rectangle<float>() : bayBounds (left, firstBayShown, width).toFloat();

    if (phase == 2)
    {
        overlay.hintShown = false;
        overlay.hintRemove = false;
        overlay.dropBay = {};
        dragText.clear();

        // The processor's cabinet-changed notification rebuilds the cabinet and the shelf.
        if (! isType && remove)
        {
            // Tested before the target, as a point right of the design's width can have both:
            // slotAt counts it to the sixth column.
            processor.removeCabinetModule (text);
        }
        else if (! isType && target >= 0)
        {
            processor.addCabinetModule (text, target);
        }
        else if (isType && target >= 0)
        {
            // A type has no key of its own, so the first of its modules not yet in the cabinet is
            // added; when all are in, nothing happens.
            const auto names = processor.getCabinetModuleNames();
            for (auto& entry : moduleEntries)
                if (entry.type == type && ! names.contains (entry.key))
                {
                    processor.addCabinetModule (entry.key, target);
                    break;
                }
        }
    }

    // A module that moved reaches the cabinet through the cabinet-changed notification.
    repaintCableMotion (overlay.getLocalBounds());
}
