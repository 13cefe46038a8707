#include "editor/VexlorEditor.h"
#include "editor/ShelfTile.h"

// The shelf's tiles and the module drag come with the module shelf; until then the drawer is empty.
int VexlorEditor::rebuildShelfTiles (const juce::StringArray&, const juce::StringArray&)
{
    shelfTiles.clear();
    shelfList.removeAllChildren();
    return shelfTiles.size();
}

void VexlorEditor::handleModuleDrag (const juce::String&, const juce::String&, int, juce::Point<int>) {}
