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

// How fast a moved size or pre-delay reaches its new read positions: slow enough that the pitch
// of what the lines hold bends by a few per cent, not by octaves.
constexpr double settlingSeconds = 0.1;

// How close a moving pre-delay comes before it lands on its knob: the last step moves a 20 kHz
// wave by a fraction of a thousandth of its period, at any sample rate.
constexpr double preDelayLandingSeconds = 2.0e-8;

// What the lamp shows of the wet signal's peak.
float shownLevel (float peak) noexcept { return juce::jmin (2.0f * peak, 1.0f); }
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
    sizeGlide.reset (newSampleRate, settlingSeconds, 1.0e-6);
    preDelayGlide.reset (newSampleRate, settlingSeconds, preDelayLandingSeconds * newSampleRate);
    for (auto* glide : { &dampingGlide, &diffusionGlide, &modGlide, &wetGlide, &decayGlide })
        glide->reset();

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
    showPeak (reverbLevel, reverbPeak, 0.0f, shownLevel);
}

void VoidChamber::updateLineSettings (float sizeNow, float decaySeconds) noexcept
{
    if (lineSettings.size == sizeNow && lineSettings.decaySeconds == decaySeconds)
        return;

    const auto sr = (float) sampleRate;
    for (size_t j = 0; j < lineCount; ++j)
        lineSettings.delaySamples[j] = sizeNow * lineSeconds[j] * sr;
    lineSettings.gains = lineGains (sizeNow, decaySeconds);
    lineSettings.size = sizeNow;
    lineSettings.decaySeconds = decaySeconds;
}

// Each line loses 60 dB per decay time, whatever its length.
std::array<float, 8> VoidChamber::lineGains (float sizeNow, float decaySeconds) noexcept
{
    std::array<float, lineCount> gains;
    for (size_t j = 0; j < lineCount; ++j)
        gains[j] = std::pow (10.0f, -3.0f * sizeNow * lineSeconds[j] / decaySeconds);
    return gains;
}

void VoidChamber::process (int n)
{
    n = clipToBuffer (n, outputs[outL].buffer);

    BlockSettings b;
    b.size = valueOf (size);
    b.preDelay = preDelay.limitDelay (juce::jmax ((float) sampleRate * valueOf (pre), 2.0f));
    b.modStep = modulationHz / sampleRate;

    bool gliding = ! sizeGlide.settledAt (b.size);
    gliding |= ! preDelayGlide.settledAt (b.preDelay);
    gliding |= dampingGlide.next (dsp::lowPassCoefficient (sampleRate, valueOf (damp)), n, sampleRate);
    gliding |= diffusionGlide.next (valueOf (diffusion), n, sampleRate);
    gliding |= modGlide.next (valueOf (mod), n, sampleRate);
    gliding |= wetGlide.next (valueOf (mix), n, sampleRate);
    gliding |= decayGlide.next (juce::jmax (valueOf (decay), 0.2f), n, sampleRate);

    updateLineSettings (b.size, decayGlide.target());

    if (isAtRest() && isSilentInput (inL, n) && isSilentInput (inR, n))
    {
        // Nothing is heard of a network at rest, so its read positions may as well arrive.
        sizeGlide.arriveAt (b.size);
        preDelayGlide.arriveAt (b.preDelay);
        glidingGains = lineSettings.gains;
        restFor (n, b.modStep);
        return;
    }

    b.dampCoefficient = dampingGlide.target();
    b.diffusion = diffusionGlide.target();
    b.modAmount = modGlide.target();
    b.wet = wetGlide.target();
    b.dry = 1.0f - b.wet;
    for (size_t j = 0; j < lineCount; ++j)
        b.steadyDelay[j] = lines[j].limitDelay (lineSettings.delaySamples[j] + 0.0f);

    float peak = 0.0f;
    std::uint32_t written = 0;
    ChunkGlides g;

    for (int done = 0; done < n;)
    {
        int length;
        if (gliding)
        {
            // The chunk must hold for the widest setting it may reach.
            const float widestMod = juce::jmax (std::abs (modGlide[done]), std::abs (b.modAmount));
            length = juce::jmin (n - done, chunkFor (preDelayGlide.highestOnWayTo (b.preDelay),
                                                     sizeGlide.lowestOnWayTo (b.size), widestMod));
            glideChunk (g, b, done, length);
            written |= processChunk<true> (b, g, done, length, peak);
        }
        else
        {
            length = juce::jmin (n - done, chunkFor (b.preDelay, b.size, std::abs (b.modAmount)));
            written |= processChunk<false> (b, g, done, length, peak);
        }
        done += length;
    }

    if (! gliding)
        glidingGains = lineSettings.gains;

    quietSamples = written == 0 ? juce::jmin (quietSamples + n, longestBuffer) : 0;
    showPeak (reverbLevel, reverbPeak, peak, shownLevel);
}

