#include "editor/VexlorEditor.h"
#include "editor/AnimateOptions.h"
#include "editor/LibraryBrowser.h"
#include "editor/PresetBrowser.h"
#include "editor/RandomOptions.h"
#include "editor/ReknobOptions.h"
#include "editor/RepatchOptions.h"
#include "generators/GlobalSettings.h"
#include "generators/PatchLibrary.h"
#include "panels/Theme.h"

using namespace vexlor;

// A box can outlive the editor by a moment (its deletion is posted), so every callback handed to
// what it shows checks that the editor is still there.
using SafeEditor = juce::Component::SafePointer<VexlorEditor>;

void VexlorEditor::showCallOut (std::unique_ptr<juce::Component> shown, const juce::Component& button)
{
    juce::CallOutBox::launchAsynchronously (std::move (shown), button.getBounds(), &content);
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

    if (! loadLibraryPatch (processor, file, look))
        return;

    // The cables were drawn while the patch was applied, before its look was: they take its colours now.
    updateHistoryButtons();
    rebuildCableVisuals();
    content.repaint();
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
