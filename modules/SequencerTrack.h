#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"
#include "modules/SharedTables.h"
#include <array>
#include <cmath>

namespace vexlor
{
// A stage knob (0 to 10) spread over three octaves of a scale, from an octave below the root;
// the result is in volts at 1.2 V per octave (0.1 V per semitone).
inline float quantiseToScale (float value, int scaleIndex, int root) noexcept
{
    const auto& scale = scales[juce::jlimit (0, scaleCount - 1, scaleIndex)];
    const int c = scale.count;
    const int k = dsp::tableIndex (dsp::within (value, 0.0f, 10.0f) * 0.1f * (float) (3 * c), 3 * c);
    return (float) (scale.degrees[k % c] + 12 * (k / c) - 12 + juce::jlimit (0, 11, root)) * 0.1f;
}

// The parameters of one sequencer track of stageCount stages.
template <size_t stageCount>
struct TrackParameters
{
    std::atomic<float>* rate = nullptr;
    std::atomic<float>* steps = nullptr;
    std::atomic<float>* glide = nullptr;
    std::atomic<float>* run = nullptr;
    std::atomic<float>* root = nullptr;
    std::atomic<float>* scale = nullptr;
    std::atomic<float>* quantise = nullptr;
    std::array<std::atomic<float>*, stageCount> stages {};

    // The track's ids all start with trackId: "seqA" for track A of the sequencer "seq", the
    // instance name alone for a module with a single track.
    void fetch (juce::AudioProcessorValueTreeState& state, const juce::String& trackId)
    {
        rate = parameterById (state, trackId + ".rate");
        steps = parameterById (state, trackId + ".steps");
        glide = parameterById (state, trackId + ".glide");
        run = parameterById (state, trackId + ".run");
        root = parameterById (state, trackId + ".root");
        scale = parameterById (state, trackId + ".scale");
        quantise = parameterById (state, trackId + ".quant");
        for (size_t k = 0; k < stages.size(); ++k)
            stages[k] = parameterById (state, trackId + ".s" + juce::String ((int) k + 1));
    }
};

// One track of a step sequencer: an internal clock or a clock input steps through the stages,
// each step starts a 5 ms pulse, and the stage value (optionally quantised) glides to the output.
class SequencerTrack
{
public:
    static constexpr int maxStages = 16;

    // The track's parameters, read once per block.
    struct Settings
    {
        float stepsPerSecond = 0.0f;
        int steps = 1;
        float glideCoefficient = 1.0f;
        bool running = false;
        bool quantise = false;
        int root = 0;
        int scale = 0;
        int stageCount = maxStages; // 16 on a FlightPath track, 12 on an Orbit
        std::array<float, maxStages> stageValues {};
    };

    template <size_t stageCount>
    static Settings read (const TrackParameters<stageCount>& p, double sampleRate) noexcept
    {
        static_assert (stageCount <= (size_t) maxStages);
        Settings s;
        s.stageCount = (int) stageCount;
        s.stepsPerSecond = valueOf (p.rate);
        s.steps = juce::jlimit (1, s.stageCount, dsp::roundHalfAway (valueOf (p.steps)));
        const float glide = valueOf (p.glide);
        s.glideCoefficient = glide >= 0.001f ? dsp::onePoleCoefficient (sampleRate, glide * 0.25) : 1.0f;
        s.running = valueOf (p.run) > 0.5f;
        s.quantise = valueOf (p.quantise) > 0.5f;
        s.root = dsp::tableIndex (valueOf (p.root), 12);
        s.scale = dsp::tableIndex (valueOf (p.scale), scaleCount);
        for (int k = 0; k < s.stageCount; ++k)
            s.stageValues[(size_t) k] = valueOf (p.stages[(size_t) k]);
        return s;
    }

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        phase = 0.0f;
        glided = 0.0f;
        stageIndex = 0;
        pulseLeft = 0;
        clockEdge.previous = false;
        pulseLength = dsp::samplesInMilliseconds (sampleRate, 5);
    }

    void process (const Settings& s, const float* clock, float* cv, float* pulse, int n) noexcept
    {
        const float phaseStep = sampleRate > 0.0 ? (float) (s.stepsPerSecond / sampleRate) : 0.0f;
        float v = stageValue (s);
        const auto glide = [&] (float g) { return dsp::finiteOr (g + (v - g) * s.glideCoefficient, v); };

        // Stopped and not clocked: the stage holds, the glide settles on it and the pulse runs out.
        if (! s.running && clockEdge.staysLow (clock, n))
        {
            dsp::runUntilSettled (glided, n, glide, [cv] (int i, float g) { cv[i] = g; });
            dsp::countDownPulses (pulse, n, pulseLeft);
            return;
        }

        for (int i = 0; i < n; ++i)
        {
            bool advance = clockEdge (clock[i]);
            if (s.running && dsp::advancePhase (phase, phaseStep))
                advance = true;

            // The modulo also brings back a stage left beyond a step count lowered meanwhile.
            if (advance)
            {
                stageIndex = (stageIndex + 1) % s.steps;
                pulseLeft = pulseLength;
                v = stageValue (s);
            }

            glided = glide (glided);
            cv[i] = glided;

            pulse[i] = dsp::countDownPulse (pulseLeft);
        }
    }

    int stage() const noexcept { return stageIndex; }

private:
    // The voltage of the current stage, quantised when the track quantises.
    float stageValue (const Settings& s) const noexcept
    {
        const float v = s.stageValues[(size_t) juce::jmin (stageIndex, s.stageCount - 1)];
        return s.quantise ? quantiseToScale (v, s.scale, s.root) : v;
    }

    double sampleRate = 44100.0;
    float phase = 0.0f;   // cycles of the internal clock
    float glided = 0.0f;  // the output after glide
    int stageIndex = 0;
    int pulseLeft = 0;    // samples the pulse stays high
    int pulseLength = 220;
    dsp::EdgeDetector clockEdge;
};
} // namespace vexlor
