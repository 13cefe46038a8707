#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vexlor
{
// Every automatable parameter of every module instance, in the host's parameter order: types in
// catalogue order, instances in pool order, then channels or tracks, then rows.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A continuous range whose centre value sits at the middle of the knob travel.
juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre);

constexpr int parameterCount = 4149;
} // namespace vexlor
