/*
 * Checks the menu of a program slot and what a choice in it turns into. One test builds the menu
 * over a small library and reads the nested sub-menus back as plain values; the other feeds item
 * ids to slotTextForMenuItem, then stores a slot text in the processor's state. Both rest on one
 * id scheme: 1 is the roll, 100 plus the program index a factory patch, 10000 plus the position in
 * the file list a library patch.
 */
#include "engine/FactoryPatches.h"
#include "generators/ProgramSlots.h"
#include "support/LibraryFixture.h"

using namespace vexlor;

namespace
{
using SlotMenuTest = test::LibraryFixture;

// subMenu points into the menu the item was read from, so that PopupMenu must outlive the Item.
struct Item
{
    juce::String text;
    int id = 0;
    const juce::PopupMenu* subMenu = nullptr;
};

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are skipped, so positions in the result count only the other entries and do
        // not shift when a divider is added.
        if (! item.isSeparator)
            items.push_back ({ item.text, item.itemID, item.subMenu.get() });
    }
    return items;
}
} // namespace

TEST_F (SlotMenuTest, offersARollTheFactoryPatchesByCategoryAndTheLibraryByFolder)
{
    // Written out of order, so "A tune" coming first below shows sorting and not the order of
    // creation.
    writePatch ("Melodic", "b tune");
    writePatch ("Melodic", "A tune");
    writePatch ("Zeta", "Last");

    const auto slotMenu = buildSlotMenu (2);
    const auto top = itemsOf (slotMenu.menu);
    ASSERT_EQ (top.size(), 4u);
    EXPECT_EQ (top[0].text, "SLOT 3");
    EXPECT_EQ (top[1].text, "Roll fresh on next visit");
    EXPECT_EQ (top[1].id, 1);
    EXPECT_EQ (top[2].text, "Factory preset");
    EXPECT_EQ (top[3].text, "Library patch");

    // One sub-menu per run of a category, items by program index.
    const auto& factory = getFactoryPatches();
    // Runs on across the categories without a reset, which makes the final comparison prove that
    // no patch is left out.
    int index = 0;
    for (const auto& category : itemsOf (*top[2].subMenu))
    {
        for (const auto& item : itemsOf (*category.subMenu))
        {
            ASSERT_LT (index, (int) factory.size());
            EXPECT_EQ (category.text, factory[(size_t) index].category);
            EXPECT_EQ (item.text, factory[(size_t) index].name);
            EXPECT_EQ (item.id, 100 + index);
            ++index;
        }
    }
    EXPECT_EQ (index, (int) factory.size());

    // Every folder, empty ones too, in the library's order; ids count on across folders.
    const auto folders = itemsOf (*top[3].subMenu);
    ASSERT_EQ (folders.size(), 9u);
    EXPECT_EQ (folders[0].text, "Atmospheric");
    EXPECT_TRUE (itemsOf (*folders[0].subMenu).empty());
    const auto melodic = itemsOf (*folders[2].subMenu);
    ASSERT_EQ (melodic.size(), 2u);
    EXPECT_EQ (melodic[0].text, "A tune");
    EXPECT_EQ (melodic[0].id, 10000);
    EXPECT_EQ (melodic[1].id, 10001);
    // The id less 10000 is the index into libraryFiles: 10002 is entry 2, the file in "Zeta".
    EXPECT_EQ (itemsOf (*folders[8].subMenu)[0].id, 10002);
    EXPECT_EQ (slotMenu.libraryFiles[2].getFileName(), "Last.k500v");
}

TEST_F (SlotMenuTest, aChosenItemIsStoredAsTheSlotsTextAndLoadsNothing)
{
    const juce::Array<juce::File> files { patches.getChildFile ("FX/One.k500v"), patches.getChildFile ("FX/Two.k500v") };
    // No value means the id is no choice at all, while the empty text is the roll's real answer.
    // With two files, 10002 is one past the end.
    const std::pair<int, std::optional<juce::String>> cases[] = {
        { 0, std::nullopt },
        { 1, juce::String() },
        { 2, std::nullopt },
        { 100, "f:0" },
        { 211, "f:111" },
        { 10000, "l:" + files[0].getFullPathName() },
        { 10001, "l:" + files[1].getFullPathName() },
        { 10002, std::nullopt },
        { -5, std::nullopt },
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ (slotTextForMenuItem (id, files), text) << id;

    processor->loadFactoryPatch (8);
    const auto before = stateText (*processor);
    storeProgramSlot (*processor, 0, "f:40");
    EXPECT_EQ (state()["prgSlot0"].toString(), "f:40");
    // Works as a comparison only while loading the factory patch leaves no prgSlot0 behind.
    state().removeProperty ("prgSlot0", nullptr);
    EXPECT_EQ (stateText (*processor), before) << "nothing but the slot changed";
}
