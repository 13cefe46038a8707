/*
 * Opens the editor's four option call-outs and checks that their controls and the saved state
 * agree. openCallOut() runs the editor's own show method and returns the call-out's content;
 * control() then searches that content for a slider or toggle by its option key, and the mouse
 * works it. The tables of defaults are shared: one test expects them on an empty state, another
 * moves each option away from them and resets. A key is to be stored only once the player moves
 * its control. Call-outs and notices arrive through the message loop, so helpers pump messages
 * before a test reads the result.
 */
#include "editor/AnimateOptions.h"
#include "editor/RandomOptions.h"
#include "editor/ReknobOptions.h"
#include "editor/RepatchOptions.h"
#include "generators/Animator.h"
#include "support/CallOutFixture.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
using callout::OptionRangeSlider;
using callout::OptionSlider;
using callout::OptionToggle;

// One call-out: how the editor opens it, the text of the button it points at, and its size.
struct CallOut
{
    const char* name;
    // A pointer to a member function, so that one table row can name its opener; openCallOut()
    // calls it on the open editor.
    void (VexlorEditor::*show)();
    const char* button;
    int width, height;
};

const CallOut randomOptions { "RANDOM", &VexlorEditor::showRandomOptions, "RANDOM", 388, 468 };
const CallOut repatchOptions { "REPATCH", &VexlorEditor::showRepatchOptions, "REPATCH", 392, 584 };
const CallOut reknobOptions { "REKNOB", &VexlorEditor::showReknobOptions, "REKNOB", 392, 224 };
const CallOut animateOptions { "ANIMATE", &VexlorEditor::showAnimateOptions, "ANIMATE", 392, 408 };

// Every option a call-out shows, with the default it shows on a state without the key.
using Defaults = std::vector<std::pair<const char*, double>>;

// The reset test tells switches from amounts by these values: a default of exactly 0 or 1 means a
// switch unless the key ends in "Max". A new slider with a default of 0 or 1 under another name
// would be stored there as a bool, so that rule would need changing with it.
const Defaults randomDefaults { { "randPatchMin", 0.12 }, { "randPatchMax", 1.0 }, { "randCaseSize", 0 }, { "randCaseVary", 0 },
                                { "randCaseMin", 0.55 },  { "randCaseMax", 1.0 },  { "randTheme", 0 },    { "randCableWay", 0 },
                                { "randomMidi", 1 },      { "randReverb", 1 },     { "randDelay", 1 },    { "randKnobVar", 0.3 },
                                { "randStack", 0.2 } };
const Defaults repatchDefaults { { "rpDensity", 0.6 },  { "rpDensityRandom", 0 }, { "rpMelodic", 0.7 }, { "rpMelodicRandom", 0 },
                                 { "rpKnobVar", 0.25 }, { "rpStack", 0.45 },      { "rpAllModules", 0 }, { "rpAllOsc", 0 },
                                 { "rpReverb", 1 },     { "rpDelay", 1 },         { "rpMidi", 1 },       { "rpReorder", 0 },
                                 { "rpFlowOrder", 0 },  { "rpUseAnimLocks", 0 } };
const Defaults reknobDefaults { { "rkAmount", 0.45 }, { "rkMelodic", 1 }, { "rkUseAnimLocks", 0 } };
const Defaults animateDefaults { { "animSpeed", 0.5 },   { "animAmount", 0.35 },        { "animAmountRandom", 0 },
                                 { "animVariance", 0.5 }, { "animVarianceRandom", 0 }, { "animMelodic", 1 } };

struct OptionCallOuts : CallOutFixture
{
    juce::Component& openCallOut (const CallOut& which)
    {
        if (editor == nullptr)
            openFocused();
        (editor.get()->*which.show)();
        // The box can appear some time after the show call, hence the pumping. The local variable
        // hides the method of the same name, which is why both calls go through this.
        auto* box = pumpUntil ([this] { return this->box() != nullptr; }) ? this->box() : nullptr;
        if (box == nullptr || box->getNumChildComponents() == 0)
            throw std::runtime_error ("no call-out opened");
        // The box's first child is the content with the controls. The reference, and those to
        // controls inside it, last only until the call-out closes.
        return *box->getChildComponent (0);
    }

    void closeCallOut()
    {
        if (auto* b = box())
            b->dismiss();
        // Waits until the box has really gone, because dismiss() only asks for it. Otherwise the
        // next openCallOut() could find the old box and return its content.
        pumpUntil ([this] { return box() == nullptr; });
    }

