#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

// Small DSP pieces shared by the modules. Everything here is audio-thread safe: no allocation
// outside the prepare-time calls marked as such.
namespace vexlor::dsp
{
constexpr float twoPi = 6.2831855f;

// Coefficient of a one-pole smoother that covers about 63 % of a step in the given time, for a
// follower in double precision, and for one in float.
inline double preciseOnePoleCoefficient (double sampleRate, double seconds) noexcept
{
    return 1.0 - std::exp (-1.0 / (sampleRate * seconds));
}

inline float onePoleCoefficient (double sampleRate, double seconds) noexcept
{
    return (float) preciseOnePoleCoefficient (sampleRate, seconds);
}

// x held within lowest and highest, a NaN at lowest. juce::jlimit lets a NaN through, and a NaN
// that becomes an index or an int is undefined behaviour.
inline float within (float x, float lowest, float highest) noexcept { return std::fmin (std::fmax (x, lowest), highest); }

// The entry a position reaches in a table of count entries: truncated toward zero and held
// within the table, whatever the position.
inline int tableIndex (float position, int count) noexcept { return (int) within (position, 0.0f, (float) (count - 1)); }

// A setting as a whole number, truncated toward zero and held far inside int; a NaN gives 0. A
// knob reaches its module's choices and counts this way, whatever a host or a cable made of it.
inline int toInt (float x) noexcept { return std::isnan (x) ? 0 : (int) within (x, -1.0e9f, 1.0e9f); }

// Nearest integer, halves away from zero; held and NaN-safe as toInt.
inline int roundHalfAway (float x) noexcept { return toInt (std::round (x)); }

// A state variable that picked up a non-finite value is reset rather than left to spread. The test
// is std::isfinite written as a comparison, which loops over samples or lines can vectorise.
inline float finiteOr (float x, float fallback = 0.0f) noexcept
{
    return std::abs (x) <= std::numeric_limits<float>::max() ? x : fallback;
}

// A NaN control voltage reads as 0 V; infinities are left to land on the clamps that follow.
inline float zeroIfNaN (float x) noexcept { return std::isnan (x) ? 0.0f : x; }

// A cable can carry whatever a broken upstream module made. A non-finite sample counts as 0 V and
// the rest is held within a rail far beyond any patch signal, so sums cannot overflow and no
// smoother or follower has to climb down from 1e30.
constexpr float inputRail = 1000.0f;

inline float safeInput (float x) noexcept
{
    return std::isfinite (x) ? juce::jlimit (-inputRail, inputRail, x) : 0.0f;
}

// True for +0 alone: a state at rest, as it starts and as the exact-zero paths leave it.
inline bool isPositiveZero (float x) noexcept { return std::bit_cast<std::uint32_t> (x) == 0; }

// True when every one of the n samples is +0. A module whose state is at rest may then skip its
// work, for its full path would give exactly +0 too; a -0 or any other value takes the full path.
inline bool isExactSilence (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
        bits |= std::bit_cast<std::uint32_t> (x[i]);
    return bits == 0;
}

// The last argument and result of a costly function of one float, so that a run of equal
// arguments (a held control voltage, a settled envelope, silence) costs one call. Arguments are
// told apart by their bits, so -0 and +0 stay distinct.
template <typename Result>
struct LastResultOf
{
    std::uint32_t argument = 0;
    Result result {};
    bool valid = false;

    template <typename Function>
    const Result& operator() (float x, Function&& function) noexcept
    {
        const auto bits = std::bit_cast<std::uint32_t> (x);
        if (! valid || bits != argument)
        {
            argument = bits;
            result = function (x);
            valid = true;
        }
        return result;
    }
};

using LastResult = LastResultOf<float>;

// A knob applied to audio sample by sample: a level, pan, mix, offset, morph or shape. Read once
// per block it would step at every block boundary, and a knob that moves would click or buzz.
// Instead its value glides in a straight line from where it had got to, over the block or over
// minimumSeconds when the block is shorter, so small blocks glide as smoothly as large ones. A
// knob that has arrived gives back exactly its own value, so a still knob sounds as it always did.
class KnobGlide
{
public:
    static constexpr double minimumSeconds = 0.005;

    // The next block starts at its knob, without a glide. Prepare time.
    void reset() noexcept { started = false; }

