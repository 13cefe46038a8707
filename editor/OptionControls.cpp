/*
 * Callout controls that edit the options in the processor's state, with the layout and drawing
 * they share. A control reads its stored value once, when it is built, and from then on writes
 * each change back at once, then calls its afterClick or afterChange if one is set. resetToDefault
 * removes the stored property and shows the fallback without a notification, so neither the write
 * nor that follow-up runs.
 */
#include "editor/OptionControls.h"
#include "panels/Theme.h"

namespace vexlor::callout
{
OptionToggle::OptionToggle (VexlorProcessor& owner, options::Switch switchOption, const juce::String& caption)
    : juce::ToggleButton (caption), option (switchOption), processor (owner)
{
    setColour (juce::ToggleButton::textColourId, captionColour);
    setColour (juce::ToggleButton::tickColourId, currentTheme.accent);
    setToggleState (options::read (processor.getParameterState().state, option), juce::dontSendNotification);

    onClick = [this]
    {
        // The button has already flipped when onClick runs, so this is the new state.
        processor.setStateProperty (option.key, getToggleState());
        if (afterClick)
            afterClick();
    };
}

void OptionToggle::resetToDefault()
{
    processor.removeStateProperty (option.key);
    setToggleState (option.fallback, juce::dontSendNotification);
}

//==============================================================================
namespace
{
void setUpHorizontal (juce::Slider& slider, double lowest, double highest)
{
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (lowest, highest, 0.01);
}
} // namespace

OptionSlider::OptionSlider (VexlorProcessor& owner, options::Amount amount)
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), option (amount), processor (owner)
{
    // The range comes before the value, which a slider confines to its range. onValueChange is set
    // last, so building the control writes nothing.
    setUpHorizontal (*this, option.lowest, option.highest);
    setValue (options::read (processor.getParameterState().state, option), juce::dontSendNotification);

    onValueChange = [this]
    {
        processor.setStateProperty (option.key, getValue());
        if (afterChange)
            afterChange();
    };
}

void OptionSlider::resetToDefault()
{
    processor.removeStateProperty (option.key);
    setValue (option.fallback, juce::dontSendNotification);
}

//==============================================================================
OptionRangeSlider::OptionRangeSlider (VexlorProcessor& owner, options::Amount lowerAmount, options::Amount upperAmount)
    : juce::Slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox),
      lower (lowerAmount), upper (upperAmount), processor (owner)
{
    setUpHorizontal (*this, lower.lowest, upper.highest);

    // A stored pair out of order is shown in order, as the slider can only hold it so.
    const auto low = options::read (processor.getParameterState().state, lower);
    const auto high = options::read (processor.getParameterState().state, upper);
    // Stored values of 0.7 and 0.3 show as 0.3 to 0.7; the state keeps its order until a thumb is
    // moved.
    setMinAndMaxValues (std::min (low, high), std::max (low, high), juce::dontSendNotification);

    onValueChange = [this]
    {
        // One callback serves both thumbs, so both ends are written whichever moved. The edit
        // object lives to the end of the callback and spans the two writes and afterChange.
        const VexlorProcessor::PatchEdit patchEdit (processor);
        processor.setStateProperty (lower.key, getMinValue());
        processor.setStateProperty (upper.key, getMaxValue());
        if (afterChange)
            afterChange();
    };
}

void OptionRangeSlider::resetToDefault()
{
    const VexlorProcessor::PatchEdit patchEdit (processor);
    processor.removeStateProperty (lower.key);
    processor.removeStateProperty (upper.key);
    setMinAndMaxValues (lower.fallback, upper.fallback, juce::dontSendNotification);
}

//==============================================================================
void addPlaced (juce::Component& callout, const std::vector<Placement>& placements)
{
    for (const auto& placed : placements)
        callout.addAndMakeVisible (placed.control);
}

void layOut (const juce::Component& callout, const std::vector<Placement>& placements)
{
    // Each control stretches to 16 pixels from the right edge: in a callout 300 wide, one at x =
    // 100 gets 184. The callout therefore needs its width first.
    for (const auto& placed : placements)
        placed.control.setBounds (placed.x, placed.y, callout.getWidth() - placed.x - 16, placed.height);
}

//==============================================================================
void paintFrame (juce::Graphics& g, const juce::String& title)
{
    g.fillAll (background);
    g.setColour (readableTextOn (background, currentTheme.accent));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (title, 16, 10, 200, 18, juce::Justification::centredLeft);
}

void paintCaption (juce::Graphics& g, const juce::Component& callout, int y, const juce::String& caption,
                   const juce::String& readout, int captionWidth, juce::Colour colour)
{
    paintText (g, { 16, y, captionWidth, 16 }, caption, colour, 11.0f);
    // The readout also keeps 16 pixels clear on the right, running from 184 to 284 in a callout
    // 300 wide; an empty one is not drawn.
    if (readout.isNotEmpty())
        paintText (g, { callout.getWidth() - 116, y, 100, 16 }, readout, readoutColour, 11.0f, juce::Justification::centredRight);
}

void paintText (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                float height, juce::Justification justification)
{
    g.setFont (juce::Font (height));
    g.setColour (colour);
    g.drawText (text, area, justification);
}

juce::String percent (double value)
{
    // Rounds to the nearest whole percent, halves away from zero: 0.125 becomes 13%.
    return juce::String (std::lround (value * 100.0)) + "%";
}

juce::Rectangle<int> resetButtonBounds (const juce::Component& callout)
{
    // Sits 16 pixels from the right edge and 10 from the bottom: a callout of 300 by 200 puts its
    // top-left corner at (150, 166).
    return { callout.getWidth() - 150, callout.getHeight() - 34, 134, 24 };
}
} // namespace vexlor::callout
