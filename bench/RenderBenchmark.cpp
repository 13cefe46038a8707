// Renders patches through the processor without an audio device and reports, for each, the CPU
// time per second of audio and the real-time factor (seconds of audio per second of CPU), plus a
// checksum of the output so that a speed-up that changes the sound shows.
//
//   kzta_render_bench [--seconds S] [--block N] [--runs R] [--only TEXT] [--wav DIRECTORY]
//
//   kzta_render_bench [--seconds S] [--block N] --random SEEDS   (a sweep of random patches instead)
//
//   kzta_render_bench --zipper [--only TEXT]   (how much moving knobs add above 10 kHz instead)
//
//   kzta_render_bench --midi [--seconds S] [--runs R] [--only TEXT]   (what MIDI the processor ignores
//   costs instead; --only picks renders such as "heavy patch with 512")
//
//   kzta_render_bench --actions   (the worst audio block while each big action runs, instead)
//
// --block sets the block size (16 to 1024, default 256) of every case that does not fix its own;
// --runs renders each case R times and reports the fastest run, for a quieter figure on a busy
// machine.
//
// Every render counts its NaN and infinite samples; the run fails (exit code 1) when it finds any.

#include "ActionBlocks.h"
#include "KnobZipper.h"
#include "engine/FactoryPatches.h"
#include <juce_audio_formats/juce_audio_formats.h>
#include <iostream>

namespace
{
using namespace vexlor::bench;

struct Case
{
    juce::String name;
    std::function<void (VexlorProcessor&)> setUp;
    int blockSize = 0; // 0: the block size of the run
};

struct Result
{
    juce::String name;
    int blockSize = 0;
    double cpuSecondsPerAudioSecond = 0.0;
    double realTimeFactor = 0.0;
    juce::uint32 checksum = 0;
    float peak = 0.0f;
    int nonFinite = 0;
};

std::vector<Case> makeCases()
{
    std::vector<Case> cases;
    const auto defaultVoice = [] (VexlorProcessor&) {};
    cases.push_back ({ "default voice (osc -> env -> lpg -> reverb)", defaultVoice });
    cases.push_back ({ "default voice in 16-sample blocks", defaultVoice, 16 });
    cases.push_back ({ "default voice in 64-sample blocks", defaultVoice, 64 });
    cases.push_back ({ "default voice in 256-sample blocks", defaultVoice, 256 });
    cases.push_back ({ "heavy: twelve sequenced voices, delays, reverbs", rackHeavyPatch });
    cases.push_back ({ "every module running", rackEverything });

    for (auto* key : { "osc1", "twsA", "envA", "lpgA", "dlyA", "revA", "fltA", "spcA", "shfA", "mixA", "rtrA", "mmA",
                       "souA", "penA", "seq", "rotA", "loopA", "prgB", "kbd" })
        cases.push_back ({ juce::String (key) + " alone", [key] (VexlorProcessor& p) { rackAlone (p, key); } });
    cases.push_back ({ "revA alone, its size just moved", moveReverbSizeAlone });

    const auto& patches = vexlor::getFactoryPatches();
    for (int program = 0; program < (int) patches.size(); ++program)
    {
        const auto& patch = patches[(size_t) program];
        cases.push_back ({ "factory " + juce::String (program).paddedLeft ('0', 3) + " " + patch.category + " / " + patch.name,
                           [program] (VexlorProcessor& p) { p.loadFactoryPatch (program); } });
    }

    return cases;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
            wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0)))
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

Result run (const Case& c, double seconds, int blockSize, int runs, const juce::File& wavFolder)
{
    Result result { c.name, c.blockSize > 0 ? c.blockSize : blockSize };
    double fastest = 0.0;

    for (int r = 0; r < runs; ++r)
    {
        juce::AudioBuffer<float> everything;
        const bool keepAudio = r == 0 && wavFolder != juce::File();
        const auto rendered = render (c.setUp, seconds, result.blockSize, keepAudio ? &everything : nullptr);

        if (r == 0 || rendered.cpuSeconds < fastest)
            fastest = rendered.cpuSeconds;
        result.checksum = rendered.checksum;
        result.peak = rendered.peak;
        result.nonFinite = juce::jmax (result.nonFinite, rendered.nonFinite);

        if (keepAudio)
            writeWav (wavFolder.getChildFile (juce::File::createLegalFileName (c.name) + ".wav"), everything);
    }

    result.cpuSecondsPerAudioSecond = fastest / seconds;
    result.realTimeFactor = fastest > 0.0 ? seconds / fastest : 0.0;
    return result;
}

