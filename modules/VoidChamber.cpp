#include "modules/VoidChamber.h"

namespace vexlor
{
namespace
{
enum InputPort { inL, inR };
enum OutputPort { outL, outR };

// Lengths of the network lines in seconds at size 1.
constexpr float lineSeconds[8] = { 0.0297f, 0.0371f, 0.0411f, 0.0437f, 0.0533f, 0.0613f, 0.0719f, 0.0833f };
constexpr double diffuserSeconds[4] = { 0.0051, 0.0079, 0.0127, 0.0157 };
constexpr float modulationHz = 0.9f;
constexpr int chunkLength = VoidChamber::chunkLength;
constexpr std::array<float, 8> inputPolarity { 0.7f, -0.7f, 0.7f, -0.7f, 0.7f, -0.7f, 0.7f, -0.7f };
} // namespace

VoidChamber::VoidChamber (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("inL", audio);
    addInput ("inR", audio);
    addOutput ("outL", audio);
    addOutput ("outR", audio);

    pre = parameter (state, ".pre");
    size = parameter (state, ".size");
    decay = parameter (state, ".decay");
    damp = parameter (state, ".damp");
    diffusion = parameter (state, ".diff");
    mod = parameter (state, ".mod");
    mix = parameter (state, ".mix");
}

void VoidChamber::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    preDelay.prepare (8 + dsp::wholeSamples (0.3 * newSampleRate));
    for (auto& line : lines)
        line.prepare (8 + dsp::wholeSamples (0.25 * newSampleRate));

    for (size_t k = 0; k < diffusers.size(); ++k)
    {
        auto& d = diffusers[k];
        d.length = juce::jmax (1, dsp::wholeSamples (newSampleRate * diffuserSeconds[k]));

        // Same length as before: keep the buffer, so a repeated prepare does not reallocate.
        if ((int) d.buffer.size() != d.length)
            d.buffer.assign ((size_t) d.length, 0.0f);
        else
            std::fill (d.buffer.begin(), d.buffer.end(), 0.0f);
        d.index = 0;
    }

    damped.fill (0.0f);
    modPhase = 0.0;
    smoothedSize = valueOf (size);

    longestBuffer = preDelay.mask + 1;
    for (auto& line : lines)
        longestBuffer = juce::jmax (longestBuffer, line.mask + 1);
    for (auto& d : diffusers)
        longestBuffer = juce::jmax (longestBuffer, d.length);
    quietSamples = longestBuffer;
}

bool VoidChamber::isAtRest() const noexcept
{
    return quietSamples >= longestBuffer && std::all_of (damped.begin(), damped.end(), dsp::isPositiveZero);
}

void VoidChamber::restFor (int n, double modStep) noexcept
{
    // What a block of silence through a network at rest changes: the modulation phase and the
    // buffer positions. The buffers hold +0 and would be written with +0.
    for (int i = 0; i < n; ++i)
        dsp::advancePhase (modPhase, modStep);

    preDelay.writeIndex = (preDelay.writeIndex + n) & preDelay.mask;
    for (auto& line : lines)
        line.writeIndex = (line.writeIndex + n) & line.mask;
    for (auto& d : diffusers)
        d.index = (d.index + n) % d.length;

    clearOutputs (n);
    reverbLevel.store (0.0f, std::memory_order_relaxed);
}

void VoidChamber::updateLineSettings (float decaySeconds) noexcept
{
    if (lineSettings.size == smoothedSize && lineSettings.decaySeconds == decaySeconds)
        return;

    // Each line loses 60 dB per decay time, whatever its length.
    const auto sr = (float) sampleRate;
    for (size_t j = 0; j < lineCount; ++j)
    {
        lineSettings.delaySamples[j] = smoothedSize * lineSeconds[j] * sr;
        lineSettings.gains[j] = std::pow (10.0f, -3.0f * smoothedSize * lineSeconds[j] / decaySeconds);
    }
    lineSettings.size = smoothedSize;
    lineSettings.decaySeconds = decaySeconds;
}

