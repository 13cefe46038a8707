/*
 * Renders a phase-distorted cosine one block at a time. The constructor binds ports and
 * parameters, and process reads each parameter once per block, passing twist, crush and index
 * through glides. For each sample the modulation sine comes first, since it may bend the
 * frequency, the twist or the crush, and the main phase then takes two half-size steps that the
 * decimator turns into one output. Both phases carry over between blocks.
 */
#include "modules/WarpCore.h"
#include "modules/Dsp.h"

namespace vexlor
{
WarpCore::WarpCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    // Ports are added in the order of the Inputs and Outputs enums, whose values index them in
    // process.
    addInput ("pitch", controlVoltage);
    addInput ("twist", controlVoltage);
    addOutput ("final", audio);
    addOutput ("modosc", audio);

    coarse = parameter (state, ".coarse");
    fine = parameter (state, ".fine");
    transpose = parameter (state, ".transpose");
    twist = parameter (state, ".twist");
    crush = parameter (state, ".crush");
    modFreq = parameter (state, ".modfreq");
    modDest = parameter (state, ".moddest");
    modIndex = parameter (state, ".modindex");
}

void WarpCore::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    decimator.reset();
    for (auto* glide : { &twistGlide, &crushGlide, &indexGlide })
        glide->reset();
}

void WarpCore::process (int n)
{
    n = clipToBuffer (n, outputs[finalOut].buffer);

    const float sr = (float) sampleRate;
    const float coarseHz = valueOf (coarse);
    // Both knobs count semitones: 7 from transpose and 0.5 from fine give 7.5 / 12 = 0.625.
    const float tune = (valueOf (fine) + valueOf (transpose)) / 12.0f; // octaves
    twistGlide.next (valueOf (twist), n, sampleRate);
    crushGlide.next (valueOf (crush), n, sampleRate);
    indexGlide.next (valueOf (modIndex), n, sampleRate);
    const float modIncrement = valueOf (modFreq) / sr;
    const int dest = dsp::toInt (valueOf (modDest));

    const float* pitchV = inputData (pitchIn);
    const float* twistV = inputData (twistIn);
    float* finalV = outputData (finalOut);
    float* modV = outputData (modOscOut);

    float m = 0.0f;

    // With its destination off and nothing at its output, the modulation oscillator needs only
    // its phase and, for the lamp, its last value. A held pitch or crush needs its exp2 once.
    const bool modulationHeard = dest != 0 || outputs[modOscOut].patched;
    // These live for one call because the remembered frequency also depends on coarseHz, tune and
    // sr, which are fixed only within a block.
    dsp::LastResult frequencyFor, levelsFor;

    dsp::withGlides ([&] (const auto& twistKnob, const auto& crushKnob, const auto& index)
    {
        for (int i = 0; i < n; ++i)
        {
            dsp::advancePhase (modPhase, modIncrement);
            if (modulationHeard || i == n - 1)
                m = std::sin (dsp::twoPi * modPhase);
            if (modulationHeard)
                modV[i] = 5.0f * m;

            const float f = dest == 1 ? dsp::oscillatorFrequency (coarseHz, pitchV[i], tune, 0.2f * index[i] * m, sr)
                                      : frequencyFor (pitchV[i], [&] (float pitch) { return dsp::oscillatorFrequency (coarseHz, pitch, tune, 0.0f, sr); });
            // A NaN would slip through jlimit, whose comparisons are false for it, and reach the
            // decimator by way of the knee.
            const float twistCv = dsp::zeroIfNaN (twistV[i]);
            const float w = juce::jlimit (0.0f, 10.0f, twistKnob[i] + twistCv + (dest == 2 ? index[i] * m : 0.0f)) * 0.1f;
            const float c = juce::jlimit (0.0f, 10.0f, crushKnob[i] + (dest == 3 ? index[i] * m : 0.0f));
            const bool crushed = c > 0.05f;
            // Levels per unit of amplitude: 1024 at an amount of 0, about 69 at 5 and about 4.6 at
            // 10.
            const float levels = levelsFor (c, [] (float amount) { return std::exp2 (10.0f - 0.78f * amount); });

            // The knee is where the distorted phase reaches half a cycle: twist pulls it from the
            // middle of the cycle towards its start.
            const float knee = 0.5f - 0.45f * w;
            // Full twist (w = 1) gives a knee of 0.05, a rise scale of 10 and a fall scale of
            // about 0.53; no twist gives 1 for both, a plain cosine.
            const float riseScale = 0.5f / juce::jmax (knee, 0.01f);
            const float fallScale = 0.5f / juce::jmax (1.0f - knee, 0.01f);
            const float increment = f / sr * 0.5f;

            // Two steps of the core at twice the sample rate.
            float ab[2];
            for (auto& value : ab)
            {
                dsp::advancePhase (phase, increment);
                // Both pieces meet at 0.5 on the knee, so the wave has no jump there. With the
                // knee at 0.05, a phase of 0.025 becomes 0.25.
                const float d = phase < knee ? phase * riseScale : 0.5f + (phase - knee) * fallScale;
                value = -std::cos (dsp::twoPi * d);
                if (crushed)
                    value = (float) dsp::roundHalfAway (value * levels) / levels;
            }

            finalV[i] = decimator.process (ab[0], ab[1]);
        }
    }, twistGlide, crushGlide, indexGlide);

    modLamp.store (n > 0 ? (m + 1.0f) * 0.5f : 0.5f);
}
} // namespace vexlor
