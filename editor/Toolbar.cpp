/*
 * Builds the editor's toolbar and carries out what its buttons ask for. buildToolbar() places the
 * buttons from one table and wires each to its handler; stepping programs, rolling, re-patching
 * and re-knobbing are wrapped so that they run through the processor's performUndoable().
 * stepHistory() moves through the patch history and then brings the editor's look into line with
 * the restored state, while updateHistoryButtons() keeps the two arrows and their tooltips matched
 * to the position in that history.
 */
#include "editor/VexlorEditor.h"
#include "engine/OutsideNumbers.h"
#include "generators/QuickSave.h"
#include "panels/Theme.h"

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
    // Flow counts as on when the state holds nothing about it. The button is set without a
    // notification, so onFlowClicked() does not run and the overlay has to be given the flag
    // directly.
    const bool flow = vexlor::outside::storedBool (settings().getProperty ("flow", true));
    flowButton.setToggleState (flow, juce::dontSendNotification);
    cableOverlay.animateSignals = flow;

    // The big actions run as one undoable step each; a fresh seed is drawn inside the step.
    const auto undoable = [this] (std::function<void()> action)
    {
        // The handler keeps its own copy of the action, because it runs on clicks long after
        // buildToolbar() has returned.
        return [this, action]
        {
            processor.performUndoable (action);
            updateHistoryButtons();
            content.repaint();
        };
    };
    const auto freshSeed = [] { return juce::Random::getSystemRandom().nextInt(); };
    const auto stepProgram = [this] (int delta)
    {
        // The program number is held within the list: with 10 programs, a step of +1 from 9 stays
        // at 9, and -1 from 0 stays at 0. With no programs last is -1, and the inner jmax keeps
        // the upper limit from falling below the lower one.
        const int last = processor.getNumPrograms() - 1;
        processor.loadFactoryPatch (juce::jlimit (0, juce::jmax (0, last), processor.getCurrentProgram() + delta));
    };

    systemButton.onClick = [this] { showSystemMenu(); };
    presetNameButton.onClick = [this] { showPresetBrowser(); };
    previousProgramButton.onClick = undoable ([stepProgram] { stepProgram (-1); });
    nextProgramButton.onClick = undoable ([stepProgram] { stepProgram (+1); });
    libraryButton.onClick = [this] { showLibraryBrowser(); };
    quickSaveButton.onClick = [this] { quickSavePatch(); };
    historyBackButton.onClick = [this] { stepHistory (-1); };
    historyForwardButton.onClick = [this] { stepHistory (+1); };
    flowButton.onClick = [this] { onFlowClicked(); };
    themeButton.onClick = [this] { showThemeMenu(); };

    randomButton.onClick = undoable ([this] { rollRandomPatch(); });
    // This is the same generator that rollRandomPatch() calls; the second argument tells the two
    // apart, true here and false there.
    repatchButton.onClick = undoable ([this, freshSeed] { processor.generateRandomPatch (freshSeed(), true); });
    reknobButton.onClick = undoable ([this, freshSeed] { processor.reknob (freshSeed()); });
    // The button has already flipped when onClick runs, so its toggle state is the newly wanted
    // one. The same holds for the flow button in onFlowClicked().
    animateButton.onClick = [this] { processor.setAnimationOn (animateButton.getToggleState()); };
    randomButton.onRightClick = [this] { showRandomOptions(); };
    repatchButton.onRightClick = [this] { showRepatchOptions(); };
    reknobButton.onRightClick = [this] { showReknobOptions(); };
    animateButton.onRightClick = [this] { showAnimateOptions(); };

    zoomOutButton.onClick = [this] { setZoom (zoom / zoomStep); };
    zoomInButton.onClick = [this] { setZoom (zoom * zoomStep); };
    fitButton.onClick = [this]
    {
        setZoom (getFitZoom());
        keepWindowOnItsDisplay(); // also where the fit leaves the size as it was
    };
    fullButton.onClick = [this] { toggleFullScreen(); };

    for (auto& slot : toolbar)
    {
        slot.button.setBounds (slot.x, 8, slot.width, 22);
        content.addAndMakeVisible (slot.button);
        // Ends up as the right edge of the farthest button, here 1482 + 46 = 1528, unless it was
        // larger before. The table is not sorted by x, hence the maximum.
        content.toolbarRight = std::max (content.toolbarRight, slot.x + slot.width);
    }

    updateHistoryButtons();
}