    // Searches depth first and returns the first control of the type that accept() takes, or null.
    // The root itself is not tested. The type has to be named in the call, since it can't be
    // deduced from a lambda; naming it also lets callers write their lambdas with auto.
    template <typename Control>
    static Control* control (juce::Component& callOut, std::function<bool (Control&)> accept)
    {
        for (auto* child : callOut.getChildren())
        {
            if (auto* typed = dynamic_cast<Control*> (child); typed != nullptr && accept (*typed))
                return typed;
            if (auto* below = control<Control> (*child, accept))
                return below;
        }
        return nullptr;
    }

    static OptionToggle& toggle (juce::Component& callOut, const juce::String& key)
    {
        auto* found = control<OptionToggle> (callOut, [&] (auto& t) { return key == t.option.key; });
        if (found == nullptr)
            throw std::runtime_error (("no toggle for " + key).toStdString());
        return *found;
    }

    static OptionSlider& slider (juce::Component& callOut, const juce::String& key)
    {
        auto* found = control<OptionSlider> (callOut, [&] (auto& s) { return key == s.option.key; });
        if (found == nullptr)
            throw std::runtime_error (("no slider for " + key).toStdString());
        return *found;
    }

    static OptionRangeSlider& rangeSlider (juce::Component& callOut, const juce::String& lowerKey)
    {
        auto* found = control<OptionRangeSlider> (callOut, [&] (auto& s) { return lowerKey == s.lower.key; });
        if (found == nullptr)
            throw std::runtime_error (("no range for " + lowerKey).toStdString());
        return *found;
    }

    // What the call-out shows for a key: a toggle as 0 or 1, a slider or one end of a range.
    static std::optional<double> shown (juce::Component& callOut, const juce::String& key)
    {
        // A key belongs to one kind of control, so the kinds are tried in turn. A range answers to
        // both of its keys: "randPatchMax" finds the slider whose lower key is "randPatchMin" and
        // returns its upper value. An empty result means that no control has the key.
        if (auto* t = control<OptionToggle> (callOut, [&] (auto& c) { return key == c.option.key; }))
            return t->getToggleState() ? 1.0 : 0.0;
        if (auto* s = control<OptionSlider> (callOut, [&] (auto& c) { return key == c.option.key; }))
            return s->getValue();
        if (auto* r = control<OptionRangeSlider> (callOut, [&] (auto& c) { return key == c.lower.key || key == c.upper.key; }))
            return key == r->lower.key ? r->getMinValue() : r->getMaxValue();
        return std::nullopt;
    }

    static void expectShown (juce::Component& callOut, const Defaults& values)
    {
        for (const auto& [key, value] : values)
        {
            const auto showing = shown (callOut, key);
            // A failed ASSERT_ returns from this helper only: the remaining values go unchecked,
            // but the calling test carries on.
            ASSERT_TRUE (showing.has_value()) << key;
            EXPECT_NEAR (*showing, value, 1.0e-9) << key;
        }
    }

    // The state's keys, sorted and joined with commas.
    juce::String propertyNames()
    {
        juce::StringArray names;
        for (int i = 0; i < state().getNumProperties(); ++i)
            names.add (state().getPropertyName (i).toString());
        // Sorting makes the text independent of the order in which keys were stored, so a test can
        // compare it with a fixed list. Case counts in the sort.
        names.sort (false);
        return names.joinIntoString (",");
    }

    // The keys the state holds now that it did not hold before, sorted and joined with commas.
    juce::String addedSince (const juce::String& before)
    {
        // Reports new keys only. A key that was already there and changed its value, or one that
        // was removed, does not show up. Splitting at commas relies on keys that contain none.
        const auto known = juce::StringArray::fromTokens (before, ",", "");
        juce::StringArray added;
        for (const auto& name : juce::StringArray::fromTokens (propertyNames(), ",", ""))
            if (! known.contains (name))
                added.add (name);
        return added.joinIntoString (",");
    }

    void click (juce::Component& c) { mouse.click (c, { 8.0f, (float) c.getHeight() / 2.0f }); }

    // Drags a slider's handle (the one nearest the start) to a value, and lets its notices arrive.
    void dragSlider (juce::Slider& s, double from, double to)
    {
        // Both positions are worked out before the mouse moves. The start has to be a value where
        // a handle stands: on a range from 0.12 to 1.0, starting at 0.12 takes the lower handle
        // and starting at 1.0 the upper.
        const auto y = (float) s.getHeight() / 2.0f;
        mouse.dragFromTo (s, { s.getPositionOfValue (from), y }, { s.getPositionOfValue (to), y });
        pumpMessages (30);
    }

