/*
 * Clicks the toolbar with a simulated mouse and checks what comes of it in the processor's state
 * tree, the undo history and the current finish and cable colours. A test typically sets
 * properties on the state, opens the editor, clicks, and compares the serialised state or the
 * history size from before and after. The dice tests foresee a roll by copying JUCE's system
 * random generator just before the click, so nothing else may draw from it in between. The finish
 * and cable colours are globals outside the state tree, which is why they are checked separately
 * from it.
 */
#include "engine/PatchFiles.h"
#include "support/EditorFixture.h"
#include "support/PanelChecks.h"
#include "support/TemporaryHome.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// An editor on the default patch; the toolbar is clicked with the mouse at each button's centre.
struct Toolbar : EditorFixture
{
    // Looks the button up by its text on each call, so it also works after the editor was closed
    // and reopened.
    void click (const juce::String& text)
    {
        auto& b = toolbarButton (text);
        mouse.click (b, b.getLocalBounds().getCentre().toFloat());
    }

    // The history arrows are found by component name. The references belong to the open editor and
    // end with it.
    juce::TextButton& historyBack() { return *find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history back"; }); }
    juce::TextButton& historyForward() { return *find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history forward"; }); }

    void clickArrow (juce::TextButton& arrow) { mouse.click (arrow, arrow.getLocalBounds().getCentre().toFloat()); }

    // Finds the button by its concrete type, since the right-click test has to reach and wrap
    // onRightClick.
    VexlorEditor::DiceButton& dice (const juce::String& text)
    {
        return *find<VexlorEditor::DiceButton> ([&] (auto& b) { return b.getButtonText() == text; });
    }

    // The whole state as text, so two equal strings mean an exact match, with none of the
    // tolerance samePatch allows.
    juce::String stateText() { return processor->createStateXml()->toString(); }
    int historySize() { return processor->getUndoHistory().size(); }
};

// Two processors hold the same patch: every knob at the same position, the same cabinet, cables
// and loops, the same root properties, as each would save them. A skewed knob read back from its
// stored text can land a hair off, so positions are compared to within a millionth of their travel.
testing::AssertionResult samePatch (VexlorProcessor& a, VexlorProcessor& b)
{
    for (auto* parameter : a.getParameters())
    {
        // Parameters are paired by ID, not by position. One that the other processor lacks counts
        // as a difference.
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
        auto* other = b.getParameterState().getParameter (id);
        if (other == nullptr || std::abs (other->getValue() - parameter->getValue()) > 1.0e-6f)
            return testing::AssertionFailure() << id << " differs";
    }

    auto treeA = juce::ValueTree::fromXml (*a.createStateXml()), treeB = juce::ValueTree::fromXml (*b.createStateXml());
    for (auto child : { "CABINET", "CABLES", "LOOPS" })
        if (! treeA.getChildWithName (child).isEquivalentTo (treeB.getChildWithName (child)))
            return testing::AssertionFailure() << child << " differs";

    // Drops all children so that the last comparison sees the root's own properties alone; stored
    // knob values among the children could differ by a hair and fail an exact match. Counting down
    // keeps the indexes still to come valid after each removal.
    for (auto* tree : { &treeA, &treeB })
        for (int i = tree->getNumChildren(); --i >= 0;)
            tree->removeChild (i, nullptr);
    if (! treeA.isEquivalentTo (treeB))
        return testing::AssertionFailure() << "the root properties differ:\n" << treeA.toXmlString() << treeB.toXmlString();
    return testing::AssertionSuccess();
}

// The colour the look-and-feel of a finish gives the toolbar's buttons.
juce::Colour buttonColourOfFinish (int finish)
{
    // A look-and-feel takes its colours from the theme current when it is built, so the finish is
    // switched just for the constructor. The previous theme is put back before returning, or the
    // caller's checks of currentThemeIndex would see the wrong one.
    const int current = currentThemeIndex;
    setTheme (finish);
    VexlorLookAndFeel fresh;
    setTheme (current);
    return fresh.findColour (juce::TextButton::buttonColourId);
}
} // namespace

// The position in the tooltips reads "entry / entries", counted from 1. The first roll gives "2 /
// 2" because it records both the patch before it and its result.
TEST_F (Toolbar, theHistoryArrowsFollowTheUndoHistory)
{
    open();
    auto& back = historyBack();
    auto& forward = historyForward();

    struct Expected
    {
        bool back, forward;
        const char* position;
    };
    // Checks both arrows against one expected row; the trace names the position, which tells the
    // calls apart when one fails.
    const auto check = [&] (Expected e)
    {
        SCOPED_TRACE (e.position);
        EXPECT_EQ (back.isEnabled(), e.back);
        EXPECT_EQ (forward.isEnabled(), e.forward);
        EXPECT_EQ (back.getTooltip(), juce::String ("Previous patch in history (") + e.position + "). Keeps up to 100 patches this session.");
        EXPECT_EQ (forward.getTooltip(), juce::String ("Next patch in history (") + e.position + "). A new roll replaces the forward history.");
    };

    check ({ false, false, "No rolls yet" });
    click ("REKNOB");
    check ({ true, false, "2 / 2" });
    click ("REPATCH");
    check ({ true, false, "3 / 3" });
    clickArrow (back);
    check ({ true, true, "2 / 3" });
    clickArrow (back);
    check ({ false, true, "1 / 3" });
    clickArrow (forward);
    check ({ true, true, "2 / 3" });

    // A new roll replaces the forward history.
    click ("RANDOM");
    // From 2 of 3 the roll drops the third entry and adds its own, so the count is 3 again, now
    // with nothing ahead.
    check ({ true, false, "3 / 3" });
}

TEST_F (Toolbar, oneStepBackAfterABigActionRestoresTheStateTreeExactly)
{
    struct Case
    {
        const char* button;
        bool rollLook; // RANDOM also rolls a finish and cable colours
    };
    const Case cases[] = { { "RANDOM", false }, { "RANDOM", true }, { "REPATCH", false },
                           { "REKNOB", false }, { ">", false }, { "<", false } };

    auto& e = open();
    // Program 3 has neighbours on both sides, so the arrow cases have somewhere to go.
    processor->loadFactoryPatch (3);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + (c.rollLook ? " with a finish" : ""));
        // Both flags are part of the state tree, so they must be set before the snapshot below is
        // taken.
        state().setProperty ("randTheme", c.rollLook, nullptr);
        state().setProperty ("randCableWay", c.rollLook, nullptr);
        const auto before = stateText();
        const int entries = historySize();

