#pragma once

// The patches the render benchmark plays and the offline render that times them. The checksum
// test renders some of the same cases, so a speed-up that changes the sound fails there too.

#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "modules/AllModules.h"
#include <cmath>
#include <ctime>
#include <functional>
#include <numeric>

namespace vexlor::bench
{
constexpr double sampleRate = 48000.0;
constexpr int smallestBlock = 16;
constexpr int largestBlock = 1024;

inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

inline void set (VexlorProcessor& p, const juce::String& id, float value)
{
    if (auto* parameter = p.getParameterState().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A fixed phrase: an arpeggio, a note every quarter second held for a fifth of a second. Each
// event comes with its sample position from the start of the render.
inline std::vector<std::pair<juce::int64, juce::MidiMessage>> phraseEvents (juce::int64 totalSamples)
{
    const int notes[] = { 48, 55, 60, 63, 67, 72, 67, 63 };
    const auto step = (juce::int64) (sampleRate * 0.25);
    const auto held = (juce::int64) (sampleRate * 0.2);
    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;

    for (juce::int64 start = 0; start < totalSamples; start += step)
    {
        const auto note = notes[(size_t) ((start / step) % 8)];
        events.emplace_back (start, juce::MidiMessage::noteOn (1, note, 0.8f));
        if (start + held < totalSamples)
            events.emplace_back (start + held, juce::MidiMessage::noteOff (1, note));
    }

    return events;
}

// One module racked alone: every audio input fed by a plain oscillator, every control and gate
// input by the MIDI translator, its audio outputs into the bridge.
inline void rackAlone (VexlorProcessor& p, const juce::String& key)
{
    p.initPatch();
    p.getParameterState().state.getChildWithName ("CABINET").setProperty ("modules", key, nullptr);
    p.syncCabinetToGraph();

    const int index = p.moduleIndexForName (key);
    const int source = p.moduleIndexForName (key == "osc24" ? "osc23" : "osc24");
    auto* module = p.getGraph().getModule (index);

    for (int i = 0; i < (int) module->inputs.size(); ++i)
    {
        const int kind = module->inputs[(size_t) i].kind;
        p.connectCable (kind == audio ? Cable { source, 0, index, i }
                                      : Cable { translatorIndex, kind == gate ? 1 : 0, index, i });
    }

    int bridgeInput = 0;
    for (int o = 0; o < (int) module->outputs.size(); ++o)
        if (module->outputs[(size_t) o].kind == audio)
            p.connectCable ({ index, o, bridgeIndex, bridgeInput++ % 4 });

    for (auto* suffix : { ".run", "A.run", "B.run" })
        set (p, key + suffix, 1.0f);
}

// Twelve voices, each an oscillator through an envelope-opened low-pass gate, clocked by
// sequencers, mixed, and sent through delays and reverbs: many instances at once.
inline void rackHeavyPatch (VexlorProcessor& p)
{
    p.initPatch();
    const auto at = [&p] (const juce::String& key) { return p.moduleIndexForName (key); };
    const juce::String letters = "ABCDEF";

    juce::StringArray racked { "midi", "out", "penA", "penB", "seq", "seq2", "seq3", "mixA", "mixB", "dlyA", "dlyB", "revA", "revB", "souA" };
    for (int voice = 0; voice < 12; ++voice)
    {
        const auto group = juce::String::charToString (letters[voice / 4]);
        const int channel = voice % 4;
        const juce::String osc = "osc" + juce::String (voice + 1), env = "env" + group, lpg = "lpg" + group;
        const juce::String seq = voice < 4 ? "seq" : "seq" + juce::String (voice / 4 + 1);
        racked.addIfNotAlreadyThere (osc);
        racked.addIfNotAlreadyThere (env);
        racked.addIfNotAlreadyThere (lpg);

        p.connectCable ({ at (seq), voice % 2 == 0 ? 0 : 2, at (osc), 0 });                // pitch
        p.connectCable ({ at (seq), voice % 2 == 0 ? 1 : 3, at (env), channel });          // gate
        p.connectCable ({ at (env), channel, at (lpg), 4 + channel });
        p.connectCable ({ at (osc), 0, at (lpg), channel });
        p.connectCable ({ at (lpg), channel, at (voice < 6 ? "mixA" : "mixB"), voice % 6 });
        p.connectCable ({ at ("souA"), 3 + voice % 2, at (osc), 1 });                      // timbre
    }
    for (auto* seq : { "seq", "seq2", "seq3" })
    {
        p.connectCable ({ at ("penA"), 0, at (seq), 0 });
        p.connectCable ({ at ("penB"), 1, at (seq), 1 });
    }
    for (auto* mix : { "mixA", "mixB" })
    {
        p.connectCable ({ at (mix), 0, at ("dlyA"), 0 });
        p.connectCable ({ at (mix), 1, at ("dlyB"), 1 });
        p.connectCable ({ at (mix), 0, at ("out"), 0 });
        p.connectCable ({ at (mix), 1, at ("out"), 1 });
    }
    p.connectCable ({ at ("dlyA"), 0, at ("revA"), 0 });
    p.connectCable ({ at ("dlyB"), 1, at ("revB"), 1 });
    p.connectCable ({ at ("revA"), 0, at ("out"), 2 });
    p.connectCable ({ at ("revB"), 1, at ("out"), 3 });

    p.getParameterState().state.getChildWithName ("CABINET").setProperty ("modules", racked.joinIntoString (","), nullptr);
    p.syncCabinetToGraph();
    for (auto* id : { "penA.run", "penB.run", "seqA.run", "seqB.run", "seq2A.run", "seq2B.run", "seq3A.run", "seq3B.run" })
        set (p, id, 1.0f);
}

// Every one of the 386 modules running, on the default cables.
inline void rackEverything (VexlorProcessor& p)
{
    std::vector<int> every ((size_t) p.getGraph().getNumModules());
    std::iota (every.begin(), every.end(), 0);
    p.getGraph().setInCabinet (every);
}

struct Rendered
{
    double cpuSeconds = 0.0; // spent in the processor's block callbacks
    double worstBlockSeconds = 0.0; // only when every block is timed
    juce::uint32 checksum = 0;
    float peak = 0.0f;   // of the finite samples
    int nonFinite = 0;   // NaN and infinite samples, which the peak cannot show
};

// What a render adds to the phrase: messages the processor ignores (controllers, pressure, pitch
// bend and clock in turn, spread evenly over each block), and a clock read around every block for
// the worst one. The clock then times the block callbacks alone, without building the MIDI.
struct RenderLoad
{
    int ignoredMessagesPerBlock = 0;
    bool timeEveryBlock = false;
};

// The ignored message number k of a block.
inline juce::MidiMessage ignoredMessage (int k)
{
    switch (k % 4)
    {
        case 0: return juce::MidiMessage::controllerEvent (1, 1 + k % 64, k % 128);
        case 1: return juce::MidiMessage::channelPressureChange (1, k % 128);
        case 2: return juce::MidiMessage::pitchWheel (1, (k * 97) % 16384);
        default: return juce::MidiMessage::midiClock();
    }
}

// Prepares a processor for a render at the benchmark's rate. A processor used before keeps only
// what prepare keeps (the oscillators' phases, the envelopes' levels), and reuses its buffers.
inline void prepareForRender (VexlorProcessor& processor, int blockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

// Plays the phrase into a processor, prepared afresh, for the given length, in blocks of
// blockSize. When `everything` is given it receives the whole stereo output.
//
// The blocks are written straight into one buffer of the whole render and the clock is read once
// around all of them: a thread clock read costs about a microsecond, which read twice per block
// would add several milliseconds per second of audio to 16-sample blocks.
inline Rendered render (VexlorProcessor& processor, const std::function<void (VexlorProcessor&)>& setUp, double seconds,
                        int blockSize, juce::AudioBuffer<float>* everything = nullptr, RenderLoad load = {})
{
    prepareForRender (processor, blockSize);
    setUp (processor);

    const int totalSamples = (int) (seconds * sampleRate);
    const auto events = phraseEvents (totalSamples);
    juce::AudioBuffer<float> output (2, totalSamples);
    juce::MidiBuffer midi;
    midi.ensureSize (4096 + (size_t) load.ignoredMessagesPerBlock * 8);
    size_t nextEvent = 0;
    Rendered result;

    const double before = threadCpuSeconds();
    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, totalSamples - start);
        midi.clear();
        for (; nextEvent < events.size() && events[nextEvent].first < start + n; ++nextEvent)
            midi.addEvent (events[nextEvent].second, (int) (events[nextEvent].first - start));
        for (int k = 0; k < load.ignoredMessagesPerBlock; ++k)
            midi.addEvent (ignoredMessage (k), k * n / load.ignoredMessagesPerBlock);

        float* channels[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        juce::AudioBuffer<float> block (channels, 2, n);

        if (load.timeEveryBlock)
        {
            const double blockStart = threadCpuSeconds();
            processor.processBlock (block, midi);
            const double spent = threadCpuSeconds() - blockStart;
            result.cpuSeconds += spent;
            result.worstBlockSeconds = juce::jmax (result.worstBlockSeconds, spent);
        }
        else
        {
            processor.processBlock (block, midi);
        }
    }

    if (! load.timeEveryBlock)
        result.cpuSeconds = threadCpuSeconds() - before;

    // FNV-1a over the samples rounded to a millionth, block by block and left before right within
    // a block: stable across runs, moved by any audible change.
    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, totalSamples - start);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* x = output.getReadPointer (ch, start);
            for (int i = 0; i < n; ++i)
            {
                const auto quantised = (juce::int32) std::lround (x[i] * 1.0e6f);
                result.checksum = (result.checksum ^ (juce::uint32) quantised) * 16777619u;
                if (std::isfinite (x[i]))
                    result.peak = juce::jmax (result.peak, std::abs (x[i]));
                else
                    ++result.nonFinite;
            }
        }
    }

    if (everything != nullptr)
        *everything = std::move (output);

    return result;
}

// render into a freshly built processor.
inline Rendered render (const std::function<void (VexlorProcessor&)>& setUp, double seconds, int blockSize,
                        juce::AudioBuffer<float>* everything = nullptr, RenderLoad load = {})
{
    VexlorProcessor processor;
    return render (processor, setUp, seconds, blockSize, everything, load);
}

// The reverb alone, played a quarter of a second and then its size moved: what the render that
// follows times is the reverb after a move.
inline void moveReverbSizeAlone (VexlorProcessor& p)
{
    rackAlone (p, "revA");
    set (p, "revA.size", 1.0f);

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    for (int played = 0; played < (int) (0.25 * sampleRate); played += block.getNumSamples())
        p.processBlock (block, midi);

    set (p, "revA.size", 1.4f);
}
} // namespace vexlor::bench
