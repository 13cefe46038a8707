#include "modules/TimeRift.h"
#include "modules/SharedTables.h"
#include "modules/Tanh.h"

namespace vexlor
{
namespace
{
enum InputPort { inA, inB, tcvA, tcvB };
enum OutputPort { outA, outB };

constexpr float shortestTime = 0.005f; // seconds
constexpr float longestTime = 2.6f;    // seconds; the lines hold 3 s so the cubic read stays inside

// Length of a tempo division from its (truncated) choice index.
float beatsOf (float divisionIndex) noexcept
{
    return tempoDivisions[dsp::tableIndex (divisionIndex, tempoDivisionCount)].beats;
}

// A control voltage of 10 V doubles the base time, -10 V would stop it.
float targetTime (float cv, float baseTime) noexcept
{
    const float t = (cv * 0.1f + 1.0f) * baseTime;
    return std::isnan (t) ? baseTime : juce::jlimit (shortestTime, longestTime, t);
}

// What a line's lamp shows of its peak.
float shownLevel (float peak) noexcept { return juce::jmin (1.5f * peak, 1.0f); }
} // namespace

TimeRift::TimeRift (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("inA", audio);
    addInput ("inB", audio);
    addInput ("tcvA", controlVoltage);
    addInput ("tcvB", controlVoltage);
    addOutput ("outA", audio);
    addOutput ("outB", audio);

    timeA = parameter (state, ".timeA");
    timeB = parameter (state, ".timeB");
    feedback = parameter (state, ".fb");
    crossFeed = parameter (state, ".xfeed");
    damp = parameter (state, ".damp");
    modRate = parameter (state, ".modrate");
    modDepth = parameter (state, ".moddepth");
    mix = parameter (state, ".mix");
    sync = parameter (state, ".sync");
    divA = parameter (state, ".divA");
    divB = parameter (state, ".divB");
    tempo = parameter (state, ".tempo");
    pingPong = parameter (state, ".pingpong");
}

void TimeRift::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    const int minimumLength = 8 + dsp::wholeSamples (3.0 * newSampleRate);
    const float startTimes[2] = { valueOf (timeA), valueOf (timeB) };

    for (size_t k = 0; k < lines.size(); ++k)
    {
        lines[k].samples.prepare (minimumLength);
        lines[k].smoothedTime = (double) startTimes[k];
        lines[k].damped = 0.0f;
        lines[k].lowCut = 0.0f;
        lines[k].baseTime.reset (newSampleRate, 0.03, 1.0e-6);
    }

    modPhase = 0.0;
    timeSmoothing = dsp::preciseOnePoleCoefficient (newSampleRate, 0.08);
    quietSamples = lines[0].samples.mask + 1;
    for (auto* glide : { &feedbackGlide, &crossFeedGlide, &wetGlide, &depthGlide })
        glide->reset();
}

bool TimeRift::isAtRest() const noexcept
{
    return quietSamples > lines[0].samples.mask && quietSamples > lines[1].samples.mask
        && std::all_of (lines.begin(), lines.end(), [] (const Line& line)
                        { return dsp::isPositiveZero (line.damped) && dsp::isPositiveZero (line.lowCut); });
}

void TimeRift::restFor (int n, float baseTimeA, float baseTimeB, double modStep) noexcept
{
    const float* cvA = inputData (tcvA);
    const float* cvB = inputData (tcvB);
    double glideA = lines[0].smoothedTime, glideB = lines[1].smoothedTime, phase = modPhase;

    for (int i = 0; i < n; ++i)
    {
        glideA = dsp::followStep (glideA, targetTime (cvA[i], baseTimeA), timeSmoothing);
        glideB = dsp::followStep (glideB, targetTime (cvB[i], baseTimeB), timeSmoothing);
        dsp::advancePhase (phase, modStep);
    }

    lines[0].smoothedTime = glideA;
    lines[1].smoothedTime = glideB;
    modPhase = phase;

    for (auto& line : lines)
        line.samples.writeIndex = (line.samples.writeIndex + n) & line.samples.mask;

    clearOutputs (n);
    for (size_t k = 0; k < delayLevels.size(); ++k)
        showPeak (delayLevels[k], delayPeaks[k], 0.0f, shownLevel);
}

