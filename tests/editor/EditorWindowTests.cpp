/*
 * Checks that the editor and the processor's state tree keep each other in step. A test typically
 * sets or removes properties in the tree, opens an editor through the shared fixture, then reads
 * back widgets, panel positions, global settings or the tree itself. Opening writes to the tree
 * too, so a loop over cases has to reset the properties it depends on before each opening and
 * close the editor afterwards. Theme, cable set and held knobs are globals beside the tree and can
 * be set with no editor open. Cable, cabinet and knob changes reach an open editor through
 * callbacks, which closing must clear.
 */
#include "panels/BridgePanel.h"
#include "panels/FlightComputerPanel.h"
#include "support/EditorFixture.h"
#include "support/PanelChecks.h"
#include <atomic>
#include <thread>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
using EditorWindow = EditorFixture;
using Tooltips = EditorFixture;

// The var converts to double on return, so an absent property reads as 0, which no expected zoom
// equals.
double storedZoom (juce::ValueTree state) { return state.getProperty ("zoom"); }
} // namespace

TEST_F (EditorWindow, aStateWithoutZoomOpensAtTheFitZoomButNeverAboveOne)
{
    // Before the editor is in a window of its own, the fit takes the frame for a 30-pixel title
    // bar and 4-pixel borders.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The 34 is the title bar plus the bottom border (30 + 4), the 8 both side borders. With a
    // user area of 1920 x 1080 and a design of 2036 x 1830, the height gives 1046 / 1830 = 0.57
    // and the width 1912 / 2036 = 0.94, so the height decides.
    const auto fitBeforeAWindow = [&] (int designWidth, int designHeight)
    {
        return std::min ((area.getHeight() - 34.0) / designHeight, (area.getWidth() - 8.0) / designWidth);
    };

    struct Case
    {
        int bays;
        bool shelfOpen;
        int designWidth, designHeight;
    };
    // 24 bays stand in four rows of six and 4 bays in one; the heights differ by 1830 - 498 = 3 *
    // 444, the pitch of three rows.
    const Case cases[] = { { 24, true, 2036, 1830 }, { 4, false, 1544, 498 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.bays);
        processor->setCabinetSize (c.bays);
        state().setProperty ("shelfOpen", c.shelfOpen, nullptr);
        // Opening stores the zoom it chose, so without this the second case would open at the
        // first one's zoom instead of a fit.
        state().removeProperty ("zoom", nullptr);

        auto& e = open();
        const double expected = std::min (fitBeforeAWindow (c.designWidth, c.designHeight), 1.0);
        EXPECT_DOUBLE_EQ (e.getZoom(), expected);
        EXPECT_DOUBLE_EQ (storedZoom (state()), expected);

        // The editor is as large as the zoomed content but no larger than the display.
        EXPECT_EQ (e.getWidth(), std::min ((int) std::lround (c.designWidth * expected), area.getWidth() - 8));
        EXPECT_EQ (e.getHeight(), std::min ((int) std::lround (c.designHeight * expected), area.getHeight() - 34));
        close();
    }
    // These two make sure that the cases lie on both sides of the cap. The first needs a user area
    // less than 1864 high or 2044 wide, the second one more than 532 high and 1552 wide; on
    // another display the test fails here rather than leaving one side untried.
    EXPECT_LT (fitBeforeAWindow (2036, 1830), 1.0);
    EXPECT_GT (fitBeforeAWindow (1544, 498), 1.0);
}

TEST_F (EditorWindow, inAWindowTheFitZoomTakesTheFrameTheWindowReports)
{
    auto& e = open();
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);

    // A window whose frame is not known (yet) is taken to have the typical one.
    const auto reported = peer->getFrameSizeIfPresent();
    // BorderSize takes top, left, bottom, right, so the fallback adds up to 34 vertically and 8
    // horizontally, the same allowance as before the editor has a window.
    const auto frame = reported ? *reported : juce::BorderSize<int> (30, 4, 4, 4);
    const double expected = std::min ((double) (area.getHeight() - frame.getTopAndBottom()) / 1830,
                                      (double) (area.getWidth() - frame.getLeftAndRight()) / 2036);
    // The fit itself is compared without a cap at 1; the cap belongs to the zoom an editor opens
    // with.
    EXPECT_DOUBLE_EQ (e.getFitZoom(), expected);
}

