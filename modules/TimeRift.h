#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Dual delay with feedback, cross-feed, damping, modulation, tempo sync and ping-pong.
class TimeRift : public Module
{
public:
    TimeRift (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    // The host tempo, stored by the block callback every block; 0 when the host gives none.
    std::atomic<double> hostBpm { 0.0 };
    std::array<std::atomic<float>, 2> delayLevels {};

private:
    std::array<float, 2> delayPeaks {}; // of this host buffer's runs so far

    friend struct TimeRiftInspector; // tests look at the lines' buffers

    struct Line
    {
        dsp::DelayLine samples;
        double smoothedTime = 0.0; // seconds; in float an 80 ms glide stalls samples short of its target

        // The time the knob or the tempo sets (seconds), followed before the 80 ms glide, so
        // that a moved knob changes the read speed smoothly instead of in one jump.
        dsp::SettlingGlide baseTime;
        float damped = 0.0f;       // damping low-pass
        float lowCut = 0.0f;       // 55 Hz low-pass, subtracted to keep the feedback free of rumble

        // The delay in samples, limited, at a smoothed time plus a modulation swing (seconds).
        float delayFor (double time, float swing, double sampleRate) const noexcept
        {
            return samples.limitDelay ((float) (juce::jmax ((double) swing + time, 0.002) * sampleRate));
        }

        // The feedback source, damped and low-cut, ready to be written back.
        float filterFeedback (float source, float dampCoefficient, float lowCutCoefficient) noexcept
        {
            damped = dsp::finiteOr (damped + (source - damped) * dampCoefficient);
            lowCut = dsp::finiteOr (lowCut + (damped - lowCut) * lowCutCoefficient);
            return damped - lowCut;
        }
    };

    // True when both lines and their filters hold +0, so silence in gives exactly silence out.
    bool isAtRest() const noexcept;

    // A block of silence into lines at rest: only the time glides and the modulation move.
    void restFor (int n, float baseTimeA, float baseTimeB, double modStep) noexcept;

    std::array<Line, 2> lines;
    double timeSmoothing = 0.0; // one-pole coefficient of an 80 ms glide
    double modPhase = 0.0;      // cycles; a slow rate needs more precision than a float near 1
    dsp::KnobGlide feedbackGlide, crossFeedGlide, wetGlide, depthGlide;

    // Consecutive samples, in whole blocks, for which both lines were written with +0; once it
    // reaches the line length every sample in them is +0.
    int quietSamples = 0;

    std::atomic<float>* timeA = nullptr;
    std::atomic<float>* timeB = nullptr;
    std::atomic<float>* feedback = nullptr;
    std::atomic<float>* crossFeed = nullptr;
    std::atomic<float>* damp = nullptr;
    std::atomic<float>* modRate = nullptr;
    std::atomic<float>* modDepth = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* sync = nullptr;
    std::atomic<float>* divA = nullptr;
    std::atomic<float>* divB = nullptr;
    std::atomic<float>* tempo = nullptr;
    std::atomic<float>* pingPong = nullptr;
};
} // namespace vexlor