    // Counts float parameters and leaves out the other kinds. The knob selection test expects
    // "none" to hold exactly this many.
    static juce::StringArray continuousParameterIds (VexlorProcessor& p)
    {
        juce::StringArray ids;
        for (auto* parameter : p.getParameters())
            if (auto* knob = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                ids.add (knob->getParameterID());
        return ids;
    }
};
} // namespace

TEST_F (OptionCallOuts, onAStateWithoutTheirKeysTheyShowTheDefaultsAndStoreNothing)
{
    const std::pair<const CallOut*, const Defaults*> cases[] = {
        { &randomOptions, &randomDefaults }, { &repatchOptions, &repatchDefaults },
        { &reknobOptions, &reknobDefaults }, { &animateOptions, &animateDefaults }
    };

    for (auto [which, defaults] : cases)
    {
        SCOPED_TRACE (which->name);
        // The editor is opened before the keys are listed, so that anything it stores while
        // opening is not blamed on the call-out.
        if (editor == nullptr)
            openFocused();
        const auto before = propertyNames();

        auto& callOut = openCallOut (*which);
        EXPECT_EQ (callOut.getWidth(), which->width);
        EXPECT_EQ (callOut.getHeight(), which->height);
        expectShown (callOut, *defaults);

        // On the screen, pointing at the button that opened it.
        auto* b = box();
        EXPECT_TRUE (b->isOnDesktop());
        // Only the horizontal overlap is checked, so the call-out may open above or below its
        // button.
        EXPECT_TRUE (b->getScreenBounds().getHorizontalRange().intersects (button (which->button).getScreenBounds().getHorizontalRange()));

        // Gives late notices time to arrive before the keys are compared. A slider that stored its
        // default on being shown would be caught here.
        pumpMessages (50);
        saveSnapshot (callOut, juce::String (which->name).toLowerCase() + "-options");
        saveScreenSnapshot (juce::String (which->name).toLowerCase() + "-options-open");
        EXPECT_EQ (propertyNames(), before);
        closeCallOut();
    }
}

TEST_F (OptionCallOuts, theyShowStoredValuesInTheirRangesAndInOrder)
{
    state().setProperty ("rpDensity", 0.3, nullptr);
    state().setProperty ("rpReorder", true, nullptr);
    state().setProperty ("rkAmount", "nan", nullptr);           // not a number: the default
    state().setProperty ("randPatchMin", 0.8, nullptr);         // a pair out of order is shown in order
    state().setProperty ("randPatchMax", 0.4, nullptr);
    state().setProperty ("randCaseMin", 0.1, nullptr);          // below its range: its lowest
    state().setProperty ("animKnobMode", "none", nullptr);

    expectShown (openCallOut (repatchOptions), { { "rpDensity", 0.3 }, { "rpReorder", 1 }, { "rpFlowOrder", 0 } });
    // rpReorder is stored as on, so the switch that depends on it is enabled from the start,
    // though it still shows its own default, off.
    EXPECT_TRUE (toggle (*box()->getChildComponent (0), "rpFlowOrder").isEnabled());
    closeCallOut();

    expectShown (openCallOut (reknobOptions), { { "rkAmount", 0.45 } });
    closeCallOut();

    // The pair stored as 0.8 and 0.4 is shown swapped, as 0.4 to 0.8. The case minimum of 0.1 is
    // raised to 0.3, the lowest its slider allows.
    expectShown (openCallOut (randomOptions), { { "randPatchMin", 0.4 }, { "randPatchMax", 0.8 }, { "randCaseMin", 0.3 } });
    closeCallOut();

    auto& animate = openCallOut (animateOptions);
    auto* selection = control<AnimationKnobSelection> (animate, [] (auto&) { return true; });
    ASSERT_NE (selection, nullptr);
    EXPECT_TRUE (selection->noneButton.getToggleState());
    EXPECT_FALSE (selection->customButton.getToggleState());
}

