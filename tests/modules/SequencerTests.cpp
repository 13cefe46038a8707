/*
 * Checks two step sequencers through a table of tracks, so that one test body can cover both
 * tracks of FlightPath and the single one of Orbit. The fixture turns off quantising, running and
 * glide and prepares both modules, which puts the tracks on stage 0. A test then sets what it
 * needs and calls play, which sends at most one clock pulse per block, and reads the output
 * buffers and the published stage. The two FlightPath tracks share a module, so processing one
 * also processes the other.
 */
#include "modules/FlightPath.h"
#include "modules/Orbit.h"
#include "support/ModuleFixture.h"
#include <functional>
#include "support/AllocationCounter.h"

using namespace vexlor;

namespace
{
// One sequencer track as the tests see it: its module, parameter prefix and ports.
struct Track
{
    const char* name;
    Module& module;
    juce::String prefix;
    // clockPort is an index into the module's inputs, cvPort and pulsePort into its outputs.
    int clockPort, cvPort, pulsePort;
    int stageCount;
    // A function, because FlightPath keeps its steps in an array of two and Orbit has a single
    // value.
    std::function<int()> stage;
};

struct SequencerFixture : ::testing::Test
{
    test::ParameterHost host;
    FlightPath flightPath { host.state, "seq" };
    Orbit orbit { host.state, "rotA" };
    static constexpr int blockSize = 4096;

    // Declared after the two modules it refers to. The entries hold references and a captured
    // this, so they are valid only as long as this fixture.
    std::vector<Track> tracks {
        { "FlightPath A", flightPath, "seqA", 0, 0, 1, 16, [this] { return flightPath.currentStep[0].load(); } },
        { "FlightPath B", flightPath, "seqB", 1, 2, 3, 16, [this] { return flightPath.currentStep[1].load(); } },
        { "Orbit", orbit, "rotA", 0, 0, 1, 12, [this] { return orbit.currentStep.load(); } },
    };

    void SetUp() override
    {
        for (auto& t : tracks)
        {
            // With these off, the voltage output is the raw stage value and steps come from the
            // clock input alone.
            host.set (t.prefix + ".quant", 0.0f);
            host.set (t.prefix + ".run", 0.0f);
            host.set (t.prefix + ".glide", 0.0f);
        }
        prepare (44100.0);
    }

    void prepare (double sampleRate)
    {
        flightPath.prepare (sampleRate, blockSize);
        orbit.prepare (sampleRate, blockSize);
    }

    // A block of `length` samples whose clock input (if any) carries a 10-sample pulse at its start.
    static void play (Module& m, int clockPort, int length)
    {
        // Clearing the whole buffers ends the previous clock pulse, so the next block's pulse is a
        // fresh rising edge. It also keeps the other FlightPath track from being clocked.
        for (auto& in : m.inputs)
            std::fill (in.buffer.begin(), in.buffer.end(), 0.0f);
        if (clockPort >= 0)
            std::fill_n (m.inputs[(size_t) clockPort].buffer.begin(), 10, 10.0f);
        m.process (length);
    }

    static int highSamples (const Module& m, int port, int n)
    {
        const auto& b = m.outputs[(size_t) port].buffer;
        return (int) std::count (b.begin(), b.begin() + n, 10.0f);
    }

    static float lastValue (const Module& m, int port, int n) { return m.outputs[(size_t) port].buffer[(size_t) n - 1]; }
};
} // namespace

TEST_F (SequencerFixture, clocksStepThroughTheStagesAndWrapAtTheStepCount)
{
    for (auto& t : tracks)
    {
        // Stage k holds k / 2 V, so a voltage identifies its stage: 0.5 V is stage 0, 1 V is stage
        // 1.
        for (int k = 1; k <= t.stageCount; ++k)
            host.set (t.prefix + ".s" + juce::String (k), 0.5f * (float) k);

        for (int steps : { 1, 5, t.stageCount })
        {
            host.set (t.prefix + ".steps", (float) steps);
            prepare (44100.0);

            play (t.module, -1, 300);
            EXPECT_EQ (t.stage(), 0) << t.name;
            EXPECT_FLOAT_EQ (lastValue (t.module, t.cvPort, 300), 0.5f) << t.name;
            EXPECT_EQ (highSamples (t.module, t.pulsePort, 300), 0) << t.name;

            // Twice the stage count takes even the longest sequence through two wraps. With 5
            // steps, clock 7 lands on 7 % 5 = 2 and puts out 1.5 V.
            for (int c = 1; c <= 2 * t.stageCount; ++c)
            {
                play (t.module, t.clockPort, 300);
                const int expected = c % steps;
                ASSERT_EQ (t.stage(), expected) << t.name << " steps " << steps << " clock " << c;
                EXPECT_FLOAT_EQ (lastValue (t.module, t.cvPort, 300), 0.5f * (float) (expected + 1)) << t.name;
                // With one step the stage never changes, yet a clock still has to start a pulse on
                // its very first sample.
                EXPECT_EQ (t.module.outputs[(size_t) t.pulsePort].buffer[0], 10.0f) << t.name << " steps " << steps;
                EXPECT_EQ (highSamples (t.module, t.pulsePort, 300), 220) << t.name;
            }
        }
    }
}

