/*
 * Checks where the cabinet places its panels and how large the editor becomes around them. A test
 * sets the cabinet's size or layout on the processor, or the drawer and sidebar flags in the state
 * tree, opens the editor and reads back bounds, design size and jacks. The expected numbers come
 * from one grid: bays 300 pixels apart, rows 444 apart, six bays to a row, starting at y 40 and at
 * x 198 with the drawer open or 38 with it closed. Other tests change a cabinet already on show
 * and expect its panels to follow.
 */
#include "engine/ModuleKeys.h"
#include "panels/FlightComputerPanel.h"
#include "support/EditorFixture.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
using CabinetView = EditorFixture;

CabinetLayout layoutOf (std::initializer_list<CabinetEntry> entries) { return entries; }

// Compares each pair of faces once. Rectangles that merely share an edge do not intersect, which
// matters because neighbours do touch: a face 300 wide at x 198 ends at 498, where the next bay
// begins. An empty list or a single face gives false.
bool overlapsAny (const juce::Array<juce::Rectangle<int>>& faces)
{
    for (int i = 0; i < faces.size(); ++i)
        for (int j = i + 1; j < faces.size(); ++j)
            if (faces[i].intersects (faces[j]))
                return true;
    return false;
}
} // namespace

TEST_F (CabinetView, theDesignSizeFollowsTheCabinetTheDrawerAndTheSidebar)
{
    // Widths by the bays of the first row (a cabinet of 6 or more fills it) and the drawer and
    // sidebar: drawer open, sidebar closed; both open; both closed; drawer closed, sidebar open.
    struct WidthRow
    {
        int firstRowBays;
        int widths[4];
    };
    // The width is the left edge, 300 for each bay and 38 at the right: 198 + 5 * 300 + 38 = 1736.
    // Closing the drawer takes off 160, the sidebar adds 292, and a sum below 1544 is raised to
    // it. So four bays give 1544 for both 1436 and 1276, but 1728 and 1568 once the sidebar is
    // added.
    const WidthRow widthTable[] = { { 4, { 1544, 1728, 1544, 1568 } },
                                    { 5, { 1736, 2028, 1576, 1868 } },
                                    { 6, { 2036, 2328, 1876, 2168 } } };

    // Heights by rows, sidebar closed and open: one row must still hold the 660-pixel program
    // computer below the sidebar's top at 66.
    const int heightTable[5][2] = { {}, { 498, 748 }, { 942, 942 }, { 1386, 1386 }, { 1830, 1830 } };

    const std::pair<bool, bool> drawerAndSidebar[] = { { true, false }, { true, true }, { false, false }, { false, true } };

    for (int bays = 4; bays <= 24; ++bays)
    {
        processor->setCabinetSize (bays);
        for (int combination = 0; combination < 4; ++combination)
        {
            const auto [drawer, sidebar] = drawerAndSidebar[combination];
            SCOPED_TRACE (juce::String (bays) + " bays, drawer " + (drawer ? "open" : "closed") + ", sidebar " + (sidebar ? "open" : "closed"));
            state().setProperty ("shelfOpen", drawer, nullptr);
            state().setProperty ("sysOpen", sidebar, nullptr);
            auto& e = open();
            // Rounds up to whole rows: 6 bays give 1, 7 give 2, 24 give 4. Row 0 of the height
            // table is left empty so that this count indexes it directly.
            const int rows = (bays + 5) / 6;
            // Sizes from six up share the last entry of the width table: 24 bays give min (24, 6)
            // - 4 = 2.
            EXPECT_EQ (e.getDesignWidth(), widthTable[std::min (bays, 6) - 4].widths[combination]);
            EXPECT_EQ (e.getDesignHeight(), heightTable[rows][sidebar ? 1 : 0]);
            EXPECT_EQ (e.getContent().getBounds(), juce::Rectangle<int> (0, 0, e.getDesignWidth(), e.getDesignHeight()));
            EXPECT_EQ (shownBays(), bays);
            EXPECT_FALSE (overlapsAny (shownFaces()));

            // Every face stands in the bay grid.
            for (auto& face : shownFaces())
            {
                EXPECT_EQ ((face.getX() - (drawer ? 198 : 38)) % 300, 0);
                EXPECT_EQ ((face.getY() - 40) % 444, 0);
                EXPECT_LE (face.getBottom(), e.getCabinetHeight());
            }

            // The open sidebar holds the whole program computer inside the content.
            if (sidebar)
            {
                auto* computer = find<FlightComputerPanel>();
                EXPECT_EQ (computer->getHeight(), 660);
                EXPECT_GE (computer->getParentComponent()->getHeight(), 660);
                EXPECT_LE (computer->getParentComponent()->getBottom(), e.getDesignHeight());
            }
        }
    }
}

