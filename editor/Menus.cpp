#include "editor/VexlorEditor.h"
#include "generators/ProgramSlots.h"
#include "generators/ToolOptions.h"
#include "panels/Theme.h"

// The toolbar's SYSTEM and THEME menus, the program-slot menu and the panels' context menu. Each
// menu is built afresh when it opens, so its ticks show the state of that moment.
using namespace vexlor;

void VexlorEditor::ActionMenu::add (const juce::String& text, bool enabled, bool ticked, std::function<void()> action)
{
    add (menu, text, enabled, ticked, std::move (action));
}

void VexlorEditor::ActionMenu::add (juce::PopupMenu& subMenu, const juce::String& text, bool enabled, bool ticked,
                                    std::function<void()> action)
{
    actions.push_back (std::move (action));
    subMenu.addItem ((int) actions.size(), text, enabled, ticked);
}

void VexlorEditor::showActionMenu (ActionMenu menu, const juce::PopupMenu::Options& options)
{
    menu.menu.setLookAndFeel (&lookAndFeel);
    const SafePointer<VexlorEditor> editor (this);

    menu.menu.showMenuAsync (options, [editor, actions = std::move (menu.actions)] (int result)
    {
        // The editor may have closed while its menu was open; 0 is a dismissed menu.
        if (editor != nullptr && juce::isPositiveAndBelow (result - 1, (int) actions.size()))
            actions[(size_t) (result - 1)]();
    });
}

//==============================================================================
void VexlorEditor::showSystemMenu()
{
    ActionMenu menu;

    juce::PopupMenu sizes;
    const int size = processor.getCabinetSize();
    for (int bays : { 4, 6, 12, 18, 24 })
        menu.add (sizes, juce::String (bays) + " XVK case", true, bays == size, [this, bays] { processor.setCabinetSize (bays); });
    menu.menu.addSubMenu ("Case size", sizes);
    menu.menu.addSeparator();

    const bool midi = options::read (settings(), options::randomMidi);
    menu.add ("Random patches use MIDI input", true, midi,
              [this, midi] { processor.setStateProperty (options::randomMidi.key, ! midi); });

    menu.add ("Randomize system  (rack + patch)", true, false, [this]
    {
        processor.performUndoable ([this] { processor.generateRandomPatch (juce::Random::getSystemRandom().nextInt(), false); });
        updateHistoryButtons();
        content.repaint();
    });
    menu.add ("Clear system  (silence + init)", true, false, [this]
    {
        processor.performUndoable ([this] { processor.initPatch(); });
        updateHistoryButtons();
    });

    showActionMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&systemButton));
}

void VexlorEditor::showThemeMenu()
{
    ActionMenu menu;

    // Neither choice is an undoable action: the state keeps it, so later snapshots carry it.
    menu.menu.addSectionHeader ("PANEL FINISH");
    for (int i = 0; i < numThemes; ++i)
        menu.add (themeTable[(size_t) i].name, true, i == currentThemeIndex, [this, i]
        {
            applyFinish (i);
            processor.setStateProperty ("theme", i);
            rebuildCableVisuals();
            content.repaint();
        });
    menu.menu.addSeparator();

    juce::PopupMenu cableSets;
    for (int i = 0; i < numCableColourSets; ++i)
        menu.add (cableSets, cableColourSets[(size_t) i].name, true, i == currentCableWay, [this, i]
        {
            setCableWay (i);
            processor.setStateProperty ("cableway", i);
            rebuildCableVisuals();
            content.repaint();
        });
    menu.menu.addSubMenu ("Cable colours", cableSets);

    showActionMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&themeButton));
}

//==============================================================================
void VexlorEditor::showSlotMenu (int slot)
{
    vexlor::showSlotMenu (content, processor, slot);
}

void VexlorEditor::showPanelContextMenu (const juce::String& key, const juce::String& title, PanelBase* panel)
{
    ActionMenu menu;
    menu.menu.addSectionHeader (title);

    // Straight to the cabinet, not through the undoable call: a removal is no step of the history.
    menu.add ("Remove from case", true, false, [this, key] { processor.removeCabinetModule (key); });

    showActionMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (panel).withMousePosition().withParentComponent (this));
}