int VoidChamber::chunkFor (float longestPreDelay, float smallestSize, float widestMod) const noexcept
{
    // A chunk runs each stage over all its samples before the next stage, which gives what the
    // sample-by-sample order gives as long as no read in a stage needs a value that the same stage
    // writes later in the chunk. The pre-delay writes its whole chunk before reading, so its
    // writes must not come round to the oldest samples it still reads; the lines read their whole
    // chunk before writing, so every read must reach back past the chunk's first write.
    const int preDelayRoom = preDelay.mask + 1 - (int) std::ceil (longestPreDelay) - 4;

    const auto sr = (float) sampleRate;
    const float widestSwing = widestMod * 14.0f;
    float shortest = std::numeric_limits<float>::max();
    for (size_t j = 0; j < lineCount; ++j)
    {
        const float swing = j == 0 || j == 3 ? widestSwing : 0.0f;
        shortest = juce::jmin (shortest, lines[j].limitDelay (smallestSize * lineSeconds[j] * sr - swing));
    }
    const int lineRoom = (int) std::floor (shortest) - 2;

    return juce::jlimit (1, chunkLength, juce::jmin (preDelayRoom, lineRoom));
}

// The settings of the chunk's samples while something glides: the size and pre-delay follow their
// knobs sample by sample, the other knobs glide, and the lines' gains move in a straight line from
// where they stood to where the chunk's last size and decay put them.
void VoidChamber::glideChunk (ChunkGlides& g, const BlockSettings& b, int start, int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        const auto at = (size_t) i;
        g.preDelay[at] = preDelayGlide.follow (b.preDelay);
        g.size[at] = sizeGlide.follow (b.size);
        g.damping[at] = dampingGlide[start + i];
        g.diffusion[at] = diffusionGlide[start + i];
        g.modAmount[at] = modGlide[start + i];
        g.wet[at] = wetGlide[start + i];
    }

    g.fromGains = glidingGains;
    g.toGains = lineGains (g.size[(size_t) length - 1], decayGlide[start + length - 1]);
    glidingGains = g.toGains;
}

