/*
 * Tests the module graph with small modules whose output can be predicted: the order they run in,
 * which cables are accepted, how inputs are summed, which modules run and what is measured on the
 * cables. A typical test connects cables, calls prepare to size the buffers and then process for
 * one block at a time. Expected values follow from the number of blocks run, which Probe adds to a
 * fixed level, or from the samples that a Player repeats. Measurements are looked up by a cable's
 * position in the graph's list.
 */
#include "engine/ModuleGraph.h"
#include <bit>
#include <gtest/gtest.h>

using namespace vexlor;

namespace
{
// Writes a constant on its outputs and remembers the first sample of each input it saw.
class Probe : public Module
{
public:
    // Two inputs and two outputs of one kind, so port index 2 is the first out of range.
    Probe (PortKind kind, float value) : Module ("probe"), level (value)
    {
        addInput ("in", kind);
        addInput ("in2", kind);
        addOutput ("out", kind);
        addOutput ("out2", kind);
    }

    void process (int n) override
    {
        // Read before the outputs are written, so a module cabled to itself hears its previous
        // block. Before prepare the buffer is empty and 0 is taken instead.
        heard = inputs[0].buffer.empty() ? 0.0f : inputs[0].buffer[0];
        ++runs;
        // runs has already been raised, so the first block carries level + 1: the probe at index
        // 1, with level 200, writes 201 and then 202.
        for (auto& port : outputs)
            std::fill_n (port.buffer.begin(), clipToBuffer (n, port.buffer), level + (float) runs);
    }

    float level;
    float heard = 0.0f;
    int runs = 0;
};

struct GraphFixture : ::testing::Test
{
    ModuleGraph graph;
    std::vector<Probe*> probes;

    // The graph owns the modules, and the plain pointers in probes last as long as it does. A
    // place in probes matches the graph index as long as modules are added through here.
    void addProbes (int count, PortKind kind = controlVoltage)
    {
        for (int i = 0; i < count; ++i)
        {
            auto probe = std::make_unique<Probe> (kind, (float) (i + 1) * 100.0f);
            probes.push_back (probe.get());
            graph.addModule (std::move (probe));
        }
    }

    // Takes the two modules first and the ports after them, unlike Cable, which pairs each module
    // with its port.
    Cable cable (int from, int to, int fromPort = 0, int toPort = 0) { return { from, fromPort, to, toPort }; }
};
} // namespace

TEST_F (GraphFixture, ordersSourcesBeforeDestinationsInIndexPasses)
{
    addProbes (10);
    ASSERT_TRUE (graph.connect (cable (3, 5)));
    ASSERT_TRUE (graph.connect (cable (5, 2)));

    // The first pass skips 2, places 3 (which frees 5), places 5 in the same pass (which frees
    // 2 for the next pass) and the rest; the second pass places 2.
    EXPECT_EQ (graph.copyOrder(), (std::vector<int> { 0, 1, 3, 4, 5, 6, 7, 8, 9, 2 }));
}

TEST_F (GraphFixture, cycleMembersRunLastAndHearEachOtherOneBlockLate)
{
    addProbes (4);
    graph.connect (cable (1, 2));
    graph.connect (cable (2, 1));
    // Modules 1 and 2 wait for each other, so the passes cannot place them and they follow 0 and 3
    // in index order.
    EXPECT_EQ (graph.copyOrder(), (std::vector<int> { 0, 3, 1, 2 }));

    graph.prepare (48000.0, 16);
    graph.process (16);
    EXPECT_EQ (probes[1]->heard, 0.0f) << "module 1 reads module 2's previous (empty) block";
    EXPECT_EQ (probes[2]->heard, 201.0f) << "module 2 reads module 1's current block";

    graph.process (16);
    EXPECT_EQ (probes[1]->heard, 301.0f) << "module 1 now hears module 2's first block";
}

