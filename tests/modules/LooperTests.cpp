/*
 * Drives a looper with pitch, gate and clock signals and checks what it records, quantises, stores
 * and plays back. Inputs are functions of absolute sample time, and the fixture's clock moves on
 * with each run, so consecutive runs form one unbroken performance. Parameters are set between
 * runs. Many runs last exactly one bar, so the next trace then starts at loop position 0 and its
 * indices can be read as positions. Recordings are checked through the outputs of a later pass or
 * by copying the stored list.
 */
#include "modules/MemoryCore.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"

using vexlor::LoopEvent;
using vexlor::MemoryCore;

namespace
{
using namespace vexlor::test;

// The looper's inputs as functions of the time since the test began.
struct Inputs
{
    Signal pitch = silence();
    Signal gate = silence();
    Signal clock = silence();
};

struct Trace
{
    std::vector<float> pitch, gate, bar;
};

// A looper at 48 kHz with one bar at 120 bpm (96000 samples), driven sample by sample from
// functions of the time since the fixture began.
class LooperTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    static constexpr int oneBar = 96000;

    void SetUp() override
    {
        // The bars parameter is an index, 0 meaning one bar: 4 beats of 24000 samples at 120 bpm
        // make the 96000 of oneBar.
        set ("bars", 0.0f);
        set ("tempo", 120.0f);
        looper.prepare (sampleRate, blockSize);
    }

    void set (const juce::String& suffix, float value) { host.set ("loopA." + suffix, value); }

    // Runs count samples in whole blocks (the last one shorter) and returns the outputs.
    Trace run (int count, const Inputs& in = {})
    {
        // The inputs in port order: pitch, gate, clock.
        const auto y = record (looper, count, blockSize, { in.pitch, in.gate, in.clock }, now);
        // The next run continues where this one stopped, so spans given to a later run must be
        // offset by the time already played, unless the test sets now back to 0.
        now += count;
        return { y[MemoryCore::pitchOut], y[MemoryCore::gateOut], y[MemoryCore::barOut] };
    }

    // A gate that is high (10 V) from each start up to its end.
    static Signal notes (std::vector<std::pair<int, int>> spans)
    {
        // The spans are captured by value because the signal outlives the argument. Each span is
        // half open: { 1000, 5000 } is high from sample 1000 to 4999 and the fall is seen at 5000.
        return [spans] (std::int64_t t)
        {
            for (auto [from, to] : spans)
                if (t >= from && t < to)
                    return 10.0f;
            return 0.0f;
        };
    }

    // The samples at which a gate output goes high.
    static std::vector<int> risesOf (const std::vector<float>& signal)
    {
        std::vector<int> rises;
        // A trace that is already high at its first sample counts as rising at index 0, so a bar
        // pulse at the very start of a run is reported.
        for (size_t i = 0; i < signal.size(); ++i)
            if (signal[i] > 2.5f && (i == 0 || signal[i - 1] <= 2.5f))
                rises.push_back ((int) i);
        return rises;
    }

    // Plays with nothing recorded and returns the distance between the first two bar pulses.
    int measuredLoopLength()
    {
        set ("play", 1.0f);
        std::vector<int> rises;
        float previous = 0.0f;
        // Time is counted from this call, not from now. The limit of 2000000 samples ends the
        // search if the loop never wraps; the longest length expected here, 576000, fits well
        // within it. Binding the range to a member of the returned Trace keeps the whole temporary
        // alive during the inner loop.
        for (int t = 0; t < 2000000 && rises.size() < 2;)
            for (float b : run (blockSize).bar)
            {
                if (b > 2.5f && previous <= 2.5f)
                    rises.push_back (t);
                previous = b;
                ++t;
            }
        // A result of -1 matches no expected length, so a looper that gives fewer than two pulses
        // fails the caller's comparison.
        return rises.size() == 2 ? rises[1] - rises[0] : -1;
    }

    std::vector<LoopEvent> storedEvents()
    {
        // The list is copied into the return value before the lock is released, so callers can
        // examine it without holding the lock.
        const juce::SpinLock::ScopedLockType lock (looper.eventLock);
        return looper.events;
    }