// Names every render that gave NaN or infinite samples; returns the run's exit code, 1 when one did.
int reportNonFinite (const std::vector<std::pair<juce::String, int>>& countsByRender)
{
    int failed = 0;
    for (const auto& [name, count] : countsByRender)
    {
        if (count > 0)
        {
            std::cout << "NaN or infinite samples: " << count << " in " << name << "\n";
            ++failed;
        }
    }
    if (failed > 0)
        std::cout << failed << (failed == 1 ? " render" : " renders") << " gave NaN or infinite samples\n";
    return failed > 0 ? 1 : 0;
}

// Random patches, fresh and then re-patched, each timed while it is generated and then rendered;
// prints the generation time per patch and the slowest renders. The seeds are drawn as the
// toolbar draws them (consecutive seeds would start too alike).
int runRandomPatchSweep (int count, double seconds, int blockSize)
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
            const juce::String name = "seed " + juce::String (seed) + (repatch ? " re-patch" : " fresh");
            const auto setUp = [&] (VexlorProcessor& p)
            {
                if (repatch)
                    p.generateRandomPatch (seed, false);
                const double before = threadCpuSeconds();
                p.generateRandomPatch (seed, repatch);
                generationSeconds[repatch ? 1 : 0] += threadCpuSeconds() - before;
                timed.idea = p.getParameterState().state.getProperty ("patchIdea").toString();
                timed.cables = (int) p.createCableSnapshot().size();
            };
            const auto rendered = render (setUp, seconds, blockSize);
            timed.result = { name, blockSize, rendered.cpuSeconds / seconds, rendered.cpuSeconds > 0.0 ? seconds / rendered.cpuSeconds : 0.0,
                             rendered.checksum, rendered.peak, rendered.nonFinite };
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

    std::vector<std::pair<juce::String, int>> counts;
    for (const auto& r : renders)
        counts.emplace_back (r.result.name, r.result.nonFinite);
    return reportNonFinite (counts);
}