TEST_F (EditorWindow, aStoredZoomIsAppliedWithinItsRange)
{
    struct Case
    {
        juce::var stored;
        double applied;
    };
    // Finite numbers are clamped to 0.25..3. Text goes through JUCE's number parsing: "wide" reads
    // as 0 and is raised to 0.25, while "nan" and the infinities parse as non-finite values and
    // give 1 instead of either limit.
    const Case cases[] = { { 5.0, 3.0 }, { 0.1, 0.25 }, { 1.5, 1.5 }, { 0.25, 0.25 },
                           { "nan", 1.0 }, { "inf", 1.0 }, { "-inf", 1.0 }, { "wide", 0.25 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        state().setProperty ("zoom", c.stored, nullptr);
        auto& e = open();
        EXPECT_DOUBLE_EQ (e.getZoom(), c.applied);
        // AffineTransform holds floats, so the expected scale has to be narrowed in the same way
        // for an exact comparison.
        EXPECT_EQ (e.getContent().getTransform(), juce::AffineTransform::scale ((float) c.applied));
        close();
    }
}

TEST_F (EditorWindow, theDrawerAndTheSidebarOpenAsTheStateSays)
{
    struct Case
    {
        juce::var shelfOpen, sysOpen; // void: absent
        bool drawer, sidebar;
    };
    // The first case fixes the defaults: with neither property present the drawer is open and the
    // sidebar closed.
    const Case cases[] = { { {}, {}, true, false },
                           { false, true, false, true },
                           { true, true, true, true },
                           { false, false, false, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.drawer ? "drawer open" : "drawer closed") + (c.sidebar ? ", sidebar open" : ", sidebar closed"));
        for (auto [key, value] : { std::pair { "shelfOpen", c.shelfOpen }, std::pair { "sysOpen", c.sysOpen } })
        {
            // A property set to a void var would still exist, and getProperty with a default would
            // return that void, so the absent case needs a real removal.
            if (value.isVoid())
                state().removeProperty (key, nullptr);
            else
                state().setProperty (key, value, nullptr);
        }

        open();
        EXPECT_TRUE (find<juce::TextButton> ([&] (auto& b) { return b.getButtonText() == (c.drawer ? "MODULES" : "?"); }));
        EXPECT_TRUE (find<juce::TextButton> ([&] (auto& b) { return b.getButtonText() == (c.sidebar ? "COMPUTER" : juce::String::charToString (0x25c2)); }));
        EXPECT_EQ (find<juce::Viewport>()->isVisible(), c.drawer);

        auto* computer = find<FlightComputerPanel>();
        ASSERT_NE (computer, nullptr);
        EXPECT_EQ (computer->isShowing(), c.sidebar);
        // The bays begin to the right of the drawer, so closing it moves the first column left by
        // 198 - 38 = 160.
        EXPECT_EQ (panelOf ("midi")->getX(), c.drawer ? 198 : 38);
        close();
    }
}

TEST_F (EditorWindow, aStoredFinishAndCableSetAreAppliedAndWithoutThemTheCurrentOnesStay)
{
    // Set before opening, while the state names neither, so an editor that fell back to index 0
    // would be caught.
    setTheme (7);
    setCableWay (2);
    open();
    EXPECT_EQ (currentThemeIndex, 7);
    EXPECT_EQ (currentCableWay, 2);
    close();

    state().setProperty ("theme", 12, nullptr);
    // An index too high for the cable sets is brought down instead of ignored: 99 must come out as
    // 6, not as the 2 still current.
    state().setProperty ("cableway", 99, nullptr);
    auto& e = open();
    EXPECT_EQ (currentThemeIndex, 12);
    EXPECT_EQ (currentCableWay, 6);
    // The set's colours must also have been copied into the current theme, not just its index
    // changed.
    EXPECT_EQ (currentTheme.cableColours[0], juce::Colour (cableColourSets[6].colours[0]));

    // The content's widgets take the new finish's colours.
    const auto buttonColour = e.getContent().getLookAndFeel().findColour (juce::TextButton::buttonColourId);
    EXPECT_EQ (buttonColour, juce::Colour (themeTable[12].faceTop).brighter (0.1f).darker (0.04f));
    close();

    // A present but unreadable finish differs from an absent one: the text converts to 0 and
    // selects finish 0, where an absent property would have left 12.
    state().setProperty ("theme", "not a number", nullptr);
    open();
    EXPECT_EQ (currentThemeIndex, 0);
}