// Every write is checked: a non-finite input, or a patched loop running into overflow, would
// otherwise leave a value circulating in the network forever. Returns the bits of every value
// written, ORed.
template <bool gliding>
std::uint32_t VoidChamber::processChunk (const BlockSettings& b, const ChunkGlides& g, int start, int length, float& peak) noexcept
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
        x[(size_t) i] = preDelay.readLimitedFrom ((preStart + i + 1) & preDelay.mask, gliding ? g.preDelay[(size_t) i] : b.preDelay);
    preDelay.writeIndex = (preStart + length) & preDelay.mask;

    for (auto& d : diffusers)
    {
        // In runs that do not wrap, so each run reads and writes every stored sample once.
        for (int done = 0; done < length;)
        {
            const int run = juce::jmin (length - done, d.length - d.index);
            float* stored = d.buffer.data() + d.index;
            float* through = x.data() + done;
            const float* glidingDiffusion = g.diffusion.data() + done;

            for (int i = 0; i < run; ++i)
            {
                const float k = gliding ? glidingDiffusion[i] : b.diffusion;
                const float y = dsp::finiteOr (stored[i] - k * through[i]);
                stored[i] = dsp::finiteOr (k * y + through[i]);
                written |= std::bit_cast<std::uint32_t> (stored[i]);
                through[i] = y;
            }

            d.index = d.index + run == d.length ? 0 : d.index + run;
            done += run;
        }
    }

    // Lines 1 and 4 wander slightly so the tail does not ring at fixed modes.
    std::array<std::array<float, chunkLength>, lineCount> delay;
    const auto sr = (float) sampleRate;
    const auto delaySamples = [&] (size_t j, int i) { return gliding ? g.size[(size_t) i] * lineSeconds[j] * sr : lineSettings.delaySamples[j]; };
    if constexpr (gliding)
    {
        for (size_t j = 0; j < lineCount; ++j)
            for (int i = 0; i < length; ++i)
                delay[j][(size_t) i] = lines[j].limitDelay (delaySamples (j, i) + 0.0f);
    }
    else
    {
        for (size_t j = 0; j < lineCount; ++j)
            std::fill_n (delay[j].begin(), length, b.steadyDelay[j]);
    }
    for (int i = 0; i < length; ++i)
    {
        dsp::advancePhase (modPhase, b.modStep);
        const float modAmount = gliding ? g.modAmount[(size_t) i] : b.modAmount;
        if (modAmount != 0.0f) // without it both swings are ±0, which leaves the delays as they are
        {
            const float phi = dsp::twoPi * (float) modPhase;
            const float swing1 = std::sin (phi) * modAmount * 14.0f;
            const float swing4 = std::cos (phi) * modAmount * 10.0f;
            delay[0][(size_t) i] = lines[0].limitDelay (delaySamples (0, i) + swing1);
            delay[3][(size_t) i] = lines[3].limitDelay (delaySamples (3, i) + swing4);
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
    auto gains = lineSettings.gains;

    for (int i = 0; i < length; ++i)
    {
        const auto& v = y[(size_t) i];
        if constexpr (gliding)
        {
            const float t = (float) (i + 1) / (float) length;
            for (size_t j = 0; j < lineCount; ++j)
                gains[j] = g.fromGains[j] + (g.toGains[j] - g.fromGains[j]) * t;
        }

        // Householder reflection: subtracting a quarter of the sum keeps the mix lossless for
        // eight lines.
        float sum = 0.0f;
        for (size_t j = 0; j < lineCount; ++j)
            sum += v[j];
        const float quarterSum = 0.25f * sum;
        const float damping = gliding ? g.damping[(size_t) i] : b.dampCoefficient;

        // Damping and feedback; even lines take the diffused input in phase, odd ones inverted.
        std::array<float, lineCount> fed;
        for (size_t j = 0; j < lineCount; ++j)
        {
            lowPassed[j] = dsp::finiteOr (lowPassed[j] + (v[j] - quarterSum - lowPassed[j]) * damping);
            fed[j] = dsp::finiteOr (lowPassed[j] * gains[j] + inputPolarity[j] * x[(size_t) i]);
            written |= std::bit_cast<std::uint32_t> (fed[j]);
        }

        const int position = (lineStart + i) & mask;
        for (size_t j = 0; j < lineCount; ++j)
            lines[j].writeAt (position, fed[j]);

        const float left = dsp::finiteOr ((v[0] - v[2] + v[4] - v[6]) * 0.35f);
        const float right = dsp::finiteOr ((v[1] - v[3] + v[5] - v[7]) * 0.35f);
        const float wet = gliding ? g.wet[(size_t) i] : b.wet;
        const float dry = gliding ? 1.0f - wet : b.dry;
        outputL[i] = dsp::finiteOr (wet * 5.0f * left + dry * dsp::finiteOr (inputL[i]));
        outputR[i] = dsp::finiteOr (wet * 5.0f * right + dry * dsp::finiteOr (inputR[i]));
        peak = juce::jmax (peak, std::abs (left), std::abs (right));
    }

    damped = lowPassed;

    for (auto& line : lines)
        line.writeIndex = (lineStart + length) & mask;

    return written;
}
} // namespace vexlor
