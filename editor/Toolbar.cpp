#include "editor/VexlorEditor.h"

void VexlorEditor::buildToolbar()
{
    struct ToolbarSlot
    {
        juce::TextButton& button;
        int x;
        int width;
    };

    // In the order the buttons are added to the content, all at y = 8 and 22 high.
    const ToolbarSlot toolbar[] = {
        { systemButton, 360, 70 },        { presetNameButton, 440, 192 },  { previousProgramButton, 638, 24 },
        { nextProgramButton, 664, 24 },   { libraryButton, 694, 74 },      { quickSaveButton, 774, 72 },
        { historyBackButton, 970, 24 },   { historyForwardButton, 998, 24 }, { flowButton, 852, 50 },
        { themeButton, 906, 58 },         { randomButton, 1028, 64 },      { repatchButton, 1096, 72 },
        { reknobButton, 1172, 68 },       { animateButton, 1244, 74 },     { zoomOutButton, 1396, 22 },
        { zoomInButton, 1420, 22 },       { fitButton, 1444, 34 },         { fullButton, 1482, 46 },
    };

    historyBackButton.setButtonText (juce::String::charToString (0x2190));
    historyForwardButton.setButtonText (juce::String::charToString (0x2192));
    historyBackButton.setName ("Patch history back");
    historyForwardButton.setName ("Patch history forward");
    quickSaveButton.setName ("Quick save patch");
    quickSaveButton.setTooltip ("Generate a new name and save this patch to My Patches.");

    flowButton.setClickingTogglesState (true);
    animateButton.setClickingTogglesState (true);
    const bool flow = settings().getProperty ("flow", true);
    flowButton.setToggleState (flow, juce::dontSendNotification);
    cableOverlay.animateSignals = flow;

    for (auto& slot : toolbar)
    {
        slot.button.setBounds (slot.x, 8, slot.width, 22);
        content.addAndMakeVisible (slot.button);
        content.toolbarRight = std::max (content.toolbarRight, slot.x + slot.width);
    }

    updateHistoryButtons();
}

void VexlorEditor::updateHistoryButtons()
{
    const auto& history = processor.getUndoHistory();
    const int count = history.size();
    const int position = history.position;

    historyBackButton.setEnabled (juce::isPositiveAndBelow (position - 1, count));
    historyForwardButton.setEnabled (juce::isPositiveAndBelow (position + 1, count));

    const auto where = count > 0 ? juce::String (position + 1) + " / " + juce::String (count) : juce::String ("No rolls yet");
    historyBackButton.setTooltip ("Previous patch in history (" + where + "). Keeps up to 100 patches this session.");
    historyForwardButton.setTooltip ("Next patch in history (" + where + "). A new roll replaces the forward history.");
}

//==============================================================================
void VexlorEditor::DiceButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }
    juce::TextButton::mouseDown (event);
}