void TimeRift::process (int n)
{
    n = clipToBuffer (n, outputs[outA].buffer);

    float baseTimeA = valueOf (timeA);
    float baseTimeB = valueOf (timeB);

    if (valueOf (sync) > 0.5f)
    {
        // A host tempo of 1 bpm or less means the host gave none.
        const double host = hostBpm.load (std::memory_order_relaxed);
        const auto bpm = (float) juce::jlimit (20.0, 300.0, host > 1.0 ? host : (double) valueOf (tempo));
        baseTimeA = beatsOf (valueOf (divA)) * 60.0f / bpm;
        baseTimeB = beatsOf (valueOf (divB)) * 60.0f / bpm;
    }

    const double modStep = valueOf (modRate) / sampleRate;
    feedbackGlide.next (valueOf (feedback), n, sampleRate);
    crossFeedGlide.next (valueOf (crossFeed), n, sampleRate);
    wetGlide.next (valueOf (mix), n, sampleRate);
    depthGlide.next (valueOf (modDepth) * 0.001f, n, sampleRate); // ms to s

    bool basesSettled = lines[0].baseTime.settledAt (baseTimeA);
    basesSettled &= lines[1].baseTime.settledAt (baseTimeB);

    if (isAtRest() && isSilentInput (inA, n) && isSilentInput (inB, n))
    {
        // Lines at rest are heard nowhere, so their base times may as well arrive.
        lines[0].baseTime.value = baseTimeA;
        lines[1].baseTime.value = baseTimeB;
        restFor (n, baseTimeA, baseTimeB, modStep);
        return;
    }

    const bool pingPongOn = valueOf (pingPong) > 0.5f;
    const float dampCoefficient = dsp::lowPassCoefficient (sampleRate, valueOf (damp));
    const auto lowCutCoefficient = (float) (1.0 - std::exp (-345.5752 / sampleRate)); // 55 Hz

    const float* cvA = inputData (tcvA);
    const float* cvB = inputData (tcvB);
    float* outputA = outputData (outA);
    float* outputB = outputData (outB);
    auto& lineA = lines[0];
    auto& lineB = lines[1];
    float peakA = 0.0f, peakB = 0.0f;
    std::uint32_t written = 0; // the bits of every value written, ORed

    // The block runs in chunks, stage by stage: the glides, the modulation and the delays, then
    // every read, then the feedback filters, then the saturation of the whole chunk at once, then
    // the writes. That gives what sample-by-sample order gives as long as no read needs a value
    // written in the same chunk, so a chunk ends before the first sample whose delay reaches
    // into it (a delay of d samples reads nothing newer than the write d - 1 samples back).
    constexpr int chunkLength = 64;
    std::array<double, chunkLength> baseA, baseB, glideA, glideB, phaseAt;
    std::array<float, chunkLength> delayA, delayB, a, b, sentA, sentB;

    dsp::withGlides ([&] (const auto& feedbackAt, const auto& crossFeedAt, const auto& wetAt, const auto& depth)
    {
        for (int done = 0; done < n;)
        {
            int length = juce::jmin (chunkLength, n - done);
            double glideOfA = lineA.smoothedTime, glideOfB = lineB.smoothedTime, phase = modPhase;

            for (int i = 0; i < length; ++i)
            {
                baseA[(size_t) i] = basesSettled ? baseTimeA : lineA.baseTime.followTo (baseTimeA);
                baseB[(size_t) i] = basesSettled ? baseTimeB : lineB.baseTime.followTo (baseTimeB);
                glideOfA = dsp::followStep (glideOfA, targetTime (cvA[done + i], (float) baseA[(size_t) i]), timeSmoothing);
                glideOfB = dsp::followStep (glideOfB, targetTime (cvB[done + i], (float) baseB[(size_t) i]), timeSmoothing);
                dsp::advancePhase (phase, modStep);
                glideA[(size_t) i] = glideOfA;
                glideB[(size_t) i] = glideOfB;
                phaseAt[(size_t) i] = phase;

                // Sine on A, cosine on B: the two lines never bend their pitch in step.
                const float phi = dsp::twoPi * (float) phase;
                delayA[(size_t) i] = lineA.delayFor (glideOfA, std::sin (phi) * depth[done + i], sampleRate);
                delayB[(size_t) i] = lineB.delayFor (glideOfB, std::cos (phi) * depth[done + i], sampleRate);
            }

            for (int i = 1; i < length; ++i)
            {
                if (delayA[(size_t) i] <= (float) (i + 1) || delayB[(size_t) i] <= (float) (i + 1))
                {
                    length = i;
                    break;
                }
            }

            lineA.smoothedTime = glideA[(size_t) length - 1];
            lineB.smoothedTime = glideB[(size_t) length - 1];
            lineA.baseTime.value = baseA[(size_t) length - 1];
            lineB.baseTime.value = baseB[(size_t) length - 1];
            modPhase = phaseAt[(size_t) length - 1];

            const int firstWrite = lineA.samples.writeIndex;
            for (int i = 0; i < length; ++i)
            {
                a[(size_t) i] = lineA.samples.readLimitedFrom ((firstWrite + i) & lineA.samples.mask, delayA[(size_t) i]);
                b[(size_t) i] = lineB.samples.readLimitedFrom ((firstWrite + i) & lineB.samples.mask, delayB[(size_t) i]);
            }

            const float* inputA = inputData (inA) + done;
            const float* inputB = inputData (inB) + done;

            for (int i = 0; i < length; ++i)
            {
                const float fromA = a[(size_t) i], fromB = b[(size_t) i];
                const float fb = feedbackAt[done + i], xfeed = crossFeedAt[done + i];
                const float sourceA = pingPongOn ? fb * fromB : fb * (xfeed * fromB + (1.0f - xfeed) * fromA);
                const float sourceB = pingPongOn ? fb * fromA : fb * (xfeed * fromA + (1.0f - xfeed) * fromB);
                const float feedbackA = lineA.filterFeedback (sourceA, dampCoefficient, lowCutCoefficient);
                const float feedbackB = lineB.filterFeedback (sourceB, dampCoefficient, lowCutCoefficient);

                // Ping-pong feeds both inputs into A, so every sound starts on A and then alternates.
                const float sendA = (pingPongOn ? inputA[i] + inputB[i] : inputA[i]) * 0.2f;
                const float sendB = pingPongOn ? 0.0f : inputB[i] * 0.2f;
                sentA[(size_t) i] = feedbackA + sendA;
                sentB[(size_t) i] = feedbackB + sendB;
            }

            // tanh keeps the lines within +-1 whatever the feedback; a NaN input writes silence.
            dsp::tanh (sentA.data(), sentA.data(), length);
            dsp::tanh (sentB.data(), sentB.data(), length);

            float* toA = outputA + done;
            float* toB = outputB + done;
            for (int i = 0; i < length; ++i)
            {
                const float writtenA = dsp::finiteOr (sentA[(size_t) i]);
                const float writtenB = dsp::finiteOr (sentB[(size_t) i]);
                lineA.samples.write (writtenA);
                lineB.samples.write (writtenB);
                written |= std::bit_cast<std::uint32_t> (writtenA) | std::bit_cast<std::uint32_t> (writtenB);

                const float wet = wetAt[done + i], dry = 1.0f - wet;
                toA[i] = wet * 5.0f * a[(size_t) i] + dry * dsp::finiteOr (inputA[i]);
                toB[i] = wet * 5.0f * b[(size_t) i] + dry * dsp::finiteOr (inputB[i]);

                peakA = juce::jmax (peakA, std::abs (a[(size_t) i]));
                peakB = juce::jmax (peakB, std::abs (b[(size_t) i]));
            }

            done += length;
        }
    }, feedbackGlide, crossFeedGlide, wetGlide, depthGlide);

    quietSamples = written == 0 ? juce::jmin (quietSamples + n, lineA.samples.mask + 1) : 0;
    showPeak (delayLevels[0], delayPeaks[0], peakA, shownLevel);
    showPeak (delayLevels[1], delayPeaks[1], peakB, shownLevel);
}
} // namespace vexlor
