#pragma once

// The audio blocks that play while the big actions run. An audio thread plays 64-sample blocks at
// their real pace (1.33 ms each at 48 kHz) while the message thread runs each action twenty times;
// every block that overlaps a use is timed from its start to its end, a wait for the graph's spin
// lock included, and a block longer than its budget is late.

#include "RenderCases.h"
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace vexlor::bench
{
inline int runActionBlockReport()
{
    using Clock = std::chrono::steady_clock;
    constexpr int block = 64;
    constexpr int uses = 20;
    const auto budget = std::chrono::duration<double> (block / sampleRate);

    VexlorProcessor p;
    p.setRateAndBufferSizeDetails (sampleRate, block);
    p.prepareToPlay (sampleRate, block);

    // Each block's start and end, in a list long enough for the whole run, written by the audio
    // thread and read by the message thread up to the count it has published.
    struct Played
    {
        Clock::time_point start, end;
    };
    std::vector<Played> played (1 << 20);
    std::atomic<size_t> playedCount { 0 };
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.8f), 0); // held for the whole run
        const auto period = std::chrono::duration_cast<Clock::duration> (budget);
        for (auto next = Clock::now(); ! done.load() && playedCount.load() < played.size(); next += period)
        {
            const auto start = Clock::now();
            p.processBlock (buffer, midi);
            played[playedCount.load()] = { start, Clock::now() };
            playedCount.fetch_add (1);
            std::this_thread::sleep_until (next + period);
        }
    });

    // The blocks that overlap a use: the longest of them and how many were late.
    const auto measure = [&] (const std::function<void()>& action, double& worst, int& late, int& blocks)
    {
        const auto from = playedCount.load();
        const auto started = Clock::now();
        action();
        const auto ended = Clock::now();
        std::this_thread::sleep_for (std::chrono::milliseconds (5)); // the block under way when it ended
        for (auto i = from > 0 ? from - 1 : 0; i < playedCount.load(); ++i)
        {
            if (played[i].end < started || played[i].start > ended)
                continue;
            const auto length = std::chrono::duration<double> (played[i].end - played[i].start);
            worst = std::max (worst, length.count());
            late += length > budget ? 1 : 0;
            ++blocks;
        }
    };

    juce::MemoryBlock state;
    int seed = 1;
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "Clear system", [&] { p.performUndoable ([&] { p.initPatch(); }); } },
        { "RANDOM", [&] { p.performUndoable ([&] { p.generateRandomPatch (seed++, false); }); } },
        { "REPATCH", [&] { p.performUndoable ([&] { p.generateRandomPatch (seed++, true); }); } },
        { "REKNOB", [&] { p.performUndoable ([&] { p.reknob (seed++); }); } },
        { "factory patch", [&] { p.performUndoable ([&] { p.loadFactoryPatch (seed++ % p.getNumPrograms()); }); } },
        { "history step back", [&] { p.stepHistory (-1); } },
        { "host state", [&] { p.setStateInformation (state.getData(), (int) state.getSize()); } },
    };

    std::cout << "64-sample blocks at 48 kHz (budget " << juce::String (budget.count() * 1000.0, 2) << " ms), " << uses
              << " uses of each action on a random patch\n";
    std::cout << juce::String ("action").paddedRight (' ', 20) << "  worst block ms   late blocks   late uses\n";
    for (const auto& [name, action] : actions)
    {
        double worst = 0.0;
        int late = 0, lateUses = 0;
        for (int use = 0; use < uses; ++use)
        {
            // Each use starts from a full random patch, as a player meets it.
            p.performUndoable ([&] { p.generateRandomPatch (1000 + use, false); });
            p.getStateInformation (state);
            p.performUndoable ([&] { p.generateRandomPatch (2000 + use, false); });
            std::this_thread::sleep_for (std::chrono::milliseconds (20));

            int lateNow = 0, blocks = 0;
            measure (action, worst, lateNow, blocks);
            late += lateNow;
            lateUses += lateNow > 0 ? 1 : 0;
        }
        std::cout << juce::String (name).paddedRight (' ', 20) << juce::String (worst * 1000.0, 3).paddedLeft (' ', 16)
                  << juce::String (late).paddedLeft (' ', 14) << (juce::String (lateUses) + " of " + juce::String (uses)).paddedLeft (' ', 12)
                  << "\n";
    }

    done = true;
    audio.join();
    return 0;
}
} // namespace vexlor::bench