TEST_F (SequencerFixture, theTwoFlightPathTracksStepOnTheirOwnClocks)
{
    host.set ("seqA.s4", 7.0f);
    host.set ("seqB.s1", 3.0f);
    for (int c = 0; c < 3; ++c)
        play (flightPath, 0, 300);

    // Stages count from 0 but parameters from 1: three clocks reach stage 3, which plays s4.
    EXPECT_EQ (flightPath.currentStep[0].load(), 3);
    EXPECT_EQ (flightPath.currentStep[1].load(), 0);
    EXPECT_FLOAT_EQ (lastValue (flightPath, 0, 300), 7.0f);
    EXPECT_FLOAT_EQ (lastValue (flightPath, 2, 300), 3.0f);
    EXPECT_EQ (highSamples (flightPath, 3, 300), 0);
}

TEST_F (SequencerFixture, pulsesLastFiveMilliseconds)
{
    // At 44.1 kHz 5 ms is 220.5 samples, cut to 220. Blocks of 1000 let a pulse end before the
    // other track of the same module is tested.
    for (auto [sampleRate, length] : { std::pair { 44100.0, 220 }, std::pair { 48000.0, 240 } })
    {
        prepare (sampleRate);
        for (auto& t : tracks)
        {
            play (t.module, t.clockPort, 1000);
            EXPECT_EQ (highSamples (t.module, t.pulsePort, 1000), length) << t.name << " at " << sampleRate;
        }
    }
}

TEST_F (SequencerFixture, runningTracksStepAtTheirRate)
{
    for (auto& t : tracks)
    {
        host.set (t.prefix + ".run", 1.0f);
        host.set (t.prefix + ".rate", 10.0f);
        host.set (t.prefix + ".steps", 4.0f);
        prepare (44100.0);

        std::vector<int> edges;
        float previous = 0.0f;
        // Eleven blocks are 44000 samples, just short of the tenth step at 44100, so nine edges
        // fit, 4410 apart.
        for (int block = 0; block < 11; ++block)
        {
            play (t.module, -1, 4000);
            for (int i = 0; i < 4000; ++i)
            {
                const float y = t.module.outputs[(size_t) t.pulsePort].buffer[(size_t) i];
                if (y > 2.5f && previous <= 2.5f)
                    edges.push_back (block * 4000 + i);
                // Carried from block to block, so a pulse that spans a block boundary is counted
                // once.
                previous = y;
            }
        }

        ASSERT_EQ (edges.size(), 9u) << t.name;
        for (size_t k = 1; k < edges.size(); ++k)
            EXPECT_NEAR (edges[k] - edges[k - 1], 4410, 1) << t.name;
        EXPECT_EQ (t.stage(), 9 % 4) << t.name;
        host.set (t.prefix + ".run", 0.0f);
    }
}

TEST_F (SequencerFixture, quantisationSpreadsAStageOverThreeOctavesOfTheScale)
{
    struct Case
    {
        int scale, root;
        float value, volts;
    };
    // A semitone is 0.1 V and an octave 1.2 V. The value picks note k, rounded down, from the 3 x
    // N notes of an N-note scale, and the lowest N lie an octave below the root. MAJOR at 10 would
    // give k 21 and is held at 20: one octave above the root plus the seventh degree, 12 + 11 = 23
    // semitones or 2.3 V.
    const Case cases[] = {
        { 1, 0, 0.0f, -1.2f },   // MAJOR from C: an octave below the root
        { 1, 0, 10.0f, 2.3f },   // MAJOR from C: the seventh degree two octaves up
        { 1, 2, 0.0f, -1.0f },   // MAJOR from D
        { 0, 0, 5.0f, 0.6f },    // CHROMATIC: k 18
        { 11, 0, 5.0f, 0.5f },   // MIN PENT: k 7 is the third degree
        { 2, 0, 3.4f, 0.0f },    // MINOR: k 7 is the root
        { 14, 0, 9.99f, 2.0f },  // HIRAJOSHI: top degree 8, one octave up
        { 15, 11, 10.0f, 3.4f }, // PHRYG DOM from B: its last degree is 11
    };

    for (auto& t : tracks)
    {
        host.set (t.prefix + ".quant", 1.0f);
        for (const auto& c : cases)
        {
            host.set (t.prefix + ".scale", (float) c.scale);
            host.set (t.prefix + ".root", (float) c.root);
            host.set (t.prefix + ".s1", c.value);
            // No clock and no prepare: the track stays on stage 0, and the new settings must show
            // within this block.
            play (t.module, -1, 16);
            EXPECT_NEAR (lastValue (t.module, t.cvPort, 16), c.volts, 1e-5f) << t.name << " scale " << c.scale << " value " << c.value;
        }

        host.set (t.prefix + ".quant", 0.0f);
        host.set (t.prefix + ".s1", 7.3f);
        play (t.module, -1, 16);
        EXPECT_FLOAT_EQ (lastValue (t.module, t.cvPort, 16), 7.3f) << t.name;
    }
}