TEST_F (CabinetView, aCabinetSizeOutsideFourToTwentyFourShowsAsTheNearestEnd)
{
    struct Case
    {
        int stored;
        int shown;
    };
    const Case cases[] = { { 30, 24 }, { 1000, 24 }, { 3, 4 }, { 0, 4 }, { -7, 4 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        processor->setCabinetSize (c.stored);
        auto& e = open();
        EXPECT_EQ (shownBays(), c.shown);
        // The height follows the bays shown, not the number stored: 1000 shows 24 bays in four
        // rows, 1816 pixels; -7 shows 4 bays in one row, 484 pixels.
        EXPECT_EQ (e.getCabinetHeight(), (c.shown + 5) / 6 * 444 + 40);

        // A cabinet stored smaller than four parks the modules without a place on one bay: they
        // are not drawn on top of each other.
        EXPECT_FALSE (overlapsAny (shownFaces()));
        close();
    }
}

TEST_F (CabinetView, aModuleBeyondTheCabinetIsNotShownUntilTheCabinetGrowsAgain)
{
    open();
    auto* bridge = panelOf ("out");
    ASSERT_NE (bridge, nullptr);
    ASSERT_TRUE (bridge->isVisible());

    processor->setCabinetSize (12);
    EXPECT_FALSE (bridge->isVisible());
    EXPECT_EQ (shownBays(), 12);

    processor->setCabinetSize (24);
    // The same pointer comes back, so shrinking the cabinet hides the panel without destroying it.
    EXPECT_EQ (panelOf ("out"), bridge);
    EXPECT_TRUE (bridge->isVisible());
}

TEST_F (CabinetView, aWideModuleInBayFourTakesBaysFourAndFiveAndTheNextStartsANewRow)
{
    processor->setCabinetLayout (layoutOf ({ { "seq", 4 }, { "osc1", 6 } }));
    open();

    EXPECT_EQ (panelOf ("seq")->getBounds(), juce::Rectangle<int> (198 + 4 * 300, 40, 600, 432));
    // Bay 6 is column 6 % 6 = 0 of row 6 / 6 = 1, hence the cabinet's left edge and one step of
    // 444 down. The wide module fills the first row to its end at 198 + 6 * 300 = 1998.
    EXPECT_EQ (panelOf ("osc1")->getBounds(), juce::Rectangle<int> (198, 40 + 444, 300, 432));
    EXPECT_EQ (shownBays(), 24);
}

TEST_F (CabinetView, aPanelIsCreatedAtItsFirstRackingAndKeptWhenUnracked)
{
    processor->setCabinetLayout (layoutOf ({ { "midi", 0 } }));
    auto& e = open();
    EXPECT_EQ (panelOf ("out"), nullptr);
    const int jacksBefore = e.getJacks().size();

    processor->addCabinetModule ("out", 3);
    auto* bridge = panelOf ("out");
    ASSERT_NE (bridge, nullptr);
    EXPECT_TRUE (bridge->isVisible());
    EXPECT_EQ (bridge->getBounds(), juce::Rectangle<int> (198 + 900, 40, 300, 432));

    // Its four input jacks take part in cable gestures at once.
    EXPECT_EQ (e.getJacks().size(), jacksBefore + 4);
    EXPECT_TRUE (std::any_of (e.getJacks().begin(), e.getJacks().end(),
                              [] (Jack* j) { return j->moduleIndex == vexlor::bridgeIndex && ! j->isOutput; }));

    // Module panels stay behind the cable overlay and the toolbar.
    auto& children = e.getContent().getChildren();
    // Children later in a JUCE component's list are drawn in front, so a lower index means further
    // behind. A panel created after the editor opened would cover the cables if it were simply
    // added at the end.
    EXPECT_LT (children.indexOf (bridge), children.indexOf (find<CableOverlay>()));

    processor->removeCabinetModule ("out");
    EXPECT_FALSE (bridge->isVisible());
    // Unracking hides the panel but leaves its jacks in the editor's list, so code that walks the
    // list has to check whether a jack is showing.
    EXPECT_EQ (e.getJacks().size(), jacksBefore + 4);

    processor->addCabinetModule ("out", 5);
    EXPECT_EQ (panelOf ("out"), bridge);
    EXPECT_TRUE (bridge->isVisible());
    EXPECT_EQ (bridge->getX(), 198 + 5 * 300);
}

TEST_F (CabinetView, theDrawerAndSidebarButtonsMoveTheBaysAndResizeTheContent)
{
    auto& e = open();
    const auto facesBefore = shownFaces();
    const int widthBefore = e.getDesignWidth();

    mouse.click (button ("MODULES"), { 30.0f, 10.0f });
    EXPECT_FALSE ((bool) state().getProperty ("shelfOpen"));
    EXPECT_EQ (e.getDesignWidth(), widthBefore - 160);
    const auto facesAfter = shownFaces();
    ASSERT_EQ (facesAfter.size(), facesBefore.size());
    for (int i = 0; i < facesBefore.size(); ++i)
        EXPECT_EQ (facesAfter[i], facesBefore[i].translated (-160, 0));

    mouse.click (button (juce::String::charToString (0x25c2)), { 9.0f, 10.0f });
    EXPECT_TRUE ((bool) state().getProperty ("sysOpen"));
    EXPECT_EQ (e.getDesignWidth(), widthBefore - 160 + 292);
    auto* computer = find<FlightComputerPanel>();
    EXPECT_TRUE (computer->isShowing());
    EXPECT_EQ (computer->getParentComponent()->getRight(), e.getDesignWidth() - 8);

    // Together these two clicks have to take back both earlier changes, the 160 lost with the
    // drawer and the 292 gained with the sidebar. With 24 bays the width goes 2036, 1876, 2168 and
    // must end at 2036.
    mouse.click (button ("?"), { 9.0f, 10.0f });
    mouse.click (button ("COMPUTER"), { 30.0f, 10.0f });
    EXPECT_EQ (e.getDesignWidth(), widthBefore);
    EXPECT_EQ (shownFaces(), facesBefore);
}

TEST_F (CabinetView, theHelpLineStartsRightOfTheToolbarAndDropsWhatDoesNotFit)
{
    struct Case
    {
        int bays;
        bool drawer, sidebar;
        int hints; // how many of the three hints show
    };
    const Case cases[] = { { 4, true, false, 0 },  // the minimum width, 1544
                           { 5, false, false, 0 }, // 1576
                           { 5, true, false, 1 },  // 1736
                           { 24, true, false, 3 }, // 2036
                           { 24, true, true, 3 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.bays);
        processor->setCabinetSize (c.bays);
        state().setProperty ("shelfOpen", c.drawer, nullptr);
        state().setProperty ("sysOpen", c.sidebar, nullptr);
        auto& e = open();

        const auto help = e.getContent().helpLine();
        EXPECT_GT (help.area.getX(), button ("FULL").getRight());
        int hints = help.text.isEmpty() ? 0 : 1;
        // The hints are joined by this separator, so there is one more hint than separators found:
        // two separators mean three hints. An empty line counts as none.
        for (int at = help.text.indexOf ("   -   "); at >= 0; at = help.text.indexOf (at + 1, "   -   "))
            ++hints;
        EXPECT_EQ (hints, c.hints) << help.text;
        if (help.text.isNotEmpty())
        {
            EXPECT_EQ (help.area.getRight(), e.getDesignWidth() - 14);
            EXPECT_LE (juce::Font (10.0f).getStringWidthFloat (help.text), (float) help.area.getWidth());
        }
        close();
    }
}

TEST_F (CabinetView, aKnobOfARackedPanelTurnsWithTheMouseThroughTheZoomAndFollowsTheHost)
{
    auto& e = open();
    ASSERT_LT (e.getZoom(), 1.0);
    auto* level = knob ("out.lev1");
    ASSERT_NE (level, nullptr);

    const float before = parameter ("out.lev1");
    turnUp (*level, 40.0f);
    EXPECT_GT (parameter ("out.lev1"), before);

    auto* p = processor->getParameterState().getParameter ("out.lev1");
    p->setValueNotifyingHost (0.25f);
    // setValueNotifyingHost takes the parameter's normalised value, so it is compared with the
    // slider's position along its travel, not with the slider's value in its own units.
    EXPECT_NEAR (level->slider.valueToProportionOfLength (level->slider.getValue()), 0.25, 1.0e-3);
}