TEST_F (GraphFixture, selfPatchIsAcceptedAndReadsItsOwnPreviousBlock)
{
    addProbes (2);
    ASSERT_TRUE (graph.connect (cable (1, 1)));
    EXPECT_TRUE (graph.isActive (1));

    graph.prepare (48000.0, 8);
    graph.process (8);
    EXPECT_EQ (probes[1]->heard, 0.0f);
    graph.process (8);
    EXPECT_EQ (probes[1]->heard, 201.0f);
}

TEST_F (GraphFixture, refusesBadIndicesKindMismatchesAndDuplicates)
{
    addProbes (2, controlVoltage);
    auto audioProbe = std::make_unique<Probe> (audio, 0.0f);
    graph.addModule (std::move (audioProbe)); // index 2
    auto gateProbe = std::make_unique<Probe> (gate, 0.0f);
    graph.addModule (std::move (gateProbe)); // index 3

    struct Case { Cable c; bool accepted; const char* why; };
    // The cases run in order on one graph: the last is refused because an earlier one connected
    // the same cable. There are four modules, so index 4 is the first past the end.
    const Case cases[] = {
        { { -1, 0, 1, 0 }, false, "source module below range" },
        { { 0, 0, 4, 0 }, false, "destination module beyond range" },
        { { 0, 2, 1, 0 }, false, "no third output" },
        { { 0, 0, 1, 2 }, false, "no third input" },
        { { 2, 0, 0, 0 }, false, "audio into control" },
        { { 0, 0, 2, 0 }, false, "control into audio" },
        { { 0, 0, 3, 0 }, true, "control into gate" },
        { { 3, 0, 0, 1 }, true, "gate into control" },
        { { 2, 0, 2, 1 }, true, "audio into audio" },
        { { 0, 0, 3, 0 }, false, "the same cable twice" },
    };

    for (auto& c : cases)
        EXPECT_EQ (graph.connect (c.c), c.accepted) << c.why;

    EXPECT_EQ (graph.copyCables().size(), 3u);
}

TEST_F (GraphFixture, holdsAtMostMaxCablesHoweverTheyArrive)
{
    addProbes (25);
    std::vector<Cable> distinct;
    // 25 sources, 25 destinations and 4 port pairs give 2500 cables. port / 2 and port % 2 turn 0
    // to 3 into the pairs 0-0, 0-1, 1-0 and 1-1.
    for (int s = 0; s < 25; ++s)
        for (int d = 0; d < 25; ++d)
            for (int port = 0; port < 4; ++port)
                distinct.push_back (cable (s, d, port / 2, port % 2));
    ASSERT_GT ((int) distinct.size(), ModuleGraph::maxCables);

    // Interleaved with copies and invalid ones, as a crafted state would have them.
    CableListBuilder builder (graph);
    for (auto& c : distinct)
    {
        builder.add (c);
        // Already in the builder, even in the first round, where the line above has just added it.
        builder.add (distinct.front());
        builder.add (cable (0, 99));
    }
    const auto built = builder.take();
    ASSERT_EQ ((int) built.size(), ModuleGraph::maxCables);
    EXPECT_TRUE (std::equal (built.begin(), built.end(), distinct.begin())) << "each valid cable once, in order";

    // The builder has collected its list without installing it, so the graph is still empty;
    // otherwise these would be refused as duplicates.
    for (int i = 0; i < ModuleGraph::maxCables; ++i)
        ASSERT_TRUE (graph.connect (distinct[(size_t) i]));
    EXPECT_FALSE (graph.connect (distinct[(size_t) ModuleGraph::maxCables])) << "a full list takes no more";

    {
        const juce::ScopedLock edit (graph.getEditLock());
        graph.setCables (distinct);
    }
    EXPECT_EQ (graph.copyCables(), built) << "an installed list is cut to the limit";
}

TEST_F (GraphFixture, sumsEveryCableIntoAnInput)
{
    addProbes (3);
    graph.connect (cable (0, 2));
    graph.connect (cable (1, 2));
    graph.prepare (48000.0, 4);
    graph.process (4);
    // Both sources have run once before module 2, so it hears 100 + 1 and 200 + 1, together 302.
    EXPECT_EQ (probes[2]->heard, 101.0f + 201.0f);
}

