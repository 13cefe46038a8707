// Renders patches through the processor without an audio device and reports, for each, the CPU
// time per second of audio and the real-time factor (seconds of audio per second of CPU), plus a
// checksum of the output so that a speed-up that changes the sound shows.
//
//   kzta_render_bench [--seconds S] [--only TEXT] [--wav DIRECTORY]
//   kzta_render_bench [--seconds S] --random SEEDS   (a sweep of random patches instead)

#include "engine/FactoryPatches.h"
#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "modules/AllModules.h"
#include <juce_audio_formats/juce_audio_formats.h>
#include <ctime>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct Case
{
    juce::String name;
    std::function<void (VexlorProcessor&)> setUp;
};

struct Result
{
    juce::String name;
    double cpuSecondsPerAudioSecond = 0.0;
    double realTimeFactor = 0.0;
    juce::uint32 checksum = 0;
    float peak = 0.0f;
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

void set (VexlorProcessor& p, const juce::String& id, float value)
{
    if (auto* parameter = p.getParameterState().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A fixed phrase: an arpeggio, a note every quarter second held for a fifth of a second.
void addPhrase (juce::MidiBuffer& midi, juce::int64 blockStart, int samples)
{
    const int notes[] = { 48, 55, 60, 63, 67, 72, 67, 63 };
    const auto step = (juce::int64) (sampleRate * 0.25);
    const auto held = (juce::int64) (sampleRate * 0.2);

    for (auto t = blockStart; t < blockStart + samples; ++t)
    {
        const auto note = notes[(size_t) ((t / step) % 8)];
        if (t % step == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), (int) (t - blockStart));
        else if (t % step == held)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), (int) (t - blockStart));
    }
}

// One module racked alone: every audio input fed by a plain oscillator, every control and gate
// input by the MIDI translator, its audio outputs into the bridge.
void rackAlone (VexlorProcessor& p, const juce::String& key)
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
        p.connectCable (kind == vexlor::audio ? vexlor::Cable { source, 0, index, i }
                                              : vexlor::Cable { vexlor::translatorIndex, kind == vexlor::gate ? 1 : 0, index, i });
    }

    int bridgeInput = 0;
    for (int o = 0; o < (int) module->outputs.size(); ++o)
        if (module->outputs[(size_t) o].kind == vexlor::audio)
            p.connectCable ({ index, o, vexlor::bridgeIndex, bridgeInput++ % 4 });

    for (auto* suffix : { ".run", "A.run", "B.run" })
        set (p, key + suffix, 1.0f);
}

