#include "editor/VexlorEditor.h"

// The program-slot menu, the module preset menu and the panel menu.
void VexlorEditor::showSlotMenu (int) {}
void VexlorEditor::showModulePresetMenu (const juce::String&, const juce::String&, vexlor::PanelBase*) {}
void VexlorEditor::showPanelContextMenu (const juce::String&, const juce::String&, vexlor::PanelBase*) {}
void VexlorEditor::refreshPresetNames() {}
