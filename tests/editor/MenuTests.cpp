/*
 * These tests drive the editor's system menu, its finish and cable colour menu and the context
 * menu of a module panel through real clicks and key presses. A test prepares the processor or its
 * stored state, opens the editor, opens a menu through a fixture helper and chooses a row. It then
 * compares the processor, the state, the undo history and the drawn components with what the
 * choice should leave behind. State that the editor reads on opening has to be written before it
 * opens. The finish and the cable set on screen are globals, so the checks read those beside the
 * stored properties.
 */
#include "engine/PatchFiles.h"
#include "generators/GlobalSettings.h"
#include "support/PopupMenus.h"
#include "support/TemporaryHome.h"

using namespace vexlor;
using namespace vexlor::test;
using menus::EditorMenuFixture;

namespace
{
// Base of the other fixtures here. It adds the system menu and a way to compare whole patches to
// what the menu fixture offers.
struct SystemMenu : EditorMenuFixture
{
    juce::Component& openSystemMenu()
    {
        return menuOpenedBy ([this] { editor->showSystemMenu(); });
    }

    int historySize() { return processor->getUndoHistory().size(); }

    // What a step of the history must bring back: the racked modules, the cables and the knobs.
    juce::String patchNow()
    {
        // The result is only compared for equality. The separators keep neighbouring fields apart,
        // so that module 1 port 12 and module 11 port 2 read as 1.12 and 11.2.
        juce::String text = processor->getCabinetModuleNames().joinIntoString (",") + "|";
        for (auto& c : processor->createCableSnapshot())
            text << c.sourceModule << "." << c.sourcePort << ">" << c.destinationModule << "." << c.destinationPort << " ";
        // The knobs go in by position without names, so two texts are comparable only while the
        // processor lists its parameters in the same order.
        for (auto* p : processor->getParameters())
            text << p->getValue() << ",";
        return text;
    }
};

// Adds checks that compare what is drawn with the global current finish. They prove a change only
// after a test has asserted that this finish is the intended one.
struct ThemeMenu : SystemMenu
{
    // Every drop-down box under the content, drawn or not, hidden panels' and the sidebar's too,
    // paints its text in the finish's text colour: the colour its inner label paints with.
    testing::AssertionResult boxesReadInTheFinish()
    {
        int boxes = 0;
        // A std::function, because the lambda has to call itself by name to walk down the tree. It
        // returns a description of the first stale box, or an empty string when the whole subtree
        // agrees.
        std::function<juce::String (juce::Component&)> stale = [&] (juce::Component& parent) -> juce::String
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                {
                    ++boxes;
                    // The colour is read from the label inside the box and not from the box, since
                    // the label can still hold an old colour after the box's own look has changed.
                    for (auto* label : childrenOf<juce::Label> (*box))
                        if (label->findColour (juce::Label::textColourId) != currentTheme.text)
                            return box->getText() + " in " + label->findColour (juce::Label::textColourId).toString();
                }
                // Boxes are searched too, like any other child, and the first find ends the walk
                // at every level.
                if (auto found = stale (*child); found.isNotEmpty())
                    return found;
            }
            return {};
        };
        const auto found = stale (editor->getContent());
        if (found.isNotEmpty())
            return testing::AssertionFailure() << "the box " << found << ", not " << currentTheme.text.toString();
        // A walk that met no box has compared nothing, so it must not count as a pass.
        if (boxes == 0)
            return testing::AssertionFailure() << "no boxes";
        return testing::AssertionSuccess() << boxes << " boxes";
    }

    // Draws from the system generator, which cannot be seeded, until the dice's first draw (the
    // finish) will give this one.
    static void advanceTheDiceTo (int finish)
    {
        // A reference, because the loop has to move the shared generator itself on.
        auto& dice = juce::Random::getSystemRandom();
        // The inner Random is a copy, so its draw previews the next value without using it up.
        // With upcoming draws of 5, 2 and 9 and a finish of 9, the loop discards two and leaves
        // the 9 for the roll. The finish must lie in 0 to numThemes - 1, or the loop never ends.
        while (juce::Random (dice).nextInt (numThemes) != finish)
            dice.nextInt();
    }

    // Every drawn cable wears the colour its indices pick from the cable colours on screen now.
    testing::AssertionResult cablesInTheColoursOnScreen()
    {
        // The visuals refer to cables by index, so this snapshot has to be taken while the cables
        // are still those the overlay was drawn from.
        const auto cables = processor->createCableSnapshot();
        const auto& visuals = editor->getCableOverlay().visuals;
        // Without this an empty overlay would pass, as the loop below would have nothing to
        // refuse.
        if (visuals.isEmpty())
            return testing::AssertionFailure() << "no cables drawn";

        for (const auto& visual : visuals)
        {
            const auto& c = cables[(size_t) visual.cableIndex];
            // The same cable gives the same slot under any finish. Module 2 port 1 into module 5
            // port 0 gives 62 + 7 + 65 + 0 = 134, and 134 % 6 picks colour 2.
            const auto hash = 31 * c.sourceModule + 7 * c.sourcePort + 13 * c.destinationModule + c.destinationPort;
            if (const auto expected = currentTheme.cableColours[(size_t) (hash % 6)]; visual.colour != expected.getARGB())
                return testing::AssertionFailure() << "cable " << visual.cableIndex << " in " << juce::Colour (visual.colour).toString()
                                                   << ", not " << expected.toString();
        }
        return testing::AssertionSuccess() << visuals.size() << " cables";
    }
};

