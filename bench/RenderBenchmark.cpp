// Renders patches through the processor without an audio device and reports, for each, the CPU
// time per second of audio and the real-time factor (seconds of audio per second of CPU), plus a
// checksum of the output so that a speed-up that changes the sound shows.
//
//   kzta_render_bench [--seconds S] [--block N] [--runs R] [--only TEXT] [--wav DIRECTORY]
//
//   kzta_render_bench [--seconds S] [--block N] --random SEEDS   (a sweep of random patches instead)
//
// --block sets the block size (16 to 1024, default 256) of every case that does not fix its own;
// --runs renders each case R times and reports the fastest run, for a quieter figure on a busy
// machine.

#include "RenderCases.h"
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

        if (keepAudio)
            writeWav (wavFolder.getChildFile (juce::File::createLegalFileName (c.name) + ".wav"), everything);
    }

    result.cpuSecondsPerAudioSecond = fastest / seconds;
    result.realTimeFactor = fastest > 0.0 ? seconds / fastest : 0.0;
    return result;
}

// Random patches, fresh and then re-patched, each timed while it is generated and then rendered;
// prints the generation time per patch and the slowest renders. The seeds are drawn as the
// toolbar draws them (consecutive seeds would start too alike).
void runRandomPatchSweep (int count, double seconds, int blockSize)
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
                             rendered.checksum, rendered.peak };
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
    int blockSize = 256;
    int runs = 1;
    juce::String only;
    juce::File wavFolder;
    int randomSeeds = 0;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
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

    if (randomSeeds > 0)
    {
        runRandomPatchSweep (randomSeeds, seconds, blockSize);
        return 0;
    }
    if (wavFolder != juce::File())
        wavFolder.createDirectory();

    std::vector<Result> results;
    for (auto& c : makeCases())
        if (only.isEmpty() || c.name.containsIgnoreCase (only))
            results.push_back (run (c, seconds, blockSize, runs, wavFolder));

    std::sort (results.begin(), results.end(), [] (auto& a, auto& b) { return a.realTimeFactor < b.realTimeFactor; });

    std::cout << "48 kHz, " << blockSize << "-sample blocks unless a case sets its own, " << seconds << " s each, fastest of "
              << runs << (runs == 1 ? " run" : " runs") << "; slowest first\n";
    std::cout << juce::String ("case").paddedRight (' ', 48) << " block  ms per s   real-time x   peak    checksum\n";
    for (auto& r : results)
        std::cout << r.name.paddedRight (' ', 48) << juce::String (r.blockSize).paddedLeft (' ', 6)
                  << juce::String (r.cpuSecondsPerAudioSecond * 1000.0, 3).paddedLeft (' ', 10)
                  << juce::String (r.realTimeFactor, 1).paddedLeft (' ', 14) << juce::String (r.peak, 3).paddedLeft (' ', 7)
                  << "    " << juce::String::toHexString ((int) r.checksum).paddedLeft ('0', 8) << "\n";
    return 0;
}