TEST_F (EditorWindow, theFirstOpeningOfAStateRollsARandomPatchOnceOutsideTheHistory)
{
    // Without the mark the state counts as never opened. The idea is removed as well, so that
    // finding one afterwards proves the opening wrote it.
    state().removeProperty ("opened", nullptr);
    state().removeProperty ("patchIdea", nullptr);
    const auto defaultCabinet = processor->getCabinetLayout();

    open();
    EXPECT_TRUE ((bool) state().getProperty ("opened"));
    EXPECT_TRUE (state().getProperty ("patchIdea").toString().isNotEmpty());
    EXPECT_NE (processor->getCabinetLayout(), defaultCabinet);
    // The roll must leave no undo step, or undoing could take the user back to a cabinet they
    // never saw.
    EXPECT_EQ (processor->getUndoHistory().size(), 0);

    // The editor shows the rolled cabinet: every racked module has its panel in a bay.
    for (auto& [key, bay] : processor->getCabinetLayout())
    {
        SCOPED_TRACE (key);
        auto* panel = panelOf (key);
        ASSERT_NE (panel, nullptr);
        EXPECT_TRUE (panel->isVisible());
    }
    close();

    // A second editor on the same state, or on a state that carries its own mark, rolls nothing.
    for (auto mark : { juce::var (true), juce::var (false) })
    {
        // The presence of the mark decides, not its value, so false prevents a roll just as true
        // does. It is set before the XML is taken so that it doesn't count as a change.
        state().setProperty ("opened", mark, nullptr);
        // Comparing the whole state as text catches any property the opening touches. This works
        // because the first opening above has already stored what an opening adds, such as the
        // zoom.
        const auto before = processor->createStateXml()->toString();
        open();
        EXPECT_EQ (processor->createStateXml()->toString(), before);
        close();
    }
}

TEST_F (EditorWindow, theHeldKnobsComeFromTheStateAndEveryToggleIsStoredBack)
{
    state().setProperty ("knobHeld", "osc1.fine,out.master", nullptr);
    open();
    EXPECT_FALSE (isKnobFree ("out.master"));

    // The stored list goes from "osc1.fine,out.master" to "osc1.fine" and then to
    // "osc1.fine,osc10.fine". A toggle also switches the animation's knob mode to custom.
    setKnobFree ("out.master", true);
    setKnobFree ("osc10.fine", false);
    EXPECT_EQ (state().getProperty ("knobHeld").toString(), "osc1.fine,osc10.fine");
    EXPECT_EQ (state().getProperty ("animKnobMode").toString(), "custom");
}