void VoidChamber::process (int n)
{
    n = clipToBuffer (n, outputs[outL].buffer);

    const double modStep = modulationHz / sampleRate;
    smoothedSize += (valueOf (size) - smoothedSize) * 0.05f;

    if (isAtRest() && isSilentInput (inL, n) && isSilentInput (inR, n))
    {
        restFor (n, modStep);
        return;
    }

    updateLineSettings (juce::jmax (valueOf (decay), 0.2f));

    BlockSettings b;
    b.preDelay = preDelay.limitDelay (juce::jmax ((float) sampleRate * valueOf (pre), 2.0f));
    b.dampCoefficient = dsp::lowPassCoefficient (sampleRate, valueOf (damp));
    b.diffusion = valueOf (diffusion);
    b.modAmount = valueOf (mod);
    b.modStep = modStep;
    b.wet = valueOf (mix);
    b.dry = 1.0f - b.wet;
    for (size_t j = 0; j < lineCount; ++j)
        b.steadyDelay[j] = lines[j].limitDelay (lineSettings.delaySamples[j] + 0.0f);

    float peak = 0.0f;
    std::uint32_t written = 0;

    for (int done = 0; done < n;)
    {
        const int length = juce::jmin (n - done, chunkFor (b));
        written |= processChunk (b, done, length, peak);
        done += length;
    }

    quietSamples = written == 0 ? juce::jmin (quietSamples + n, longestBuffer) : 0;
    reverbLevel.store (juce::jmin (2.0f * peak, 1.0f), std::memory_order_relaxed);
}

int VoidChamber::chunkFor (const BlockSettings& b) const noexcept
{
    // A chunk runs each stage over all its samples before the next stage, which gives what the
    // sample-by-sample order gives as long as no read in a stage needs a value that the same stage
    // writes later in the chunk. The pre-delay writes its whole chunk before reading, so its
    // writes must not come round to the oldest samples it still reads; the lines read their whole
    // chunk before writing, so every read must reach back past the chunk's first write.
    const int preDelayRoom = preDelay.mask + 1 - (int) std::ceil (b.preDelay) - 4;

    float shortest = *std::min_element (b.steadyDelay.begin(), b.steadyDelay.end());
    const float widestSwing = std::abs (b.modAmount) * 14.0f;
    for (size_t j : { (size_t) 0, (size_t) 3 })
        shortest = juce::jmin (shortest, lines[j].limitDelay (lineSettings.delaySamples[j] - widestSwing));
    const int lineRoom = (int) std::floor (shortest) - 2;

    return juce::jlimit (1, chunkLength, juce::jmin (preDelayRoom, lineRoom));
}