    // Begins a block of n samples with the knob at `target`; true while the value moves in it.
    bool next (float target, int n, double sampleRate) noexcept
    {
        if (remaining > lastLength)
        {
            from += step * (float) lastLength;
            remaining -= lastLength;
        }
        else
        {
            from = to;
            remaining = 0;
        }

        if (! started)
        {
            from = to = target;
            started = true;
        }
        else if (target != to)
        {
            to = target;
            remaining = juce::jmax (n, (int) (sampleRate * minimumSeconds), 1);
            step = (target - from) / (float) remaining;
        }

        lastLength = juce::jmax (n, 0);
        return remaining > 0;
    }

    bool moving() const noexcept { return remaining > 0; }

    // The value the knob has when it has arrived: the knob's own.
    float target() const noexcept { return to; }

    // The value at sample i of the block.
    float operator[] (int i) const noexcept { return i < remaining ? from + step * (float) (i + 1) : to; }

private:
    float from = 0.0f, to = 0.0f, step = 0.0f;
    int remaining = 0, lastLength = 0;
    bool started = false;
};

// A still knob seen as a glide: the same value at every sample.
struct HeldValue
{
    float value;
    float operator[] (int) const noexcept { return value; }
};

// Runs body once, with each glide as a value per sample: the glides themselves while one of them
// moves, plain values otherwise, so that the block loop of still knobs is the plain loop it was.
template <typename Body, typename... Glides>
void withGlides (Body&& body, const Glides&... glides)
{
    if ((glides.moving() || ...))
        body (glides...);
    else
        body (HeldValue { glides.target() }...);
}

// One step of a one-pole follower in double precision. Once a step no longer moves the value it
// stands on the target: at 192 kHz a follower's step falls below the value's resolution while the
// value is still short of its target, and without the snap it would stay there for good.
inline double followStep (double value, double target, double coefficient) noexcept
{
    const double next = value + (target - value) * coefficient;
    return next == value ? target : next;
}

// A setting that moves a read position, as the reverb's pre-delay and line lengths and the delay's
// time do. A straight glide would change the read speed, and so the pitch, in jumps; a one-pole
// follower bends it gently instead. It follows in double precision, so that it keeps moving at any
// sample rate, and lands exactly on its target once within `closeEnough`, so that a moved setting
// ends on its knob and a still setting reads exactly its value.
struct SettlingGlide
{
    double value = 0.0;
    double coefficient = 1.0;
    double closeEnough = 0.0;
    bool started = false;

    // Prepare time: following over about `seconds`; the first target after it is taken at once.
    void reset (double sampleRate, double seconds, double tolerance) noexcept
    {
        coefficient = preciseOnePoleCoefficient (sampleRate, seconds);
        closeEnough = tolerance;
        started = false;
    }

    // True when the value stands on the target; the first call after reset puts it there.
    bool settledAt (float target) noexcept
    {
        if (! started)
        {
            value = target;
            started = true;
        }
        return value == (double) target;
    }

    float follow (float target) noexcept { return (float) followTo (target); }

    double followTo (double target) noexcept
    {
        value = followStep (value, target, coefficient);
        if (std::abs (target - value) <= closeEnough || ! std::isfinite (value))
            value = target;
        return value;
    }
};

// Two settling glides in series, for a read position that nothing else smooths: the read speed
// then changes smoothly too, so a move bends the pitch without a kink where it starts.
struct SmoothSettlingGlide
{
    SettlingGlide first, second;

    // Prepare time: each stage follows over half of `seconds`.
    void reset (double sampleRate, double seconds, double tolerance) noexcept
    {
        first.reset (sampleRate, seconds * 0.5, tolerance);
        second.reset (sampleRate, seconds * 0.5, tolerance);
    }

    bool settledAt (float target) noexcept
    {
        const bool firstSettled = first.settledAt (target);
        return second.settledAt (target) && firstSettled;
    }

    float follow (float target) noexcept { return (float) second.followTo (first.followTo (target)); }

    // The least and the most it can be until it arrives at the target.
    float lowestOnWayTo (float target) const noexcept { return juce::jmin ((float) first.value, (float) second.value, target); }
    float highestOnWayTo (float target) const noexcept { return juce::jmax ((float) first.value, (float) second.value, target); }

