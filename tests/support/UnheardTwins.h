#pragma once

#include "engine/ModuleGraph.h"
#include <gtest/gtest.h>
#include <bit>
#include <functional>

namespace vexlor::test
{
// A module may skip work whose only result is an output sample no cable reads. These helpers run
// twin modules in one graph on the same knobs and the same input signals, the first with every
// output patched from the start and the second only from a later block: what the twins publish
// must agree in every block, and their outputs from the block the second's cables arrive.

// Plays signal (sample) on one output, counting samples from the first block.
struct SignalSource : Module
{
    SignalSource (PortKind kind, std::function<float (int)> s) : Module ("source"), signal (std::move (s))
    {
        addOutput ("out", kind);
    }

    void process (int n) override
    {
        for (int i = 0; i < clipToBuffer (n, outputs[0].buffer); ++i)
            outputs[0].buffer[(size_t) i] = signal (played + i);
        played += n;
    }

    std::function<float (int)> signal;
    int played = 0;
};

// Takes one signal of a kind, so that a graph has somewhere to plug an output.
struct SignalSink : Module
{
    explicit SignalSink (PortKind kind) : Module ("sink") { addInput ("in", kind); }
    void process (int) override {}
};

struct UnheardTwinsRun
{
    std::function<float (int port, int sample)> input;          // the signal into each input
    std::function<std::vector<float> (const Module&)> published; // lamps and displays, as numbers
    int blocks = 40, patchAt = 20;
    int longestBlock = 128; // blocks shrink by one sample each, from this length
};

inline void checkUnheardTwins (std::unique_ptr<Module> heardModule, std::unique_ptr<Module> unheardModule, const UnheardTwinsRun& run)
{
    ModuleGraph graph;
    auto* heard = heardModule.get();
    auto* unheard = unheardModule.get();
    const int heardIndex = graph.addModule (std::move (heardModule));
    const int unheardIndex = graph.addModule (std::move (unheardModule));
    std::vector<int> racked { heardIndex, unheardIndex };
    std::vector<Cable> later;

    for (int p = 0; p < (int) heard->inputs.size(); ++p)
    {
        const int source = graph.addModule (std::make_unique<SignalSource> ((PortKind) heard->inputs[(size_t) p].kind,
                                                                           [&run, p] (int t) { return run.input (p, t); }));
        racked.push_back (source);
        graph.connect ({ source, 0, heardIndex, p });
        graph.connect ({ source, 0, unheardIndex, p });
    }
    for (int p = 0; p < (int) heard->outputs.size(); ++p)
    {
        const int sink = graph.addModule (std::make_unique<SignalSink> ((PortKind) heard->outputs[(size_t) p].kind));
        racked.push_back (sink);
        graph.connect ({ heardIndex, p, sink, 0 });
        later.push_back ({ unheardIndex, p, sink, 0 });
    }
    graph.setInCabinet (racked);
    graph.prepare (48000.0, run.longestBlock);

    const auto bitsOf = [] (const std::vector<float>& values)
    {
        std::vector<std::uint32_t> bits;
        for (float v : values)
            bits.push_back (std::bit_cast<std::uint32_t> (v));
        return bits;
    };

    for (int block = 0; block < run.blocks; ++block)
    {
        if (block == run.patchAt)
        {
            for (auto& c : later)
                ASSERT_TRUE (graph.connect (c));
        }

        const int n = juce::jmax (1, run.longestBlock - block);
        graph.process (n);
        ASSERT_EQ (bitsOf (run.published (*heard)), bitsOf (run.published (*unheard))) << "block " << block;

        if (block >= run.patchAt)
        {
            for (size_t p = 0; p < heard->outputs.size(); ++p)
            {
                const auto& a = heard->outputs[p].buffer;
                const auto& b = unheard->outputs[p].buffer;
                ASSERT_EQ (bitsOf ({ a.begin(), a.begin() + n }), bitsOf ({ b.begin(), b.begin() + n })) << "output " << p << ", block " << block;
            }
        }
    }
}
} // namespace vexlor::test
