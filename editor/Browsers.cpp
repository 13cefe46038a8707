#include "editor/VexlorEditor.h"
#include "editor/AnimateOptions.h"
#include "editor/LibraryBrowser.h"
#include "editor/PresetBrowser.h"
#include "editor/RandomOptions.h"
#include "editor/ReknobOptions.h"
#include "editor/RepatchOptions.h"
#include "generators/GlobalSettings.h"
#include "generators/PatchLibrary.h"
#include "generators/QuickSave.h"
#include "panels/Theme.h"

using namespace vexlor;

// A box can outlive the editor by a moment (its deletion is posted), so every callback handed to
// what it shows checks that the editor is still there.
using SafeEditor = juce::Component::SafePointer<VexlorEditor>;

void VexlorEditor::showCallOut (std::unique_ptr<juce::Component> shown, const juce::Component& button)
{
    // The box lives on the screen rather than inside the zoomed content, so that its text keeps
    // the pop-ups' size whatever the zoom and the box may reach past the editor's window. A tip
    // still showing goes: the next one opens in a window of its own, in front of the box.
    tooltipWindow.hideTip();
    auto& shownNow = *shown;
    shownNow.setTransform (juce::AffineTransform::scale ((float) popUpScale()));
    const auto target = button.getScreenBounds();
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (shown), target, nullptr);
    box.setLookAndFeel (&lookAndFeel);

    // A box larger than its display shrinks to fit it, border and arrow with it, with a pixel to
    // spare for the rounding of its new size.
    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (target)->userArea;
    const auto fit = std::min ({ 1.0f, (float) (area.getWidth() - 1) / (float) box.getWidth(),
                                 (float) (area.getHeight() - 1) / (float) box.getHeight() });
    if (fit < 1.0f)
    {
        shownNow.setTransform (shownNow.getTransform().scaled (fit));
        box.updatePosition (target, area);
    }

    openCallOuts.erase (std::remove (openCallOuts.begin(), openCallOuts.end(), nullptr), openCallOuts.end());
    openCallOuts.emplace_back (&box);
}

//==============================================================================
void VexlorEditor::showPresetBrowser()
{
    const SafeEditor editor (this);
    showCallOut (std::make_unique<PresetBrowser> (processor.getCurrentProgram(),
                                                  [editor] (int index)
                                                  {
                                                      if (editor == nullptr)
                                                          return;
                                                      auto& p = editor->processor;
                                                      p.performUndoable ([&p, index] { p.loadFactoryPatch (index); });
                                                      editor->updateHistoryButtons();
                                                  }),
                 presetNameButton);
}

void VexlorEditor::showLibraryBrowser()
{
    const SafeEditor editor (this);
    const auto load = [editor] (const juce::File& file)
    {
        if (editor != nullptr)
            editor->onLibraryFileChosen (file);
    };
    const auto save = [editor] (const juce::String& category, const juce::String& name)
    {
        return editor != nullptr ? saveRunningPatch (editor->processor, category, name) : juce::Result::fail ("the editor is closed");
    };

    showCallOut (std::make_unique<LibraryBrowser> (load, save, settings().getProperty ("patchName").toString(),
                                                   getLoadWithSavedLook(), [] (bool on) { setLoadWithSavedLook (on); }),
                 libraryButton);
}

void VexlorEditor::onLibraryFileChosen (const juce::File& file)
{
    ScreenLook look;
    look.finish = [] { return currentThemeIndex; };
    look.cableSet = [] { return currentCableWay; };
    look.showFinish = [this] (int finish) { applyFinish (finish); };
    look.showCableSet = [] (int set) { setCableWay (set); };

    if (const auto loaded = loadLibraryPatch (processor, file, look); loaded.failed())
    {
        showWarning ("Patch could not be loaded", "VEXLOR could not read \"" + file.getFileNameWithoutExtension() + "\" in "
                                                      + file.getParentDirectory().getFileName() + ": " + loaded.getErrorMessage()
                                                      + ". Your current patch is still open.");
        return;
    }

    showReplacedPatch();
}

//==============================================================================
void VexlorEditor::showRandomOptions()
{
    showCallOut (std::make_unique<RandomOptions> (processor), randomButton);
}

void VexlorEditor::showRepatchOptions()
{
    showCallOut (std::make_unique<RepatchOptions> (processor), repatchButton);
}

void VexlorEditor::showReknobOptions()
{
    showCallOut (std::make_unique<ReknobOptions> (processor), reknobButton);
}

void VexlorEditor::showAnimateOptions()
{
    const SafeEditor editor (this);
    auto reRoll = [editor]
    {
        if (editor == nullptr)
            return;
        editor->processor.reRollAnimation();
        editor->content.repaint();
    };
    auto speed = [editor]
    {
        if (editor != nullptr)
            editor->processor.applyAnimationSpeed();
    };
    auto refresh = [editor]
    {
        if (editor == nullptr)
            return;
        editor->processor.refreshAnimation();
        editor->content.repaint();
    };

    showCallOut (std::make_unique<AnimateOptions> (processor, reRoll, speed, refresh), animateButton);
}