    // The host must be declared before the looper, which is constructed from the host's state.
    ParameterHost host;
    MemoryCore looper { host.state, "loopA" };
    int now = 0;
};

bool sameEvent (const LoopEvent& a, const LoopEvent& b)
{
    // Values are compared exactly: recording is expected to store the input voltage unrounded.
    return a.position == b.position && a.value == b.value && a.gate == b.gate;
}
} // namespace

TEST_F (LooperTest, oneBarAt120BpmLasts96000SamplesAndTheBarOutputPulses240SamplesAtEachStart)
{
    set ("play", 1.0f);
    const auto trace = run (2 * oneBar + 1000);

    for (int i = 0; i < (int) trace.bar.size(); ++i)
    {
        const bool expectedHigh = i % oneBar < 240;
        ASSERT_EQ (trace.bar[(size_t) i], expectedHigh ? 10.0f : 0.0f) << "sample " << i;
    }
    // The position is published as a fraction of the loop: 1000 samples into the third pass is
    // 1000 / 96000.
    EXPECT_NEAR (looper.loopPosition.load(), 1000.0f / oneBar, 1.0e-6f);
}

TEST_F (LooperTest, theLoopLengthFollowsBarsAndTempo)
{
    struct Case
    {
        float barsIndex, tempo;
        int length;
    };
    // Length is bars x 4 beats x 60 / tempo x 48000. Index 2 means 4 bars, so at 240 bpm that is
    // 16 beats of 12000 samples, 192000 in total.
    for (auto c : { Case { 0, 120, 96000 }, Case { 1, 120, 192000 }, Case { 0, 60, 192000 },
                    Case { 2, 240, 192000 }, Case { 0, 300, 38400 } })
    {
        SCOPED_TRACE (juce::String (c.barsIndex) + " bars index at " + juce::String (c.tempo) + " bpm");
        // Preparing puts the loop back at its start, so what the previous case played does not
        // shift this measurement.
        looper.prepare (sampleRate, blockSize);
        set ("bars", c.barsIndex);
        set ("tempo", c.tempo);
        EXPECT_EQ (measuredLoopLength(), c.length);
    }
}