        click (c.button);
        const auto after = stateText();
        EXPECT_NE (after, before);
        // An empty history gains two entries, the patch before and the patch after; a later action
        // adds one. Starting from none, the six cases would end at 2, 3, 4, 5, 6 and 7.
        EXPECT_EQ (historySize(), entries == 0 ? 2 : entries + 1);

        e.stepHistory (-1);
        // The flags may have changed since the previous case recorded its result, so stepping back
        // must restore them as they were at the click, not as they were at that recording.
        EXPECT_EQ (stateText(), before);
        // Stepping forward also leaves the history at its end, so the next case appends an entry
        // instead of cutting some off.
        e.stepHistory (+1);
        EXPECT_EQ (stateText(), after);
    }
}

TEST_F (Toolbar, theDiceDrawFromTheSystemGeneratorInTheirOrder)
{
    // A twin processor given the same state runs the generator with the seeds the dice must have
    // drawn; the two states must then agree.
    struct Case
    {
        const char* button;
        bool rollLook;
    };
    const Case cases[] = { { "RANDOM", false }, { "RANDOM", true }, { "REPATCH", false }, { "REKNOB", false } };

    // Known starting values, which the first case, rolling no look, must leave as they are.
    setTheme (2);
    setCableWay (1);
    open();

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + (c.rollLook ? " with a finish" : ""));
        state().setProperty ("randTheme", c.rollLook, nullptr);
        state().setProperty ("randCableWay", c.rollLook, nullptr);

        VexlorProcessor twin;
        // The state is copied after the flags are set, because samePatch compares the root
        // properties too.
        juce::MemoryBlock blob;
        processor->getStateInformation (blob);
        twin.setStateInformation (blob.getData(), (int) blob.getSize());

        // JUCE refuses to reseed the system generator; a copy of it draws what it will draw.
        juce::Random expected = juce::Random::getSystemRandom();
        int finish = currentThemeIndex, cableWay = currentCableWay;
        if (c.rollLook)
        {
            // The order of draws is what is being tested: finish, cable colours, then the patch
            // seed. Drawing them in another order would hand each a different number.
            finish = expected.nextInt (numThemes);
            cableWay = expected.nextInt (numCableColourSets);
            // The roll stores its look in the root properties, so the twin needs the same two
            // values to match.
            twin.getParameterState().state.setProperty ("theme", finish, nullptr);
            twin.getParameterState().state.setProperty ("cableway", cableWay, nullptr);
        }
        const int patchSeed = expected.nextInt();
        if (juce::String (c.button) == "REKNOB")
            twin.reknob (patchSeed);
        else
            twin.generateRandomPatch (patchSeed, juce::String (c.button) == "REPATCH");

        click (c.button);
        EXPECT_TRUE (samePatch (*processor, twin));
        EXPECT_EQ (currentThemeIndex, finish);
        EXPECT_EQ (currentCableWay, cableWay);
        EXPECT_EQ (editor->getContent().getLookAndFeel().findColour (juce::TextButton::buttonColourId),
                   buttonColourOfFinish (finish));

        // Exactly the draws above came from the system generator.
        juce::Random afterwards = juce::Random::getSystemRandom();
        // Both generators are copies, so comparing their next number disturbs nothing. One draw
        // too many or too few by the click would leave them out of step.
        EXPECT_EQ (afterwards.nextInt(), expected.nextInt());
    }
}