TEST_F (SequencerFixture, glideApproachesTheNewStageWithAQuarterOfItsTime)
{
    auto& t = tracks[2];
    host.set ("rotA.s1", 0.0f);
    host.set ("rotA.s2", 10.0f);

    // A quarter of 0.1 s is 1102.5 samples at 44.1 kHz: the output covers 1 - 1/e of the step.
    host.set ("rotA.glide", 0.1f);
    prepare (44100.0);
    play (t.module, t.clockPort, 2000);
    // Share of the remaining distance covered per sample. cv[0] has already taken one such step,
    // so cv[n] has taken n + 1 and sample 1102 needs the power 1103.
    const double a = 1.0 - std::exp (-1.0 / (44100.0 * 0.025));
    // Refers to the port's own buffer, so it also shows the blocks played further down.
    const auto& cv = t.module.outputs[(size_t) t.cvPort].buffer;
    EXPECT_NEAR (cv[0], 10.0 * a, 1e-5);
    EXPECT_NEAR (cv[1102], 10.0 * (1.0 - std::pow (1.0 - a, 1103.0)), 1e-3);
    EXPECT_NEAR (cv[1102], 6.32, 0.01);

    // 0.0009 s has to count as no glide: a quarter of it is about 10 samples, and a real glide
    // would have covered only about 1 V by the first sample.
    for (float noGlide : { 0.0f, 0.0009f })
    {
        host.set ("rotA.glide", noGlide);
        prepare (44100.0);
        play (t.module, t.clockPort, 2);
        EXPECT_EQ (cv[0], 10.0f) << noGlide;
    }
}

TEST_F (SequencerFixture, aStageBeyondALoweredStepCountWrapsIntoRangeOnTheNextClock)
{
    for (auto& t : tracks)
    {
        host.set (t.prefix + ".steps", 12.0f);
        prepare (44100.0);
        for (int c = 0; c < 10; ++c)
            play (t.module, t.clockPort, 300);
        ASSERT_EQ (t.stage(), 10);

        // There is no prepare here, as it would go back to stage 0. From stage 10 the next clock
        // gives (10 + 1) % 4 = 3, and the one after it 0.
        host.set (t.prefix + ".steps", 4.0f);
        play (t.module, t.clockPort, 300);
        EXPECT_EQ (t.stage(), 3) << t.name;
        play (t.module, t.clockPort, 300);
        EXPECT_EQ (t.stage(), 0) << t.name;
    }
}

TEST_F (SequencerFixture, wildClockInputsLeaveFiniteOutputsAndSteppingIntact)
{
    const float wild[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f };
    for (auto& t : tracks)
    {
        // This exceeds Orbit's 12 stages, and the check below expects that track to wrap at 12 all
        // the same.
        host.set (t.prefix + ".steps", 16.0f);
        host.set (t.prefix + ".glide", 0.5f);
        host.set (t.prefix + ".quant", 1.0f);
        for (int k = 1; k <= t.stageCount; ++k)
            host.set (t.prefix + ".s" + juce::String (k), (float) k * 0.6f);
        prepare (44100.0);

        for (auto& in : t.module.inputs)
            for (size_t i = 0; i < in.buffer.size(); ++i)
                in.buffer[i] = wild[i % 6];
        t.module.process (blockSize);
        for (auto& out : t.module.outputs)
            EXPECT_TRUE (test::allFinite (out.buffer, blockSize)) << t.name;

        play (t.module, -1, 10); // the last wild sample was high
        const int before = t.stage();
        play (t.module, t.clockPort, 300);
        EXPECT_EQ (t.stage(), (before + 1) % t.stageCount) << t.name;
        // A pulse from the wild block may still be high after those 10 samples, so the new clock
        // has to start a full 220 again.
        EXPECT_EQ (highSamples (t.module, t.pulsePort, 300), 220) << t.name;
        EXPECT_TRUE (test::allFinite (t.module.outputs[(size_t) t.cvPort].buffer, 300)) << t.name;
    }
}

TEST_F (SequencerFixture, processingAllocatesNothing)
{
    for (auto& t : tracks)
    {
        host.set (t.prefix + ".run", 1.0f);
        host.set (t.prefix + ".rate", 30.0f);
        host.set (t.prefix + ".quant", 1.0f);
        host.set (t.prefix + ".glide", 0.2f);
        for (auto& in : t.module.inputs)
            for (size_t i = 0; i < in.buffer.size(); ++i)
                in.buffer[i] = i % 50 < 5 ? 10.0f : 0.0f;
    }

    // Parameters are set before the count starts, because joining their names allocates. The
    // inputs stay in place for all 100 blocks, with a 5-sample pulse every 50 samples to keep the
    // tracks busy.
    const int made = test::heapAllocationsDuring ([this]
                                                  {
                                                      for (int block = 0; block < 100; ++block)
                                                      {
                                                          flightPath.process (blockSize);
                                                          orbit.process (blockSize);
                                                      }
                                                  });
    EXPECT_EQ (made, 0);
}
