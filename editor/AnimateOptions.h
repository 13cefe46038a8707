#pragma once

#include "editor/OptionControls.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace vexlor
{
// Which knobs the animator moves: all, none, or the player's own choice (right-clicked knobs are
// held). Choosing all or none rewrites the held-knob set at once.
class AnimationKnobSelection : public juce::Component
{
public:
    AnimationKnobSelection (VexlorProcessor& processor, std::function<void()> refresh);
    ~AnimationKnobSelection() override;

    void resized() override;

    // "all" frees every knob and "none" holds every continuous one; "custom" keeps the held set.
    void setMode (const juce::String& mode);

    VexlorProcessor& processor;
    std::function<void()> refresh;
    juce::ToggleButton allButton { "All knobs" }, noneButton { "No knobs" }, customButton { "Custom (right-click a knob)" };

    static constexpr int radioGroup = 7311;
};
} // namespace vexlor

// ANIMATE's options, in the call-out a right click on ANIMATE opens: which knobs move, how fast,
// how far and how differently, and whether the movement stays musical. The animator follows every
// change at once through the callbacks.
class AnimateOptions : public juce::Component
{
public:
    AnimateOptions (VexlorProcessor& processor, std::function<void()> reRoll,
                    std::function<void()> speedChanged, std::function<void()> refresh);
    ~AnimateOptions() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int width = 392, height = 408;

    using Toggle = vexlor::callout::OptionToggle;
    using Slider = vexlor::callout::OptionSlider;

    VexlorProcessor& processor;
    std::function<void()> reRoll, speedChanged;
    vexlor::AnimationKnobSelection knobSelection;
    Slider speed, amount;
    Toggle amountRandomToggle;
    Slider variance;
    Toggle varianceRandomToggle, melodicToggle;
    juce::TextButton resetButton { "RESET TO DEFAULTS" };

private:
    std::vector<vexlor::callout::Placement> placements();
    void followRollToggles();
    void resetToDefaults();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimateOptions)
};
