/*
 * Declares a module that ties one set of twelve-stage parameters to one sequencer and publishes
 * the stage reached after each block in currentStep.
 */
#pragma once

#include "engine/Module.h"
#include "modules/SequencerTrack.h"

namespace vexlor
{
// Twelve-stage step sequencer.
class Orbit : public Module
{
public:
    Orbit (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<int> currentStep { 0 };

private:
    TrackParameters<12> track {};
    SequencerTrack sequencer;
};
} // namespace vexlor
