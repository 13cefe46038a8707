/*
 * Mixes six channels into a stereo pair and derives a control voltage from the loudness of the
 * result. Each channel is scaled by its gliding level, split by its pan and added to both sides.
 * Once the sums are complete, the master gain is applied, and the envelope follower listens after
 * it, so turning the master down lowers the envelope too. The follower's coefficient is set in
 * prepare, which has to run again when the sample rate changes.
 */
#include "modules/Conflux.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
// The numbers must match the order in which the constructor adds the ports.
enum InputPort { firstChannelIn = 0, panCv1In = 6, panCv2In = 7 };
enum OutputPort { leftOut = 0, rightOut = 1, envOut = 2 };

constexpr float quarterPi = 0.78539816f;

// What a channel's or an output's lamp shows of its peak.
float shownLevel (float peak) noexcept { return juce::jmin (0.22f * peak, 1.0f); }
} // namespace

Conflux::Conflux (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 6; ++c)
        addInput ("in" + juce::String (c), audio);
    addInput ("panCv1", controlVoltage);
    addInput ("panCv2", controlVoltage);
    addOutput ("outL", audio);
    addOutput ("outR", audio);
    addOutput ("env", controlVoltage);

    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < pan.size(); ++c)
        pan[c] = parameter (state, juce::String ((int) c + 1) + ".pan");
    gain = parameter (state, ".gain");
    master = parameter (state, ".master");
}

void Conflux::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    follower = 0.0f;
    followerCoefficient = dsp::onePoleCoefficient (newSampleRate, 0.02);

    for (auto* glides : { &channelGain, &panKnob })
        for (auto& glide : *glides)
            glide.reset();
    masterGain.reset();
}

void Conflux::process (int n)
{
    // Every port shares the block length once prepared; clipping to each keeps an unprepared or
    // mismatched buffer from being overrun.
    for (const auto* ports : { &inputs, &outputs })
        for (const auto& port : *ports)
            n = clipToBuffer (n, port.buffer);

    float* left = outputData (leftOut);
    float* right = outputData (rightOut);
    float* env = outputData (envOut);
    // The channels add to what is already there, so both sides have to start from zero.
    std::fill_n (left, n, 0.0f);
    std::fill_n (right, n, 0.0f);

    // Runs from 1 with the gain knob at 0 to 10 with it at 10.
    const float preamp = valueOf (gain) * 0.9f + 1.0f;
    masterGain.next (valueOf (master) * 0.1f, n, sampleRate);

    for (size_t c = 0; c < 6; ++c)
    {
        // The preamp belongs to channel 1 alone.
        channelGain[c].next (valueOf (level[c]) * 0.1f * (c == 0 ? preamp : 1.0f), n, sampleRate);
        // Both glides advance before the silence test, so a channel that falls silent still
        // follows its knobs and does not return with old values.
        panKnob[c].next (valueOf (pan[c]), n, sampleRate);
        const float* x = inputData (firstChannelIn + (int) c);
        float peak = 0.0f;

        // A silent channel would add exactly nothing, whatever its gain and pan.
        if (isSilentInput (firstChannelIn + (int) c, n))
        {
            // Reporting a zero peak keeps the lamp up to date although the mixing is skipped.
            showPeak (channelLevels[c], levelPeaks[c], 0.0f, shownLevel);
            continue;
        }

        // The pan law, which needs recomputing only when the pan moves: a steady or unpatched
        // control input and a still knob never move it.
        float lastQ = std::numeric_limits<float>::quiet_NaN();
        float toLeft = 0.0f, toRight = 0.0f;
        const auto panTo = [&] (float q)
        {
            // A NaN equals nothing, not even itself, so the first call computes the gains whatever
            // q is.
            if (q != lastQ)
            {
                // Maps -1 to 1 onto a quarter circle, which keeps the summed power constant: -1
                // gives 1 and 0, the centre about 0.707 on each side.
                const float theta = (q + 1.0f) * quarterPi;
                toLeft = std::cos (theta);
                toRight = std::sin (theta);
                lastQ = q;
            }
        };

        const auto mix = [&] (const auto& channelGainAt, auto&& panAt)
        {
            for (int i = 0; i < n; ++i)
            {
                // Has to come first, since it may change the two gains used below.
                panAt (i);
                const float s = channelGainAt[i] * dsp::safeInput (x[i]);
                left[i] += toLeft * s;
                right[i] += toRight * s;
                // Taken before the pan and the master, so a channel's lamp shows its own level
                // wherever it is placed.
                peak = juce::jmax (peak, std::abs (s));
            }
        };

        if (c < 2)
        {
            // Channels 1 and 2 add their pan control input to the knob.
            const float* panCv = inputData (c == 0 ? panCv1In : panCv2In);
            dsp::withGlides ([&] (const auto& channelGainAt, const auto& knob)
            {
                // A control voltage of 5 moves the pan by 1, from the centre to fully right; the
                // clamp stops knob and voltage together from going past the edge.
                mix (channelGainAt, [&] (int i) { panTo (juce::jlimit (-1.0f, 1.0f, dsp::safeInput (panCv[i]) * 0.2f + knob[i])); });
            }, channelGain[c], panKnob[c]);
        }
        else if (panKnob[c].moving())
        {
            dsp::withGlides ([&] (const auto& channelGainAt) { mix (channelGainAt, [&] (int i) { panTo (panKnob[c][i]); }); },
                             channelGain[c]);
        }
        else
        {
            // The pan holds for the whole block, so it is set once and the per-sample step does
            // nothing.
            panTo (panKnob[c].target());
            dsp::withGlides ([&] (const auto& channelGainAt) { mix (channelGainAt, [] (int) {}); }, channelGain[c]);
        }

        showPeak (channelLevels[c], levelPeaks[c], peak, shownLevel);
    }

    float peakLeft = 0.0f, peakRight = 0.0f;

    dsp::withGlides ([&] (const auto& masterGainAt)
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] *= masterGainAt[i];
            right[i] *= masterGainAt[i];
            // Follows the mean of both rectified sides; a steady mean of 3 settles at an envelope
            // output of 6.
            follower += ((std::abs (left[i]) + std::abs (right[i])) * 0.5f - follower) * followerCoefficient;
            env[i] = juce::jlimit (0.0f, 10.0f, 2.0f * follower);
            peakLeft = juce::jmax (peakLeft, std::abs (left[i]));
            peakRight = juce::jmax (peakRight, std::abs (right[i]));
        }
    }, masterGain);

    // The follower feeds back into itself, so a value that is not finite must not reach the next
    // block.
    follower = dsp::finiteOr (follower);
    showPeak (outLevels[0], outPeaks[0], peakLeft, shownLevel);
    showPeak (outLevels[1], outPeaks[1], peakRight, shownLevel);
}
} // namespace vexlor