// Every write is checked: a non-finite input, or a patched loop running into overflow, would
// otherwise leave a value circulating in the network forever. Returns the bits of every value
// written, ORed.
std::uint32_t VoidChamber::processChunk (const BlockSettings& b, int start, int length, float& peak) noexcept
{
    const float* inputL = inputData (inL) + start;
    const float* inputR = inputData (inR) + start;
    float* outputL = outputData (outL) + start;
    float* outputR = outputData (outR) + start;
    std::uint32_t written = 0;

    // The mono send through the pre-delay, then through the four diffusers in turn.
    std::array<float, chunkLength> x;
    const int preStart = preDelay.writeIndex;
    for (int i = 0; i < length; ++i)
    {
        const float sent = dsp::finiteOr ((inputL[i] + inputR[i]) * 0.1f);
        written |= std::bit_cast<std::uint32_t> (sent);
        preDelay.writeAt ((preStart + i) & preDelay.mask, sent);
    }
    for (int i = 0; i < length; ++i)
        x[(size_t) i] = preDelay.readLimitedFrom ((preStart + i + 1) & preDelay.mask, b.preDelay);
    preDelay.writeIndex = (preStart + length) & preDelay.mask;

    for (auto& d : diffusers)
    {
        // In runs that do not wrap, so each run reads and writes every stored sample once.
        for (int done = 0; done < length;)
        {
            const int run = juce::jmin (length - done, d.length - d.index);
            float* stored = d.buffer.data() + d.index;
            float* through = x.data() + done;

            for (int i = 0; i < run; ++i)
            {
                const float y = dsp::finiteOr (stored[i] - b.diffusion * through[i]);
                stored[i] = dsp::finiteOr (b.diffusion * y + through[i]);
                written |= std::bit_cast<std::uint32_t> (stored[i]);
                through[i] = y;
            }

            d.index = d.index + run == d.length ? 0 : d.index + run;
            done += run;
        }
    }

    // Lines 1 and 4 wander slightly so the tail does not ring at fixed modes.
    std::array<std::array<float, chunkLength>, lineCount> delay;
    for (size_t j = 0; j < lineCount; ++j)
        std::fill_n (delay[j].begin(), length, b.steadyDelay[j]);
    for (int i = 0; i < length; ++i)
    {
        dsp::advancePhase (modPhase, b.modStep);
        if (b.modAmount != 0.0f) // without it both swings are ±0, which leaves the delays as they are
        {
            const float phi = dsp::twoPi * (float) modPhase;
            const float swing1 = std::sin (phi) * b.modAmount * 14.0f;
            const float swing4 = std::cos (phi) * b.modAmount * 10.0f;
            delay[0][(size_t) i] = lines[0].limitDelay (lineSettings.delaySamples[0] + swing1);
            delay[3][(size_t) i] = lines[3].limitDelay (lineSettings.delaySamples[3] + swing4);
        }
    }

    // Every line is read for the whole chunk before any is written; y[i] holds the eight lines'
    // values at sample i.
    const int lineStart = lines[0].writeIndex;
    const int mask = lines[0].mask;
    std::array<std::array<float, lineCount>, chunkLength> y;
    for (size_t j = 0; j < lineCount; ++j)
        lines[j].readLimitedRun<(size_t) chunkLength> (lineStart, delay[j].data(), &y[0][j], (int) lineCount, length);

    auto lowPassed = damped;
    const auto& gains = lineSettings.gains;

    for (int i = 0; i < length; ++i)
    {
        const auto& v = y[(size_t) i];

        // Householder reflection: subtracting a quarter of the sum keeps the mix lossless for
        // eight lines.
        float sum = 0.0f;
        for (size_t j = 0; j < lineCount; ++j)
            sum += v[j];
        const float quarterSum = 0.25f * sum;

        // Damping and feedback; even lines take the diffused input in phase, odd ones inverted.
        std::array<float, lineCount> fed;
        for (size_t j = 0; j < lineCount; ++j)
        {
            lowPassed[j] = dsp::finiteOr (lowPassed[j] + (v[j] - quarterSum - lowPassed[j]) * b.dampCoefficient);
            fed[j] = dsp::finiteOr (lowPassed[j] * gains[j] + inputPolarity[j] * x[(size_t) i]);
            written |= std::bit_cast<std::uint32_t> (fed[j]);
        }

        const int position = (lineStart + i) & mask;
        for (size_t j = 0; j < lineCount; ++j)
            lines[j].writeAt (position, fed[j]);

        const float left = dsp::finiteOr ((v[0] - v[2] + v[4] - v[6]) * 0.35f);
        const float right = dsp::finiteOr ((v[1] - v[3] + v[5] - v[7]) * 0.35f);
        outputL[i] = dsp::finiteOr (b.wet * 5.0f * left + b.dry * dsp::finiteOr (inputL[i]));
        outputR[i] = dsp::finiteOr (b.wet * 5.0f * right + b.dry * dsp::finiteOr (inputR[i]));
        peak = juce::jmax (peak, std::abs (left), std::abs (right));
    }

    damped = lowPassed;

    for (auto& line : lines)
        line.writeIndex = (lineStart + length) & mask;

    return written;
}
} // namespace vexlor