    // Nothing is heard of the read: arrive at once.
    void arriveAt (float target) noexcept { first.value = second.value = target; }
};

// A one-pole high-pass at a few hertz on a stereo pair: takes what DC a signal carries out and
// keeps the bass. Both sides run in one loop, so their recurrences overlap.
struct StereoDcBlocker
{
    static constexpr double cornerHz = 5.0;

    float pole = 0.0f;
    std::array<float, 2> previousInput {}, previousOutput {};

    // Prepare time: the pole for the sample rate, the state at rest.
    void prepare (double sampleRate) noexcept
    {
        pole = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * cornerHz / sampleRate);
        previousInput = previousOutput = {};
    }

    // Runs of finite samples, in place.
    void process (float* left, float* right, int n) noexcept
    {
        float inL = previousInput[0], inR = previousInput[1], outL = previousOutput[0], outR = previousOutput[1];
        for (int i = 0; i < n; ++i)
        {
            const float yL = left[i] - inL + pole * outL;
            const float yR = right[i] - inR + pole * outR;
            inL = left[i];
            inR = right[i];
            outL = left[i] = yL;
            outR = right[i] = yR;
        }
        previousInput = { inL, inR };
        previousOutput = { outL, outR };
    }
};

// Coefficient of a one-pole low-pass with its corner at cutoffHz, held to at most 0.4 of the
// sample rate.
inline float lowPassCoefficient (double sampleRate, double cutoffHz) noexcept
{
    const double corner = juce::jmin (0.4 * sampleRate, cutoffHz);
    return (float) (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * corner / sampleRate));
}

// The length of a sample in seconds; 0 for a module without a sample rate.
inline float secondsPerSample (double sampleRate) noexcept
{
    return sampleRate > 0.0 ? (float) (1.0 / sampleRate) : 0.0f;
}

// A length in samples as a whole count that stays an int however long the length or odd the
// sample rate.
inline int wholeSamples (double length) noexcept
{
    return std::isnan (length) ? 0 : (int) juce::jlimit (0.0, (double) INT_MAX, std::floor (length));
}

// Whole samples in a span of milliseconds, computed so that 4 ms at 48 kHz is exactly 192.
inline int samplesInMilliseconds (double sampleRate, int milliseconds) noexcept
{
    return wholeSamples (sampleRate * milliseconds / 1000.0);
}

// Pulse countdowns and sample counters run for as long as the host plays. They stop at their
// bound instead of wrapping after 2^31 samples (13.5 hours at 44.1 kHz), which would hold a gate
// at 10 or lose a measured period.
inline int countDown (int remaining) noexcept { return remaining > 0 ? remaining - 1 : 0; }
inline int countUp (int count, int limit = INT_MAX) noexcept { return count < limit ? count + 1 : limit; }

// One sample of a gate output driven by a countdown: 10 V while samples remain, then one fewer.
inline float countDownPulse (int& samplesLeft) noexcept
{
    const float level = samplesLeft > 0 ? 10.0f : 0.0f;
    samplesLeft = countDown (samplesLeft);
    return level;
}

// n samples of a countdown-driven gate output at once, as n calls of countDownPulse would give.
inline void countDownPulses (float* out, int n, int& samplesLeft) noexcept
{
    const int high = juce::jlimit (0, juce::jmax (n, 0), samplesLeft);
    std::fill_n (out, high, 10.0f);
    std::fill_n (out + high, juce::jmax (n, 0) - high, 0.0f);
    samplesLeft = juce::jmax (0, samplesLeft - juce::jmax (n, 0));
}

// A gate output played from a held flag and a retrigger flag, as the MIDI translator and the touch
// keyboard play theirs. A retrigger while the gate is held drops it for a short gap, so the
// envelope it drives sees an edge; a note that began and ended between two runs still gives a
// pulse. Both last as long as a quarter of a block (32 samples at the most) and half of one, in
// blocks of the size the module was prepared for, and run on from one call to the next: a block
// cut short where a MIDI event falls does not cut them short.
struct RetriggerGate
{
    int lowLeft = 0;  // samples of the gap still to come
    int highLeft = 0; // samples of a pulse still to come, with the gate released

    // Starts a gap, and with the gate released a pulse after it, ending half a block from now.
    void retrigger (bool held, int blockLength, bool gapBeforePulse) noexcept
    {
        const int gap = juce::jmin (blockLength / 4, 32);
        lowLeft = held || gapBeforePulse ? gap : 0;
        highLeft = held ? 0 : juce::jmax (0, blockLength / 2 - lowLeft);
    }

