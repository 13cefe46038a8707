#include "modules/WaveformReactor.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
// J0 over the fold depths G the core can reach (0.35 pi to 3.35 pi), tabulated once and read
// with linear interpolation, a few parts in a hundred thousand off.
constexpr int besselSteps = 1024;
constexpr float besselSpan = 11.0f;

const auto besselJ0Table = []
{
    std::array<float, besselSteps + 2> table {};
    for (size_t k = 0; k < table.size(); ++k)
        table[k] = (float) std::cyl_bessel_j (0.0, (double) k * besselSpan / besselSteps);
    return table;
}();

float besselJ0 (float x) noexcept
{
    const float position = dsp::within (x * ((float) besselSteps / besselSpan), 0.0f, (float) besselSteps);
    const auto k = (size_t) position;
    const float t = position - (float) k;
    return besselJ0Table[k] + (besselJ0Table[k + 1] - besselJ0Table[k]) * t;
}
} // namespace

WaveformReactor::WaveformReactor (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("pitch", controlVoltage);
    addInput ("timbre", controlVoltage);
    addOutput ("final", audio);
    addOutput ("sine", audio);
    addOutput ("modosc", audio);

    coarse = parameter (state, ".coarse");
    fine = parameter (state, ".fine");
    transpose = parameter (state, ".transpose");
    timbre = parameter (state, ".timbre");
    sym = parameter (state, ".sym");
    order = parameter (state, ".order");
    modFreq = parameter (state, ".modfreq");
    modWave = parameter (state, ".modwave");
    modDest = parameter (state, ".moddest");
    modIndex = parameter (state, ".modindex");
}

void WaveformReactor::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    decimator.reset();
    for (auto* glide : { &timbreGlide, &foldOffsetGlide, &indexGlide })
        glide->reset();
}

void WaveformReactor::process (int n)
{
    n = clipToBuffer (n, outputs[finalOut].buffer);

    Settings k;
    k.sampleRate = (float) sampleRate;
    k.coarseHz = valueOf (coarse);
    k.tune = (valueOf (fine) + valueOf (transpose)) / 12.0f; // octaves
    timbreGlide.next (valueOf (timbre), n, sampleRate);
    foldOffsetGlide.next ((valueOf (sym) - 5.0f) / 5.0f * 1.1f, n, sampleRate);
    indexGlide.next (valueOf (modIndex), n, sampleRate);
    k.foldScale = dsp::toInt (valueOf (order)) > 0 ? 3.0f : 1.6f;
    k.modIncrement = valueOf (modFreq) / k.sampleRate;
    k.wave = dsp::toInt (valueOf (modWave));
    k.dest = dsp::toInt (valueOf (modDest));
    k.symmetric = ! foldOffsetGlide.moving() && foldOffsetGlide.target() == 0.0f;

    float u = 0.0f;
    dsp::withGlides ([&] (const auto& timbreKnob, const auto& foldOffset, const auto& index)
    {
        for (int done = 0; done < n; done += chunkLength)
            u = processChunk (k, timbreKnob, foldOffset, index, done, juce::jmin (chunkLength, n - done));
    }, timbreGlide, foldOffsetGlide, indexGlide);

    modLamp.store (n > 0 ? (u + 1.0f) * 0.5f : 0.5f);
}