TEST_F (OptionCallOuts, onlyWhatThePlayerMovesIsStored)
{
    struct Case
    {
        const CallOut* which;
        const char* key;
        const char* stored; // sorted, joined with commas
    };
    const Case cases[] = {
        { &randomOptions, "randReverb", "randReverb" },
        { &randomOptions, "randKnobVar", "randKnobVar" },
        { &randomOptions, "randPatchMin", "randPatchMax,randPatchMin" },
        { &repatchOptions, "rpDensity", "rpDensity" },
        { &repatchOptions, "rpAllOsc", "rpAllOsc" },
        { &reknobOptions, "rkAmount", "rkAmount" },
        { &reknobOptions, "rkUseAnimLocks", "rkUseAnimLocks" },
        { &animateOptions, "animVariance", "animVariance" },
        { &animateOptions, "animMelodic", "animMelodic" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        auto& callOut = openCallOut (*c.which);
        // Listed after the call-out has opened, so only keys stored by the move below count as
        // added.
        const auto before = propertyNames();
        const auto shownBefore = *shown (callOut, c.key);

        // The case's key is a plain character pointer. Making a juce::String of the other side
        // compares the text, where two pointers would compare addresses. The target values, 0.2
        // for sliders and 0.3 for the range, differ from the defaults of the options in the table,
        // so the shown value has to change.
        if (auto* t = control<OptionToggle> (callOut, [&] (auto& o) { return c.key == juce::String (o.option.key); }))
            click (*t);
        else if (auto* s = control<OptionSlider> (callOut, [&] (auto& o) { return c.key == juce::String (o.option.key); }))
            dragSlider (*s, s->getValue(), 0.2);
        else
            dragSlider (rangeSlider (callOut, c.key), shownBefore, 0.3);

        pumpMessages (30);
        // Moving one end of a range stores both ends, so the randPatchMin case expects two keys;
        // the others expect one.
        EXPECT_EQ (addedSince (before), c.stored);
        const auto storedKeys = juce::StringArray::fromTokens (c.stored, ",", "");
        // A switch is stored as a bool, which converts to 0 or 1 and so can be compared with what
        // shown() returns.
        for (const auto& key : storedKeys)
            EXPECT_NEAR ((double) state()[juce::Identifier (key)], *shown (callOut, key), 1.0e-9) << key;
        EXPECT_NE (*shown (callOut, c.key), shownBefore);
        closeCallOut();

        // Clears what this case stored, so that the next one starts from the defaults again.
        for (const auto& key : storedKeys)
            state().removeProperty (juce::Identifier (key), nullptr);
    }
}

TEST_F (OptionCallOuts, draggingTheUpperHandleBelowTheLowerKeepsTheTwoValuesInOrder)
{
    auto& callOut = openCallOut (randomOptions);
    auto& range = rangeSlider (callOut, "randPatchMin");

    // Brings the lower handle up to 0.7 first, so that the next drag has something to cross: the
    // upper handle goes from 1.0 down to 0.3, and the lower value has to give way and end at 0.3
    // or less.
    dragSlider (range, 0.12, 0.7);
    EXPECT_NEAR (range.getMinValue(), 0.7, 1.0e-9);
    dragSlider (range, 1.0, 0.3);

    EXPECT_NEAR (range.getMaxValue(), 0.3, 1.0e-9);
    EXPECT_LE (range.getMinValue(), range.getMaxValue());
    // The stored pair has to match the handles after the crossing, including the lower value,
    // which the player did not drag in that step.
    EXPECT_NEAR ((double) state()["randPatchMin"], range.getMinValue(), 1.0e-9);
    EXPECT_NEAR ((double) state()["randPatchMax"], range.getMaxValue(), 1.0e-9);
    saveSnapshot (callOut, "random-options-dragged");
}

TEST_F (OptionCallOuts, controlsThatDependOnASwitchFollowItsStoredValue)
{
    auto& random = openCallOut (randomOptions);
    auto& caseRange = rangeSlider (random, "randCaseMin");
    EXPECT_FALSE (caseRange.isEnabled());
    // The range found before the click is asked again afterwards, so the switch has to enable the
    // existing control and not build a new one.
    click (toggle (random, "randCaseVary"));
    EXPECT_TRUE (caseRange.isEnabled());
    EXPECT_EQ (state()["randCaseVary"], juce::var (true));
    saveSnapshot (random, "random-options-case-varies");
    closeCallOut();

    auto& repatch = openCallOut (repatchOptions);
    auto& flowOrder = toggle (repatch, "rpFlowOrder");
    EXPECT_FALSE (flowOrder.isEnabled());
    click (toggle (repatch, "rpReorder"));
    EXPECT_TRUE (flowOrder.isEnabled());
    EXPECT_FALSE (flowOrder.getToggleState());
    EXPECT_FALSE (state().hasProperty ("rpFlowOrder")) << "enabling it changes nothing of its own";

    // A rolled amount is drawn at random, so its fixed slider has no use while the switch is on.
    // Density and melodic each have a switch of their own.
    for (auto [roll, amount] : { std::pair { "rpDensityRandom", "rpDensity" }, std::pair { "rpMelodicRandom", "rpMelodic" } })
    {
        click (toggle (repatch, roll));
        EXPECT_FALSE (slider (repatch, amount).isEnabled()) << amount;
    }
    saveSnapshot (repatch, "repatch-options-rolled");
    closeCallOut();

    auto& animate = openCallOut (animateOptions);
    // The switch is clicked twice, to see the slider disabled and enabled again. The variance
    // slider in between must not react, as it has a separate random switch.
    click (toggle (animate, "animAmountRandom"));
    EXPECT_FALSE (slider (animate, "animAmount").isEnabled());
    EXPECT_TRUE (slider (animate, "animVariance").isEnabled());
    click (toggle (animate, "animAmountRandom"));
    EXPECT_TRUE (slider (animate, "animAmount").isEnabled());
}

TEST_F (OptionCallOuts, resetToDefaultsForgetsTheCallOutsOwnKeysAndNothingElse)
{
    struct Case
    {
        const CallOut* which;
        const Defaults* defaults;
        juce::StringArray kept;
    };
    // The kept keys are related to a call-out but are not among its options: the last re-patch's
    // report, and the knob selection with its held knobs. A reset must leave them in the state.
    const Case cases[] = {
        { &randomOptions, &randomDefaults, {} },
        { &repatchOptions, &repatchDefaults, { "rpLastDensity", "rpLastCableCount" } },
        { &reknobOptions, &reknobDefaults, {} },
        { &animateOptions, &animateDefaults, { "animKnobMode", "knobHeld" } },
    };

    state().setProperty ("rpLastDensity", 0.42, nullptr);
    state().setProperty ("rpLastCableCount", 17, nullptr);
    state().setProperty ("animKnobMode", "custom", nullptr);
    state().setProperty ("knobHeld", "osc1.fine", nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.which->name);

        // Every option away from its default: switches flipped, amounts moved.
        for (const auto& [key, value] : *c.defaults)
        {
            // randPatchMax and randCaseMax default to 1.0 and would pass for switches, so the end
            // of the key rules them out.
            const bool upperEnd = juce::String (key).endsWith ("Max");
            const bool isSwitch = ! upperEnd && (value == 0.0 || value == 1.0);
            // Picks a value that is not the default: a switch is flipped, an upper end becomes
            // 0.9, and any other amount becomes 0.3 if its default is above 0.5 and 0.8 if not. So
            // rpDensity goes from 0.6 to 0.3, and animSpeed from 0.5 to 0.8. randPatchMin gets
            // 0.8, which still lies below its upper end.
            state().setProperty (key, isSwitch ? juce::var (value == 0.0) : juce::var (upperEnd ? 0.9 : value > 0.5 ? 0.3 : 0.8), nullptr);
        }

        auto& callOut = openCallOut (*c.which);
        const auto reset = control<juce::TextButton> (callOut, [] (auto& b) { return b.getButtonText() == "RESET TO DEFAULTS"; });
        ASSERT_NE (reset, nullptr);
        // The button keeps 16 pixels from the right edge and 10 from the bottom. For RANDOM, 388
        // by 468, its corner is at 238, 434.
        EXPECT_EQ (reset->getBounds(), juce::Rectangle<int> (c.which->width - 150, c.which->height - 34, 134, 24));

        mouse.click (*reset, reset->getLocalBounds().getCentre().toFloat());
        for (const auto& [key, value] : *c.defaults)
            EXPECT_FALSE (state().hasProperty (key)) << key;
        for (const auto& key : c.kept)
            EXPECT_TRUE (state().hasProperty (juce::Identifier (key))) << key;
        expectShown (callOut, *c.defaults);

        // Nothing is stored by showing the defaults.
        pumpMessages (30);
        // Checked a second time after pumping, because a notice from a control that was set back
        // could arrive late and store the default again.
        for (const auto& [key, value] : *c.defaults)
            EXPECT_FALSE (state().hasProperty (key)) << key;

        if (c.which == &repatchOptions)
        {
            // The setup had turned on both random switches and the reorder switch. The reset
            // therefore has to update the dependent controls as well: both sliders are enabled
            // again and the flow order is disabled.
            EXPECT_TRUE (slider (callOut, "rpDensity").isEnabled());
            EXPECT_TRUE (slider (callOut, "rpMelodic").isEnabled());
            EXPECT_FALSE (toggle (callOut, "rpFlowOrder").isEnabled());

            // The report of the last re-patch stays on its line.
            const auto image = saveSnapshot (callOut, "repatch-options-after-reset");
            EXPECT_TRUE (isInkedNear (image, { 20, 534 }, juce::Colour (0xffd8d6d0), { 380, 534 }, 3));
        }
        if (c.which == &randomOptions)
        {
            EXPECT_FALSE (rangeSlider (callOut, "randCaseMin").isEnabled());
        }
        closeCallOut();
    }
}

