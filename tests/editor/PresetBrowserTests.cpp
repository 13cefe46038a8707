#include "editor/PresetBrowser.h"
#include "engine/FactoryPatches.h"
#include "support/CallOutFixture.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct PresetBrowsing : CallOutFixture
{
    PresetBrowser& openBrowser()
    {
        openFocused();
        editor->showPresetBrowser();
        return shown<PresetBrowser>();
    }

    // The middle of a patch's name cell.
    static juce::Point<float> cellCentre (int column, int row)
    {
        return PresetBrowser::cellBounds (column, row).getCentre().toFloat();
    }

    static juce::Colour background() { return juce::Colour (0xff1a1a1f); }
};
} // namespace

TEST_F (PresetBrowsing, showsEveryFactoryPatchInOneColumnPerCategoryWithTheCurrentProgramMarked)
{
    processor->loadFactoryPatch (37);
    auto& browser = openBrowser();

    EXPECT_EQ (browser.getWidth(), 1076);
    EXPECT_EQ (browser.getHeight(), 306);

    const juce::StringArray categories { "Melodic", "Sequences", "Songlines", "Rhythmic", "Atmospheric", "FX", "Spectral" };
    ASSERT_EQ ((int) browser.columns.size(), categories.size());
    const auto& patches = getFactoryPatches();
    for (int c = 0; c < categories.size(); ++c)
    {
        EXPECT_EQ (browser.columns[(size_t) c].category, categories[c]);
        ASSERT_EQ (browser.columns[(size_t) c].entries.size(), 16u);
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ (browser.columns[(size_t) c].entries[(size_t) r].name, patches[(size_t) (16 * c + r)].name);
    }

    // The box points at the preset-name button from the screen, below it.
    auto* box = this->box();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isOnDesktop());
    const auto presetName = editor->getContent().localAreaToGlobal (juce::Rectangle<int> (440, 8, 192, 22));
    EXPECT_GE (browser.getScreenY(), presetName.getBottom());
    EXPECT_TRUE (box->getScreenBounds().getHorizontalRange().intersects (presetName.getHorizontalRange()));
    saveScreenSnapshot ("preset-browser-open");

    // Program 37 is the sixth row of the third column: filled with the accent, its name in white.
    const auto image = saveSnapshot (browser, "preset-browser");
    const auto current = PresetBrowser::cellBounds (2, 5);
    EXPECT_LE (colourDistance (image.getPixelAt (current.getX() + 2, current.getY() + 2),
                               background().overlaidWith (currentTheme.accent.withAlpha (0.85f))), 2);
    EXPECT_TRUE (hasColourNear (image, { current.getX() + 9, current.getCentreY() }, juce::Colours::white, 3, 40));
    EXPECT_EQ (image.getPixelAt (PresetBrowser::cellBounds (2, 6).getX() + 2, current.getY() + 20), background());

    // Headers in the accent.
    EXPECT_TRUE (hasColourNear (image, { 15, 13 }, currentTheme.accent, 4, 40));
}

TEST_F (PresetBrowsing, theCellUnderThePointerLightsUntilThePointerLeaves)
{
    auto& browser = openBrowser();
    const auto cell = PresetBrowser::cellBounds (4, 9);
    const auto spot = juce::Point<int> (cell.getX() + 2, cell.getY() + 3);

    mouse.move (browser, cell.getCentre().toFloat());
    auto image = saveSnapshot (browser, "preset-browser-hover");
    EXPECT_LE (colourDistance (image.getPixelAt (spot.x, spot.y), background().overlaidWith (juce::Colours::white.withAlpha (0.08f))), 2);

    mouse.move (browser, { 3.0f, 3.0f });
    EXPECT_EQ (browser.createComponentSnapshot (browser.getLocalBounds()).getPixelAt (spot.x, spot.y), background());
}

TEST_F (PresetBrowsing, aClickLoadsThatPatchAsOneUndoableStepAndCloses)
{
    // The corners of the grid and a few cells between them.
    const std::pair<int, int> picks[] = { { 0, 0 }, { 0, 15 }, { 3, 7 }, { 6, 0 }, { 6, 15 } };

    for (auto [column, row] : picks)
    {
        SCOPED_TRACE (juce::String (column) + ", " + juce::String (row));
        auto& browser = openBrowser();
        const auto before = processor->createStateXml()->toString();
        mouse.click (browser, cellCentre (column, row));
        EXPECT_TRUE (closes<PresetBrowser>());
        EXPECT_EQ (processor->getCurrentProgram(), 16 * column + row);
        const auto picked = processor->createStateXml()->toString();

        // One step back is the patch before the pick, one forward the pick again.
        ASSERT_TRUE (processor->stepHistory (-1));
        EXPECT_EQ (processor->createStateXml()->toString(), before);
        ASSERT_TRUE (processor->stepHistory (1));
        EXPECT_EQ (processor->createStateXml()->toString(), picked);
        close();
    }
}

TEST_F (PresetBrowsing, everyPatchCanBePickedByItsCell)
{
    // Which patch a click picks, without loading: the cell's own entry, including a click in the
    // four-pixel gap left of a cell, which belongs to the column on its right.
    PresetBrowser browser (0, {});
    for (int index = 0; index < 112; ++index)
    {
        const auto cell = PresetBrowser::cellBounds (index / 16, index % 16);
        EXPECT_EQ (browser.entryAt (cell.getCentre()), index);
        EXPECT_EQ (browser.entryAt ({ cell.getX() - 2, cell.getY() }), index);
        EXPECT_EQ (browser.entryAt (cell.getBottomRight() - juce::Point<int> (1, 1)), index);
    }
}

TEST_F (PresetBrowsing, clicksOutsideTheNamesPickNothingAndKeepTheBoxOpen)
{
    auto& browser = openBrowser();
    const auto program = processor->getCurrentProgram();
    const auto history = processor->getUndoHistory().size();

    const juce::Point<float> misses[] = {
        { 40.0f, 12.0f },   // a header
        { 4.0f, 100.0f },   // left of the first column
        { 60.0f, 300.0f },  // below the last row
        { 1070.0f, 100.0f } // right of the last column
    };
    for (auto at : misses)
    {
        mouse.click (browser, at);
        pumpMessages (20);
        EXPECT_NE (find<PresetBrowser>(), nullptr) << at.toString();
    }
    EXPECT_EQ (processor->getCurrentProgram(), program);
    EXPECT_EQ (processor->getUndoHistory().size(), history);

    // Escape closes it, picking nothing.
    press (browser, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (closes<PresetBrowser>());
    EXPECT_EQ (processor->getUndoHistory().size(), history);
}