TEST_F (EditorWindow, aRightClickOnAKnobOfARackedPanelHoldsItInTheState)
{
    open();
    auto* master = knob ("out.master");
    ASSERT_NE (master, nullptr);

    mouse.rightClick (master->slider, master->slider.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (state().getProperty ("knobHeld").toString(), "out.master");
    mouse.rightClick (master->slider, master->slider.getLocalBounds().getCentre().toFloat());
    // An absent property would read as "" too, so this accepts either form of an empty list.
    EXPECT_EQ (state().getProperty ("knobHeld").toString(), "");
}

TEST_F (EditorWindow, cableAndCabinetChangesReachTheEditor)
{
    open();

    processor->addCabinetModule ("osc4", 17);
    // No messages are pumped after the module is added, so the panel must be in place by the time
    // the call returns.
    auto* oscillator = panelOf ("osc4");
    ASSERT_NE (oscillator, nullptr);
    EXPECT_TRUE (oscillator->isVisible());
    // Bay 17 counts from zero: 17 = 2 * 6 + 5 is column 5 of row 2, so the panel starts at x =
    // 1698, y = 928. Rows are 444 apart and panels 432 high, which leaves a gap of 12.
    EXPECT_EQ (oscillator->getBounds(), juce::Rectangle<int> (198 + 5 * 300, 40 + 2 * 444, 300, 432));

    // A cables change brings the knob animation in line with the state.
    auto& animate = button ("ANIMATE");
    // Writing the property is followed by an explicit notification, and the processor's flag and
    // the button must both have changed when it returns.
    state().setProperty ("animOn", true, nullptr);
    processor->notifyCablesChanged();
    EXPECT_TRUE (processor->isAnimationOn());
    EXPECT_TRUE (animate.getToggleState());
    state().setProperty ("animOn", false, nullptr);
    processor->notifyCablesChanged();
    EXPECT_FALSE (processor->isAnimationOn());
    EXPECT_FALSE (animate.getToggleState());
}

TEST_F (EditorWindow, closingTheEditorWhileTheProcessorRunsLeavesNoCallbackBehind)
{
    // prepareToPlay doesn't record the rate and block size in the JUCE base class; a host calls
    // this first, and the test stands in for the host.
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);

    // Atomic because this thread clears it while the audio thread reads it in its loop.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running)
            processor->processBlock (buffer, midi);
    });

    open();
    pumpMessages (50);
    close();

    // The checks up to the join are EXPECTs: an ASSERT would return with the thread still
    // joinable, and destroying it then ends the program.
    EXPECT_FALSE (processor->onCablesChanged);
    EXPECT_FALSE (processor->onCabinetChanged);
    EXPECT_FALSE (heldKnobsListener);

    // Changes from elsewhere find nobody to call, on this thread or through the async updater.
    processor->addCabinetModule ("osc5", 17);
    std::thread ([&] { processor->notifyCablesChanged(); }).join();
    // Gives an update posted from the other thread its chance to be delivered, so that a leftover
    // callback would show up here.
    pumpMessages (50);
    setKnobFree ("osc1.fine", false);
    // The knob is held globally, but with no listener left the change is not written to the state.
    EXPECT_FALSE (state().hasProperty ("knobHeld"));

    // Must come before the join, which would otherwise wait forever.
    running = false;
    audio.join();
}

TEST_F (EditorWindow, aSecondEditorOnTheSameStateTakesUpWhereTheFirstLeft)
{
    open();
    mouse.click (button ("MODULES"), { 20.0f, 10.0f });
    EXPECT_FALSE ((bool) state().getProperty ("shelfOpen"));
    close();

    auto& second = open();
    EXPECT_TRUE (find<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "?"; }));
    EXPECT_EQ (panelOf ("midi")->getX(), 38);
    // Closing the first editor cleared this callback, so the second has to install its own.
    EXPECT_TRUE (processor->onCabinetChanged);

    // The new editor's panels work: a knob turned with the mouse turns its parameter.
    auto* master = knob ("out.master");
    ASSERT_NE (master, nullptr);
    const float before = parameter ("out.master");
    turnUp (*master, 50.0f);
    EXPECT_GT (parameter ("out.master"), before);
    EXPECT_EQ (second.getModuleEntries().size(), 362u);
}

TEST_F (EditorWindow, theFullButtonIsEnabledOnlyInsideAResizableWindow)
{
    open();
    auto& full = button ("FULL");
    EXPECT_FALSE (full.isEnabled());
    close();

    // Built by hand instead of through open(), so that the test can choose the window that holds
    // it.
    editor = std::make_unique<VexlorEditor> (*processor);
    {
        juce::DocumentWindow frame ("VEXLOR", juce::Colours::black, 0);
        // Non-owned, so the window won't delete an editor that the unique_ptr owns; true sizes the
        // window to the editor.
        frame.setContentNonOwned (editor.get(), true);
        frame.addToDesktop();
        frame.setVisible (true);
        pumpMessages();
        EXPECT_TRUE (button ("FULL").isEnabled());
        // Detaches the editor while both objects still exist, since the frame dies at the end of
        // this block and the editor lives on.
        frame.clearContentComponent();
    }
}

TEST_F (EditorWindow, theFlowButtonAndTheCableLayerOpenAsTheStateSays)
{
    for (auto stored : { juce::var(), juce::var (false), juce::var (true) })
    {
        SCOPED_TRACE (stored.toString());
        if (stored.isVoid())
            state().removeProperty ("flow", nullptr);
        else
            state().setProperty ("flow", stored, nullptr);

        open();
        // An absent property counts as on, so a plain cast of the stored value, which gives false
        // for void, would be wrong for the first case.
        const bool expected = stored.isVoid() || (bool) stored;
        EXPECT_EQ (button ("FLOW").getToggleState(), expected);
        EXPECT_EQ (find<CableOverlay>()->animateSignals, expected);
        close();
    }
}

