/*
 * Drags tiles and panels around an open editor and checks what the processor's cabinet holds
 * afterwards. openOn() stores a layout before it opens the editor, so a test starts from a known
 * cabinet. The test then finds a tile by its drag text or a panel by its key, turns it into a
 * point in content pixels, and presses, drags and releases there. bayOf() reads the outcome from
 * the processor, while panel bounds and the overlay's hint give what the player sees. A cabinet
 * change replaces the shelf's tiles, so a tile has to be looked up again after a drop.
 */
#include "editor/ShelfTile.h"
#include "support/EditorFixture.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct ModuleShelf : EditorFixture
{
    // The editor on the cabinet the processor holds: marked as opened, so that no first-opening
    // patch replaces it.
    VexlorEditor& openOn (const CabinetLayout& layout, int bays = 24)
    {
        // Everything is in place before open(), so the editor comes up on the finished cabinet.
        // Changes made after openOn() test how an editor that is already open follows the
        // processor.
        processor->setCabinetSize (bays);
        processor->setCabinetLayout (layout);
        state().setProperty ("opened", true, nullptr);
        return open();
    }

    juce::Component& content() { return editor->getContent(); }
    CableOverlay& overlay() { return editor->getCableOverlay(); }

    juce::Array<ShelfTile*> tiles()
    {
        juce::Array<ShelfTile*> found;
        // Returning false turns each tile down, so the search goes on to the next one and the
        // array ends up with all of them in the order they are visited.
        find<ShelfTile> ([&] (ShelfTile& t) { found.add (&t); return false; });
        return found;
    }

    ShelfTile* findTile (const juce::String& dragText)
    {
        return find<ShelfTile> ([&] (auto& t) { return t.dragText == dragText; });
    }

    ShelfTile& tile (const juce::String& dragText)
    {
        auto* found = findTile (dragText);
        // An exception rather than an ASSERT_, which GoogleTest allows only in functions that
        // return void. It ends the test with the tile's text in the message.
        if (found == nullptr)
            throw std::runtime_error (("no tile " + dragText).toStdString());
        return *found;
    }

    // The tile's centre in content pixels, with the shelf scrolled to show the tile.
    juce::Point<float> centreOf (ShelfTile& t)
    {
        // Scroll first, convert second: the content point depends on the scroll position. It
        // therefore holds only until the shelf scrolls again, and a later call for another tile
        // can make it stale.
        if (auto* shelf = t.findParentComponentOfClass<juce::Viewport>())
            shelf->setViewPosition (0, t.getY());
        return content().getLocalPoint (&t, t.getLocalBounds().getCentre().toFloat());
    }

    // A point on a panel's header, away from its preset button.
    juce::Point<float> headerOf (const juce::String& key)
    {
        auto* panel = panelOf (key);
        // The panel's bounds are taken as content pixels, so the point is 40 right of and 19 below
        // the panel's corner. The key must have a panel, and a point taken before a move no longer
        // fits after it.
        return panel->getBounds().getTopLeft().toFloat() + juce::Point<float> (40.0f, 19.0f);
    }

    // Bays run six to a row, 300 pixels wide and 444 from row to row, with faces 432 high. Bay 11
    // is column 5 of row 1, so its centre is x = 198 + 1500 + 150 = 1848 and y = 40 + 444 + 216 =
    // 700. The default left edge is that of a cabinet beside the open drawer.
    static juce::Point<float> bayCentre (int bay, int left = 198)
    {
        return { (float) (left + (bay % 6) * 300 + 150), (float) (40 + (bay / 6) * 444 + 216) };
    }

    void dragTo (juce::Point<float> from, juce::Point<float> to) { mouse.dragFromTo (content(), from, to); }

    // The bay of a key in the processor's cabinet, or -1 when it is not listed.
    int bayOf (const juce::String& key)
    {
        for (auto& entry : processor->getCabinetLayout())
            if (entry.key == key)
                return entry.bay;
        return -1;
    }

    // All three parts count: a drag that ends must leave no label, no removal mark and no
    // highlighted bay behind.
    bool hintCleared()
    {
        return ! overlay().hintShown && ! overlay().hintRemove && overlay().dropBay.isEmpty();
    }
};

