/*
 * Saves the running patch and turns the result into the button's text, tooltip and label time. The
 * save itself shows no warning; the message boxes are separate calls that return at once.
 */
#include "generators/QuickSave.h"
#include "engine/PatchFiles.h"

namespace vexlor
{
QuickSaveOutcome quickSavePatch (VexlorProcessor& processor, juce::Random& random, double now)
{
    QuickSaveOutcome outcome;
    outcome.file = processor.savePatch (random, getPatchesFolder());

    if (outcome.file == juce::File())
    {
        outcome.buttonText = "QUICK SAVE";
        outcome.tooltip = "Save failed. Click to try saving to My Patches again.";
    }
    else
    {
        outcome.buttonText = "SAVED";
        outcome.tooltip = "Saved to My Patches: " + outcome.file.getFileNameWithoutExtension();
        // The deadline is an absolute time: a save at 10000 ms keeps the label until 12200 ms.
        outcome.labelDeadline = now + savedLabelMilliseconds;
    }

    return outcome;
}

void showQuickSaveFailure()
{
    showWarning ("Patch could not be saved", "VEXLOR could not write to My Patches. Your current patch is still open.");
}

void showWarning (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace vexlor
