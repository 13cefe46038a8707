#include "panels/BlankPanel.h"
#include "panels/FlightComputerPanel.h"
#include "support/EditorFixture.h"

using namespace vexlor;
using namespace vexlor::test;

// These tests keep PNG snapshots of what they saw in the build folder's snapshots/: the editor as
// the window shows it, and its content unzoomed, where the cabinet's coordinates can be measured.
namespace
{
using EditorSnapshots = EditorFixture;

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// The colour of the case just under the top edge, left of the title: the top of its gradient.
juce::Colour expectedCaseTop() { return currentTheme.caseBackground.brighter (0.08f); }
} // namespace

TEST_F (EditorSnapshots, theDefaultPatch)
{
    auto& e = open();
    pumpMessages (50);
    saveSnapshot (e, "editor-default");
    const auto content = saveSnapshot (e.getContent(), "editor-default-content");

    EXPECT_TRUE (near (content.getPixelAt (5, 2), expectedCaseTop()));

    // The drawer's shading darkens the case left of x = 186 below the toolbar band (the shelf's
    // tiles start at x = 10).
    EXPECT_LT (content.getPixelAt (2, 900).getBrightness(), content.getPixelAt (190, 900).getBrightness());

    // A row separator runs through the middle of the gap between the first two rows.
    EXPECT_LT (content.getPixelAt (1000, 479).getBrightness(), content.getPixelAt (1000, 474).getBrightness());
}

TEST_F (EditorSnapshots, everyFinishShowsOnTheCaseAndTheFacesOfAnOpenEditor)
{
    auto& e = open();
    auto* blank = find<BlankPanel> ([] (auto& b) { return b.isVisible(); });
    ASSERT_NE (blank, nullptr);
    const auto faceSpot = blank->getBounds().getTopLeft() + juce::Point<int> (150, 60);

    juce::Colour lastFace;
    for (int finish = 0; finish < numThemes; ++finish)
    {
        SCOPED_TRACE (themeTable[(size_t) finish].name);
        setTheme (finish);
        const auto content = e.getContent().createComponentSnapshot (e.getContent().getLocalBounds());
        EXPECT_TRUE (near (content.getPixelAt (5, 2), expectedCaseTop()));

        // The cached face image follows the finish.
        const auto face = content.getPixelAt (faceSpot.x, faceSpot.y);
        EXPECT_NE (face, lastFace);
        lastFace = face;

        if (finish == 1 || finish == 7 || finish == 12 || finish == 15)
            saveSnapshot (e.getContent(), "editor-finish-" + juce::String (finish));
    }
}

TEST_F (EditorSnapshots, aFourBayAndAFullCabinet)
{
    processor->setCabinetSize (4);
    saveSnapshot (open(), "editor-4-bays");
    saveSnapshot (editor->getContent(), "editor-4-bays-content");
    close();

    // The smallest cabinet with the program computer open: its whole panel shows, down to the
    // screws of its bottom corners, whose colours no finish changes.
    state().setProperty ("sysOpen", true, nullptr);
    auto& content = open().getContent();
    const auto sidebarContent = saveSnapshot (content, "editor-4-bays-sidebar-content");
    auto* computer = find<FlightComputerPanel>();
    ASSERT_TRUE (computer != nullptr && computer->isShowing());
    const auto panel = content.getLocalArea (computer, computer->getLocalBounds()).withHeight (660);
    EXPECT_EQ (computer->getHeight(), 660);
    EXPECT_TRUE (computer->getParentComponent()->getLocalBounds().contains (computer->getBounds())) << "the sidebar holds it";
    for (const auto screw : { panel.getBottomLeft() + juce::Point<int> (11, -14), panel.getBottomRight() + juce::Point<int> (-11, -14) })
        EXPECT_TRUE (near (sidebarContent.getPixelAt (screw.x, screw.y), juce::Colour (0xffc3c2bd), 12)) << screw.toString();
    close();

    processor->setCabinetSize (24);
    state().setProperty ("shelfOpen", false, nullptr);
    saveSnapshot (open(), "editor-24-bays");
    saveSnapshot (editor->getContent(), "editor-24-bays-drawer-closed-sidebar-open-content");
}
