#include "modules/Bridge.h"
#include "modules/Tanh.h"

namespace vexlor
{
// The bridge feeds the speakers: whatever reaches its inputs, what leaves it is a number.
static float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

Bridge::Bridge (juce::AudioProcessorValueTreeState& state) : Module ("bridge")
{
    for (int k = 1; k <= 4; ++k)
        addInput ("in" + juce::String (k), audio);

    // The bridge's ids are fixed rather than built from its instance name.
    for (int k = 1; k <= 4; ++k)
    {
        level[(size_t) k - 1] = parameterById (state, "out.lev" + juce::String (k));
        pan[(size_t) k - 1] = parameterById (state, "out.pan" + juce::String (k));
    }
    master = parameterById (state, "out.master");
}

void Bridge::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    left.assign ((size_t) juce::jmax (0, maximumBlockSize), 0.0f);
    right.assign ((size_t) juce::jmax (0, maximumBlockSize), 0.0f);

    for (auto& glide : toLeft)
        glide.reset();
    for (auto& glide : toRight)
        glide.reset();
    masterGlide.reset();
    dcBlocker.prepare (newSampleRate);
}

void Bridge::process (int n)
{
    n = clipToBuffer (n, left);
    std::fill_n (left.begin(), n, 0.0f);
    std::fill_n (right.begin(), n, 0.0f);

    for (size_t k = 0; k < 4; ++k)
    {
        // An input below the level threshold is off: both its gains glide to zero.
        const float g = valueOf (level[k]) * 0.1f;
        const float theta = (valueOf (pan[k]) + 1.0f) * 3.1415927f / 4.0f;
        const bool on = g > 0.0001f;
        toLeft[k].next (on ? std::cos (theta) * g * 0.2f : 0.0f, n, sampleRate);
        toRight[k].next (on ? std::sin (theta) * g * 0.2f : 0.0f, n, sampleRate);

        const int m = juce::jmin (n, (int) inputs[k].buffer.size());
        const float* x = inputs[k].buffer.data();

        if (toLeft[k].moving() || toRight[k].moving())
        {
            for (int i = 0; i < m; ++i)
            {
                left[(size_t) i] += x[i] * toLeft[k][i];
                right[(size_t) i] += x[i] * toRight[k][i];
            }
        }
        else if (on)
        {
            juce::FloatVectorOperations::addWithMultiply (left.data(), x, toLeft[k].target(), m);
            juce::FloatVectorOperations::addWithMultiply (right.data(), x, toRight[k].target(), m);
        }
    }

    masterGlide.next (std::pow (valueOf (master) * 0.1f, 2.0f) * 1.4f, n, sampleRate);
    double sumLeft = 0.0, sumRight = 0.0;

    for (auto* side : { &left, &right })
    {
        auto& x = *side;
        dsp::withGlides ([&] (const auto& masterGain)
        {
            for (int i = 0; i < n; ++i)
                x[(size_t) i] *= masterGain[i];
        }, masterGlide);
        dsp::tanh (x.data(), x.data(), n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = finiteOrZero (x[(size_t) i]);
    }

    // After the saturation, which makes DC of any lopsided wave; a saturated bass swing can then
    // overshoot a little, and full scale still holds.
    dcBlocker.process (left.data(), right.data(), n);
    juce::FloatVectorOperations::clip (left.data(), left.data(), -1.0f, 1.0f, n);
    juce::FloatVectorOperations::clip (right.data(), right.data(), -1.0f, 1.0f, n);

    for (int i = 0; i < n; ++i)
    {
        sumLeft += (double) left[(size_t) i] * left[(size_t) i];
        sumRight += (double) right[(size_t) i] * right[(size_t) i];
    }

    // The meters show the loudness of the whole host buffer, gathered over its runs.
    meterSquares = runStartsBuffer ? std::array<double, 2> { sumLeft, sumRight }
                                   : std::array<double, 2> { meterSquares[0] + sumLeft, meterSquares[1] + sumRight };
    meterSamples = runStartsBuffer ? n : meterSamples + n;

    if (runEndsBuffer && meterSamples > 0)
    {
        meterLeft.store (juce::jmin (3.0f * (float) std::sqrt (meterSquares[0] / meterSamples), 1.0f));
        meterRight.store (juce::jmin (3.0f * (float) std::sqrt (meterSquares[1] / meterSamples), 1.0f));
    }
}
} // namespace vexlor