    void write (float* out, int n, bool held) noexcept
    {
        const int low = juce::jlimit (0, juce::jmax (n, 0), lowLeft);
        const int high = held ? n - low : juce::jlimit (0, n - low, highLeft);
        std::fill_n (out, low, 0.0f);
        std::fill_n (out + low, high, 10.0f);
        std::fill_n (out + low + high, n - low - high, 0.0f);
        lowLeft -= low;
        highLeft = held ? 0 : highLeft - high;
    }
};

// Runs a recurrence state = step (state) for n samples, handing each new state to write (i, state).
// A step that leaves the state exactly as it was will do so for good, for the inputs are held for
// the block, so the rest of the block is written without stepping.
template <typename State, typename Step, typename Write>
void runUntilSettled (State& state, int n, Step&& step, Write&& write) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const State next = step (state);
        const bool settled = std::memcmp (&next, &state, sizeof (State)) == 0;
        state = next;
        write (i, state);

        if (settled)
        {
            while (++i < n)
                write (i, state);
        }
    }
}

// Advances a phase in cycles (float or double) and keeps it in [0, 1), in either direction.
// Returns true when the phase passed the end of a cycle forwards. A phase that went non-finite
// restarts at 0 instead of silencing an oscillator or stopping a clock for good.
template <typename Phase>
bool advancePhase (Phase& phase, Phase increment) noexcept
{
    phase += increment;
    if (phase >= Phase (0) && phase < Phase (1)) // nearly every sample: no wrap to do
        return false;

    const bool wrapped = phase >= Phase (1);
    if (wrapped)
    {
        phase -= Phase (1);
        if (phase >= Phase (1)) // only when the increment itself exceeds a cycle
            phase -= std::floor (phase);
    }
    else if (phase < Phase (0))
    {
        phase -= std::floor (phase);
        if (phase >= Phase (1)) // a tiny negative phase rounds up to 1 after the wrap
            phase = Phase (0);
    }

    if (! std::isfinite (phase))
        phase = Phase (0);
    return wrapped;
}

// An oscillator's frequency in Hz: the coarse knob raised by the pitch input at 1.2 V per octave,
// by a tuning and by a modulation (both in octaves), held between 0.01 Hz and 0.45 of the sample
// rate. A NaN pitch reads as 0 V; infinite ones land on the limits.
inline float oscillatorFrequency (float coarseHz, float pitchVolts, float tuneOctaves, float modulationOctaves,
                                  float sampleRate) noexcept
{
    float f = coarseHz * std::exp2 (zeroIfNaN (pitchVolts) / 1.2f + tuneOctaves);
    if (modulationOctaves != 0.0f) // exp2 (0) is exactly 1: skipping it only saves time
        f *= std::exp2 (modulationOctaves);
    return juce::jlimit (0.01f, 0.45f * sampleRate, f);
}

// Rising edges through 2.5 V, the threshold of every trigger and clock input.
struct EdgeDetector
{
    bool previous = false;

    bool operator() (float x) noexcept
    {
        const bool high = x > 2.5f;
        const bool rising = high && ! previous;
        previous = high;
        return rising;
    }

    // True when no sample of the block is high, which leaves the detector low without an edge, as
    // running every sample would. Otherwise nothing changes and the caller runs the samples.
    bool staysLow (const float* x, int n) noexcept
    {
        if (anyHigh (x, n))
            return false;

        if (n > 0)
            previous = false;
        return true;
    }

    // Counted rather than searched, so the loop runs vectorised.
    static int highCount (const float* x, int n) noexcept
    {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += x[i] > 2.5f ? 1 : 0;
        return count;
    }

    static bool anyHigh (const float* x, int n) noexcept { return highCount (x, n) > 0; }
    static bool allHigh (const float* x, int n) noexcept { return highCount (x, n) == juce::jmax (n, 0); }
};

// Smooths the discontinuity of a saw or square at phase t, for a phase step of dt per sample.
inline float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }
    return 0.0f;
}

// xorshift64*: the noise source's and the clock's generator. next() gives a float in [0, 1).
struct Xorshift64Star
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;

    float next() noexcept
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return (float) ((state * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
    }
};

