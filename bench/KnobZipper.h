#pragma once

// How much a knob that moves adds above 10 kHz: the zipper noise or clicks of a value applied in
// steps. A module is racked alone on a steady input (no notes), one of its knobs is swept the way
// the animator and the morpher move knobs, and the energy of the output above 10 kHz is compared
// with the brightest of five still settings along the sweep. The render benchmark's zipper report
// and the module tests both measure this way.

#include "RenderCases.h"

namespace vexlor::bench
{
// How a knob moves: not at all, with a new value 20 times a second (the animator's rate), or
// with a new value every block (a host's automation).
enum class KnobMotion { still, twentyPerSecond, everyBlock };

// The sweep, as normalised values: a sine of 1 Hz between a quarter and three quarters of the
// range, which moves a knob by up to 0.08 of its range per 50 ms step, about what the animator
// does at its fastest.
inline float sweptValue (double seconds) { return 0.5f + 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * seconds); }

inline constexpr float stillSettings[] = { 0.25f, 0.375f, 0.5f, 0.625f, 0.75f };

// Sum of squares above 10 kHz at 48 kHz: an eighth-order Butterworth high-pass (four biquads,
// bilinear transform) in double precision.
class HighBandEnergy
{
public:
    HighBandEnergy()
    {
        const double k = std::tan (juce::MathConstants<double>::pi * 10000.0 / sampleRate);
        for (size_t s = 0; s < sections.size(); ++s)
        {
            const double q = 1.0 / (2.0 * std::cos (juce::MathConstants<double>::pi * (2.0 * (double) s + 1.0) / 16.0));
            const double norm = 1.0 / (1.0 + k / q + k * k);
            auto& c = sections[s];
            c.b0 = norm;
            c.b1 = -2.0 * norm;
            c.b2 = norm;
            c.a1 = 2.0 * (k * k - 1.0) * norm;
            c.a2 = (1.0 - k / q + k * k) * norm;
        }
    }

    // Filters x; samples from `countFrom` on add to the energy.
    void add (const float* x, int n, int countFrom)
    {
        for (int i = 0; i < n; ++i)
        {
            double y = (double) x[i];
            for (auto& c : sections)
            {
                const double out = c.b0 * y + c.z1;
                c.z1 = c.b1 * y - c.a1 * out + c.z2;
                c.z2 = c.b2 * y - c.a2 * out;
                y = out;
            }
            if (i >= countFrom)
                energy += y * y;
        }
    }

    double energy = 0.0;

private:
    struct Section
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    };
    std::array<Section, 4> sections;
};

struct KnobRender
{
    double highBand = 0.0; // mean square above 10 kHz, both channels
    double power = 0.0;    // mean square of the whole band, both channels
    int nonFinite = 0;     // NaN and infinite samples
};

// The module `key` racked alone in the processor, the parameter `id` held at `still` (normalised)
// or swept from the middle of its range; measured after a quarter of the time, once the module
// has settled. Racking starts a fresh patch, so one processor serves render after render.
inline KnobRender renderKnob (VexlorProcessor& processor, const juce::String& key, const juce::String& id,
                              KnobMotion motion, float still, int blockSize, double seconds)
{
    prepareForRender (processor, blockSize);
    rackAlone (processor, key);

    auto* parameter = processor.getParameterState().getParameter (id);
    const auto setTo = [parameter] (float normalised)
    {
        if (parameter != nullptr && parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
    };
    setTo (motion == KnobMotion::still ? still : sweptValue (0.0));

    const int totalSamples = (int) (seconds * sampleRate);
    const int measureFrom = totalSamples / 4;
    const auto stepLength = (int) (sampleRate / 20.0);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::array<HighBandEnergy, 2> high;
    KnobRender result;
    int nextStep = stepLength;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        if (motion == KnobMotion::everyBlock)
            setTo (sweptValue (start / sampleRate));
        else if (motion == KnobMotion::twentyPerSecond && start >= nextStep)
        {
            setTo (sweptValue (nextStep / sampleRate));
            nextStep += stepLength;
        }

        const int n = juce::jmin (blockSize, totalSamples - start);
        block.setSize (2, n, false, false, true);
        processor.processBlock (block, midi);

        const int countFrom = juce::jlimit (0, n, measureFrom - start);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* x = block.getReadPointer (ch);
            high[(size_t) ch].add (x, n, countFrom);
            for (int i = 0; i < n; ++i)
            {
                if (! std::isfinite (x[i]))
                    ++result.nonFinite;
                else if (i >= countFrom)
                    result.power += (double) x[i] * x[i];
            }
        }
    }

    const double measured = (double) (totalSamples - measureFrom);
    result.highBand = (high[0].energy + high[1].energy) / measured;
    result.power /= measured;
    return result;
}

// Below this share of the still renders' power, energy above 10 kHz counts as none: a knob that
// adds less than that to a render whose own high band is quieter still is inaudible, and the
// rounding noise of float arithmetic sits there.
inline constexpr double inaudibleShare = 1.0e-10; // -100 dB

// The brightest and the loudest of a knob's five still settings.
struct StillSettings
{
    double brightest = 0.0, loudest = 0.0;
    int nonFinite = 0;
};

inline StillSettings renderStillSettings (VexlorProcessor& processor, const juce::String& key, const juce::String& id,
                                          int blockSize, double seconds)
{
    StillSettings settings;
    for (float still : stillSettings)
    {
        const auto r = renderKnob (processor, key, id, KnobMotion::still, still, blockSize, seconds);
        settings.brightest = juce::jmax (settings.brightest, r.highBand);
        settings.loudest = juce::jmax (settings.loudest, r.power);
        settings.nonFinite += r.nonFinite;
    }
    return settings;
}

// dB of energy above 10 kHz in a render of the moving knob, against the brightest still setting.
inline double riseAbove (const StillSettings& still, const KnobRender& moving)
{
    const double floor = still.loudest * inaudibleShare + 1.0e-30;
    return 10.0 * std::log10 ((moving.highBand + floor) / (still.brightest + floor));
}
} // namespace vexlor::bench