// The block in stages over a chunk of samples, each stage a loop of its own so that the
// independent work of neighbouring samples overlaps; every sample sees the same operations in the
// same order as one loop would give it. Returns the modulation oscillator's last value.
template <typename Knob>
float WaveformReactor::processChunk (Settings& k, const Knob& timbreKnob, const Knob& foldOffset, const Knob& index,
                                     int start, int length) noexcept
{
    const float* pitchV = inputData (pitchIn) + start;
    const float* timbreV = inputData (timbreIn) + start;
    float* finalV = outputData (finalOut) + start;
    float* sineV = outputData (sineOut) + start;
    float* modV = outputData (modOscOut) + start;
    std::array<float, chunkLength> u, increment, fold, amp, firstPhase, secondPhase, a, s, b;

    // The modulation oscillator. With its destination off and nothing at its output, only its
    // phase and its last value (for the lamp) are needed.
    const bool modulationHeard = k.dest != 0 || outputs[modOscOut].patched;
    float lfoPhase = modPhase;
    if (modulationHeard)
    {
        for (int i = 0; i < length; ++i)
        {
            dsp::advancePhase (lfoPhase, k.modIncrement);
            u[(size_t) i] = modulationWave (k.wave, lfoPhase, k.modIncrement);
        }

        for (int i = 0; i < length; ++i)
            modV[i] = 5.0f * u[(size_t) i];
    }
    else
    {
        for (int i = 0; i < length; ++i)
            dsp::advancePhase (lfoPhase, k.modIncrement);
        u[(size_t) length - 1] = modulationWave (k.wave, lfoPhase, k.modIncrement);
    }
    modPhase = lfoPhase;

    // The core's step at twice the sample rate, its fold and its level.
    const auto coreStep = [&k] (float pitch, float modulation)
    { return dsp::oscillatorFrequency (k.coarseHz, pitch, k.tune, modulation, k.sampleRate) / k.sampleRate * 0.5f; };
    if (k.dest == 1)
    {
        for (int i = 0; i < length; ++i)
            increment[(size_t) i] = coreStep (pitchV[i], 0.2f * index[start + i] * u[(size_t) i]);
    }
    else
    {
        for (int i = 0; i < length; ++i)
            increment[(size_t) i] = k.incrementFor (pitchV[i], [&] (float pitch) { return coreStep (pitch, 0.0f); });
    }

    for (int i = 0; i < length; ++i)
    {
        const float timbreCv = dsp::zeroIfNaN (timbreV[i]);
        const float indexNow = index[start + i];
        const float depth = juce::jlimit (0.0f, 10.0f, timbreKnob[start + i] + timbreCv + (k.dest == 2 ? indexNow * u[(size_t) i] : 0.0f));
        fold[(size_t) i] = (depth * 0.1f * k.foldScale + 0.35f) * juce::MathConstants<float>::pi;
        amp[(size_t) i] = k.dest == 3 ? 1.0f - indexNow * 0.05f * (1.0f - u[(size_t) i]) : 1.0f;
    }

    // Two steps of the core per sample.
    float corePhase = phase;
    for (int i = 0; i < length; ++i)
    {
        dsp::advancePhase (corePhase, increment[(size_t) i]);
        firstPhase[(size_t) i] = corePhase;
        dsp::advancePhase (corePhase, increment[(size_t) i]);
        secondPhase[(size_t) i] = corePhase;
    }
    phase = corePhase;

    for (int i = 0; i < length; ++i)
    {
        const auto at = (size_t) i;
        const float offset = foldOffset[start + i];
        a[at] = std::sin (std::sin (dsp::twoPi * firstPhase[at]) * fold[at] + offset) * amp[at];
        s[at] = std::sin (dsp::twoPi * secondPhase[at]);
        b[at] = std::sin (s[at] * fold[at] + offset) * amp[at];
    }

    // An offset fold has a mean of J0 (G) sin (o) over a cycle, times its level: DC, which would
    // thump wherever a gate opens on it. Taking exactly that out here needs no filter, so the bass
    // and the slowest rates pass untouched.
    if (! k.symmetric)
    {
        for (int i = 0; i < length; ++i)
        {
            const auto at = (size_t) i;
            const float mean = amp[at] * k.besselFor (fold[at], besselJ0)
                             * k.sineOfOffset (foldOffset[start + i], [] (float o) { return std::sin (o); });
            a[at] -= mean;
            b[at] -= mean;
        }
    }

    for (int i = 0; i < length; ++i)
        sineV[i] = 5.0f * s[(size_t) i];

    auto halfBand = decimator;
    for (int i = 0; i < length; ++i)
        finalV[i] = halfBand.process (a[(size_t) i], b[(size_t) i]);
    decimator = halfBand;

    return u[(size_t) length - 1];
}

float WaveformReactor::modulationWave (int wave, float A, float modIncrement) noexcept
{
    switch (wave)
    {
        case 1: return A < 0.5f ? 4.0f * A - 1.0f : 3.0f - 4.0f * A;
        case 2: return 2.0f * A - 1.0f - dsp::polyBlep (A, modIncrement);
        case 3:
        {
            float half = A + 0.5f;
            if (half >= 1.0f)
                half -= 1.0f;
            return (A < 0.5f ? 1.0f : -1.0f) + dsp::polyBlep (A, modIncrement) - dsp::polyBlep (half, modIncrement);
        }
        default: return std::sin (dsp::twoPi * A);
    }
}
} // namespace vexlor
