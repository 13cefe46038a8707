#pragma once

#include "editor/OptionControls.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace vexlor
{
// REKNOB's options, in the call-out a right click on REKNOB opens: how far the knobs move, whether
// oscillators and sequencers stay musical, and whether the animator's knob selection holds.
class ReknobOptions : public juce::Component
{
public:
    explicit ReknobOptions (VexlorProcessor& processor);
    ~ReknobOptions() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int width = 392, height = 224;

    VexlorProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    callout::OptionSlider amount;
    callout::OptionToggle melodicToggle, animatorLocksToggle;
    juce::TextButton resetButton { "RESET TO DEFAULTS" };

private:
    std::vector<callout::Placement> placements();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReknobOptions)
};
} // namespace vexlor
