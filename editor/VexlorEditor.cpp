/*
 * Sets up the plug-in's editor and keeps it in step with the processor's state. The constructor
 * nests the content in a zoom holder inside a scrolling viewport, restores look and layout from
 * the state, and connects the callbacks through which the processor announces changed cables or a
 * changed cabinet. Held knobs also travel the other way: onHeldKnobsChanged() writes them into the
 * state. The destructor cuts these connections again.
 */
#include "editor/VexlorEditor.h"
#include "editor/CabinetImage.h"
#include "editor/ShelfTile.h"
#include "engine/ModuleKeys.h"
#include "engine/OutsideNumbers.h"
#include "panels/BlankPanel.h"
#include "panels/FlightComputerPanel.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"

using namespace vexlor;

VexlorEditor::VexlorEditor (VexlorProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    content.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (outerViewport);
    // The false leaves ownership with the editor; otherwise the viewport would delete zoomHolder
    // as well.
    outerViewport.setViewedComponent (&zoomHolder, false);
    outerViewport.setScrollBarThickness (12);
    zoomHolder.addAndMakeVisible (content);

    buildModuleEntries();

    for (int i = 0; i < 24; ++i)
        content.addAndMakeVisible (blankPanels.add (new BlankPanel()));

    shelfViewport.setViewedComponent (&shelfList, false);
    shelfViewport.setScrollBarsShown (true, false, true, false);
    shelfViewport.setScrollBarThickness (9);
    content.addAndMakeVisible (shelfViewport);

    modulesButton.onClick = [this]
    {
        shelfOpen = ! shelfOpen;
        processor.setStateProperty ("shelfOpen", shelfOpen);
        rebuildCabinet();
    };
    content.addAndMakeVisible (modulesButton);
    computerButton.onClick = [this]
    {
        sidebarOpen = ! sidebarOpen;
        processor.setStateProperty ("sysOpen", sidebarOpen);
        rebuildCabinet();
    };
    content.addAndMakeVisible (computerButton);
    content.addAndMakeVisible (sidebar);

    programComputerPanel = std::make_unique<FlightComputerPanel> (processor.getParameterState(), this,
                                                                  processor.programComputers.index[0],
                                                                  prgInstanceName (0),
                                                                  processor.programComputers.module[0],
                                                                  juce::String());
    programComputerPanel->slotCallback = [this] (int slot) { showSlotMenu (slot); };
    sidebar.addAndMakeVisible (*programComputerPanel);

    // Later children lie on top, so the cables are drawn over the blank panels, the shelf and the
    // sidebar, but under the toolbar buttons that buildToolbar() adds afterwards.
    content.addAndMakeVisible (cableOverlay);
    // The component takes ownership of the image, so it is not deleted here.
    zoomHolder.setCachedComponentImage (new CabinetImage (zoomHolder, content, cableOverlay));

    buildToolbar();

    auto* window = getResizableWindow();
    fullButton.setButtonText (window != nullptr && window->isFullScreen() ? "WINDOW" : "FULL");
    fullButton.setEnabled (window != nullptr);

    auto state = settings();
    shownDrift = drift::Colours::current();
    if (state.hasProperty ("theme"))
        applyFinish (vexlor::outside::storedInteger (state.getProperty ("theme")));
    if (state.hasProperty ("cableway"))
        setCableWay (vexlor::outside::storedInteger (state.getProperty ("cableway")));

    shelfOpen = vexlor::outside::storedBool (state.getProperty ("shelfOpen", true));
    sidebarOpen = vexlor::outside::storedBool (state.getProperty ("sysOpen", false));

    setHeldKnobsFromString (state.getProperty ("knobHeld", juce::String()).toString());

    heldKnobsListener = [this] { onHeldKnobsChanged(); };
    syncAnimationState();
    processor.onCablesChanged = [this]
    {
        rebuildCableVisuals();
        syncAnimationState();
    };
    processor.onCabinetChanged = [this]
    {
        rebuildCabinet();
        processor.refreshAnimation();
    };

    // The first editor ever opened on a state greets the player with a random patch; it is not an
    // undoable action, and its notifications already reach the callbacks above.
    processor.rollPatchOnFirstOpening();

    rebuildCabinet();

    // With a stored zoom the rebuild has applied it already.
    if (! state.hasProperty ("zoom"))
        setZoom (std::min (getFitZoom(), 1.0));

    setResizable (true, true);
    setWantsKeyboardFocus (true); // the full-screen keys reach the editor from anywhere inside it
    startTimerHz (30);
}

VexlorEditor::~VexlorEditor()
{
    stopTimer();
    for (auto& box : openCallOuts)
        if (box != nullptr)
        {
            // JUCE completes the end of a modal state later, so a box can outlast the editor. It
            // therefore gives up its look-and-feel first and is hidden at once.
            box->setLookAndFeel (nullptr);
            box->exitModalState (0);
            box->setVisible (false);
        }
    heldKnobsListener = nullptr;
    // The callbacks capture this, and a processor can outlive its editor, so a call after this
    // point would reach a destroyed object.
    processor.onCablesChanged = nullptr;
    processor.onCabinetChanged = nullptr;
    content.setLookAndFeel (nullptr);
}

//==============================================================================
void VexlorEditor::resized()
{
    outerViewport.setBounds (getLocalBounds());
}

void VexlorEditor::visibilityChanged()
{
    rebuildCableVisuals();
}

void VexlorEditor::parentHierarchyChanged()
{
    rebuildCableVisuals();
    // The editor can be put into a window, or taken out of one, after it was built, so the check
    // made in the constructor is repeated here.
    fullButton.setEnabled (getResizableWindow() != nullptr);
}

//==============================================================================
void VexlorEditor::syncAnimationState()
{
    auto state = settings();
    setHeldKnobsFromString (state.getProperty ("knobHeld", juce::String()).toString());

    const bool on = vexlor::outside::storedBool (state.getProperty ("animOn", false));
    processor.setAnimationOn (on);
    // Without a notification the button's onClick stays silent; it would only call
    // setAnimationOn() a second time.
    animateButton.setToggleState (on, juce::dontSendNotification);
    processor.reRollAnimation();
    content.repaint();
}

void VexlorEditor::applyFinish (int finish)
{
    // The order matters: the theme is set first, lookAndFeel then takes its colours from it, and
    // only then are the content and its children told to pick up the new look.
    setTheme (finish);
    lookAndFeel.applyThemeColours();
    content.sendLookAndFeelChange();
    shownDrift = drift::Colours::current(); // the whole picture is drawn again
}

void VexlorEditor::onHeldKnobsChanged()
{
    {
        // Both properties are written within one PatchEdit, whose scope closes before the
        // animation is refreshed. A change to the held knobs also sets the mode to "custom",
        // whichever mode was stored before.
        const VexlorProcessor::PatchEdit patchEdit (processor);
        processor.setStateProperty ("knobHeld", heldKnobsToString());
        processor.setStateProperty ("animKnobMode", "custom");
    }
    processor.refreshAnimation();
}