// Opens the context menu by a right click on the panel itself, away from its header and its
// controls.
struct PanelContextMenu : SystemMenu
{
    // A point of the panel's own surface below its header, where no control takes the click.
    static juce::Point<float> bareSpot (PanelBase& panel)
    {
        // Tries a grid of points 7 pixels apart, row by row, starting 20 pixels in from the left
        // and below the header. getComponentAt returns the deepest component at a point, so it is
        // the panel only where no child lies on top.
        for (int y = PanelBase::headerHeight + 20; y < panel.getHeight(); y += 7)
            for (int x = 20; x < panel.getWidth() - 20; x += 7)
                if (panel.getComponentAt (x, y) == &panel)
                    return { (float) x, (float) y };
        // Throwing fails the test here, where returning some default point would click on a
        // control and fail later for a misleading reason.
        throw std::runtime_error ("the panel has no bare spot");
    }

    juce::Component& rightClickOn (const juce::String& key)
    {
        // The panel is dereferenced unchecked, so the key must name a module that has a panel in
        // the open editor.
        auto& panel = *panelOf (key);
        return menuOpenedBy ([&] { mouse.rightClick (panel, bareSpot (panel)); });
    }
};
} // namespace

TEST_F (SystemMenu, listsItsItemsAndTicksTheCaseSizeAndTheMidiChoiceOfThisMoment)
{
    // A cabinet of 8 bays can come from a stored state: no size item stands for it.
    const std::pair<int, juce::StringArray> sizes[] = { { 24, { "24 XVK case" } }, { 12, { "12 XVK case" } }, { 8, {} } };

    // Each pass sets the size before it opens the editor and closes the editor at its end, so the
    // ticks come from the size at that moment and not from an earlier menu.
    for (const auto& [bays, ticked] : sizes)
    {
        SCOPED_TRACE (bays);
        processor->setCabinetSize (bays);
        openFocused();

        auto& menu = openSystemMenu();
        EXPECT_EQ (menus::textsOf (menu), juce::StringArray ({ "Case size", "Random patches use MIDI input",
                                                               "Randomize system  (rack + patch)",
                                                               "Clear system  (silence + init)" }));
        // The sizes sit one level down, so the tick of the current size does not appear among the
        // ticks of this menu.
        EXPECT_TRUE (menus::rowOf (menu, "Case size").opensSubMenu);
        EXPECT_EQ (menus::tickedIn (menu), juce::StringArray ({ "Random patches use MIDI input" }))
            << "a state without randomMidi uses MIDI";

        auto* sizeMenu = menus::openSubMenu (mouse, menu, "Case size");
        ASSERT_NE (sizeMenu, nullptr);
        EXPECT_EQ (menus::textsOf (*sizeMenu),
                   juce::StringArray ({ "4 XVK case", "6 XVK case", "12 XVK case", "18 XVK case", "24 XVK case" }));
        // For 8 bays the expected list is empty: an unlisted size must leave every row unticked,
        // not tick the nearest one.
        EXPECT_EQ (menus::tickedIn (*sizeMenu), ticked);

        if (bays == 24)
        {
            saveSnapshot (menu, "menu-system");
            saveSnapshot (*sizeMenu, "menu-system-case-size");
        }
        menus::dismissAll();
        close();
    }
}