TEST_F (LooperTest, aHostTempoAboveOneWinsOverTheTempoParameterAndIsClamped)
{
    struct Case
    {
        double hostBpm;
        int length;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // The host tempo is held between 20 and 300 bpm: 5 becomes 20, giving 4 x 144000 = 576000
    // samples, while 1000 and infinity become 300, giving 38400. Exactly 1, NaN and minus infinity
    // are not above one, so the parameter's 120 bpm applies and the length is 96000.
    for (auto c : { Case { 0.0, 96000 }, Case { 1.0, 96000 }, Case { 60.0, 192000 }, Case { 240.0, 48000 },
                    Case { 1000.0, 38400 }, Case { 5.0, 576000 }, Case { nan, 96000 }, Case { inf, 38400 },
                    Case { -inf, 96000 } })
    {
        SCOPED_TRACE (juce::String (c.hostBpm) + " bpm from the host");
        looper.prepare (sampleRate, blockSize);
        looper.hostBpm.store (c.hostBpm);
        EXPECT_EQ (measuredLoopLength(), c.length);
    }
}

TEST_F (LooperTest, recordedGatesPlayBackWithTheirPitchInTheNextPass)
{
    Inputs in;
    in.gate = notes ({ { 1000, 5000 }, { 50000, 60000 } });
    // The pitch changes at 20000, while the gate is low. Events are stored at gate edges, so this
    // change leaves no event of its own and the new voltage first appears with the rise at 50000.
    in.pitch = [] (std::int64_t t) { return t < 20000 ? 0.3f : -0.5f; };

    set ("rec", 1.0f);
    set ("play", 1.0f);
    const auto recorded = run (oneBar, in);
    EXPECT_EQ (risesOf (recorded.gate), (std::vector<int> { 1000, 50000 })) << "the input is heard while recording";
    // The count covers rising events, that is notes, and not list entries: four events are stored
    // here but two are counted.
    EXPECT_EQ (looper.eventCount.load(), 2);

    const std::vector<LoopEvent> expected { { 1000, 0.3f, true }, { 5000, 0.3f, false }, { 50000, -0.5f, true }, { 60000, -0.5f, false } };
    const auto stored = storedEvents();
    ASSERT_EQ (stored.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_TRUE (sameEvent (stored[k], expected[k])) << "event " << k;

    // The recording pass ended exactly at the bar line, so index i of the next trace is also loop
    // position i.
    set ("rec", 0.0f);
    const auto played = run (oneBar);
    for (int i = 0; i < oneBar; ++i)
    {
        const bool high = (i >= 1000 && i < 5000) || (i >= 50000 && i < 60000);
        ASSERT_EQ (played.gate[(size_t) i], high ? 10.0f : 0.0f) << "sample " << i;
    }
    EXPECT_EQ (played.pitch[3000], 0.3f);
    EXPECT_EQ (played.pitch[40000], 0.3f) << "the pitch holds after the gate falls";
    EXPECT_EQ (played.pitch[55000], -0.5f);
}

TEST_F (LooperTest, overdubAddsToTheLoopAndRecordingWithoutOverdubStartsAfresh)
{
    set ("play", 1.0f);
    set ("rec", 1.0f);
    run (oneBar, { .gate = notes ({ { 1000, 2000 } }) });
    set ("rec", 0.0f);
    // One block with rec off lets the looper see the switch fall, so that setting it again begins
    // a second recording rather than continuing the first.
    run (blockSize);

    set ("overdub", 1.0f);
    set ("rec", 1.0f);
    // This pass begins at position 256 and crosses the bar line. Absolute time 96000 + 30000 is
    // position 30000 of the second pass, and the first note at 1000 must survive being passed
    // over.
    run (oneBar, { .gate = notes ({ { oneBar + 30000, oneBar + 31000 } }) });
    EXPECT_EQ (looper.eventCount.load(), 2);
    set ("rec", 0.0f);

    // The second pass began a block into the loop; finish it so the next one starts at 0.
    run (oneBar - blockSize);
    EXPECT_EQ (risesOf (run (oneBar).gate), (std::vector<int> { 1000, 30000 }));

    set ("overdub", 0.0f);
    set ("rec", 1.0f);
    // A single sample is enough: the old loop is dropped as soon as recording starts, not when the
    // first new note arrives.
    run (1);
    EXPECT_TRUE (storedEvents().empty());
    EXPECT_EQ (looper.eventCount.load(), 0);
}

TEST_F (LooperTest, quantisedEdgesGoToTheNearestBeatAndTheLastHalfBeatWrapsToTheStart)
{
    // 1/4 at 120 bpm: a grid of 24000 samples.
    struct Case
    {
        int edge, position;
    };
    // Halfway rounds up: 35999 goes back to 24000 but 36000 goes on to 48000. An edge at 84000
    // would round to 96000, which is the loop's end, and is therefore stored at 0.
    for (auto c : { Case { 24000 + 11999, 24000 }, Case { 24000 + 12000, 48000 }, Case { 72000 + 11999, 72000 },
                    Case { 72000 + 12000, 0 }, Case { 95999, 0 }, Case { 11999, 0 }, Case { 12000, 24000 } })
    {
        SCOPED_TRACE ("edge at " + juce::String (c.edge));
        // Preparing keeps the stored events, so each case relies on its new recording to clear the
        // previous one. It also relies on prepare to make rec count as newly switched on, since no
        // sample is processed while it is 0.
        looper.prepare (sampleRate, blockSize);
        now = 0;
        set ("quant", 1.0f);
        set ("rec", 1.0f);
        // The gate would fall at oneBar, one sample after the run ends, so exactly one event is
        // stored. Play is never switched on: recording alone moves the loop.
        run (oneBar, { .gate = notes ({ { c.edge, oneBar } }) });
        set ("rec", 0.0f);

        const auto stored = storedEvents();
        ASSERT_EQ (stored.size(), 1u);
        EXPECT_EQ (stored[0].position, c.position);
        EXPECT_TRUE (stored[0].gate);
    }
}

TEST_F (LooperTest, finerGridsQuantiseToTheirOwnStep)
{
    struct Case
    {
        float quantIndex;
        int edge, position;
    };
    // Indices 2, 3 and 4 select steps of 12000, 6000 and 3000 samples at 120 bpm. With index 0 the
    // edge stays where it was played, at 1499.
    for (auto c : { Case { 2, 6001, 12000 }, Case { 3, 3001, 6000 }, Case { 4, 1499, 0 }, Case { 4, 1500, 3000 }, Case { 0, 1499, 1499 } })
    {
        SCOPED_TRACE ("grid index " + juce::String (c.quantIndex) + ", edge at " + juce::String (c.edge));
        looper.prepare (sampleRate, blockSize);
        now = 0;
        set ("quant", c.quantIndex);
        set ("rec", 1.0f);
        // The run stops right after the sample of the rising edge, before any fall can be
        // recorded.
        run (c.edge + 1, { .gate = notes ({ { c.edge, oneBar } }) });
        set ("rec", 0.0f);

        const auto stored = storedEvents();
        ASSERT_EQ (stored.size(), 1u);
        EXPECT_EQ (stored[0].position, c.position);
    }
}

TEST_F (LooperTest, changingTheTempoStretchesTheLoopButKeepsTheStoredPositions)
{
    std::vector<LoopEvent> loop { { 48000, 0.7f, true }, { 48100, 0.7f, false } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);
    run (oneBar);

    // Positions are kept in samples, not beats. At 60 bpm the loop grows to 192000, so an event at
    // 48000 moves from the third beat to the second and sounds once in the 193000 samples.
    set ("tempo", 60.0f);
    const auto trace = run (2 * oneBar + 1000);
    EXPECT_EQ (risesOf (trace.gate), (std::vector<int> { 48000 }));
    EXPECT_EQ (risesOf (trace.bar), (std::vector<int> { 0, 2 * oneBar }));
    EXPECT_EQ (storedEvents()[0].position, 48000);
}

TEST_F (LooperTest, eventsBeyondAShortenedLoopWaitUntilItGrowsBack)
{
    std::vector<LoopEvent> loop { { 150000, 0.4f, true }, { 151000, 0.4f, false } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);

    // Two whole passes of the one-bar loop never reach 150000, and they end at position 0, so the
    // longer loop below also starts from its beginning.
    EXPECT_TRUE (risesOf (run (2 * oneBar).gate).empty());

    set ("bars", 1.0f);
    EXPECT_EQ (risesOf (run (2 * oneBar).gate), (std::vector<int> { 150000 }));
}

TEST_F (LooperTest, shorteningTheLoopBehindThePlayPositionRestartsItInsteadOfRunningAway)
{
    set ("bars", 2.0f); // 4 bars
    set ("play", 1.0f);
    run (200000);

    set ("bars", 0.0f);
    // Position 200000 lies beyond the new length of 96000. The first sample still plays from there
    // and the restart follows it, which is why every pulse is one sample late: 1, 96001 and
    // 192001.
    const auto trace = run (2 * oneBar + 1000);
    EXPECT_EQ (risesOf (trace.bar), (std::vector<int> { 1, 1 + oneBar, 1 + 2 * oneBar }));
    EXPECT_LE (looper.loopPosition.load(), 1.0f);
}

TEST_F (LooperTest, aClockPulseRestartsTheLoopAndTheBarPulse)
{
    std::vector<LoopEvent> loop { { 1000, 0.2f, true }, { 2000, 0.2f, false } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);
    run (30000);

    // The pulse starts at 30000, the first sample of this run, so the trace indices count from the
    // restart. Without it the loop would wrap at index 66000.
    const auto trace = run (oneBar + 5000, { .clock = [] (std::int64_t t) { return t >= 30000 && t < 30010 ? 10.0f : 0.0f; } });
    EXPECT_EQ (risesOf (trace.bar), (std::vector<int> { 0, oneBar }));
    EXPECT_EQ (trace.bar[239], 10.0f);
    EXPECT_EQ (trace.bar[240], 0.0f);
    EXPECT_EQ (risesOf (trace.gate), (std::vector<int> { 1000, 1000 + oneBar }));
}

TEST_F (LooperTest, stoppedTheLoopStandsStillHoldingThePitchAndAStandingStartKeepsTheBarHigh)
{
    const auto atStart = run (10000);
    // The loop rests at position 0, inside the first 240 samples where the bar output is high, so
    // the output stays high for as long as the loop stands there.
    EXPECT_EQ (std::count (atStart.bar.begin(), atStart.bar.end(), 10.0f), 10000);

    std::vector<LoopEvent> loop { { 1000, 0.9f, true }, { 1500, 0.9f, false } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);
    run (20000);
    set ("play", 0.0f);

    const float position = looper.loopPosition.load();
    const auto stopped = run (oneBar);
    // Exact equality is meant: a stopped loop must not advance at all. It rests near 20000, past
    // the bar pulse, so the bar output stays low.
    EXPECT_EQ (looper.loopPosition.load(), position);
    EXPECT_TRUE (risesOf (stopped.gate).empty());
    EXPECT_EQ (stopped.pitch.back(), 0.9f);
    EXPECT_EQ (stopped.bar.back(), 0.0f);
}

TEST_F (LooperTest, aPlayedGateLastsAtLeastOnePulse)
{
    std::vector<LoopEvent> loop { { 1000, 0.1f, true }, { 1001, 0.1f, false } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);
    const auto trace = run (2000);
    // The stored gate lasts one sample, but playback stretches it to 240 samples, 5 ms at 48 kHz.
    EXPECT_EQ (std::count (trace.gate.begin(), trace.gate.end(), 10.0f), 240);
    EXPECT_EQ (trace.gate[1000], 10.0f);
}

TEST_F (LooperTest, severalEventsAtOnePositionApplyInListOrder)
{
    std::vector<LoopEvent> loop { { 500, 0.1f, true }, { 500, 0.6f, true }, { 700, 0.0f, false }, { 700, 0.3f, true } };
    looper.replaceEvents (loop);
    set ("play", 1.0f);
    const auto trace = run (1000);
    EXPECT_EQ (trace.pitch[600], 0.6f);
    EXPECT_EQ (trace.pitch[800], 0.3f);
    // Sample 999 is 299 samples after the events at 700, longer than the minimum pulse of 240, so
    // the gate is high because of the last event and not because a pulse is still being held.
    EXPECT_EQ (trace.gate[999], 10.0f) << "the rising event after the falling one wins";
}

TEST_F (LooperTest, recordingStopsStoringAt4096EventsWithoutReallocatingAndGoesOn)
{
    // The address and capacity are taken before recording, since a reallocation while recording
    // would change them.
    const auto* storage = looper.events.data();
    const auto capacity = looper.events.capacity();

    // A transition every other sample: 5000 of them.
    const Inputs in { .gate = [] (std::int64_t t) { return (t / 2) % 2 == 1 ? 10.0f : 0.0f; } };
    set ("rec", 1.0f);
    set ("play", 1.0f);
    const auto trace = run (10000, in);

    EXPECT_EQ (looper.events.size(), (size_t) MemoryCore::maxEvents);
    EXPECT_EQ (looper.events.data(), storage);
    EXPECT_EQ (looper.events.capacity(), capacity);
    // Rises and falls alternate, starting with a rise, so half of the 4096 stored events are
    // notes: 2048.
    EXPECT_EQ (looper.eventCount.load(), MemoryCore::maxEvents / 2);
    // The event list is full after the edge at sample 8192, so both of these samples lie beyond
    // the cap. They also show that a gate heard live is not stretched to the minimum pulse.
    EXPECT_EQ (trace.gate[9996], 0.0f);
    EXPECT_EQ (trace.gate[9998], 10.0f) << "the input is still heard past the cap";
}

TEST_F (LooperTest, eventsAreWrittenAsPositionValueAndGateWithFourDecimals)
{
    EXPECT_EQ (looper.serialiseEvents(), juce::String());

    std::vector<LoopEvent> loop { { 0, 0.2f, true }, { 48000, 0.2f, false }, { 7, -1.25f, true }, { 12, 0.5f, false } };
    looper.replaceEvents (loop);
    // Entries are written in list order and not sorted by position: 7 and 12 come after 48000.
    // Every entry ends with a comma, including the last.
    EXPECT_EQ (looper.serialiseEvents(), juce::String ("0:0.2000:1,48000:0.2000:0,7:-1.2500:1,12:0.5000:0,"));
}

TEST_F (LooperTest, recordedEventsSurviveWritingOut)
{
    set ("rec", 1.0f);
    set ("play", 1.0f);
    run (5000, { .pitch = [] (std::int64_t) { return 0.25f; }, .gate = notes ({ { 100, 300 } }) });
    EXPECT_EQ (looper.serialiseEvents(), juce::String ("100:0.2500:1,300:0.2500:0,"));
}

TEST_F (LooperTest, replacingTheEventsKeepsTheRecordingRoomAndCountsTheRisingOnes)
{
    const auto* storage = looper.events.data();

    std::vector<LoopEvent> loop { { 10, 0.1f, true }, { 20, 0.1f, false }, { 30, 0.2f, true } };
    looper.replaceEvents (loop);
    EXPECT_EQ (looper.eventCount.load(), 2);
    EXPECT_EQ (looper.events.size(), 3u);
    EXPECT_EQ (looper.events.data(), storage);
    EXPECT_GE (looper.events.capacity(), (size_t) MemoryCore::maxEvents);

    // Ten events more than fit: the surplus is dropped, and as each one is a rise the count equals
    // the cap.
    std::vector<LoopEvent> tooMany ((size_t) MemoryCore::maxEvents + 10, LoopEvent { 1, 0.0f, true });
    looper.replaceEvents (tooMany);
    EXPECT_EQ (looper.events.size(), (size_t) MemoryCore::maxEvents);
    EXPECT_EQ (looper.events.data(), storage);
    EXPECT_EQ (looper.eventCount.load(), MemoryCore::maxEvents);

    looper.clearLoop();
    EXPECT_EQ (looper.eventCount.load(), 0);
    // Clearing keeps the storage as well, so a later recording has room without allocating.
    EXPECT_EQ (looper.events.data(), storage);
}

TEST_F (LooperTest, preparingAgainKeepsTheRecordedLoop)
{
    std::vector<LoopEvent> loop { { 10, 0.1f, true } };
    looper.replaceEvents (loop);
    looper.prepare (44100.0, 512);
    EXPECT_EQ (storedEvents().size(), 1u);
}

TEST_F (LooperTest, hostileInputsKeepTheOutputsFiniteAndTheGatesWorking)
{
    const auto& hostile = hostileValues;

    Inputs in;
    // The signals change at different intervals of 7, 50 and 11 samples, so the edges and hostile
    // values meet in many combinations.
    in.pitch = [&] (std::int64_t t) { return hostile[(size_t) (t / 7) % std::size (hostile)]; };
    in.gate = [&] (std::int64_t t) { return (t / 50) % 2 == 0 ? 10.0f : hostile[(size_t) (t / 100) % std::size (hostile)]; };
    in.clock = [&] (std::int64_t t) { return hostile[(size_t) (t / 11) % std::size (hostile)]; };

    set ("rec", 1.0f);
    set ("play", 1.0f);
    const auto wild = run (20000, in);
    for (auto* signal : { &wild.pitch, &wild.gate, &wild.bar })
        EXPECT_TRUE (allFinite (*signal, (int) signal->size()));
    for (const auto& event : storedEvents())
        ASSERT_TRUE (std::isfinite (event.value));

    // A plain note afterwards records and plays as usual.
    set ("rec", 0.0f);
    // One sample with rec off ends the hostile recording, so the next one starts afresh and one
    // bar holds a single note.
    run (1);
    set ("rec", 1.0f);
    const int start = now;
    run (oneBar, { .pitch = [] (std::int64_t) { return 0.4f; }, .gate = notes ({ { start + 1000, start + 2000 } }) });
    set ("rec", 0.0f);
    const auto played = run (oneBar);
    ASSERT_EQ (risesOf (played.gate).size(), 1u);
    // The loop position at this point is not known to be 0, so the pitch is read at the rise that
    // was found and not at a fixed index.
    EXPECT_EQ (played.pitch[(size_t) risesOf (played.gate)[0]], 0.4f);
}
