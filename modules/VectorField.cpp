/*
 * Moves each of four sources round a circle, shifts it by its control voltages and spreads it over
 * four speakers by distance, at constant total power. For each source the block callback advances
 * the knob glides, turns the phase sample by sample and adds the weighted signal into speaker
 * buffers cleared beforehand. Phase and glides carry over between blocks, and the last position
 * and the peak go out through atomics for display.
 */
#include "modules/VectorField.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
// First index of each group of four inputs; the constructor must add the ports in this same order.
enum InputPort { firstSourceIn = 0, firstXcvIn = 4, firstYcvIn = 8 };

// Speakers in output port order: front left, front right, rear left, rear right.
constexpr std::array<float, 4> speakerX { -1.0f, 1.0f, -1.0f, 1.0f };
constexpr std::array<float, 4> speakerY { 1.0f, 1.0f, -1.0f, -1.0f };
} // namespace

VectorField::VectorField (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 4; ++c)
        addInput ("xcv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 4; ++c)
        addInput ("ycv" + juce::String (c), controlVoltage);
    addOutput ("frontL", audio);
    addOutput ("frontR", audio);
    addOutput ("rearL", audio);
    addOutput ("rearR", audio);

    // Parameter names count from 1 while the arrays count from 0, so level[0] is bound to
    // "1.level".
    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < angle.size(); ++c)
        angle[c] = parameter (state, juce::String ((int) c + 1) + ".angle");
    for (size_t c = 0; c < radius.size(); ++c)
        radius[c] = parameter (state, juce::String ((int) c + 1) + ".radius");
    for (size_t c = 0; c < rate.size(); ++c)
        rate[c] = parameter (state, juce::String ((int) c + 1) + ".rate");
    for (size_t c = 0; c < reverse.size(); ++c)
        reverse[c] = parameter (state, juce::String ((int) c + 1) + ".dir");
}

void VectorField::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    rotationPhase.fill (0.0f);

    for (auto* glides : { &levelGlide, &angleGlide, &radiusGlide })
        for (auto& glide : *glides)
            glide.reset();
}

void VectorField::process (int n)
{
    // Every port shares the block length once prepared; clipping to each keeps an unprepared or
    // mismatched buffer from being overrun.
    for (const auto* ports : { &inputs, &outputs })
        for (const auto& port : *ports)
            n = clipToBuffer (n, port.buffer);

    std::array<float*, 4> speaker {};
    // The sources are summed into these buffers, so they have to start at zero.
    for (size_t k = 0; k < speaker.size(); ++k)
    {
        speaker[k] = outputData ((int) k);
        std::fill_n (speaker[k], n, 0.0f);
    }

    for (size_t c = 0; c < 4; ++c)
    {
        // Cycles per sample; a negative step turns the source the other way.
        const float step = (float) (valueOf (rate[c]) / sampleRate) * (valueOf (reverse[c]) > 0.5f ? -1.0f : 1.0f);
        // The glides advance before the silence test, so a silent source's knobs keep moving and
        // do not jump when sound returns.
        levelGlide[c].next (valueOf (level[c]) * 0.1f, n, sampleRate);
        angleGlide[c].next (valueOf (angle[c]) * 0.1f, n, sampleRate); // cycles
        radiusGlide[c].next (valueOf (radius[c]) * 0.1f, n, sampleRate);
        const float* in = inputData (firstSourceIn + (int) c);
        const float* xcv = inputData (firstXcvIn + (int) c);
        const float* ycv = inputData (firstYcvIn + (int) c);

        float phase = rotationPhase[c];
        float x = 0.0f, y = 0.0f, peak = 0.0f;

        dsp::withGlides ([&] (const auto& l, const auto& angleCycles, const auto& r)
        {
            const auto placeAt = [&] (int i)
            {
                // The angle knob is an offset on top of the turning phase and never enters the
                // stored phase. At 0 cycles the source sits to the right, at 0.25 to the front.
                const float w = dsp::twoPi * (phase + angleCycles[i]);
                // 10 V shifts the source by one unit, half the field's width. Radius 1 at angle 0
                // with 5 V on xcv would reach 1.5 and stops at the edge, 1.
                x = juce::jlimit (-1.0f, 1.0f, r[i] * std::cos (w) + dsp::safeInput (xcv[i]) * 0.1f);
                y = juce::jlimit (-1.0f, 1.0f, r[i] * std::sin (w) + dsp::safeInput (ycv[i]) * 0.1f);
            };

            // A silent source adds exactly nothing to the speakers: it only turns, and shows
            // where it ends up.
            if (isSilentInput (firstSourceIn + (int) c, n))
            {
                // Stepping sample by sample rounds just as the audible path does, so the phase
                // ends where it would have with sound.
                for (int i = 0; i < n; ++i)
                    dsp::advancePhase (phase, step);
                // An empty block would otherwise read index -1.
                if (n > 0)
                    placeAt (n - 1);
                // Leaves just the lambda; the phase, peak and position are still stored below.
                return;
            }

            for (int i = 0; i < n; ++i)
            {
                dsp::advancePhase (phase, step);
                placeAt (i);

                std::array<float, 4> weight {};
                float sumOfSquares = 0.0f;
                for (size_t k = 0; k < 4; ++k)
                {
                    const float dx = x - speakerX[k];
                    const float dy = y - speakerY[k];
                    // The 0.35 keeps the weight finite on top of a speaker, at about 2.86, and
                    // sets how much the others still receive.
                    weight[k] = 1.0f / (dx * dx + dy * dy + 0.35f);
                    sumOfSquares += weight[k] * weight[k];
                }

                const float s = l[i] * dsp::safeInput (in[i]);
                // Dividing by the root of the summed squares makes the squared gains add up to 1.
                // In the centre each speaker gets 0.5; at the front left corner that speaker gets
                // about 0.99 and the rear right 0.04.
                const float sOverNorm = s / std::sqrt (juce::jmax (sumOfSquares, 1.0e-6f));
                for (size_t k = 0; k < 4; ++k)
                    speaker[k][i] += sOverNorm * weight[k];

                // Measured after the level knob but before panning, so the lamp does not depend on
                // the position.
                peak = juce::jmax (peak, std::abs (s));
            }
        }, levelGlide[c], angleGlide[c], radiusGlide[c]);

        rotationPhase[c] = phase;
        // The lamp is full from a peak of 4 V upwards.
        showPeak (sourceLevels[c], sourcePeaks[c], peak, [] (float p) { return juce::jmin (0.25f * p, 1.0f); });
        sourceX[c].store (x);
        sourceY[c].store (y);
    }
}
} // namespace vexlor