TEST_F (SystemMenu, aCaseSizeIsSetAndAnnouncedEvenWhenItIsTheSizeAlreadyButNeverEntersTheHistory)
{
    openFocused();
    int announced = 0;
    // The callback is wrapped after the editor has opened and still calls the one it replaces.
    // Dropping that call would keep the count right but leave the cabinet view without its notice.
    auto editorsOwn = processor->onCabinetChanged;
    processor->onCabinetChanged = [&] { ++announced; editorsOwn(); };

    const std::pair<const char*, int> choices[] = { { "24 XVK case", 24 }, { "12 XVK case", 12 }, { "6 XVK case", 6 } };
    for (const auto& [item, bays] : choices)
    {
        SCOPED_TRACE (item);
        // Counting from here makes each choice answer for exactly one announcement, so neither a
        // missing one nor a double one can be hidden by another pass.
        const int before = announced;
        auto& menu = openSystemMenu();
        menus::choose (mouse, *menus::openSubMenu (mouse, menu, "Case size"), item);

        EXPECT_EQ (processor->getCabinetSize(), bays);
        EXPECT_EQ (announced, before + 1);
        EXPECT_EQ (shownBays(), bays) << "the cabinet view follows";
        EXPECT_EQ (historySize(), 0);
    }
}

TEST_F (SystemMenu, theMidiChoiceFlipsWhatTheMenuTickedWithoutAnUndoStep)
{
    openFocused();
    // The test starts from an absent property, which the menu treats as on. That is why the first
    // choice has to store false.
    ASSERT_FALSE (state().hasProperty ("randomMidi"));

    // These are the values stored after each choice: absent counts as true and turns to false,
    // then true, then false again.
    for (const bool expected : { false, true, false })
    {
        auto& menu = openSystemMenu();
        // The row is read before the click, so its tick shows the value about to be flipped, the
        // opposite of the expected one.
        EXPECT_EQ (menus::rowOf (menu, "Random patches use MIDI input").ticked, ! expected);
        menus::choose (mouse, menu, "Random patches use MIDI input");

        // Checked first because an absent property also converts to false, which would let the
        // next line pass in the first round with nothing stored.
        ASSERT_TRUE (state().hasProperty ("randomMidi"));
        EXPECT_EQ ((bool) state()["randomMidi"], expected);
    }
    EXPECT_EQ (historySize(), 0);
}

