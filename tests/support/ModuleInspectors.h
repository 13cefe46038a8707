#pragma once

// What tests may see of a module's insides, beyond its ports: the buffers prepare keeps, where a
// moving setting has got to, and the state that decides what the next block sounds like.

#include "modules/TimeRift.h"
#include "modules/VoidChamber.h"

namespace vexlor
{
struct VoidChamberInspector
{
    static std::vector<const float*> bufferData (const VoidChamber& r)
    {
        std::vector<const float*> data { r.preDelay.buffer.data() };
        for (const auto& line : r.lines)
            data.push_back (line.buffer.data());
        for (const auto& d : r.diffusers)
            data.push_back (d.buffer.data());
        return data;
    }

    static int longestLineLength (const VoidChamber& r) { return r.lines.back().mask + 1; }

    // True when the size and the pre-delay stand exactly where their knobs put them.
    static bool standsOnItsKnobs (const VoidChamber& r)
    {
        const auto size = (double) valueOf (r.size);
        const auto pre = (double) r.preDelay.limitDelay (juce::jmax ((float) r.sampleRate * valueOf (r.pre), 2.0f));
        return r.sizeGlide.first.value == size && r.sizeGlide.second.value == size
            && r.preDelayGlide.first.value == pre && r.preDelayGlide.second.value == pre;
    }

    // Gives `to` everything the network holds from `from`, as if it had heard the same sound.
    static void copySound (const VoidChamber& from, VoidChamber& to)
    {
        to.preDelay = from.preDelay;
        to.lines = from.lines;
        to.diffusers = from.diffusers;
        to.damped = from.damped;
        to.modPhase = from.modPhase;
        to.glidingGains = from.glidingGains;
        to.quietSamples = from.quietSamples;
    }
};

struct TimeRiftInspector
{
    static const float* lineData (const TimeRift& d, int line) { return d.lines[(size_t) line].samples.buffer.data(); }
    static int lineLength (const TimeRift& d, int line) { return d.lines[(size_t) line].samples.mask + 1; }

    // True when both lines' base times (seconds, unsynced) stand exactly on their knobs, and with
    // `smoothedToo` the 80 ms glides that follow them as well.
    static bool standsOnItsKnobs (const TimeRift& d, bool smoothedToo)
    {
        const double knobs[2] = { valueOf (d.timeA), valueOf (d.timeB) };
        for (size_t k = 0; k < 2; ++k)
            if (d.lines[k].baseTime.value != knobs[k] || (smoothedToo && d.lines[k].smoothedTime != knobs[k]))
                return false;
        return true;
    }

    static void copySound (const TimeRift& from, TimeRift& to)
    {
        for (size_t k = 0; k < 2; ++k)
        {
            to.lines[k].samples = from.lines[k].samples;
            to.lines[k].damped = from.lines[k].damped;
            to.lines[k].lowCut = from.lines[k].lowCut;
        }
        to.modPhase = from.modPhase;
        to.quietSamples = from.quietSamples;
    }
};
} // namespace vexlor
