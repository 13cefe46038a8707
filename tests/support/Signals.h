#pragma once

#include "engine/Module.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

// Test inputs as functions of a sample's absolute time, a run of a module fed from them, and the
// measurements the module tests take of what comes out.
namespace vexlor::test
{
using Signal = std::function<float (std::int64_t)>;

inline Signal silence() { return [] (std::int64_t) { return 0.0f; }; }
inline Signal constant (float v) { return [v] (std::int64_t) { return v; }; }

inline Signal sine (double hz, float amplitude, double sampleRate)
{
    return [=] (std::int64_t t)
    { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) t / sampleRate); };
}

// Deterministic white noise in [-amplitude, amplitude].
inline Signal noise (float amplitude)
{
    return [amplitude] (std::int64_t t)
    {
        auto h = (std::uint32_t) t;
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return amplitude * ((float) (h >> 8) / 8388608.0f - 1.0f);
    };
}

// A pulse train: high (10 V) for `width` samples out of every `period`, from sample `first` on.
inline Signal pulsesEvery (std::int64_t period, std::int64_t width, std::int64_t first = 0)
{
    return [=] (std::int64_t t) { return t >= first && (t - first) % period < width ? 10.0f : 0.0f; };
}

// What no module may be upset by on an input.
inline constexpr float hostileValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f,
                                           std::numeric_limits<float>::max() };

// Takes turns of the hostile values, the lowest float and two ordinary values, each held for
// `hold` samples, beginning `offset` values into the turn.
inline Signal hostileSignal (int hold, int offset)
{
    return [=] (std::int64_t t)
    {
        static constexpr float others[] = { std::numeric_limits<float>::lowest(), 0.0f, 3.0f };
        constexpr size_t hostileCount = std::size (hostileValues);
        const auto k = (size_t) ((t / hold + offset) % (std::int64_t) (hostileCount + std::size (others)));
        return k < hostileCount ? hostileValues[k] : others[k - hostileCount];
    };
}

// Runs a module for count samples in blocks of at most blockSize and returns every output's trace.
// Input port k is fed from inputs[k] at the absolute times from `start` on; a port without a
// signal (past the list, or an empty one) keeps whatever its buffer holds.
inline std::vector<std::vector<float>> record (Module& module, int count, int blockSize, const std::vector<Signal>& inputs,
                                               std::int64_t start = 0)
{
    std::vector<std::vector<float>> traces (module.outputs.size());
    for (int done = 0; done < count;)
    {
        const int n = std::min (blockSize, count - done);
        for (size_t k = 0; k < inputs.size() && k < module.inputs.size(); ++k)
            if (inputs[k])
                for (int i = 0; i < n; ++i)
                    module.inputs[k].buffer[(size_t) i] = inputs[k] (start + done + i);

        module.process (n);
        for (size_t k = 0; k < traces.size(); ++k)
            traces[k].insert (traces[k].end(), module.outputs[k].buffer.begin(), module.outputs[k].buffer.begin() + n);
        done += n;
    }
    return traces;
}

// The component at hz in y[from, from + count) as the amplitude and phase of a cosine at sample
// 0; exact when the stretch holds whole cycles of hz.
inline std::complex<double> componentAt (const std::vector<float>& y, int from, int count, double hz, double sampleRate)
{
    std::complex<double> sum;
    for (int i = from; i < from + count; ++i)
        sum += (double) y[(size_t) i] * std::polar (1.0, -juce::MathConstants<double>::twoPi * hz * i / sampleRate);
    return sum / (double) count * 2.0;
}

inline double amplitudeAt (const std::vector<float>& y, int from, int count, double hz, double sampleRate)
{
    return std::abs (componentAt (y, from, count, hz, sampleRate));
}

// The largest magnitude in y[from, to), to limited to the end of y.
inline float peakOf (const std::vector<float>& y, size_t from = 0, size_t to = std::numeric_limits<size_t>::max())
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min (to, y.size()); ++i)
        peak = std::max (peak, std::abs (y[i]));
    return peak;
}

// The largest difference between the first n samples of two modules' outputs, port by port.
inline float largestDifference (const Module& a, const Module& b, int n)
{
    float largest = 0.0f;
    for (size_t port = 0; port < a.outputs.size() && port < b.outputs.size(); ++port)
        for (size_t i = 0; i < (size_t) n; ++i)
            largest = std::max (largest, std::abs (a.outputs[port].buffer[i] - b.outputs[port].buffer[i]));
    return largest;
}

// The frequency of a tone from its rising zero crossings, placed between samples by linear
// interpolation, from sample `from` on; 0 for fewer than two crossings.
inline double frequencyOf (const std::vector<float>& x, double sampleRate, int from = 64)
{
    double first = -1.0, last = -1.0;
    int count = 0;

    for (size_t i = (size_t) from + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++count;
        }
    }

    return count > 1 ? (count - 1) * sampleRate / (last - first) : 0.0;
}
} // namespace vexlor::test