TEST_F (GraphFixture, onlyCabledCabinetOrAlwaysActiveModulesRunAndStoppedOnesGoSilent)
{
    addProbes (5);
    graph.setAlwaysActive (0);
    // There is one case for each reason to run: 0 is always active, 1 and 2 share a cable, and 4
    // is in the cabinet. Module 3 has no reason.
    graph.setInCabinet ({ 4 });
    graph.connect (cable (1, 2));
    graph.prepare (48000.0, 4);
    graph.process (4);

    EXPECT_EQ (probes[0]->runs, 1);
    EXPECT_EQ (probes[1]->runs, 1);
    EXPECT_EQ (probes[2]->runs, 1);
    EXPECT_EQ (probes[3]->runs, 0);
    EXPECT_EQ (probes[4]->runs, 1);
    EXPECT_EQ (probes[3]->outputs[0].buffer[0], 0.0f);

    // No block is processed after this, so the outputs have to be zeroed as the cables are
    // cleared.
    graph.clearCables();
    EXPECT_FALSE (graph.isActive (1));
    EXPECT_EQ (probes[1]->outputs[0].buffer[0], 0.0f) << "a module that stops running has its outputs zeroed";
    EXPECT_TRUE (graph.isActive (0));
    EXPECT_TRUE (graph.isActive (4));
}

TEST_F (GraphFixture, unpreparedBuffersAreNeitherSummedNorMeasured)
{
    addProbes (2);
    graph.connect (cable (0, 1));
    graph.process (64);
    EXPECT_EQ (probes[1]->runs, 1);
    EXPECT_EQ (graph.telemetry.peak[0].load(), 0.0f);
}

namespace
{
// Plays back a given block on its one output.
class Player : public Module
{
public:
    explicit Player (PortKind kind) : Module ("player")
    {
        addInput ("in", kind);
        addOutput ("out", kind);
    }

    void process (int n) override
    {
        // Starts again at the first sample of signal in each block and repeats it when it is
        // shorter than the block. An empty signal plays silence.
        for (int i = 0; i < clipToBuffer (n, outputs[0].buffer); ++i)
            outputs[0].buffer[(size_t) i] = signal.empty() ? 0.0f : signal[(size_t) i % signal.size()];
    }

    std::vector<float> signal;
};
} // namespace

struct TelemetryFixture : ::testing::Test
{
    ModuleGraph graph;
    Player* gateSource = nullptr;
    Player* cvSource = nullptr;

    void SetUp() override
    {
        auto g = std::make_unique<Player> (gate);
        gateSource = g.get();
        graph.addModule (std::move (g));
        auto c = std::make_unique<Player> (controlVoltage);
        cvSource = c.get();
        graph.addModule (std::move (c));
        // A cable's slot is its place in the order of connecting, so swapping these two lines
        // would swap what the tests read.
        graph.connect ({ 0, 0, 1, 0 }); // slot 0: from the gate source
        graph.connect ({ 1, 0, 0, 0 }); // slot 1: from the control source
        graph.prepare (48000.0, 32);
    }
};

TEST_F (TelemetryFixture, countsRisingGateEdgesOnlyOnGateSources)
{
    // Two steps from 0 to 10 make two edges. The control source plays the same signal, so its
    // count of 0 comes from the kind of port alone.
    gateSource->signal = { 0.0f, 10.0f, 0.0f, 10.0f };
    cvSource->signal = { 0.0f, 10.0f, 0.0f, 10.0f };
    graph.process (4);

    EXPECT_EQ (graph.telemetry.edgeCount[0].load(), 2);
    EXPECT_EQ (graph.telemetry.edgeCount[1].load(), 0);
    EXPECT_EQ (graph.telemetry.peak[0].load(), 10.0f);
}