TEST_F (OptionCallOuts, theKnobSelectionHoldsEveryKnobNoneOrLeavesThePlayersChoice)
{
    // The animation runs before the call-out opens, so there is an animator whose entries can show
    // the effect of each choice.
    processor->setAnimationOn (true);
    auto& callOut = openCallOut (animateOptions);
    auto* selection = control<AnimationKnobSelection> (callOut, [] (auto&) { return true; });
    ASSERT_NE (selection, nullptr);
    EXPECT_TRUE (selection->customButton.getToggleState());
    const auto continuous = continuousParameterIds (*processor);
    ASSERT_GT (continuous.size(), 1000);

    click (selection->noneButton);
    // Holding a knob keeps it out of the animation. "None" holds every float parameter, including
    // those of modules that are not racked, so a module racked later does not start moving.
    EXPECT_EQ (heldKnobSet().size(), (size_t) continuous.size());
    EXPECT_FALSE (isKnobFree ("osc24.coarse")) << "a module outside the cabinet as well";
    EXPECT_EQ (state()["knobHeld"].toString(), heldKnobsToString());
    EXPECT_EQ (state()["animKnobMode"].toString(), "none");
    // No messages are pumped after the click, so the animator has to be updated within it.
    EXPECT_TRUE (processor->getAnimator()->entries.empty()) << "the animator follows at once";

    click (selection->allButton);
    EXPECT_TRUE (heldKnobSet().empty());
    EXPECT_EQ (state()["knobHeld"].toString(), "");
    EXPECT_EQ (state()["animKnobMode"].toString(), "all");
    EXPECT_FALSE (processor->getAnimator()->entries.empty());

    setKnobFree ("osc1.fine", false);
    const auto custom = heldKnobsToString();
    click (selection->customButton);
    // Exactly one knob is held at this point. Had "custom" acted like "all" the set would now be
    // empty, and like "none" it would be full.
    EXPECT_EQ (heldKnobsToString(), custom);
    EXPECT_EQ (state()["animKnobMode"].toString(), "custom");
    EXPECT_TRUE (selection->customButton.getToggleState());
    EXPECT_FALSE (selection->allButton.getToggleState());
}

