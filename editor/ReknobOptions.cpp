/*
 * Shows one slider and two switches, each bound to a stored option, with a button that puts all
 * three back to their defaults. The constructor and resized() both work from placements(), so the
 * controls that are added and those that are laid out come from one list. paint() draws only the
 * frame and the texts around them.
 */
#include "editor/ReknobOptions.h"

namespace vexlor
{
ReknobOptions::ReknobOptions (VexlorProcessor& owner)
    : processor (owner),
      parameters (owner.getParameterState()),
      amount (processor, options::rkAmount),
      melodicToggle (processor, options::rkMelodic, "Keep oscillators and sequencers musical"),
      animatorLocksToggle (processor, options::rkUseAnimLocks, "Use animator knob selection")
{
    callout::addPlaced (*this, placements());
    addAndMakeVisible (resetButton);

    animatorLocksToggle.setTooltip ("Follow All knobs, No knobs or Custom from ANIMATE, even while animation is stopped. "
                                    "Off ignores animator locks.");
    // The percentage in the caption is painted by this component and not by the slider, so each
    // change of the slider has to repaint it.
    amount.afterChange = [this] { repaint(); };
    resetButton.onClick = [this]
    {
        for (auto* control : std::initializer_list<callout::BoundOption*> { &amount, &melodicToggle, &animatorLocksToggle })
            control->resetToDefault();
        repaint();
    };

    setSize (width, height);
}

ReknobOptions::~ReknobOptions() = default;

std::vector<callout::Placement> ReknobOptions::placements()
{
    return { { amount, 16, 56, 20 }, { melodicToggle, 16, 88, 21 }, { animatorLocksToggle, 16, 116, 21 } };
}

void ReknobOptions::resized()
{
    callout::layOut (*this, placements());
    resetButton.setBounds (callout::resetButtonBounds (*this));
}

void ReknobOptions::paint (juce::Graphics& g)
{
    using namespace callout;
    paintFrame (g, "REKNOB");
    paintCaption (g, *this, 36, "How far the knobs move", percent (amount.getValue()));
    paintText (g, { 16, 148, 360, 16 }, "Uses All, None or Custom from ANIMATE.", readoutColour, 11.0f);
}
} // namespace vexlor
