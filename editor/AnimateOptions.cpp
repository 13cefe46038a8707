/*
 * Builds two nested panels that turn clicks and drags into animation settings on the processor,
 * then tell the animator through callbacks handed in at construction. The inner panel picks which
 * knobs move: a choice rewrites the held-knob set where needed, stores the mode, then refreshes.
 * The outer one binds sliders and toggles to stored options and calls reRoll or speedChanged after
 * a change. Its captions are painted from the sliders' current values, so a handler that alters a
 * shown value also repaints.
 */
#include "editor/AnimateOptions.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"

using namespace vexlor;

namespace
{
using namespace vexlor::options;

// Lets a panel be built with an empty callback, since calling an empty std::function throws.
void call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

//==============================================================================
AnimationKnobSelection::AnimationKnobSelection (VexlorProcessor& owner, std::function<void()> refreshAnimation)
    : processor (owner), refresh (std::move (refreshAnimation))
{
    // A state without the property counts as "custom", and so does any stored text other than
    // "all" or "none" when the button is picked below.
    const auto stored = processor.getParameterState().state.getProperty ("animKnobMode", "custom").toString();
    const std::pair<juce::ToggleButton*, const char*> buttons[] = { { &allButton, "all" }, { &noneButton, "none" }, { &customButton, "custom" } };

    for (auto [button, mode] : buttons)
    {
        button->setColour (juce::ToggleButton::textColourId, callout::captionColour);
        button->setColour (juce::ToggleButton::tickColourId, currentTheme.accent);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroup, juce::dontSendNotification);
        button->onClick = [this, button = button, mode = mode]
        {
            // Switching one radio button on makes JUCE report a click for the one it switches off
            // too; without this test the old mode could be applied as well.
            if (button->getToggleState())
                setMode (mode);
        };
        addAndMakeVisible (*button);
    }

    auto& shown = stored == "all" ? allButton : stored == "none" ? noneButton : customButton;
    // Restored silently: a notification would run setMode and, for "all" or "none", rewrite the
    // held knobs just because the panel opened.
    shown.setToggleState (true, juce::dontSendNotification);
}

AnimationKnobSelection::~AnimationKnobSelection() = default;

void AnimationKnobSelection::resized()
{
    allButton.setBounds (0, 0, 110, 21);
    noneButton.setBounds (116, 0, 110, 21);
    customButton.setBounds (0, 24, getWidth(), 21);
}

void AnimationKnobSelection::setMode (const juce::String& mode)
{
    if (mode != "custom")
    {
        juce::StringArray continuous;
        // Only float parameters are collected, so switches and choices stay out of the list.
        for (auto* parameter : processor.getParameters())
            if (auto* knob = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                continuous.add (knob->getParameterID());

        resetHeldKnobs (mode == "all", continuous);
        // The string is taken after the reset, so the stored property matches the new held set.
        processor.setStateProperty ("knobHeld", heldKnobsToString());
    }

    processor.setStateProperty ("animKnobMode", mode);
    // Comes last, so the animator finds both the held set and the mode already updated.
    call (refresh);
}

//==============================================================================
AnimateOptions::AnimateOptions (VexlorProcessor& owner, std::function<void()> reRollAnimation,
                                std::function<void()> applySpeed, std::function<void()> refreshAnimation)
    : processor (owner),
      reRoll (std::move (reRollAnimation)),
      speedChanged (std::move (applySpeed)),
      knobSelection (processor, std::move (refreshAnimation)),
      speed (processor, animSpeed),
      amount (processor, animAmount),
      amountRandomToggle (processor, animAmountRandom, "...or roll it each patch"),
      variance (processor, animVariance),
      varianceRandomToggle (processor, animVarianceRandom, "...or roll it each patch"),
      melodicToggle (processor, animMelodic, "Keep the movement musical")
{
    vexlor::callout::addPlaced (*this, placements());
    addAndMakeVisible (resetButton);

    // Speed has its own callback and does not roll the animation again; the repaint updates the
    // rate in the caption.
    speed.afterChange = [this]
    {
        call (speedChanged);
        repaint();
    };
    for (auto* slider : { &amount, &variance })
        slider->afterChange = [this]
        {
            call (reRoll);
            repaint();
        };
    for (auto* toggle : { &amountRandomToggle, &varianceRandomToggle })
        toggle->afterClick = [this]
        {
            // The sliders' enabled state is settled before the new roll and the repaint.
            followRollToggles();
            call (reRoll);
            repaint();
        };
    melodicToggle.afterClick = [this] { call (reRoll); };

    resetButton.onClick = [this] { resetToDefaults(); };

    followRollToggles();
    // Setting the size triggers resized, which lays out the children, so they are added first.
    setSize (width, height);
}

AnimateOptions::~AnimateOptions() = default;

std::vector<callout::Placement> AnimateOptions::placements()
{
    // The captions in paint sit 20 pixels above their controls (112 for the speed slider at 132),
    // so both must move together.
    return { { knobSelection, 16, 56, 46 },        { speed, 16, 132, 20 },    { amount, 16, 184, 20 },
             { amountRandomToggle, 16, 206, 20 },  { variance, 16, 258, 20 }, { varianceRandomToggle, 16, 280, 20 },
             { melodicToggle, 16, 312, 21 } };
}

void AnimateOptions::resized()
{
    callout::layOut (*this, placements());
    resetButton.setBounds (callout::resetButtonBounds (*this));
}

void AnimateOptions::paint (juce::Graphics& g)
{
    using namespace callout;
    paintFrame (g, "ANIMATE");

    // The animator's rate factor: 2 to the power (speed - 0.5) x 5, so the middle is 1.00x.
    const auto rate = std::pow (2.0, (speed.getValue() - 0.5) * 5.0);

    paintCaption (g, *this, 36, "Which knobs move");
    // For example, a speed of 0.7 gives 2 to the power 1, shown as 2.00x.
    paintCaption (g, *this, 112, "How fast it all moves", juce::String (rate, 2) + "x");
    paintCaption (g, *this, 164, "How far the knobs travel", percent (amount.getValue()));
    paintCaption (g, *this, 238, "How much modules differ", percent (variance.getValue()));
    paintText (g, { 16, getHeight() - 30, 300, 16 }, "Click ANIMATE to start and stop it.");
}

void AnimateOptions::followRollToggles()
{
    // A slider is disabled while its amount is rolled for each patch.
    amount.setEnabled (! amountRandomToggle.getToggleState());
    variance.setEnabled (! varianceRandomToggle.getToggleState());
}

void AnimateOptions::resetToDefaults()
{
    // The knob selection stays: it is the player's choice of knobs, not a setting of the movement.
    for (auto* control : std::initializer_list<callout::BoundOption*> {
             &speed, &amount, &amountRandomToggle, &variance, &varianceRandomToggle, &melodicToggle })
        control->resetToDefault();

    // The reset may have flipped either roll toggle, so the sliders are enabled or disabled again
    // to match.
    followRollToggles();
    call (reRoll);
    repaint();
}