// Bays are numbered by how many entries the layout already has, so a skipped key leaves no hole.
// Without osc7, osc8 moves up into bay 6, bays 0 to 22 are filled and bay 23 stays free.
CabinetLayout oscillatorsBut (const juce::String& missing)
{
    CabinetLayout layout;
    for (int i = 1; i <= 24; ++i)
        if ("osc" + juce::String (i) != missing)
            layout.push_back ({ "osc" + juce::String (i), (int) layout.size() });
    return layout;
}
} // namespace

//==============================================================================
TEST_F (ModuleShelf, listsOneTilePerTypeWithAFreeInstanceInCatalogueOrder)
{
    openOn ({ { "midi", 0 }, { "osc1", 1 }, { "kbd", 2 }, { "out", 5 } });

    const char* const expected[][3] = {
        { "CONTACT PLATE", "CAPACITIVE TOUCH KEYS", "type:kbd" }, { "WAVEFORM REACTOR", "DUAL FOLDING OSCILLATOR", "type:osc" },
        { "THRUSTER ARRAY", "FOUR INDEPENDENT ENVELOPES", "type:env" }, { "IRIS GATE", "FOUR OPTOCOUPLER GATES", "type:lpg" },
        { "PRISM", "TRIPLE MORPHING FILTER", "type:flt" }, { "FLIGHT PATH", "16-STAGE SEQUENCER", "type:seq" },
        { "ORBIT", "TWELVE-STAGE CIRCULAR SEQUENCER", "type:rot" }, { "SPECTRA", "SIXTEEN-BAND FILTER BANK", "type:spc" },
        { "TIME RIFT", "DELAY", "type:dly" }, { "VOID CHAMBER", "REVERB", "type:rev" },
        { "UNCERTAINTY DRIVE", "NOISE + RANDOM VOLTAGES", "type:sou" }, { "PULSAR", "CLOCK + RATCHET", "type:pen" },
        { "UTILITY BAY", "FOUR SWAPPABLE BAYS", "type:mm" }, { "CONFLUX", "MIXER + PREAMP", "type:mix" },
        { "VECTOR FIELD", "QUAD SPATIAL ROUTER", "type:rtr" }, { "MEMORY CORE", "LOOP RECORDER", "type:loop" },
        { "WARP CORE", "WAVEFOLDING OSCILLATOR", "type:tws" }, { "DOPPLER", "FREQUENCY SHIFTER", "type:shf" },
    };

    // The single translator and bridge are racked, so they have no tile.
    const auto shown = tiles();
    // Stops the test on a wrong count, since the loop below would otherwise index past the end of
    // the expected table.
    ASSERT_EQ (shown.size(), (int) std::size (expected));
    for (int i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (shown[i]->title, expected[i][0]);
        EXPECT_EQ (shown[i]->subtitle, expected[i][1]);
        EXPECT_EQ (shown[i]->dragText, expected[i][2]);
        // Tiles are 104 high but placed 98 apart, so neighbours share 6 pixels: the first covers 0
        // to 104 and the second starts at 98. The holder's height checked below counts 98 for each
        // tile, 18 * 98 = 1764.
        EXPECT_EQ (shown[i]->getBounds(), juce::Rectangle<int> (6, 98 * i, 150, 104));
        EXPECT_TRUE (shown[i]->isVisible());
        EXPECT_TRUE (shown[i]->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    }
    EXPECT_EQ (shown[0]->getParentComponent()->getHeight(), shown.size() * 98);

    // With every oscillator racked and the bridge out of the cabinet, the shelf follows.
    processor->setCabinetLayout (oscillatorsBut ({}));
    // The tiles are fetched anew because those in the earlier array belong to the old cabinet. No
    // messages are pumped in between, so the shelf has to be up to date when setCabinetLayout()
    // returns.
    EXPECT_EQ (findTile ("type:osc"), nullptr);
    EXPECT_EQ (tiles().getFirst()->dragText, "type:midi");
    EXPECT_EQ (tiles().getLast()->dragText, "type:out");
}

TEST_F (ModuleShelf, aModuleBeyondAShrunkenCabinetIsATileOfItsOwnThatRacksIt)
{
    openOn ({ { "midi", 0 }, { "lpgB", 14 }, { "osc1", 1 }, { "out", 15 } });
    // Twelve bays leave 0 to 11, so the gate in bay 14 and the bridge in bay 15 keep their entries
    // in the layout but have no bay to show in.
    processor->setCabinetSize (12);

    // In catalogue order: the gate right after its type's tile, since the type still has free
    // instances, and the bridge last.
    const auto shown = tiles();
    auto& gate = tile ("lpgB");
    EXPECT_EQ (gate.title, "IRIS GATE");
    EXPECT_EQ (gate.subtitle, "FOUR OPTOCOUPLER GATES  (unracked)");
    EXPECT_EQ (shown.indexOf (&gate), shown.indexOf (&tile ("type:lpg")) + 1);
    auto& bridge = *shown.getLast();
    EXPECT_EQ (bridge.dragText, "out");
    EXPECT_EQ (bridge.subtitle, "OUTPUT + MASTER  (unracked)");

    const int undoEntries = processor->getUndoHistory().size();
    // Bay 3 is free and inside the smaller cabinet. The drop may replace the tiles, so the bridge
    // reference is not used after this line. Neither kind of bridge tile may remain, as its one
    // instance is racked again.
    dragTo (centreOf (bridge), bayCentre (3));
    EXPECT_EQ (bayOf ("out"), 3);
    EXPECT_TRUE (panelOf ("out")->isVisible());
    EXPECT_EQ (findTile ("out"), nullptr);
    EXPECT_EQ (findTile ("type:out"), nullptr);
    EXPECT_EQ (processor->getUndoHistory().size(), undoEntries);
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, aTypeTileDroppedInABayRacksTheLowestFreeInstanceThere)
{
    openOn (oscillatorsBut ("osc7"));
    const int undoEntries = processor->getUndoHistory().size();

    dragTo (centreOf (tile ("type:osc")), bayCentre (23));

    // osc7 is the one oscillator not yet racked, so the type tile has to resolve to it. With all
    // 24 racked, the type's tile then goes away.
    EXPECT_EQ (bayOf ("osc7"), 23);
    auto* panel = panelOf ("osc7");
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (198 + 5 * 300, 40 + 3 * 444, 300, 432));
    EXPECT_EQ (findTile ("type:osc"), nullptr);
    EXPECT_EQ (processor->getUndoHistory().size(), undoEntries);
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, aWideTilesHintCoversTwoBaysAndNeverPassesTheRowsEnd)
{
    openOn ({ { "midi", 0 }, { "out", 1 } });
    auto& keyboard = tile ("type:kbd");
    const auto start = centreOf (keyboard);
    const auto overColumnFive = bayCentre (11);

    // Pressing and dragging by hand instead of calling dragTo() keeps the button down, because the
    // hint can be read only while the drag lasts.
    mouse.press (content(), start);
    mouse.drag (content(), start + (overColumnFive - start) * 0.5f);
    mouse.drag (content(), overColumnFive);

    EXPECT_TRUE (overlay().hintShown);
    EXPECT_FALSE (overlay().hintRemove);
    EXPECT_EQ (overlay().hintLabel, "CONTACT PLATE");
    // The label box sits on the pointer, which the zoom leaves a fraction of a pixel off.
    const auto box = overlay().hintBox;
    // The box runs from 75 pixels left of the pointer to 225 right of it, so its centre is 75 to
    // the right. With the pointer at 1848 that is 1773 to 2073, centred on 1923.
    EXPECT_NEAR (box.getCentreX(), overColumnFive.x + 75.0f, 2.0f);
    EXPECT_NEAR (box.getY(), overColumnFive.y - 40.0f, 2.0f);
    EXPECT_EQ (box.getWidth(), 300.0f);
    EXPECT_EQ (box.getHeight(), 80.0f);
    // The pointer is over bay 11, the last of its row, and a keyboard needs two bays. The hint
    // therefore starts one bay earlier, at bay 10: x = 198 + 4 * 300 = 1398, and 600 wide.
    EXPECT_EQ (overlay().dropBay, juce::Rectangle<float> (198.0f + 4 * 300.0f, 40.0f + 444.0f, 600.0f, 432.0f));
    saveSnapshot (*editor, "module-shelf-drag-wide-tile");

    // The processor takes the hint and fits the keyboard before the row's end.
    mouse.release (content(), overColumnFive);
    EXPECT_EQ (bayOf ("kbd"), 10);
    EXPECT_EQ (panelOf ("kbd")->getBounds(), juce::Rectangle<int> (198 + 4 * 300, 40 + 444, 600, 432));
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, theTargetBayFollowsThePointer)
{
    struct Case
    {
        const char* what;
        float x, y;
        int bays;
        bool drawerOpen;
        int bay;
    };
    // Left and top edges belong to a bay. A gap belongs to the row above it: y 479 lies between
    // the faces' end at 472 and the next row at 484, so x 500 gives bay 1. To the right the column
    // is held at 5, so x 2030 still gives bay 11. Below, the target ends at 1812, 8 pixels under
    // the last faces. In a cabinet of 8 bays, column 3 of row 1 would be bay 9, which does not
    // exist.
    const Case cases[] = {
        { "first bay", 198.0f, 40.0f, 24, true, 0 },
        { "above the first row", 400.0f, 39.5f, 24, true, -1 },
        { "on the drawer", 197.5f, 300.0f, 24, true, -1 },
        { "the gap below the first row", 500.0f, 479.0f, 24, true, 1 },
        { "the last column", 198.0f + 5 * 300.0f + 299.0f, 500.0f, 24, true, 11 },
        { "right of the bays", 2030.0f, 500.0f, 24, true, 11 },
        { "near the cabinet's bottom", 300.0f, 1812.0f, 24, true, -1 },
        { "just above that", 300.0f, 1811.5f, 24, true, 18 },
        { "a bay the cabinet lacks", 198.0f + 3 * 300.0f, 500.0f, 8, true, -1 },
        { "the drawer closed", 40.0f, 100.0f, 24, false, 0 },
        { "left of the closed drawer's bays", 37.0f, 100.0f, 24, false, -1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set before the editor opens, and the editor is closed after each case, so that each one
        // is laid out anew with its own drawer and cabinet size.
        state().setProperty ("shelfOpen", c.drawerOpen, nullptr);
        auto& e = openOn ({ { "midi", 0 } }, c.bays);
        EXPECT_EQ (e.slotAt ({ c.x, c.y }), c.bay);
        close();
    }
}

TEST_F (ModuleShelf, aPanelDraggedByItsHeaderMovesToAnotherBay)
{
    // The sequencer is two bays wide and covers bays 2 and 3, which leaves bay 4 free for the
    // oscillator.
    openOn ({ { "midi", 0 }, { "osc1", 1 }, { "seq", 2 }, { "out", 5 } });
    auto* oscillator = panelOf ("osc1");
    auto* sequencer = panelOf ("seq");
    const int undoEntries = processor->getUndoHistory().size();

    // The drop in the gap between rows lands in the upper row.
    dragTo (headerOf ("osc1"), { 198.0f + 4 * 300.0f + 20.0f, 40.0f + 432.0f + 6.0f });
    EXPECT_EQ (bayOf ("osc1"), 4);
    EXPECT_EQ (oscillator->getPosition(), juce::Point<int> (198 + 4 * 300, 40));

    // A wide panel's hint pulls it left inside its row.
    dragTo (headerOf ("seq"), bayCentre (17));
    // The drop is over bay 17, the last of its row, so the two-bay panel lands one bay to the
    // left, in 16.
    EXPECT_EQ (bayOf ("seq"), 16);
    EXPECT_EQ (sequencer->getPosition(), juce::Point<int> (198 + 4 * 300, 40 + 2 * 444));

    EXPECT_EQ (processor->getUndoHistory().size(), undoEntries);
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, aPanelDroppedOnTheOpenDrawerIsRemovedWithItsCables)
{
    openOn ({ { "midi", 0 }, { "osc1", 1 }, { "lpgA", 2 }, { "out", 3 } });
    const auto index = [this] (const char* key) { return processor->moduleIndexForName (key); };
    // Either end counts, since a cable into the removed module has to go just like one out of it.
    const auto touchesOscillator = [&] (const Cable& c) { return c.sourceModule == index ("osc1") || c.destinationModule == index ("osc1"); };
    // Cables into and out of the oscillator and one past it (the default patch may hold some already).
    processor->connectCable ({ index ("osc1"), 0, index ("lpgA"), 0 });
    processor->connectCable ({ index ("lpgA"), 0, index ("out"), 0 });
    processor->connectCable ({ index ("midi"), 0, index ("osc1"), 0 });
    auto expected = processor->createCableSnapshot();
    ASSERT_GE (std::count_if (expected.begin(), expected.end(), touchesOscillator), 2);
    // remove_if keeps the other cables in their order, and the comparison after the drop covers
    // order too. Removing a module must therefore not reorder the cables that stay.
    expected.erase (std::remove_if (expected.begin(), expected.end(), touchesOscillator), expected.end());
    ASSERT_GE (expected.size(), 1u);
    auto* oscillator = panelOf ("osc1");
    const int undoEntries = processor->getUndoHistory().size();

    const auto from = headerOf ("osc1");
    const juce::Point<float> overDrawer (90.0f, 400.0f);
    mouse.press (content(), from);
    mouse.drag (content(), (from + overDrawer) * 0.5f);
    mouse.drag (content(), overDrawer);
    EXPECT_TRUE (overlay().hintShown);
    EXPECT_TRUE (overlay().hintRemove);
    EXPECT_TRUE (overlay().dropBay.isEmpty());
    saveSnapshot (*editor, "module-shelf-drag-remove");
    mouse.release (content(), overDrawer);

    EXPECT_EQ (bayOf ("osc1"), -1);
    // Three records of the cables have to agree: the processor's snapshot, the children of the
    // saved CABLES tree, and the overlay's visuals, which point into the snapshot by index and
    // would name the wrong cable if they were not renewed.
    EXPECT_EQ (processor->createCableSnapshot(), expected);
    EXPECT_EQ (state().getChildWithName ("CABLES").getNumChildren(), (int) expected.size());
    for (auto& visual : overlay().visuals)
        EXPECT_FALSE (touchesOscillator (processor->createCableSnapshot()[(size_t) visual.cableIndex]));

    // The panel stays for the next racking, hidden; the bay shows a blank face again.
    EXPECT_EQ (panelOf ("osc1"), oscillator);
    EXPECT_FALSE (oscillator->isVisible());
    EXPECT_EQ (shownBays(), 24);
    EXPECT_EQ (processor->getUndoHistory().size(), undoEntries);
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, dropsWithoutATargetBayChangeNothing)
{
    struct Case
    {
        const char* what;
        const char* panelKey; // a panel's header, or else the tile
        const char* tileText;
        juce::Point<float> to;
    };
    const Case cases[] = {
        { "a panel on the toolbar band", "osc1", nullptr, { 900.0f, 20.0f } },
        { "a panel on the band's top edge", "osc1", nullptr, { 900.0f, 0.0f } },
        { "a type tile on the drawer", nullptr, "type:lpg", { 100.0f, 900.0f } },
        { "a type tile left of the window", nullptr, "type:lpg", { -60.0f, 500.0f } },
        { "a type tile below the cabinet", nullptr, "type:lpg", { 900.0f, 1835.0f } },
        { "a type tile above the first row", nullptr, "type:lpg", { 900.0f, 30.0f } },
    };

    const CabinetLayout layout { { "midi", 0 }, { "osc1", 1 }, { "out", 5 } };
    openOn (layout);
    // Read back from the processor, so the comparison is with the layout as it holds it and not
    // with the one passed in.
    const auto stored = processor->getCabinetLayout();
    const int undoEntries = processor->getUndoHistory().size();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The start point is worked out anew for each case. All cases share one editor, so a drag
        // that was not ended properly would spoil the next one.
        const auto from = c.panelKey != nullptr ? headerOf (c.panelKey) : centreOf (tile (c.tileText));
        dragTo (from, c.to);
        EXPECT_EQ (processor->getCabinetLayout(), stored);
        EXPECT_TRUE (hintCleared());
    }
    EXPECT_EQ (processor->getUndoHistory().size(), undoEntries);

    // After all of them a drag still works.
    dragTo (centreOf (tile ("type:lpg")), bayCentre (2));
    EXPECT_EQ (bayOf ("lpgA"), 2);
}