// JUCE shows tooltips only while the program has the X input focus, which a click in any other test
// takes: this suite runs alone.
TEST_F (Tooltips, aTooltipAppearsOverAHoveredButtonWhileTheEditorIsOpen)
{
    // The editor's tooltips show on the screen, above its window and its call-outs alike.
    const auto shownTip = []() -> juce::TooltipWindow*
    {
        // A tooltip window without a parent component is a desktop window of its own, so a search
        // through the editor's children would miss it.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)); tip != nullptr && tip->isVisible())
                return tip;
        return nullptr;
    };
    auto& e = open();
    EXPECT_EQ (shownTip(), nullptr);
    ASSERT_TRUE (pumpUntil ([&]
    {
        // Focus is asked for again on each poll, since the window system may grant it late or not
        // on the first request.
        e.getPeer()->grabFocus();
        return juce::Process::isForegroundProcess();
    }, 2000));

    // While JUCE waits to show a tip it asks the X server where the pointer is: the X pointer rests
    // on the button as well as the mouse the window was sent, and goes back to the screen's corner
    // afterwards.
    struct PointerBackInTheCorner
    {
        // A destructor does this so that the pointer also goes back when an ASSERT below leaves
        // the test early.
        ~PointerBackInTheCorner()
        {
            const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
            // getBottomRight lies just outside the area; on a 1920 x 1080 display the subtraction
            // gives (1919, 1079), the last pixel.
            juce::Desktop::setMousePosition (area.getBottomRight() - juce::Point<int> (1, 1));
        }
    } pointerBackInTheCorner;
    auto& quickSave = button ("QUICK SAVE");
    juce::Desktop::setMousePosition (quickSave.localPointToGlobal (quickSave.getLocalBounds().getCentre()));
    mouse.move (quickSave, quickSave.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return shownTip() != nullptr; }));
    auto& tooltip = *shownTip();

    // The tip shown is the button's: the window is as large as that text makes it, unzoomed, and
    // on the display.
    const auto tip = quickSave.getTooltip();
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (tip, "Generate a new name and save this patch to My Patches.");
    // Just the widths are compared, so the empty position passed here doesn't matter.
    EXPECT_NEAR (tooltip.getLookAndFeel().getTooltipBounds (tip, {}, display).getWidth(), tooltip.getWidth(), 1);
    EXPECT_TRUE (display.contains (tooltip.getScreenBounds()));
    // Needed for the next check to mean anything: at a zoom of 1 a tip that wrongly took on the
    // editor's scale would look the same.
    EXPECT_LT (e.getZoom(), 1.0);
    EXPECT_GE (tooltip.localAreaToGlobal (tooltip.getLocalBounds()).getWidth(), tooltip.getWidth()) << "the tip is not zoomed out";
    saveScreenSnapshot ("editor-quick-save-tooltip", e.getScreenBounds().getUnion (tooltip.getScreenBounds()));

    // A control of a call-out box has its tip shown in front of the box.
    e.showRepatchOptions();
    // Kept outside the polling lambda so that the slider, once found, ends the search and later
    // polls just wait for it to show.
    juce::Slider* density = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents() && density == nullptr; ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)); box != nullptr && box->getNumChildComponents() > 0)
                for (auto* slider : childrenOf<juce::Slider> (*box->getChildComponent (0)))
                    if (slider->getName() == "Cable density")
                        density = slider;
        return density != nullptr && density->isShowing();
    }));
    juce::Desktop::setMousePosition (density->localPointToGlobal (density->getLocalBounds().getCentre()));
    mouse.move (*density, density->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return shownTip() != nullptr && shownTip()->getTipFor (*density) == density->getTooltip(); }));
    // The desktop lists its windows from the back to the front.
    const auto place = [] (juce::Component* onScreen)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent (i) == onScreen)
                return i;
        // A component that isn't on the desktop ranks behind all that are, so a missing tip can't
        // pass as lying in front.
        return -1;
    };
    auto* box = density->findParentComponentOfClass<juce::CallOutBox>();
    EXPECT_GT (place (shownTip()), place (box)) << "the tip lies in front of the box";
    saveScreenSnapshot ("repatch-options-tooltip", box->getScreenBounds().getUnion (shownTip()->getScreenBounds()));
    box->dismiss();
    pumpUntil ([&] { return ! box->isShowing(); });
}