TEST_F (TelemetryFixture, aSteadySignalHasNoActivityAndCountsAnEdgeOnlyFromBelow)
{
    gateSource->signal = { 5.0f };
    graph.process (32);
    EXPECT_EQ (graph.telemetry.edgeCount[0].load(), 1) << "the previous block ended at 0";
    EXPECT_EQ (graph.telemetry.peak[0].load(), 5.0f);

    graph.process (32);
    EXPECT_EQ (graph.telemetry.edgeCount[0].load(), 1);
    // The first block ended at 5, so nothing varies in the second. This could not be asked after
    // the first block, which stepped up from 0.
    EXPECT_FLOAT_EQ (graph.telemetry.activity[0], 0.0f);
}

TEST_F (TelemetryFixture, scopePicksSamplesEvenlyFromTheBlock)
{
    gateSource->signal.resize (32);
    for (int i = 0; i < 32; ++i)
        gateSource->signal[(size_t) i] = (float) i;

    graph.process (32);
    // 64 scope points from 32 samples show each sample twice, so point 63 holds sample 31.
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (graph.telemetry.scope[0][(size_t) k], (float) (k / 2)) << k;
}

TEST (GraphTelemetry, measuresTheFirst192CablesAndRunsTheRestWithout)
{
    ModuleGraph graph;
    for (int i = 0; i < 194; ++i)
    {
        auto p = std::make_unique<Player> (audio);
        p->signal = { 1.0f };
        graph.addModule (std::move (p));
    }
    // The cables run from one output to 193 different players. The measured slots end at 191, so
    // the last cable has none but must stay in the list.
    for (int i = 0; i < 193; ++i)
        ASSERT_TRUE (graph.connect ({ 0, 0, i + 1, 0 }));

    graph.prepare (48000.0, 8);
    graph.process (8);
    EXPECT_EQ (graph.telemetry.peak[191].load(), 1.0f);
    EXPECT_EQ (graph.copyCables().size(), 193u);
}

TEST (GraphTelemetry, cablesMeasuredSideBySideGiveExactlyWhatEachMeasuredAloneGives)
{
    // Seven cables from seven players (so the cables go through in a group of four and a group of
    // three), over blocks of several lengths, with signals that cross the edge threshold, carry
    // NaN, infinities and -0, and change size from sample to sample.
    constexpr int cableCount = 7;
    ModuleGraph graph;
    std::vector<Player*> players;
    juce::Random random (17);

    // Runs to cableCount inclusive: the eighth player is the common destination. Even indices are
    // gates, which is why the reference below counts edges for even cables alone.
    for (int i = 0; i <= cableCount; ++i)
    {
        auto p = std::make_unique<Player> (i % 2 == 0 ? gate : controlVoltage);
        p->signal.resize (1000 + (size_t) i);
        for (auto& x : p->signal)
        {
            // Of the 40 picks, one each gives NaN, minus infinity and -0, 17 give values from -1
            // to 11 that cross the threshold of 5, and 20 give values of either sign at scales
            // from 0.0001 to 1000.
            const int pick = random.nextInt (40);
            x = pick == 0 ? std::numeric_limits<float>::quiet_NaN()
              : pick == 1 ? -std::numeric_limits<float>::infinity()
              : pick == 2 ? -0.0f
              : pick < 20 ? (random.nextFloat() * 12.0f - 1.0f)
                          : (random.nextFloat() - 0.5f) * std::pow (10.0f, (float) random.nextInt (8) - 4.0f);
        }
        players.push_back (p.get());
        graph.addModule (std::move (p));
    }
    for (int i = 0; i < cableCount; ++i)
        ASSERT_TRUE (graph.connect ({ i, 0, cableCount, 0 }));
    graph.prepare (48000.0, 256);

    // Carried from block to block, because the first sample of a block is compared with the last
    // of the one before.
    std::array<float, cableCount> previous {};
    std::array<int, cableCount> edges {};

    for (int n : { 256, 1, 37, 200, 64, 5 })
    {
        graph.process (n);

        for (int c = 0; c < cableCount; ++c)
        {
            const auto& x = players[(size_t) c]->signal;
            float peak = 0.0f, variation = 0.0f, magnitude = 0.0f;
            for (int k = 0; k < n; ++k)
            {
                const float s = x[(size_t) k % x.size()];
                // The order of the arguments matters: jmax keeps the first when the comparison
                // fails, so NaN does not replace the peak.
                peak = juce::jmax (peak, std::abs (s));
                if (previous[(size_t) c] < 5.0f && s >= 5.0f && c % 2 == 0)
                    ++edges[(size_t) c];
                variation += std::abs (s - previous[(size_t) c]);
                magnitude += std::abs (s);
                previous[(size_t) c] = s;
            }
            // For 0, 10, 0, 10 after silence the variation is 30 and the magnitude 20, so 45 / 20
            // = 2.25 is limited to 1. The small addend keeps silence from dividing by zero.
            const float activity = juce::jlimit (0.0f, 1.0f, variation * 1.5f / (magnitude + 0.000001f));

            // Compares bits and not values, because NaN is unequal to itself and -0 equals 0.
            const auto bitsOf = [] (float v) { return std::bit_cast<std::uint32_t> (v); };
            EXPECT_EQ (bitsOf (graph.telemetry.peak[(size_t) c].load()), bitsOf (peak)) << "cable " << c << ", block " << n;
            EXPECT_EQ (bitsOf (graph.telemetry.activity[(size_t) c]), bitsOf (activity)) << "cable " << c << ", block " << n;
            EXPECT_EQ (bitsOf (graph.telemetry.lastSample[(size_t) c]), bitsOf (previous[(size_t) c])) << "cable " << c;
            EXPECT_EQ (graph.telemetry.edgeCount[(size_t) c].load(), edges[(size_t) c]) << "cable " << c << ", block " << n;
        }
    }
}