TEST_F (Toolbar, theHistoryTakesAStoredFinishAlongAndLeavesTheCurrentOneWhereNoneIsStored)
{
    state().setProperty ("randTheme", true, nullptr);
    auto& e = open();

    state().setProperty ("randCableWay", true, nullptr);

    // The finish and colours stored before the roll are ones the dice will not draw.
    juce::Random dice = juce::Random::getSystemRandom();
    const int rolledFinish = dice.nextInt (numThemes);
    const int rolledCableWay = dice.nextInt (numCableColourSets);
    // The next index, wrapping round: the last finish gives 0. It differs from the rolled one as
    // long as there is more than one to choose from.
    const int storedFinish = (rolledFinish + 1) % numThemes;
    const int storedCableWay = (rolledCableWay + 1) % numCableColourSets;
    state().setProperty ("theme", storedFinish, nullptr);
    state().setProperty ("cableway", storedCableWay, nullptr);

    click ("RANDOM");
    // The steps below prove something only if the roll went as foreseen, so a mismatch ends the
    // test here.
    ASSERT_EQ (currentThemeIndex, rolledFinish);
    ASSERT_EQ (currentCableWay, rolledCableWay);
    e.stepHistory (-1);
    EXPECT_EQ (currentThemeIndex, storedFinish);
    EXPECT_EQ (currentCableWay, storedCableWay);
    e.stepHistory (+1);
    EXPECT_EQ (currentThemeIndex, rolledFinish);
    EXPECT_EQ (currentCableWay, rolledCableWay);

    // Back to a state that holds no finish: the current one stays.
    state().removeProperty ("theme", nullptr);
    state().removeProperty ("cableway", nullptr);
    click ("REKNOB");
    // Changes the current finish without storing it in the state, so the step back finds no stored
    // finish to apply and 8 must remain.
    setTheme (8);
    e.stepHistory (-1);
    EXPECT_FALSE (state().hasProperty ("theme"));
    EXPECT_EQ (currentThemeIndex, 8);
}

TEST_F (Toolbar, theProgramArrowsStepThroughTheFactoryProgramsAndStopAtEitherEnd)
{
    const int last = processor->getNumPrograms() - 1;
    ASSERT_GT (last, 1);

    struct Case
    {
        int from;
        const char* button;
        int to;
    };
    // At either end the target equals the start: "<" on program 0 stays on 0.
    const Case cases[] = { { 5, "<", 4 }, { 5, ">", 6 }, { 0, "<", 0 }, { last, ">", last } };

    open();
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + c.button);
        processor->loadFactoryPatch (c.from);
        // A marker that loading a factory patch removes. It shows that the patch was loaded again
        // even where the program number does not change.
        state().setProperty ("patchName", "Rolled", nullptr);
        const int entries = historySize();

        click (c.button);
        EXPECT_EQ (processor->getCurrentProgram(), c.to);
        EXPECT_FALSE (state().hasProperty ("patchName")) << "the factory patch is loaded again";
        EXPECT_EQ (historySize(), entries == 0 ? 2 : entries + 1);
        EXPECT_TRUE (historyBack().isEnabled());
    }
}

