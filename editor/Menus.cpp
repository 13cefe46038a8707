#include "editor/VexlorEditor.h"
#include "generators/ProgramSlots.h"

// The program-slot menu, the module preset menu and the panel menu.
void VexlorEditor::showSlotMenu (int slot)
{
    vexlor::showSlotMenu (content, processor, slot);
}

void VexlorEditor::showModulePresetMenu (const juce::String&, const juce::String&, vexlor::PanelBase*) {}
void VexlorEditor::showPanelContextMenu (const juce::String&, const juce::String&, vexlor::PanelBase*) {}
void VexlorEditor::refreshPresetNames() {}

// The toolbar's menus, browsers and option call-outs.
void VexlorEditor::showSystemMenu() {}
void VexlorEditor::showThemeMenu() {}
void VexlorEditor::showPresetBrowser() {}
void VexlorEditor::showLibraryBrowser() {}
void VexlorEditor::showRandomOptions() {}
void VexlorEditor::showRepatchOptions() {}
void VexlorEditor::showReknobOptions() {}
void VexlorEditor::showAnimateOptions() {}