// Preparing again at the last prepare's settings starts every module from silence; a module that
// does not run is prepared with the spin lock free, one that runs under it. A graph never prepared
// stays so.
TEST_F (GraphFixture, preparingAgainHoldsTheSpinLockOnlyForTheModulesThatRun)
{
    struct LockWatch : Probe
    {
        LockWatch (juce::SpinLock& lock) : Probe (controlVoltage, 1.0f), spinLock (lock) {}

        void prepare (double newSampleRate, int maximumBlockSize) override
        {
            Probe::prepare (newSampleRate, maximumBlockSize);
            // A spin lock cannot be entered twice, even by the same thread, so a failed attempt
            // shows that it is held during this call. A successful attempt has to be undone at
            // once, or the graph would wait for it for ever.
            underTheLock = ! spinLock.tryEnter();
            if (! underTheLock)
                spinLock.exit();
            ++prepares;
        }

        juce::SpinLock& spinLock;
        bool underTheLock = false;
        int prepares = 0;
    };

    std::vector<LockWatch*> watches;
    for (int i = 0; i < 3; ++i)
    {
        auto watch = std::make_unique<LockWatch> (graph.getSpinLock());
        watches.push_back (watch.get());
        graph.addModule (std::move (watch));
    }

    graph.prepareAgain();
    EXPECT_EQ (watches[0]->prepares, 0) << "never prepared";

    graph.setAlwaysActive (0);
    ASSERT_TRUE (graph.connect (cable (0, 1)));
    graph.prepare (48000.0, 8);
    graph.process (8);
    ASSERT_EQ (watches[1]->inputs[0].buffer[0], 2.0f);

    graph.prepareAgain();
    EXPECT_TRUE (watches[0]->underTheLock && watches[1]->underTheLock) << "they run";
    EXPECT_FALSE (watches[2]->underTheLock) << "it does not run";
    for (auto* watch : watches)
    {
        // One from prepare and one from prepareAgain; the call made before the first prepare added
        // none.
        EXPECT_EQ (watch->prepares, 2);
        EXPECT_EQ (watch->inputs[0].buffer[0], 0.0f);
        EXPECT_EQ (watch->sampleRate, 48000.0);
    }
}