TEST_F (ModuleShelf, onlyTheTileThatStartedTheDragMovesAndDropsIt)
{
    auto& e = openOn ({ { "midi", 0 }, { "out", 5 } });
    auto& oscillators = tile ("type:osc");
    const auto start = centreOf (oscillators);

    mouse.press (content(), start);
    mouse.drag (content(), bayCentre (2));

    // A stray callback of another tile, even a drop over a bay, is ignored and leaves the hint alone.
    const auto screenAt = [this] (juce::Point<float> p) { return content().localPointToGlobal (p).roundToInt(); };
    // A copy, so that a change the stray callback made to the overlay would show in the comparison
    // below.
    const auto dropBay = overlay().dropBay;
    // The position is a screen position over bay 3, which is free. Were the call accepted, envA
    // would be racked there and the running drag's hint would be gone.
    e.handleModuleDrag ("type:env", "THRUSTER ARRAY", 2, screenAt (bayCentre (3)));
    EXPECT_EQ (bayOf ("envA"), -1);
    EXPECT_TRUE (overlay().hintShown);
    EXPECT_EQ (overlay().dropBay, dropBay);

    mouse.release (content(), bayCentre (2));
    EXPECT_EQ (bayOf ("osc1"), 2);
}

TEST_F (ModuleShelf, aCabinetRebuildDuringATileDragDoesNotCutItOff)
{
    openOn ({ { "midi", 0 }, { "out", 5 } });
    auto& oscillators = tile ("type:osc");
    const auto start = centreOf (oscillators);

    mouse.press (content(), start);
    mouse.drag (content(), bayCentre (1));

    // Something else racks a module meanwhile: the shelf's tiles are replaced.
    processor->addCabinetModule ("envA", 12);

    // The pressed tile may no longer exist, so the test goes on through the mouse alone and leaves
    // the old tile reference untouched. Bay 8 is free, as envA went into bay 12.
    mouse.drag (content(), bayCentre (8));
    EXPECT_EQ (overlay().dropBay.getPosition(), juce::Point<float> (198.0f + 2 * 300.0f, 40.0f + 444.0f));
    mouse.release (content(), bayCentre (8));

    EXPECT_EQ (bayOf ("osc1"), 8);
    EXPECT_EQ (bayOf ("envA"), 12);
    EXPECT_TRUE (hintCleared());
}

TEST_F (ModuleShelf, aTileIsACaseColoredFrameAroundAFace)
{
    setTheme (3);
    openOn ({ { "midi", 0 }, { "out", 5 } });
    saveSnapshot (*editor, "module-shelf");

    auto& t = tile ("type:osc");
    const auto image = saveSnapshot (t, "module-shelf-tile");
    const auto& theme = currentTheme;

    EXPECT_LE (colourDistance (image.getPixelAt (3, 52), theme.caseBackground.brighter (0.18f)), 3);
    // Both face samples lie 9 pixels from an edge of the 104-pixel tile, at y 9 and y 95, one for
    // each of the theme's two face colours. They get a wider tolerance than the frame.
    EXPECT_LE (colourDistance (image.getPixelAt (75, 9), theme.faceTop), 6);
    EXPECT_LE (colourDistance (image.getPixelAt (75, 95), theme.faceBottom), 6);
    EXPECT_TRUE (hasColourNear (image, { 7, 52 }, theme.outline, 1, 24));
}