TEST_F (Toolbar, aRightClickOnADiceButtonOpensItsOptionsAndNothingElse)
{
    open();
    for (auto* text : { "RANDOM", "REPATCH", "REKNOB", "ANIMATE" })
    {
        SCOPED_TRACE (text);
        auto& d = dice (text);
        ASSERT_TRUE (d.onRightClick) << "the options are wired";

        int opened = 0;
        // The capture copies the existing handler before the assignment replaces it, so the real
        // action still runs and is counted. The counter is a local of this pass, so the button
        // must not be used after it.
        d.onRightClick = [&opened, options = d.onRightClick]
        {
            ++opened;
            options();
        };
        int clicked = 0;
        d.onClick = [&clicked, action = d.onClick]
        {
            ++clicked;
            action();
        };
        const auto before = stateText();
        const int entries = historySize();
        const bool toggled = d.getToggleState();

        const auto centre = d.getLocalBounds().getCentre().toFloat();
        // Press and release are separate so that the button's state can be checked while the mouse
        // is still held.
        mouse.press (d, centre, juce::ModifierKeys::rightButtonModifier);
        EXPECT_NE (d.getState(), juce::Button::buttonDown) << "the button does not flash";
        mouse.release (d, centre);

        EXPECT_EQ (opened, 1);
        EXPECT_EQ (clicked, 0);
        EXPECT_EQ (d.getToggleState(), toggled);
        EXPECT_EQ (stateText(), before);
        EXPECT_EQ (historySize(), entries);
        EXPECT_FALSE (processor->isAnimationOn());
    }
}

TEST_F (Toolbar, flowSwitchesTheSignalAnimationAndAReopenedEditorKeepsIt)
{
    open();
    auto* overlay = find<CableOverlay>();
    ASSERT_TRUE (toolbarButton ("FLOW").getToggleState());

    click ("FLOW");
    EXPECT_FALSE (toolbarButton ("FLOW").getToggleState());
    EXPECT_FALSE (overlay->animateSignals);
    // The fallback is the opposite of the expected value, so a property that was never stored
    // fails the check.
    EXPECT_FALSE ((bool) state().getProperty ("flow", true));
    close();

    open();
    EXPECT_FALSE (toolbarButton ("FLOW").getToggleState());
    // Reopening builds a new editor, so the overlay is looked up again; the earlier pointer
    // belonged to the closed one.
    EXPECT_FALSE (find<CableOverlay>()->animateSignals);
    click ("FLOW");
    EXPECT_TRUE (find<CableOverlay>()->animateSignals);
    EXPECT_TRUE ((bool) state().getProperty ("flow", false));
}

TEST_F (Toolbar, animateStartsAndStopsTheKnobAnimation)
{
    open();
    click ("ANIMATE");
    EXPECT_TRUE (toolbarButton ("ANIMATE").getToggleState());
    EXPECT_TRUE (processor->isAnimationOn());
    EXPECT_TRUE ((bool) state().getProperty ("animOn"));

    click ("ANIMATE");
    EXPECT_FALSE (toolbarButton ("ANIMATE").getToggleState());
    EXPECT_FALSE (processor->isAnimationOn());
    EXPECT_FALSE ((bool) state().getProperty ("animOn"));
    // Starting and stopping the animation changes the state but is no step in the history.
    EXPECT_EQ (historySize(), 0);
}

TEST_F (Toolbar, quickSaveShowsTheSavedNameOrWarnsThatNothingWasSaved)
{
    TemporaryHome home;
    open();
    // Found by name, because its text changes to "SAVED" after a save.
    auto& quickSave = *find<juce::TextButton> ([] (auto& b) { return b.getName() == "Quick save patch"; });
    EXPECT_EQ (quickSave.getTooltip(), "Generate a new name and save this patch to My Patches.");

    mouse.click (quickSave, quickSave.getLocalBounds().getCentre().toFloat());
    // The click generates the name and stores it as patchName, so it can be read only afterwards;
    // the file must carry the same name.
    const auto name = state().getProperty ("patchName").toString();
    EXPECT_TRUE (getPatchesFolder().getChildFile ("My Patches").getChildFile (name + ".k500v").existsAsFile());
    EXPECT_EQ (quickSave.getButtonText(), "SAVED");
    EXPECT_EQ (quickSave.getTooltip(), "Saved to My Patches: " + name);
    EXPECT_EQ (historySize(), 0);

    // A plain file where "My Patches" should be: the save fails and says so.
    getPatchesFolder().getChildFile ("My Patches").deleteRecursively();
    getPatchesFolder().getChildFile ("My Patches").replaceWithText ("in the way");
    mouse.click (quickSave, quickSave.getLocalBounds().getCentre().toFloat());
    pumpMessages (50);
    EXPECT_EQ (quickSave.getButtonText(), "QUICK SAVE");
    EXPECT_EQ (quickSave.getTooltip(), "Save failed. Click to try saving to My Patches again.");
    // The failed save leaves the name of the last successful one in place.
    EXPECT_EQ (state().getProperty ("patchName").toString(), name);

    auto* warning = warningNamed ("Patch could not be saved");
    ASSERT_NE (warning, nullptr);
    // Dismisses the warning, and the pumping after it lets the dismissal finish before the test
    // ends.
    warning->exitModalState (0);
    pumpMessages (50);
}