void VexlorEditor::updateHistoryButtons()
{
    const auto& history = processor.getUndoHistory();
    const int count = history.size();
    const int position = history.position;

    // An arrow is enabled only if there is an entry on its side. With 3 entries and position 2,
    // back tests 1 and is enabled, while forward tests 3 and is disabled; the tooltips then say "3
    // / 3". An empty history disables both.
    historyBackButton.setEnabled (juce::isPositiveAndBelow (position - 1, count));
    historyForwardButton.setEnabled (juce::isPositiveAndBelow (position + 1, count));

    const auto where = count > 0 ? juce::String (position + 1) + " / " + juce::String (count) : juce::String ("No rolls yet");
    historyBackButton.setTooltip ("Previous patch in history (" + where + "). Keeps up to 100 patches this session.");
    historyForwardButton.setTooltip ("Next patch in history (" + where + "). A new roll replaces the forward history.");
}

void VexlorEditor::stepHistory (int delta)
{
    // The step has to come before settings() is read, so that the finish and cable colours below
    // are those of the restored state. If the processor reports that it did not step, the editor
    // is left as it is.
    if (! processor.stepHistory (delta))
        return;

    // The restored state brings its finish and cable colours, when it has them.
    const auto state = settings();
    if (state.hasProperty ("theme"))
        applyFinish (vexlor::outside::storedInteger (state.getProperty ("theme")));
    if (state.hasProperty ("cableway"))
        vexlor::setCableWay (vexlor::outside::storedInteger (state.getProperty ("cableway")));

    showReplacedPatch();
}

void VexlorEditor::showReplacedPatch()
{
    // The cables were drawn while the patch was applied, before its look was: they take its
    // colours now.
    updateHistoryButtons();
    rebuildCableVisuals();
    content.repaint();
}

// Runs inside the undoable step that buildToolbar() wraps around it, so the finish, the cable
// colours and the patch are rolled together. The two looks are rolled only if their options are
// stored as on, and are both applied to the editor and written to the state.
void VexlorEditor::rollRandomPatch()
{
    auto& random = juce::Random::getSystemRandom();
    const auto state = settings();

    if (vexlor::outside::storedBool (state.getProperty ("randTheme", false)))
    {
        // nextInt (n) gives 0 to n - 1, so the roll can also land on the finish already shown.
        applyFinish (random.nextInt (vexlor::numThemes));
        processor.setStateProperty ("theme", vexlor::currentThemeIndex);
    }
    if (vexlor::outside::storedBool (state.getProperty ("randCableWay", false)))
    {
        const int cableWay = random.nextInt (vexlor::numCableColourSets);
        vexlor::setCableWay (cableWay);
        processor.setStateProperty ("cableway", cableWay);
    }

    processor.generateRandomPatch (random.nextInt(), false);
}

void VexlorEditor::quickSavePatch()
{
    // The prefix is needed: a plain quickSavePatch would find this member function and not the
    // free function that does the saving.
    const auto outcome = vexlor::quickSavePatch (processor, juce::Random::getSystemRandom(),
                                                 juce::Time::getMillisecondCounterHiRes());
    quickSaveButton.setButtonText (outcome.buttonText);
    quickSaveButton.setTooltip (outcome.tooltip);
    quickSaveLabelDeadline = outcome.labelDeadline;

    // An outcome without a file counts as a failure. The button has taken its text and tooltip
    // from the outcome by then, in either case.
    if (outcome.file == juce::File())
        vexlor::showQuickSaveFailure();
}

void VexlorEditor::onFlowClicked()
{
    const bool on = flowButton.getToggleState();
    cableOverlay.animateSignals = on;
    processor.setStateProperty ("flow", on);
    repaintCableMotion (cableOverlay.getLocalBounds());
}

//==============================================================================
void VexlorEditor::DiceButton::mouseDown (const juce::MouseEvent& event)
{
    // A right press is handled here and not passed on, so it neither clicks nor toggles the
    // button: on ANIMATE it opens the options without switching the animation. With no
    // onRightClick set, it is treated like any other press.
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }
    juce::TextButton::mouseDown (event);
}