TEST_F (SystemMenu, aRandomOrAClearedSystemIsOneStepOfTheHistoryThatTheBackArrowUndoes)
{
    struct Case
    {
        const char* item;
        // Takes the fixture as an argument, because the table is built from lambdas that capture
        // nothing.
        std::function<void (SystemMenu&)> checkAfter;
    };
    const Case cases[] = {
        { "Randomize system  (rack + patch)", [] (SystemMenu& t) { EXPECT_TRUE (t.state()["patchName"].toString().isNotEmpty()); } },
        { "Clear system  (silence + init)", [] (SystemMenu& t)
          {
              EXPECT_EQ (t.processor->getCabinetModuleNames(), juce::StringArray ({ "midi", "out" }));
              EXPECT_TRUE (t.processor->createCableSnapshot().empty());
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        // A new processor gives each case an empty history, so the count of 2 below does not
        // depend on the case before it.
        processor = std::make_unique<VexlorProcessor>();
        state().setProperty ("opened", true, nullptr);
        openFocused();
        // The button belongs to this pass's editor and must not be used after close().
        auto* back = find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history back"; });
        ASSERT_NE (back, nullptr);
        const auto before = patchNow();

        menus::choose (mouse, openSystemMenu(), c.item);
        c.checkAfter (*this);
        EXPECT_TRUE (patchNow() != before) << "the patch changed";
        // One step leaves two entries in a history that began empty, and a single step back from
        // there reaches the earlier patch.
        EXPECT_EQ (historySize(), 2);
        EXPECT_TRUE (back->isEnabled()) << "the history arrows follow the new step";

        ASSERT_TRUE (processor->stepHistory (-1));
        EXPECT_TRUE (patchNow() == before) << "the patch before the step is back";
        close();
    }
}

TEST_F (SystemMenu, aChoiceThatArrivesAfterTheEditorClosedChangesNothing)
{
    openFocused();
    auto& menu = openSystemMenu();
    menus::clickRow (mouse, menu, "Random patches use MIDI input"); // chosen; the choice arrives later
    close();
    // Gives the pending choice time to be delivered. Checking straight after close() would pass
    // even if the choice did run later.
    pumpMessages (200);

    EXPECT_FALSE (menus::menuIsOpen());
    EXPECT_FALSE (state().hasProperty ("randomMidi")) << "the choice found no editor to run in";
}

//==============================================================================
TEST_F (ThemeMenu, listsEveryFinishAndCableSetTickingTheCurrentOnes)
{
    // Both properties are written before the editor opens, so the ticks show what it took from the
    // stored state.
    state().setProperty ("theme", 3, nullptr);
    state().setProperty ("cableway", 2, nullptr);
    openFocused();

    auto& menu = menuOpenedBy ([this] { editor->showThemeMenu(); });
    // The expected rows are built from the same table as the finishes, so adding a finish needs no
    // change here. The two fixed names below pin the start of each list.
    juce::StringArray expected { "PANEL FINISH" };
    for (auto& row : themeTable)
        expected.add (row.name);
    expected.add ("Cable colours");
    EXPECT_EQ (menus::textsOf (menu), expected);
    // Row 0 is the header, so the finish with index 0 stands at row 1.
    EXPECT_EQ (menus::textsOf (menu)[1], "Classic Silver");
    EXPECT_FALSE (menus::rowOf (menu, "PANEL FINISH").choosable) << "a section header";
    EXPECT_EQ (menus::tickedIn (menu), juce::StringArray ({ themeTable[3].name }));

    auto* cableMenu = menus::openSubMenu (mouse, menu, "Cable colours");
    ASSERT_NE (cableMenu, nullptr);
    juce::StringArray sets;
    for (auto& set : cableColourSets)
        sets.add (set.name);
    EXPECT_EQ (menus::textsOf (*cableMenu), sets);
    // The cable menu has no header, so its row numbers are the indices of the sets themselves.
    EXPECT_EQ (menus::textsOf (*cableMenu)[0], "Match the finish");
    EXPECT_EQ (menus::tickedIn (*cableMenu), juce::StringArray ({ cableColourSets[2].name }));

    saveSnapshot (menu, "menu-theme");
    saveSnapshot (*cableMenu, "menu-theme-cable-colours");
}

TEST_F (ThemeMenu, aFinishIsAppliedToTheCaseAndTheMenusAndStoredButIsNoStepOfTheHistory)
{
    auto& e = openFocused();
    const int finish = 9;

    menus::choose (mouse, menuOpenedBy ([&] { e.showThemeMenu(); }), themeTable[finish].name);
    EXPECT_EQ (currentThemeIndex, finish);
    EXPECT_EQ ((int) state()["theme"], finish);
    // The global index and the stored property can both be right while the menus still paint in
    // the old colours, so the look-and-feel is asked as well.
    EXPECT_EQ (e.getContent().getLookAndFeel().findColour (juce::PopupMenu::textColourId), juce::Colour (themeTable[finish].text))
        << "the look-and-feel took the finish's colours";
    EXPECT_EQ (processor->getUndoHistory().size(), 0);

    const auto shown = saveSnapshot (e.getContent(), "menu-theme-finish-applied");
    // Reads one pixel near the top left corner of the rendered content, with a small tolerance for
    // rounding in the drawing.
    EXPECT_LE (colourDistance (shown.getPixelAt (5, 2), currentTheme.caseBackground.brighter (0.08f)), 3);

    // The current finish chosen again is applied again and written again.
    state().removeProperty ("theme", nullptr);
    auto& again = menuOpenedBy ([&] { e.showThemeMenu(); });
    // The tick is still there although the property was just removed, so it follows the finish on
    // screen and not the stored value.
    EXPECT_TRUE (menus::rowOf (again, themeTable[finish].name).ticked);
    menus::choose (mouse, again, themeTable[finish].name);
    // With the property removed above, the 9 read here can only have been written by the second
    // choice.
    EXPECT_EQ ((int) state()["theme"], finish);
}

TEST_F (ThemeMenu, everyWayOfChangingTheFinishRecoloursTheBoxesAlreadyBuilt)
{
    // JUCE copies a box's text colour into its label only when the box's look-and-feel changes.
    TemporaryHome temporaryHome;
    juce::PropertySet settingsInMemory; // a library patch brings its look by default
    useGlobalSettings (&settingsInMemory);
    const auto patchFile = getPatchesFolder().getChildFile ("Melodic/Night Shift.k500v");
    patchFile.getParentDirectory().createDirectory();
    const auto click = [this] (juce::Button& b) { mouse.click (b, b.getLocalBounds().getCentre().toFloat()); };

    // One way of changing the finish. changeTo must leave the given finish on screen by the time
    // it returns.
    struct Path
    {
        const char* name;
        std::function<void (int)> changeTo;
    };
    const Path paths[] = {
        { "the THEME menu", [&] (int finish)
          { menus::choose (mouse, menuOpenedBy ([&] { editor->showThemeMenu(); }), themeTable[(size_t) finish].name); } },
        { "a step back through the history", [&] (int finish)
          {
              // This writes the finish into the state without applying it. REKNOB then makes a
              // history step whose earlier side carries that finish, and the step back has to
              // restore it and recolour the boxes.
              state().setProperty ("theme", finish, nullptr);
              click (toolbarButton ("REKNOB"));
              click (*find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history back"; }));
          } },
        { "a dice roll", [&] (int finish)
          {
              state().setProperty ("randTheme", true, nullptr);
              // Comes directly before the click, since any other draw from the system generator in
              // between would use up the prepared value.
              advanceTheDiceTo (finish);
              click (toolbarButton ("RANDOM"));
          } },
        { "opening the editor", [&] (int finish)
          {
              // The finish is written while no editor exists, so only the opening itself can apply
              // it.
              close();
              state().setProperty ("theme", finish, nullptr);
              openFocused();
          } },
        { "a library patch with its look", [&] (int finish)
          {
              // The file is the present patch with just the theme attribute replaced, so the
              // finish is the one thing the load has to change.
              auto xml = processor->createStateXml();
              xml->setAttribute ("theme", finish);
              // A failed ASSERT leaves only this lambda. The check of currentThemeIndex after
              // changeTo then stops the test itself.
              ASSERT_TRUE (xml->writeTo (patchFile));
              editor->onLibraryFileChosen (patchFile);
          } },
    };

    openFocused();
    const int dark = 1, light = 2; // Midnight's text is light, Sunburst's dark
    for (auto& path : paths)
    {
        // Each path ends on the light finish and the next begins with the dark one, so from the
        // second path on every pass changes the finish.
        for (int finish : { dark, light })
        {
            SCOPED_TRACE (juce::String (path.name) + " to " + themeTable[(size_t) finish].name);
            path.changeTo (finish);
            // The box check compares with the current finish, so it would pass without any change
            // if this were not asserted first.
            ASSERT_EQ (currentThemeIndex, finish);
            EXPECT_TRUE (boxesReadInTheFinish());
        }
    }
    saveSnapshot (editor->getContent(), "finish-change-boxes-sunburst");
    // The settings object is local to this test, so the global pointer to it has to be cleared
    // before it goes out of scope.
    useGlobalSettings (nullptr);
}

TEST_F (ThemeMenu, aCableSetChosenByKeyboardRecoloursTheCablesAndIsStored)
{
    auto& e = openFocused();
    ASSERT_FALSE (e.getCableOverlay().visuals.isEmpty()) << "the default patch has cables";
    const int set = 4;

    auto& menu = menuOpenedBy ([&] { e.showThemeMenu(); });
    menus::letTheMenuSettle();
    menus::press (menu, juce::KeyPress::upKey); // from the top, up wraps round to the last row
    menus::press (menu, juce::KeyPress::rightKey);
    ASSERT_EQ (menus::openWindows().size(), 2) << "right opens the cable colours";
    auto& cableMenu = *menus::openWindows().getLast();
    // The first row is already highlighted when the menu opens by keyboard, so four presses of
    // down go from row 0 to row 4.
    for (int i = 0; i < set; ++i)
        menus::press (cableMenu, juce::KeyPress::downKey);
    menus::press (cableMenu, juce::KeyPress::returnKey);
    // The choice arrives through the message loop, so the test waits for it. The lambda needs no
    // capture because set is a constant known at compile time.
    ASSERT_TRUE (pumpUntil ([] { return currentCableWay == set; }));

    EXPECT_EQ ((int) state()["cableway"], set);
    const auto& colours = cableColourSets[(size_t) set].colours;
    // Gate cables are exempt, as their colour need not come from the set. Every other cable must
    // wear one of the set's colours.
    for (auto& visual : e.getCableOverlay().visuals)
        EXPECT_TRUE (visual.isGate || std::find (colours.begin(), colours.end(), visual.colour) != colours.end());
    EXPECT_EQ (processor->getUndoHistory().size(), 0);
}

// A step through the history brings back the look of the patch it restores, and the cables take
// that look's colours, as after a library load: across two rolled finishes, and across two cable
// colour sets chosen from THEME around a REKNOB.
TEST_F (ThemeMenu, aHistoryStepDrawsTheCablesInTheColoursOfTheLookItRestores)
{
    auto& e = openFocused();
    const auto click = [this] (juce::Button& b) { mouse.click (b, b.getLocalBounds().getCentre().toFloat()); };
    const auto step = [&] (const char* arrow) { click (*find<juce::TextButton> ([arrow] (auto& b) { return b.getName() == arrow; })); };
    const auto chooseCableSet = [&] (int set)
    {
        auto& menu = menuOpenedBy ([&] { e.showThemeMenu(); });
        menus::choose (mouse, *menus::openSubMenu (mouse, menu, "Cable colours"), cableColourSets[(size_t) set].name);
        ASSERT_EQ (currentCableWay, set);
    };

    // The two cases differ in which global they watch, so lookOnScreen reads the finish index for
    // one and the cable set for the other.
    struct Case
    {
        const char* what;
        std::function<void()> play; // leaves the second look on screen, the first one step back
        std::function<int()> lookOnScreen;
        int first, second;
    };
    const auto roll = [&] (int finish)
    {
        advanceTheDiceTo (finish);
        click (toolbarButton ("RANDOM"));
    };
    const Case cases[] = {
        { "two finishes rolled by RANDOM", [&]
          {
              state().setProperty ("randTheme", true, nullptr);
              // Two rolls make two steps, so one step back from finish 9 lands on the patch that
              // was rolled with finish 3.
              roll (3);
              roll (9);
          },
          [] { return currentThemeIndex; }, 3, 9 },
        { "two cable colour sets around a REKNOB", [&]
          {
              // Choosing a cable set makes no step, so the REKNOB between the two choices is the
              // step. Going back must bring set 2, and going forward must bring set 4, which was
              // chosen only after that step.
              chooseCableSet (2);
              click (toolbarButton ("REKNOB"));
              chooseCableSet (4);
          },
          [] { return currentCableWay; }, 2, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.play();
        ASSERT_EQ (c.lookOnScreen(), c.second);
        // Checked before the first step, so a mismatch that was already there is not blamed on the
        // history.
        ASSERT_TRUE (cablesInTheColoursOnScreen());

        step ("Patch history back");
        EXPECT_EQ (c.lookOnScreen(), c.first);
        EXPECT_TRUE (cablesInTheColoursOnScreen());
        step ("Patch history forward");
        EXPECT_EQ (c.lookOnScreen(), c.second);
        EXPECT_TRUE (cablesInTheColoursOnScreen());
    }
    saveSnapshot (e.getContent(), "history-step-cable-colours");
}

//==============================================================================
TEST_F (PanelContextMenu, aRightClickBelowTheHeaderOffersTheRemovalInsideTheEditor)
{
    processor->setCabinetLayout ({ { "midi", 0 }, { "osc1", 1 }, { "out", 5 } });
    auto& e = openFocused();
    auto* panel = panelOf ("osc1");
    ASSERT_NE (panel, nullptr);

    auto& menu = rightClickOn ("osc1");
    EXPECT_TRUE (e.isParentOf (&menu)) << "the menu is drawn inside the editor";
    EXPECT_EQ (menus::textsOf (menu), juce::StringArray ({ "WAVEFORM REACTOR", "Remove from case" }));
    EXPECT_TRUE (menus::rowOf (menu, "Remove from case").choosable);
    EXPECT_FALSE (menus::rowOf (menu, "Remove from case").ticked);
    saveSnapshot (e, "menu-panel-context");

    // Escape dismisses it and nothing is removed.
    menus::press (menu, juce::KeyPress::escapeKey);
    // The menu closes through the message loop. The further 50 ms let a late result arrive before
    // the module is looked for.
    ASSERT_TRUE (pumpUntil ([] { return ! menus::menuIsOpen(); }));
    pumpMessages (50);
    EXPECT_TRUE (processor->getCabinetModuleNames().contains ("osc1"));
}

TEST_F (PanelContextMenu, removingAModuleTakesItAndItsCablesOutOfTheCaseAndCannotBeUndone)
{
    processor->setCabinetLayout ({ { "midi", 0 }, { "osc1", 1 }, { "out", 5 } });
    // The index is taken before the removal and used afterwards to recognise cables that still
    // touch the module.
    const auto osc = processor->moduleIndexForName ("osc1");
    // Without a cable on the oscillator the loop at the end would have nothing to prove.
    ASSERT_TRUE (processor->connectCable ({ osc, 0, processor->moduleIndexForName ("out"), 0 }));
    openFocused();

    menus::choose (mouse, rightClickOn ("osc1"), "Remove from case");

    EXPECT_FALSE (processor->getCabinetModuleNames().contains ("osc1"));
    // The panel outlives the removal and is only hidden, so panelOf still finds it.
    EXPECT_FALSE (panelOf ("osc1")->isVisible());
    for (auto& c : processor->createCableSnapshot())
        EXPECT_TRUE (c.sourceModule != osc && c.destinationModule != osc);
    EXPECT_EQ (processor->getUndoHistory().size(), 0);
    // An empty history has nothing to step back to, so the call reports failure and the removal
    // stands.
    EXPECT_FALSE (processor->stepHistory (-1));
}
