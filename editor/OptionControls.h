#pragma once

#include "engine/VexlorProcessor.h"
#include "generators/ToolOptions.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

// The pieces the option call-outs of RANDOM, REPATCH, REKNOB and ANIMATE are built from: controls
// bound to one option of the state tree, and the call-outs' common look. A bound control shows the
// stored value (or the option's default) and writes its key only when the player moves it.
namespace vexlor::callout
{
// What RESET TO DEFAULTS does to every bound control: forget the stored key(s) and show the
// default, storing nothing.
class BoundOption
{
public:
    virtual ~BoundOption() = default;
    virtual void resetToDefault() = 0;
};

// A toggle bound to a switch: a click stores the key as a bool, then runs afterClick.
class OptionToggle : public juce::ToggleButton,
                     public BoundOption
{
public:
    OptionToggle (VexlorProcessor& processor, options::Switch option, const juce::String& text);

    void resetToDefault() override;

    std::function<void()> afterClick;
    const options::Switch option;

private:
    VexlorProcessor& processor;
};

// A horizontal slider without text box over an amount's range in steps of 0.01: a move stores
// the key as a double, then runs afterChange.
class OptionSlider : public juce::Slider,
                     public BoundOption
{
public:
    OptionSlider (VexlorProcessor& processor, options::Amount option);

    void resetToDefault() override;

    std::function<void()> afterChange;
    const options::Amount option;

private:
    VexlorProcessor& processor;
};

// A horizontal two-value slider over a lower and an upper amount sharing one range: a move of
// either handle stores both keys. The slider itself keeps the lower value at or below the upper.
class OptionRangeSlider : public juce::Slider,
                          public BoundOption
{
public:
    OptionRangeSlider (VexlorProcessor& processor, options::Amount lower, options::Amount upper);

    void resetToDefault() override;

    std::function<void()> afterChange;
    const options::Amount lower, upper;

private:
    VexlorProcessor& processor;
};

// Where a control sits: at (x, y), reaching to 16 pixels from the call-out's right edge.
struct Placement
{
    juce::Component& control;
    int x, y, height;
};

// Adds every placed control to the call-out, visible.
void addPlaced (juce::Component& callout, const std::vector<Placement>& placements);
void layOut (const juce::Component& callout, const std::vector<Placement>& placements);

// The look every call-out shares.
inline const juce::Colour background { 0xff1a1a1f };
inline const juce::Colour captionColour { 0xffd8d6d0 };
inline const juce::Colour readoutColour { 0xff8f8d96 };
inline const juce::Colour footerColour { 0xff6a6870 };

// The background and the title in the finish's accent.
void paintFrame (juce::Graphics& g, const juce::String& title);

// A caption line at the left and, when given, its value read-out at the right edge.
void paintCaption (juce::Graphics& g, const juce::Component& callout, int y, const juce::String& caption,
                   const juce::String& readout = {}, int captionWidth = 240, juce::Colour colour = captionColour);

// One line of text; by default a footer note.
void paintText (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour = footerColour,
                float height = 10.0f, juce::Justification justification = juce::Justification::centredLeft);

// A value from 0 to 1 as a whole percentage: 0.45 reads "45%".
juce::String percent (double value);

// The RESET TO DEFAULTS button's place at the call-out's lower right.
juce::Rectangle<int> resetButtonBounds (const juce::Component& callout);
} // namespace vexlor::callout