// xorshift64: the program computer's generator. next() gives the raw 64-bit state.
struct Xorshift64
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;

    std::uint64_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// The whole and fractional parts of a read position p, for |p| < 2^24: the same as std::floor and
// p - std::floor (p), without the library call. p is never -0 here (it is a whole number minus a
// delay), the one value whose floor would keep its sign.
struct ReadPosition
{
    int whole;
    float fraction;

    explicit ReadPosition (float p) noexcept
    {
        whole = (int) p;
        whole -= (float) whole > p ? 1 : 0;
        fraction = p - (float) whole;
    }
};

// Four-point cubic interpolation between y1 (t = 0) and y2 (t = 1).
inline float cubicInterpolate (float y0, float y1, float y2, float y3, float t) noexcept
{
    return ((y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3 + (1.5f * (y1 - y2) + 0.5f * (y3 - y0)) * t) * t
            + 0.5f * (y2 - y0)) * t
         + y1;
}

// A circular delay line whose length is a power of two, read with four-point cubic interpolation.
// The buffer holds its first three samples once more past its end, so a read's four taps lie side
// by side wherever they fall.
struct DelayLine
{
    static constexpr int guard = 3;

    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;

    // Prepare time: at least minimumLength samples (and at least 8), zeroed. The buffer is reused
    // when it already has the right length.
    void prepare (int minimumLength)
    {
        int length = 8;
        while (length < minimumLength)
            length <<= 1;

        if ((int) buffer.size() != length + guard)
            buffer.assign ((size_t) (length + guard), 0.0f);
        else
            std::fill (buffer.begin(), buffer.end(), 0.0f);

        mask = length - 1;
        writeIndex = 0;
    }

    void write (float x) noexcept
    {
        writeAt (writeIndex, x);
        writeIndex = (writeIndex + 1) & mask;
    }

    // A write at a position in the line, for code that writes a run of samples before it reads.
    void writeAt (int position, float x) noexcept
    {
        buffer[(size_t) position] = x;
        if (position < guard)
            buffer[(size_t) (position + mask + 1)] = x;
    }

    // The value d samples behind the last write, d limited to [2, length - 6].
    float readCubic (float d) const noexcept { return readLimited (limitDelay (d)); }

    // A delay as readCubic limits it: a steady delay is limited once per block.
    float limitDelay (float d) const noexcept { return juce::jlimit (2.0f, (float) (mask + 1 - 6), finiteOr (d, 2.0f)); }

    // readCubic of a delay already limited.
    float readLimited (float d) const noexcept { return readLimitedFrom (writeIndex, d); }

    // readLimitedFrom for a run of samples whose writes start at firstWrite, one delay each, into
    // every outStride-th value of out; the taps are gathered first so that the interpolation runs
    // as one vectorisable loop.
    template <size_t maximumLength>
    void readLimitedRun (int firstWrite, const float* delay, float* out, int outStride, int length) const noexcept
    {
        std::array<int, maximumLength> first;
        std::array<float, maximumLength> y0, y1, y2, y3, t;
        for (int i = 0; i < length; ++i)
        {
            const ReadPosition at ((float) (((firstWrite + i) & mask) - 1) - delay[i]);
            first[(size_t) i] = (at.whole - 1) & mask;
            t[(size_t) i] = at.fraction;
        }

        for (int i = 0; i < length; ++i)
        {
            const float* taps = buffer.data() + (size_t) first[(size_t) i];
            y0[(size_t) i] = taps[0];
            y1[(size_t) i] = taps[1];
            y2[(size_t) i] = taps[2];
            y3[(size_t) i] = taps[3];
        }

        for (int i = 0; i < length; ++i)
            out[i * outStride] = cubicInterpolate (y0[(size_t) i], y1[(size_t) i], y2[(size_t) i], y3[(size_t) i], t[(size_t) i]);
    }

    // readLimited as it reads when the next write goes to nextWrite.
    float readLimitedFrom (int nextWrite, float d) const noexcept
    {
        const ReadPosition at ((float) (nextWrite - 1) - d);
        const float* taps = buffer.data() + ((at.whole - 1) & mask);
        return cubicInterpolate (taps[0], taps[1], taps[2], taps[3], at.fraction);
    }
};
} // namespace vexlor::dsp
