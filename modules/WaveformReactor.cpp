#include "modules/WaveformReactor.h"
#include "modules/Dsp.h"

namespace vexlor
{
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
}

void WaveformReactor::process (int n)
{
    n = clipToBuffer (n, outputs[finalOut].buffer);

    const float sr = (float) sampleRate;
    const float coarseHz = valueOf (coarse);
    const float tune = (valueOf (fine) + valueOf (transpose)) / 12.0f; // octaves
    const float timbreKnob = valueOf (timbre);
    const float foldOffset = (valueOf (sym) - 5.0f) / 5.0f * 1.1f;
    const float foldScale = (int) valueOf (order) > 0 ? 3.0f : 1.6f;
    const float modIncrement = valueOf (modFreq) / sr;
    const int wave = (int) valueOf (modWave);
    const int dest = (int) valueOf (modDest);
    const float index = valueOf (modIndex);

    const float* pitchV = inputData (pitchIn);
    const float* timbreV = inputData (timbreIn);
    float* finalV = outputData (finalOut);
    float* sineV = outputData (sineOut);
    float* modV = outputData (modOscOut);

    // Kept in locals for the loop, so the compiler need not reload them after every output store.
    float corePhase = phase, lfoPhase = modPhase;
    auto halfBand = decimator;
    dsp::LastResult incrementFor; // a held pitch needs its exp2 once
    float u = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        dsp::advancePhase (lfoPhase, modIncrement);
        const float A = lfoPhase;

        switch (wave)
        {
            case 1: u = A < 0.5f ? 4.0f * A - 1.0f : 3.0f - 4.0f * A; break;
            case 2: u = 2.0f * A - 1.0f - dsp::polyBlep (A, modIncrement); break;
            case 3:
            {
                float half = A + 0.5f;
                if (half >= 1.0f)
                    half -= 1.0f;
                u = (A < 0.5f ? 1.0f : -1.0f) + dsp::polyBlep (A, modIncrement) - dsp::polyBlep (half, modIncrement);
                break;
            }
            default: u = std::sin (dsp::twoPi * A); break;
        }
        modV[i] = 5.0f * u;

        // The step of the core at twice the sample rate.
        const auto coreStep = [&] (float pitch, float modulation)
        { return dsp::oscillatorFrequency (coarseHz, pitch, tune, modulation, sr) / sr * 0.5f; };
        const float increment = dest == 1 ? coreStep (pitchV[i], 0.2f * index * u)
                                          : incrementFor (pitchV[i], [&] (float pitch) { return coreStep (pitch, 0.0f); });
        const float timbreCv = dsp::zeroIfNaN (timbreV[i]);
        const float depth = juce::jlimit (0.0f, 10.0f, timbreKnob + timbreCv + (dest == 2 ? index * u : 0.0f));
        const float fold = (depth * 0.1f * foldScale + 0.35f) * juce::MathConstants<float>::pi;
        const float amp = dest == 3 ? 1.0f - index * 0.05f * (1.0f - u) : 1.0f;

        // Two steps of the core.
        dsp::advancePhase (corePhase, increment);
        const float a = std::sin (std::sin (dsp::twoPi * corePhase) * fold + foldOffset) * amp;
        dsp::advancePhase (corePhase, increment);
        const float s = std::sin (dsp::twoPi * corePhase);
        const float b = std::sin (s * fold + foldOffset) * amp;

        sineV[i] = 5.0f * s;
        finalV[i] = halfBand.process (a, b);
    }

    phase = corePhase;
    modPhase = lfoPhase;
    decimator = halfBand;
    modLamp.store (n > 0 ? (u + 1.0f) * 0.5f : 0.5f);
}
} // namespace vexlor