TEST_F (OptionCallOuts, aRunningAnimationFollowsItsOptionsAtOnce)
{
    processor->setAnimationOn (true);
    auto& callOut = openCallOut (animateOptions);
    auto* animator = processor->getAnimator();
    ASSERT_NE (animator, nullptr);
    ASSERT_FALSE (animator->entries.empty());

    // The speed changes every knob's rate without choosing other knobs.
    const auto before = animator->entries;
    // The counter goes up when knobs are picked anew, so an unchanged counter means the same pick.
    // The entries above are a copy, since the animator's own list changes under the drag.
    const auto pick = animator->counter;
    dragSlider (slider (callOut, "animSpeed"), 0.5, 1.0);
    ASSERT_EQ (animator->entries.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (animator->entries[i].parameter, before[i].parameter);
        // At full speed the rate is the base rate times 2 to the power 2.5, about 5.66. It is
        // worked out from the base rate and not from the earlier rate, so repeated speed changes
        // do not add up.
        EXPECT_FLOAT_EQ (animator->entries[i].rate, before[i].baseRate * std::pow (2.0f, 2.5f));
    }
    EXPECT_EQ (animator->counter, pick);

    // The amount picks again.
    dragSlider (slider (callOut, "animAmount"), 0.35, 0.8);
    // Greater, not one more: a single drag can send several changes, and each may pick again.
    EXPECT_GT (animator->counter, pick);

    const auto afterAmount = animator->counter;
    mouse.click (*control<juce::TextButton> (callOut, [] (auto& b) { return b.getButtonText() == "RESET TO DEFAULTS"; }), { 20.0f, 10.0f });
    EXPECT_GT (animator->counter, afterAmount) << "a reset picks again";
}
