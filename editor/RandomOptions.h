#pragma once

#include "editor/OptionControls.h"
#include <juce_audio_processors/juce_audio_processors.h>

// RANDOM's options, in the call-out a right click on RANDOM opens: how densely a fresh patch is
// cabled, how full the case gets, what the roll may change besides the patch, and what it always
// includes. Every change goes straight into the state tree, where the random patch generator reads it.
class RandomOptions : public juce::Component
{
public:
    explicit RandomOptions (VexlorProcessor& processor);
    ~RandomOptions() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int width = 388, height = 468;

    using Toggle = vexlor::callout::OptionToggle;
    using Slider = vexlor::callout::OptionSlider;
    using RangeSlider = vexlor::callout::OptionRangeSlider;

    VexlorProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    RangeSlider patchRange;
    Toggle caseSizeToggle, caseVaryToggle;
    RangeSlider caseRange;
    Toggle themeToggle, cableWayToggle, midiToggle, reverbToggle, delayToggle;
    Slider knobVariation, cableStacking;
    juce::TextButton resetButton { "RESET TO DEFAULTS" };

private:
    std::vector<vexlor::callout::Placement> placements();
    void followCaseVary();
    void resetToDefaults();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomOptions)
};
