/*
 * Turns a choice in a program slot's menu into the text kept for that slot in the processor's
 * state. Building the menu numbers the items and collects the library files in the same order;
 * reading a choice reverses that numbering, so both sides must keep to the same id ranges. Since
 * the menu closes asynchronously, the file list travels with its callback.
 */
#include "generators/ProgramSlots.h"
#include "engine/FactoryPatches.h"
#include "generators/PatchLibrary.h"

namespace vexlor
{
namespace
{
// Ids 100 to 9999 are a factory index plus 100, ids from 10000 a library index plus 10000. Id 0
// stays unused because JUCE reports it for a dismissed menu.
constexpr int rollFreshItem = 1;
constexpr int firstFactoryItem = 100;
constexpr int firstLibraryItem = 10000;
} // namespace

juce::Identifier programSlotKey (int slot)
{
    return "prgSlot" + juce::String (slot);
}

void storeProgramSlot (VexlorProcessor& processor, int slot, const juce::String& text)
{
    processor.setStateProperty (programSlotKey (slot), text);
}

SlotMenu buildSlotMenu (int slot)
{
    SlotMenu result;
    auto& menu = result.menu;
    menu.addSectionHeader ("SLOT " + juce::String (slot + 1));
    menu.addItem (rollFreshItem, "Roll fresh on next visit");
    menu.addSeparator();

    // One sub-menu per run of patches of one category, in program order.
    juce::PopupMenu factory, category;
    juce::String categoryName;
    const auto& patches = getFactoryPatches();
    for (int i = 0; i < (int) patches.size(); ++i)
    {
        // A change of category closes the run before it: exchange hands over the finished name and
        // items and leaves both empty for the next run. Categories A, A, B add A here and leave B
        // for after the loop.
        if (i > 0 && patches[(size_t) i].category != categoryName)
            factory.addSubMenu (std::exchange (categoryName, {}), std::exchange (category, {}));

        categoryName = patches[(size_t) i].category;
        category.addItem (firstFactoryItem + i, patches[(size_t) i].name);
    }
    if (! patches.empty())
        factory.addSubMenu (categoryName, category);
    menu.addSubMenu ("Factory preset", factory);

    juce::PopupMenu library;
    for (const auto& folder : patchFolders())
    {
        juce::PopupMenu files;
        for (const auto& file : listPatchFiles (folder))
        {
            // Taken before the append, the size is this file's index across all folders: after two
            // files in the first folder, the second starts at 10002.
            files.addItem (firstLibraryItem + result.libraryFiles.size(), file.getFileNameWithoutExtension());
            result.libraryFiles.add (file);
        }
        library.addSubMenu (folder, files);
    }
    menu.addSubMenu ("Library patch", library);

    return result;
}

std::optional<juce::String> slotTextForMenuItem (int itemId, const juce::Array<juce::File>& libraryFiles)
{
    if (itemId == rollFreshItem)
        return juce::String();
    if (itemId >= firstFactoryItem && itemId < firstLibraryItem)
        return "f:" + juce::String (itemId - firstFactoryItem);
    // A dismissed menu's 0 becomes -10000 and fails this test, so the slot keeps its text.
    if (juce::isPositiveAndBelow (itemId - firstLibraryItem, libraryFiles.size()))
        return "l:" + libraryFiles[itemId - firstLibraryItem].getFullPathName();
    return std::nullopt;
}

void showSlotMenu (juce::Component& content, VexlorProcessor& processor, int slot)
{
    auto slotMenu = buildSlotMenu (slot);
    const juce::Component::SafePointer<juce::Component> safeContent (&content);

    // On the screen, at the pointer, with the editor's look and the pop-ups' size.
    slotMenu.menu.setLookAndFeel (&content.getLookAndFeel());
    slotMenu.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&content).withMousePosition(),
                                 [safeContent, &processor, slot, files = slotMenu.libraryFiles] (int itemId)
                                 {
                                     // The processor outlives the editor that owns the component.
                                     if (safeContent == nullptr)
                                         return;
                                     if (const auto text = slotTextForMenuItem (itemId, files))
                                         storeProgramSlot (processor, slot, *text);
                                 });
}
} // namespace vexlor
