#include "editor/VexlorEditor.h"
#include "generators/ModulePresets.h"
#include "generators/ModuleText.h"
#include "generators/QuickSave.h"

// The module preset menu behind a panel's preset button: factory and user presets, the save
// dialog, copy and paste through the clipboard, reset, and the names the buttons show. None of it
// is an undoable action.
using namespace vexlor;

void VexlorEditor::showModulePresetMenu (const juce::String& key, const juce::String& type, PanelBase* panel)
{
    const auto current = presetNameFor (key, type);
    const auto userPresets = listModulePresets (type);

    ActionMenu menu;
    menu.menu.addSectionHeader (key.toUpperCase() + "  PRESETS");
    for (const auto& preset : modulePresets (type))
        menu.add (preset.name, true, preset.name == current, [this, key, p = &preset] { applyFactoryModulePreset (key, *p); });

    if (! userPresets.isEmpty())
    {
        menu.menu.addSeparator();
        menu.menu.addSectionHeader ("YOURS");
        for (const auto& name : userPresets)
            menu.add (name, true, name == current, [this, key, type, name] { applyUserModulePreset (key, type, name); });
    }

    menu.menu.addSeparator();
    menu.add ("Save these settings...", true, false, [this, key, type] { askSavePreset (key, type); });
    if (userPresets.contains (current))
        menu.add ("Delete \"" + current + "\"", true, false, [this, type, current] { deleteUserModulePreset (type, current); });

    // The text read now is the text pasted later.
    const auto clipboard = juce::SystemClipboard::getTextFromClipboard();
    menu.menu.addSeparator();
    menu.add ("Copy settings", true, false, [this, key, type] { copyModuleToClipboard (key, type); });
    menu.add ("Paste settings", isModuleTextFor (clipboard, type), false, [this, key, clipboard] { applyModulePresetText (key, clipboard); });
    menu.menu.addSeparator();
    menu.add ("Reset this module", true, false, [this, key] { resetModule (key); });

    auto options = juce::PopupMenu::Options().withTargetComponent (panel);
    if (panel != nullptr)
    {
        auto button = panel->getPresetButtonBounds();
        if (button.isEmpty())
            button = { 0, 0, panel->getWidth(), 30 };
        options = options.withTargetScreenArea (panel->localAreaToGlobal (button));
    }
    showActionMenu (std::move (menu), options);
}

//==============================================================================
juce::String VexlorEditor::presetNameFor (const juce::String& key, const juce::String& type)
{
    return vexlor::presetNameFor (processor, key, type);
}

void VexlorEditor::applyFactoryModulePreset (const juce::String& key, const ModulePreset& preset)
{
    processor.setModuleParameterValues (key, preset.settings);
    refreshPresetNames();
}

void VexlorEditor::applyUserModulePreset (const juce::String& key, const juce::String& type, const juce::String& name)
{
    ModuleSettings settings;
    if (const auto read = readModulePreset (type, name, settings); read.failed())
        showWarning ("Preset could not be loaded", "VEXLOR could not read \"" + name + "\" from "
                                                       + getModulePresetFolder (type).getFullPathName() + ": " + read.getErrorMessage() + ".");

    processor.setModuleParameterValues (key, settings);
    refreshPresetNames();
}

void VexlorEditor::deleteUserModulePreset (const juce::String& type, const juce::String& name)
{
    deleteModulePreset (type, name);
    refreshPresetNames();
}

void VexlorEditor::copyModuleToClipboard (const juce::String& key, const juce::String& type)
{
    vexlor::copyModuleToClipboard (processor, key, type);
}

void VexlorEditor::applyModulePresetText (const juce::String& key, const juce::String& text)
{
    pasteModuleText (processor, key, text);
    refreshPresetNames();
}

void VexlorEditor::resetModule (const juce::String& key)
{
    processor.resetModuleParameters (key);
    refreshPresetNames();
}

void VexlorEditor::refreshPresetNames()
{
    for (auto& entry : moduleEntries)
    {
        auto* panel = entry.panel.get();
        if (panel == nullptr || ! panel->isVisible() || ! panel->onPresetButton)
            continue;

        const auto name = presetNameFor (entry.key, entry.type);
        if (name != panel->presetName)
        {
            panel->presetName = name;
            panel->repaint (panel->getPresetButtonBounds());
        }
    }
}

//==============================================================================
void VexlorEditor::askSavePreset (const juce::String& key, const juce::String& type)
{
    auto dialog = std::make_unique<juce::AlertWindow> ("Save " + key.toUpperCase() + " settings",
                                                       "Name this preset. It will be offered on every "
                                                           + type.toUpperCase() + " you rack.",
                                                       juce::MessageBoxIconType::NoIcon);
    dialog->setLookAndFeel (&lookAndFeel);
    dialog->addTextEditor ("name", {}, "Name", false);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto* nameField = dialog->getTextEditor ("name");

    // Save, by click or Return, writes the preset and closes the box only once the file is
    // written. A blank name keeps the box open with the name field ready for typing; a name that
    // leaves no file name or a write that fails says why and keeps the box and the name as typed.
    const SafePointer<VexlorEditor> editor (this);
    for (auto* child : dialog->getChildren())
        if (auto* save = dynamic_cast<juce::TextButton*> (child); save != nullptr && save->getName() == "Save")
            save->onClick = [editor, window = dialog.get(), nameField, key, type]
            {
                if (editor == nullptr)
                    return;

                const auto name = nameField->getText().trim();
                if (name.isEmpty())
                {
                    nameField->grabKeyboardFocus();
                    return;
                }

                if (const auto written = writeModulePreset (type, name, editor->processor.getModuleParameterValues (key)); written.failed())
                {
                    showWarning ("Preset could not be saved", "VEXLOR could not write \"" + name + "\" to "
                                                                  + getModulePresetFolder (type).getFullPathName() + ": "
                                                                  + written.getErrorMessage() + ".");
                    return;
                }
                window->exitModalState (1);
            };

    // The window belongs to the editor: it closes with it, and its result then finds no editor.
    const SafePointer<juce::AlertWindow> window (dialog.get());
    savePresetDialog = std::move (dialog);
    savePresetDialog->enterModalState (true, juce::ModalCallbackFunction::create ([editor, window] (int result)
    {
        if (editor != nullptr)
            editor->onSavePresetDialogResult (result, window.getComponent());
    }), false);
    nameField->grabKeyboardFocus();
}

void VexlorEditor::onSavePresetDialogResult (int result, juce::AlertWindow* dialog)
{
    // A dialog that was replaced or closed since is no longer the editor's to answer.
    if (dialog == nullptr || dialog != savePresetDialog.get())
        return;

    // Save has written the preset by now: the buttons show it at once.
    if (result == 1)
        refreshPresetNames();

    savePresetDialog.reset();
}
