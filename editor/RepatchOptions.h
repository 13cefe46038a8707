#pragma once

#include "editor/OptionControls.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace vexlor
{
// REPATCH's options, in the call-out a right click on REPATCH opens: how dense and how melodic the
// new cabling is, how far knobs move, how much modulation is shared and layered, which modules
// must take part, whether the modules are reordered, and whether the animator's knob selection
// holds. Every change goes straight into the state tree, where the re-patch engine reads it.
class RepatchOptions : public juce::Component
{
public:
    explicit RepatchOptions (VexlorProcessor& processor);
    ~RepatchOptions() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int width = 392, height = 584;

    using Toggle = callout::OptionToggle;
    using Slider = callout::OptionSlider;

    VexlorProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    Slider density;
    Toggle densityRandomToggle;
    Slider melodic;
    Toggle melodicRandomToggle;
    Slider knobVariation, stacking;
    Toggle allModulesToggle, allOscillatorsToggle, reverbToggle, delayToggle, midiToggle, reorderToggle,
        flowOrderToggle, animatorLocksToggle;
    juce::TextButton resetButton { "RESET TO DEFAULTS" };

private:
    std::vector<callout::Placement> placements();
    void followStoredSwitches();
    void resetToDefaults();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RepatchOptions)
};
} // namespace vexlor
