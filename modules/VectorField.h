#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Quad panner: four sources circling in a field between four speakers.
class VectorField : public Module
{
public:
    VectorField (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::array<std::atomic<float>, 4> sourceLevels {}, sourceX {}, sourceY {};

private:
    std::array<float, 4> sourcePeaks {}; // of this host buffer's runs so far

    std::array<std::atomic<float>*, 4> level {};
    std::array<std::atomic<float>*, 4> angle {};
    std::array<std::atomic<float>*, 4> radius {};
    std::array<std::atomic<float>*, 4> rate {};
    std::array<std::atomic<float>*, 4> reverse {};

    std::array<float, 4> rotationPhase {}; // cycles, in [0, 1)
    std::array<dsp::KnobGlide, 4> levelGlide, angleGlide, radiusGlide;
};
} // namespace vexlor