// Twelve voices, each an oscillator through an envelope-opened low-pass gate, clocked by
// sequencers, mixed, and sent through delays and reverbs: many instances at once.
void rackHeavyPatch (VexlorProcessor& p)
{
    using vexlor::Cable;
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
void rackEverything (VexlorProcessor& p)
{
    std::vector<int> every ((size_t) p.getGraph().getNumModules());
    std::iota (every.begin(), every.end(), 0);
    p.getGraph().setInCabinet (every);
}

std::vector<Case> makeCases()
{
    std::vector<Case> cases;
    cases.push_back ({ "default voice (osc -> env -> lpg -> reverb)", [] (VexlorProcessor&) {} });
    cases.push_back ({ "heavy: twelve sequenced voices, delays, reverbs", rackHeavyPatch });
    cases.push_back ({ "every module running", rackEverything });

    for (auto* key : { "osc1", "twsA", "envA", "lpgA", "dlyA", "revA", "fltA", "spcA", "shfA", "mixA", "rtrA", "mmA",
                       "souA", "penA", "seq", "rotA", "loopA", "prgB", "kbd" })
        cases.push_back ({ juce::String (key) + " alone", [key] (VexlorProcessor& p) { rackAlone (p, key); } });

    const auto& patches = vexlor::getFactoryPatches();
    for (int program = 0; program < (int) patches.size(); ++program)
    {
        const auto& patch = patches[(size_t) program];
        cases.push_back ({ "factory " + juce::String (program).paddedLeft ('0', 3) + " " + patch.category + " / " + patch.name,
                           [program] (VexlorProcessor& p) { p.loadFactoryPatch (program); } });
    }

    return cases;
}

Result render (const Case& c, double seconds, const juce::File& wavFolder)
{
    VexlorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    c.setUp (processor);

    const int totalSamples = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::AudioBuffer<float> everything (2, wavFolder == juce::File() ? 0 : totalSamples);
    juce::MidiBuffer midi;
    Result result { c.name };
    double cpu = 0.0;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, totalSamples - start);
        midi.clear();
        addPhrase (midi, start, n);

        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, n);
        const double before = threadCpuSeconds();
        processor.processBlock (view, midi);
        cpu += threadCpuSeconds() - before;

        for (int ch = 0; ch < 2; ++ch)
        {
            const float* x = view.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
            {
                // FNV-1a over the samples rounded to a millionth: stable across runs, moved by any
                // audible change.
                const auto quantised = (juce::int32) std::lround (x[i] * 1.0e6f);
                result.checksum = (result.checksum ^ (juce::uint32) quantised) * 16777619u;
                result.peak = juce::jmax (result.peak, std::abs (x[i]));
            }
            if (everything.getNumSamples() > 0)
                everything.copyFrom (ch, start, x, n);
        }
    }

    result.cpuSecondsPerAudioSecond = cpu / seconds;
    result.realTimeFactor = cpu > 0.0 ? seconds / cpu : 0.0;

    if (everything.getNumSamples() > 0)
    {
        auto file = wavFolder.getChildFile (juce::File::createLegalFileName (c.name) + ".wav");
        file.deleteFile();
        juce::WavAudioFormat wav;
        if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
                wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0)))
            writer->writeFromAudioSampleBuffer (everything, 0, everything.getNumSamples());
    }

    return result;
}
// Random patches, fresh and then re-patched, each timed while it is generated and then rendered;
// prints the generation time per patch and the slowest renders. The seeds are drawn as the
// toolbar draws them (consecutive seeds would start too alike).
void runRandomPatchSweep (int count, double seconds)
{
    juce::Random seeds (500);
    struct Timed
    {
        Result result;
        juce::String idea;
        int cables = 0;
    };
    std::vector<Timed> renders;
    double generationSeconds[2] = {};

    for (int n = 0; n < count; ++n)
    {
        const int seed = seeds.nextInt();
        for (bool repatch : { false, true })
        {
            Timed timed;
            const Case c { "seed " + juce::String (seed) + (repatch ? " re-patch" : " fresh"), [&] (VexlorProcessor& p)
            {
                if (repatch)
                    p.generateRandomPatch (seed, false);
                const double before = threadCpuSeconds();
                p.generateRandomPatch (seed, repatch);
                generationSeconds[repatch ? 1 : 0] += threadCpuSeconds() - before;
                timed.idea = p.getParameterState().state.getProperty ("patchIdea").toString();
                timed.cables = (int) p.createCableSnapshot().size();
            } };
            timed.result = render (c, seconds, {});
            renders.push_back (timed);
        }
    }

    std::sort (renders.begin(), renders.end(), [] (auto& a, auto& b) { return a.result.realTimeFactor < b.result.realTimeFactor; });

    std::cout << count << " seeds, fresh and re-patched: generation " << juce::String (generationSeconds[0] * 1000.0 / count, 2)
              << " ms per fresh patch, " << juce::String (generationSeconds[1] * 1000.0 / count, 2) << " ms per re-patch\n";
    std::cout << "slowest renders (48 kHz, " << blockSize << "-sample blocks, " << seconds << " s each):\n";
    for (size_t i = 0; i < juce::jmin ((size_t) 10, renders.size()); ++i)
    {
        const auto& r = renders[i];
        std::cout << r.result.name.paddedRight (' ', 26) << juce::String (r.result.cpuSecondsPerAudioSecond * 1000.0, 3).paddedLeft (' ', 9)
                  << " ms per s" << juce::String (r.result.realTimeFactor, 1).paddedLeft (' ', 9) << " x  " << juce::String (r.cables).paddedLeft (' ', 4)
                  << " cables  " << r.idea << "\n";
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    double seconds = 10.0;
    juce::String only;
    juce::File wavFolder;
    int randomSeeds = 0;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--seconds")
            seconds = juce::jmax (0.1, value.getDoubleValue());
        else if (option == "--only")
            only = value;
        else if (option == "--wav")
            wavFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (option == "--random")
            randomSeeds = juce::jmax (1, value.getIntValue());
    }

    if (randomSeeds > 0)
    {
        runRandomPatchSweep (randomSeeds, seconds);
        return 0;
    }
    if (wavFolder != juce::File())
        wavFolder.createDirectory();

    std::vector<Result> results;
    for (auto& c : makeCases())
        if (only.isEmpty() || c.name.containsIgnoreCase (only))
            results.push_back (render (c, seconds, wavFolder));

    std::sort (results.begin(), results.end(), [] (auto& a, auto& b) { return a.realTimeFactor < b.realTimeFactor; });

    std::cout << "48 kHz, " << blockSize << "-sample blocks, " << seconds << " s each; slowest first\n";
    std::cout << juce::String ("case").paddedRight (' ', 48) << "  ms per s   real-time x   peak    checksum\n";
    for (auto& r : results)
        std::cout << r.name.paddedRight (' ', 48) << juce::String (r.cpuSecondsPerAudioSecond * 1000.0, 3).paddedLeft (' ', 10)
                  << juce::String (r.realTimeFactor, 1).paddedLeft (' ', 14) << juce::String (r.peak, 3).paddedLeft (' ', 7)
                  << "    " << juce::String::toHexString ((int) r.checksum).paddedLeft ('0', 8) << "\n";
    return 0;
}
