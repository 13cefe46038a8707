#pragma once

#include "engine/VexlorProcessor.h"
#include <optional>

// The program computer's eight slots, stored in the state as "prgSlot0" to "prgSlot7": "" (roll
// one on the next visit), "f:" + a factory patch index, or "l:" + the full path of a library patch.
namespace vexlor
{
constexpr int programSlotCount = 8;

juce::Identifier programSlotKey (int slot);

// Sets the slot's text; nothing is loaded until the program computer selects the slot.
void storeProgramSlot (VexlorProcessor& processor, int slot, const juce::String& text);

// The slot menu: "Roll fresh on next visit", the factory patches by category and the library's
// patches by folder. libraryFiles are the library items' files in item id order.
struct SlotMenu
{
    juce::PopupMenu menu;
    juce::Array<juce::File> libraryFiles;
};

SlotMenu buildSlotMenu (int slot);

// The slot text a menu item stands for; nothing for a dismissed menu or an unknown item.
std::optional<juce::String> slotTextForMenuItem (int itemId, const juce::Array<juce::File>& libraryFiles);

// Shows the slot menu at the mouse inside the given component and stores the choice, unless the
// component is gone by the time the menu closes.
void showSlotMenu (juce::Component& content, VexlorProcessor& processor, int slot);
} // namespace vexlor