// Every float parameter of the first instance of each module type that has audio outputs, swept
// at 20 steps a second while the module plays alone, at three block sizes; worst first. Beside it,
// the same sweep with a new value every 64-sample block: what the motion itself adds (a moving
// delay time bends the pitch, for one), which no glide can take away.
int runZipperReport (const juce::String& only)
{
    constexpr int blockSizes[] = { 64, 256, 1024 };
    constexpr double seconds = 2.0;
    constexpr double target = 10.0;

    struct Row
    {
        juce::String key, id;
        std::array<double, 3> rise {};
        double smoothRise = 0.0;
        int nonFinite = 0;
        double worst() const { return *std::max_element (rise.begin(), rise.end()); }
    };
    std::vector<Row> rows;
    juce::StringArray withoutAudio;

    {
        VexlorProcessor p;
        for (auto* key : { "osc1", "twsA", "envA", "lpgA", "dlyA", "revA", "fltA", "spcA", "shfA", "mixA", "rtrA", "mmA",
                           "souA", "penA", "seq", "rotA", "loopA", "prgA", "kbd", "out" })
        {
            const auto& outputs = p.getGraph().getModule (p.moduleIndexForName (key))->outputs;
            const bool heard = key == juce::String ("out")
                            || std::any_of (outputs.begin(), outputs.end(), [] (const vexlor::Port& o) { return o.kind == vexlor::audio; });
            if (! heard)
            {
                withoutAudio.add (key);
                continue;
            }

            for (auto* parameter : p.getParameters())
                if (auto* knob = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                    if (p.moduleNameForParameter (knob->paramID) == key && (only.isEmpty() || knob->paramID.containsIgnoreCase (only)))
                        rows.push_back ({ key, knob->paramID });
        }
    }

    for (auto& row : rows)
    {
        VexlorProcessor processor; // one for each knob's renders, so no knob hears another's
        for (size_t b = 0; b < std::size (blockSizes); ++b)
        {
            const auto still = renderStillSettings (processor, row.key, row.id, blockSizes[b], seconds);
            const auto stepped = renderKnob (processor, row.key, row.id, KnobMotion::twentyPerSecond, 0.0f, blockSizes[b], seconds);
            row.rise[b] = riseAbove (still, stepped);
            row.nonFinite += still.nonFinite + stepped.nonFinite;

            if (b == 0)
            {
                const auto smooth = renderKnob (processor, row.key, row.id, KnobMotion::everyBlock, 0.0f, blockSizes[b], seconds);
                row.smoothRise = riseAbove (still, smooth);
                row.nonFinite += smooth.nonFinite;
            }
        }
    }

    std::sort (rows.begin(), rows.end(), [] (auto& a, auto& b) { return a.worst() > b.worst(); });

    std::cout << "Energy above 10 kHz while a knob moves 20 times a second, against the brightest of five still settings,\n"
              << "in dB (each module alone on a steady oscillator, 48 kHz, " << seconds << " s per render); worst first\n";
    std::cout << juce::String ("parameter").paddedRight (' ', 20) << "   64-block  256-block 1024-block   moved every 64-block\n";
    int over = 0;
    juce::StringArray motionItself;
    std::vector<std::pair<juce::String, int>> counts;
    for (const auto& row : rows)
    {
        std::cout << row.id.paddedRight (' ', 20);
        for (double rise : row.rise)
            std::cout << juce::String (rise, 1).paddedLeft (' ', 11);
        std::cout << juce::String (row.smoothRise, 1).paddedLeft (' ', 17) << "\n";

        if (row.worst() > target)
        {
            ++over;
            if (row.worst() - row.smoothRise < target)
                motionItself.add (row.id);
        }
        counts.emplace_back (row.id, row.nonFinite);
    }
    std::cout << rows.size() << " parameters, " << over << " rise more than " << target << " dB at some block size";
    if (! motionItself.isEmpty())
        std::cout << "; of those, " << motionItself.joinIntoString (", ") << " rise within " << target
                  << " dB of the same sweep moved every block: the motion, not its steps";
    std::cout << "\nnot measured (no audio output): " << withoutAudio.joinIntoString (", ") << "\n";
    return reportNonFinite (counts);
}
// The default voice and the heavy patch in 512-sample buffers, with 0, 32, 128 and 512 messages the
// processor ignores in every buffer: CPU per second of audio against none, and the worst buffer
// against the 10.67 ms a buffer lasts.
int runMidiDensityReport (double seconds, int runs, const juce::String& only)
{
    constexpr int bufferSize = 512;
    constexpr int densities[] = { 0, 32, 128, 512 };
    const double budget = bufferSize / sampleRate;
    const std::pair<const char*, std::function<void (VexlorProcessor&)>> patches[] = {
        { "default voice", [] (VexlorProcessor&) {} },
        { "heavy patch", rackHeavyPatch },
    };

    std::cout << "Messages the processor ignores (controllers, pressure, pitch bend, clock) in every buffer; 48 kHz, "
              << bufferSize << "-sample buffers (" << juce::String (budget * 1000.0, 2) << " ms each), " << seconds
              << " s, fastest of " << runs << (runs == 1 ? " run" : " runs") << "\n";
    std::cout << juce::String ("patch").paddedRight (' ', 16) << "messages   ms per s   vs none   worst buffer   of budget\n";

    std::vector<std::pair<juce::String, int>> counts;
    for (const auto& [name, setUp] : patches)
    {
        double none = 0.0;
        for (int density : densities)
        {
            const auto label = juce::String (name) + " with " + juce::String (density);
            if (only.isNotEmpty() && ! label.containsIgnoreCase (only))
                continue;

            Rendered fastest;
            for (int r = 0; r < runs; ++r)
            {
                const auto rendered = render (setUp, seconds, bufferSize, nullptr, { density, true });
                if (r == 0 || rendered.cpuSeconds < fastest.cpuSeconds)
                    fastest = rendered;
            }
            const double perSecond = fastest.cpuSeconds / seconds;
            if (density == 0)
                none = perSecond;

            std::cout << juce::String (name).paddedRight (' ', 16) << juce::String (density).paddedLeft (' ', 8)
                      << juce::String (perSecond * 1000.0, 2).paddedLeft (' ', 11)
                      << (juce::String (none > 0.0 ? (perSecond / none - 1.0) * 100.0 : 0.0, 1) + " %").paddedLeft (' ', 10)
                      << (juce::String (fastest.worstBlockSeconds * 1000.0, 3) + " ms").paddedLeft (' ', 15)
                      << (juce::String (fastest.worstBlockSeconds / budget * 100.0, 1) + " %").paddedLeft (' ', 12) << "\n";
            counts.emplace_back (label + " messages", fastest.nonFinite);
        }
    }
    return reportNonFinite (counts);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    double seconds = 10.0;
    int blockSize = 256;
    int runs = 1;
    juce::String only;
    juce::File wavFolder;
    int randomSeeds = 0;
    bool zipper = false, midiDensity = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if (option == "--zipper" || option == "--midi")
        {
            (option == "--zipper" ? zipper : midiDensity) = true;
            continue;
        }
        if (option == "--actions")
            return runActionBlockReport();
        if (i + 1 >= argc)
            break;

        const juce::String value (argv[++i]);
        if (option == "--seconds")
            seconds = juce::jmax (0.1, value.getDoubleValue());
        else if (option == "--block")
            blockSize = juce::jlimit (smallestBlock, largestBlock, value.getIntValue());
        else if (option == "--runs")
            runs = juce::jlimit (1, 100, value.getIntValue());
        else if (option == "--only")
            only = value;
        else if (option == "--wav")
            wavFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (option == "--random")
            randomSeeds = juce::jmax (1, value.getIntValue());
    }

    if (zipper)
        return runZipperReport (only);
    if (midiDensity)
        return runMidiDensityReport (seconds, runs, only);
    if (randomSeeds > 0)
        return runRandomPatchSweep (randomSeeds, seconds, blockSize);
    if (wavFolder != juce::File())
        wavFolder.createDirectory();

    std::vector<Result> results;
    for (auto& c : makeCases())
        if (only.isEmpty() || c.name.containsIgnoreCase (only))
            results.push_back (run (c, seconds, blockSize, runs, wavFolder));

    std::sort (results.begin(), results.end(), [] (auto& a, auto& b) { return a.realTimeFactor < b.realTimeFactor; });

    std::cout << "48 kHz, " << blockSize << "-sample blocks unless a case sets its own, " << seconds << " s each, fastest of "
              << runs << (runs == 1 ? " run" : " runs") << "; slowest first\n";
    std::cout << juce::String ("case").paddedRight (' ', 48) << " block  ms per s   real-time x   peak    checksum  NaN/inf\n";
    std::vector<std::pair<juce::String, int>> counts;
    for (auto& r : results)
    {
        std::cout << r.name.paddedRight (' ', 48) << juce::String (r.blockSize).paddedLeft (' ', 6)
                  << juce::String (r.cpuSecondsPerAudioSecond * 1000.0, 3).paddedLeft (' ', 10)
                  << juce::String (r.realTimeFactor, 1).paddedLeft (' ', 14) << juce::String (r.peak, 3).paddedLeft (' ', 7)
                  << "    " << juce::String::toHexString ((int) r.checksum).paddedLeft ('0', 8)
                  << juce::String (r.nonFinite).paddedLeft (' ', 9) << "\n";
        counts.emplace_back (r.name, r.nonFinite);
    }
    return reportNonFinite (counts);
}
