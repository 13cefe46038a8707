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
