/*
 * Drives a whole VexlorProcessor and checks its module table, parameter access, MIDI handling,
 * output channels, buffer splitting and cable edits. The tests on the plain ProcessorFixture query
 * or edit the processor without calling prepare. The MIDI and output tests prepare first, queue
 * events in the fixture's midi buffer and then render, because they read what the last rendered
 * block left in the modules. BufferFixture stands apart: it owns two processors, plays notes
 * through both and compares the audio that comes out.
 */
#include "support/ProcessorFixture.h"
#include "support/Signals.h"

using namespace vexlor;
using vexlor::test::ProcessorFixture;

// Both lookups run over the same table, so index to key and key to index must stay exact inverses
// of each other.
TEST_F (ProcessorFixture, createsEveryModuleInGraphOrderUnderItsKey)
{
    auto& graph = processor->getGraph();
    ASSERT_EQ (graph.getNumModules(), 386);
    EXPECT_EQ (processor->getName(), "KZTA 500-V");

    struct Case { int index; const char* key; };
    // Each row that starts a run of like modules also fixes the length of the run before it: envA
    // at 25 and lpgA at 49 leave 24 places for envA to envX, while rtrA at 193 and loopA at 205
    // leave 12. The first seq and kbd carry no number, so seq is 145 and seq2 is 146.
    const Case cases[] = {
        { 0, "midi" },    { 1, "osc1" },    { 24, "osc24" },  { 25, "envA" },   { 48, "envX" },
        { 49, "lpgA" },   { 73, "dlyA" },   { 97, "revA" },   { 121, "souA" },  { 145, "seq" },
        { 146, "seq2" },  { 156, "seq12" }, { 157, "kbd" },   { 168, "kbd12" }, { 169, "mixA" },
        { 193, "rtrA" },  { 204, "rtrL" },  { 205, "loopA" }, { 217, "twsA" },  { 241, "shfA" },
        { 265, "fltA" },  { 289, "penA" },  { 313, "mmA" },   { 337, "prgA" },  { 360, "prgX" },
        { 361, "rotA" },  { 373, "spcA" },  { 384, "spcL" },  { 385, "out" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (processor->moduleNameAt (c.index), c.key);
        EXPECT_EQ (processor->moduleIndexForName (c.key), c.index);
        // The two ends of the graph have a key that differs from the module's own name: index 0 is
        // found as midi but its module is called translator, and index 385 is found as out but is
        // called bridge. In the other rows the two agree.
        const juce::String held = c.index == 0 ? "translator" : c.index == 385 ? "bridge" : c.key;
        EXPECT_EQ (graph.getModule (c.index)->getName(), held);
    }

    EXPECT_EQ (processor->getParameters().size(), 4149);
}

// The indices lie one step outside the valid range of 0 to 385. The keys are near misses: osc25
// and prgY come just after the last of their run, and seq1 and kbd1 would be the first of theirs,
// which is spelled without a number.
TEST_F (ProcessorFixture, unknownKeysAndIndicesAreRefused)
{
    EXPECT_EQ (processor->moduleNameAt (-1), "");
    EXPECT_EQ (processor->moduleNameAt (386), "");
    for (auto* key : { "osc25", "seq1", "kbd1", "prgY", "" })
        EXPECT_EQ (processor->moduleIndexForName (key), -1) << key;
}

// The last check is the contrast that gives the others meaning: osc24 is inactive here, so the
// graph does not simply run every module.
TEST_F (ProcessorFixture, translatorBridgeAndProgramComputersAlwaysRun)
{
    auto& graph = processor->getGraph();
    EXPECT_TRUE (graph.isActive (0));
    EXPECT_TRUE (graph.isActive (385));
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE (graph.isActive (processor->programComputers.index[(size_t) i]));
    EXPECT_FALSE (graph.isActive (index ("osc24")));
}

// A parameter id is a module key followed directly by a suffix, so one key can be the start of
// another. The id osc12.coarse starts with both osc1 and osc12 and must go to osc12, while
// seqA.rate can only be split as seq and A.rate. A bare key such as osc1 has no suffix and names
// no parameter.
TEST_F (ProcessorFixture, parameterIdsBelongToTheLongestMatchingKey)
{
    struct Case { const char* id; const char* key; };
    const Case cases[] = {
        { "osc12.coarse", "osc12" }, { "osc1.coarse", "osc1" }, { "kbd12.transpose", "kbd12" },
        { "kbd.glide", "kbd" },      { "seqA.rate", "seq" },    { "seq2A.rate", "seq2" },
        { "out.master", "out" },     { "lpgA3.level", "lpgA" }, { "osc1", "" },
        { "nothing.here", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (processor->moduleNameForParameter (c.id), c.key) << c.id;
}

// The suffix is what is left of the id once the key is cut off, so lpgA1.level becomes 1.level and
// out.master keeps its dot as .master. Values come back in the knob's own units, such as 7.0 for
// the master, and not scaled to 0 to 1.
TEST_F (ProcessorFixture, moduleSettingsListTheModulesOwnParametersByTheirSuffix)
{
    const auto gate = processor->getModuleParameterValues ("lpgA");
    ASSERT_EQ (gate.size(), 8u);
    EXPECT_EQ (gate.front().first, "1.level");
    EXPECT_EQ (gate.back().first, "4.mode");

    const auto bridge = processor->getModuleParameterValues ("out");
    ASSERT_EQ (bridge.size(), 9u);
    EXPECT_EQ (bridge.back().first, ".master");
    EXPECT_FLOAT_EQ (bridge.back().second, 7.0f);

    EXPECT_EQ (processor->getModuleParameterValues ("osc1").size(), 10u) << "osc10 to osc19 are not osc1's";
}

TEST_F (ProcessorFixture, settingsApplyOnlyToTheirOwnModule)
{
    // Joining osc1 and 2.coarse would spell osc12.coarse, a real parameter of another module. That
    // entry has to be dropped while .coarse in the same list still applies.
    processor->setModuleParameterValues ("osc1", { { ".coarse", 440.0f }, { "2.coarse", 100.0f } });
    EXPECT_NEAR (parameterValue ("osc1.coarse"), 440.0f, 0.01f);
    EXPECT_NEAR (parameterValue ("osc12.coarse"), 261.63f, 0.01f) << "a suffix must not reach another module";

    // The same trap with seq: 2A.rate would spell seq2A.rate, so that knob keeps its 2.0 and only
    // seqA.rate moves to 5.0.
    processor->setModuleParameterValues ("seq", { { "2A.rate", 9.0f }, { "A.rate", 5.0f } });
    EXPECT_NEAR (parameterValue ("seq2A.rate"), 2.0f, 0.001f);
    EXPECT_NEAR (parameterValue ("seqA.rate"), 5.0f, 0.001f);

    // Values that are not finite are ignored and not clamped: infinity leaves timbre at 2.5, where
    // clamping would give 10. A suffix that matches no parameter is skipped as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    processor->setModuleParameterValues ("osc1", { { ".fine", nan }, { ".timbre", inf }, { ".nope", 1.0f } });
    EXPECT_EQ (parameterValue ("osc1.fine"), 0.0f);
    EXPECT_EQ (parameterValue ("osc1.timbre"), 2.5f);

    processor->setModuleParameterValues ("osc1", { { ".timbre", 50.0f } });
    EXPECT_EQ (parameterValue ("osc1.timbre"), 10.0f) << "values outside the range clamp";

    // At this point coarse is 440 and timbre is 10 from the steps above, so the reset has
    // something to undo in both.
    processor->resetModuleParameters ("osc1");
    EXPECT_NEAR (parameterValue ("osc1.coarse"), 261.63f, 0.01f);
    EXPECT_EQ (parameterValue ("osc1.timbre"), 2.5f);
}

//==============================================================================
struct MidiFixture : ProcessorFixture
{
    void SetUp() override { prepare (48000.0, 64); }

    // Events wait in the fixture's midi buffer at sample 0 until the next block() plays them, so
    // several calls before one block arrive together, in call order.
    void noteOn (int note, float velocity = 1.0f) { midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0); }
    void noteOff (int note) { midi.addEvent (juce::MidiMessage::noteOff (1, note), 0); }
    void block (int samples = 64) { render (samples); }

    // This refers to the port's live buffer, which the next block overwrites. Call it after
    // block() and compare before rendering again.
    const std::vector<float>& out (int port) { return processor->translator->outputs[(size_t) port].buffer; }
};

// The pitch output moves by 0.1 per semitone from note 60: note 64 gives (64 - 60) x 0.1 = 0.4,
// and falling back to the held 60 gives 0.
TEST_F (MidiFixture, releasingTheLatestNoteReturnsToTheOneStillHeld)
{
    noteOn (60);
    noteOn (64);
    block();
    EXPECT_FLOAT_EQ (out (Translator::pitchOut)[0], 0.4f);

    noteOff (64);
    block();
    EXPECT_FLOAT_EQ (out (Translator::pitchOut)[0], 0.0f);
    EXPECT_EQ (out (Translator::pulseOut)[0], 10.0f) << "the gate stays on without a retrigger gap";
    EXPECT_EQ (processor->translator->gateLamp.load(), 1.0f);
}

// A repeated note-on must not leave a second entry in heldNotes, or the single note-off would
// strand it and the gate would stay up. The gate is read at the last sample, 63, when the release
// has taken effect.
TEST_F (MidiFixture, aNoteHeldTwiceIsReleasedByOneNoteOff)
{
    noteOn (60);
    noteOn (60);
    block();
    noteOff (60);
    block();
    EXPECT_TRUE (processor->translator->heldNotes.empty());
    EXPECT_EQ (out (Translator::pulseOut)[63], 0.0f);
}

TEST_F (MidiFixture, aNoteOnWithVelocityZeroIsANoteOff)
{
    noteOn (62);
    block();
    // The cast picks the overload that takes a raw velocity byte, so a true note-on message with
    // velocity 0 is sent, which MIDI defines as a note-off.
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 0), 0);
    block();
    EXPECT_FALSE (processor->translator->gateOn);
}

TEST_F (MidiFixture, velocityAndPitchFollowTheLatestNote)
{
    noteOn (72, 0.5f);
    block();
    EXPECT_FLOAT_EQ (out (Translator::pitchOut)[10], 1.2f);
    // JUCE turns a velocity of 0.5 into the MIDI byte 64, because 63.5 is rounded, so the expected
    // level is 8 x 64 / 127 + 2, about 6.03. The pitch above is twelve semitones over note 60,
    // hence 1.2.
    EXPECT_NEAR (out (Translator::velOut)[10], 8.0f * 64.0f / 127.0f + 2.0f, 1e-4f);
}

// The gap is the smaller of a quarter block and 32 samples, and it comes at the start of the
// block. A block of 16 gives 4 low samples, while a quarter of 1024 would be 256 and is cut to 32,
// so sample 31 is low and 32 is high.
TEST_F (MidiFixture, aRetriggeredGateDropsForAQuarterBlockUpTo32Samples)
{
    prepare (48000.0, 16);
    noteOn (60);
    block (16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (out (Translator::pulseOut)[(size_t) i], i < 4 ? 0.0f : 10.0f) << i;

    prepare (48000.0, 1024);
    noteOn (61);
    block (1024);
    EXPECT_EQ (out (Translator::pulseOut)[31], 0.0f);
    EXPECT_EQ (out (Translator::pulseOut)[32], 10.0f);
}

// Both events fall in the same block, so simply taking the state after the last one would lose the
// note. The pulse is high from sample 0, with no gap before it, and drops at 32, half of the 64
// samples.
TEST_F (MidiFixture, aNoteThatStartsAndEndsBetweenBlocksStillPulsesHalfABlock)
{
    noteOn (60);
    noteOff (60);
    block();
    EXPECT_EQ (out (Translator::pulseOut)[0], 10.0f);
    EXPECT_EQ (out (Translator::pulseOut)[31], 10.0f);
    EXPECT_EQ (out (Translator::pulseOut)[32], 0.0f);
}

// A pitch of 0 is also what note 60 gives, so a patch that is never played by MIDI stays in tune
// with middle C.
TEST_F (MidiFixture, withoutMidiThePitchIsMiddleCAndEverythingElseZero)
{
    block();
    EXPECT_EQ (out (Translator::pitchOut)[0], 0.0f);
    EXPECT_EQ (out (Translator::pulseOut)[0], 0.0f);
    EXPECT_EQ (out (Translator::velOut)[0], 0.0f);
}

// A program number beyond the slots in use is held at the last one: with 4 slots, program 5
// selects slot 3, where wrapping round would give 1. The second program computer must see none of
// it.
TEST_F (MidiFixture, programChangesSelectASlotOfTheFirstProgramComputer)
{
    setParameter ("prgA.slots", 4.0f);
    auto* first = processor->programComputers.module[0];
    const int before = first->changeCount.load();

    midi.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    block();
    EXPECT_EQ (first->activeSlot.load(), 3);
    EXPECT_EQ (first->changeCount.load(), before + 1);

    // Two equal changes in one block leave the same activeSlot as one would, so only changeCount
    // can show that both were handled.
    midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);
    block();
    EXPECT_EQ (first->activeSlot.load(), 0);
    EXPECT_EQ (first->changeCount.load(), before + 3) << "every program change counts, even to the same slot";
    EXPECT_EQ (processor->programComputers.module[1]->changeCount.load(), 0);
}

// A tempo of 0 stands for no known tempo. It is reached in two ways, a play head that reports no
// bpm and no play head at all, and neither may leave the old 97 behind.
TEST_F (MidiFixture, theHostTempoReachesEveryDelayAndLooper)
{
    vexlor::test::FixedTempoPlayHead playHead;
    playHead.bpm = 97.0;
    processor->setPlayHead (&playHead);
    block();
    for (auto* delay : processor->delays.module)
        EXPECT_EQ (delay->hostBpm.load(), 97.0);
    for (auto* looper : processor->loopers.module)
        EXPECT_EQ (looper->hostBpm.load(), 97.0);

    playHead.bpm.reset();
    block();
    EXPECT_EQ (processor->delays.module[23]->hostBpm.load(), 0.0);

    // The processor holds a plain pointer to the local playHead, so this also detaches it before
    // it goes out of scope.
    processor->setPlayHead (nullptr);
    block();
    EXPECT_EQ (processor->loopers.module[11]->hostBpm.load(), 0.0);
}

// JUCE takes whatever is left in the buffer after processBlock as the plug-in's MIDI output, so
// events that stayed would be passed on to the host.
TEST_F (MidiFixture, theMidiBufferIsEmptiedForTheHost)
{
    noteOn (60);
    block();
    EXPECT_TRUE (midi.isEmpty());
}

//==============================================================================
// A signal the output bus rules can be checked against: the bridge's own stereo buffers.
struct OutputBusFixture : ProcessorFixture
{
    // The note is queued here, so the first render of each test has a gate to sound.
    void SetUp() override
    {
        prepare (48000.0, 512);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    }

    // The assertion stops at the first wrong sample and does not print hundreds of failures. It
    // only leaves this helper, so the test goes on to its next channel.
    void expectChannel (const juce::AudioBuffer<float>& buffer, int channel, std::function<float (int)> expected, int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_FLOAT_EQ (buffer.getSample (channel, i), expected (i)) << "channel " << channel << " sample " << i;
    }
};

TEST_F (OutputBusFixture, stereoGetsLeftAndRightAndFurtherChannelsStaySilent)
{
    // The render is exactly one prepared block, so the bridge's left and right still hold all of
    // it when they are compared.
    auto buffer = render (512, 4);
    auto& b = *processor->bridge;
    expectChannel (buffer, 0, [&] (int i) { return b.left[(size_t) i]; }, 512);
    expectChannel (buffer, 1, [&] (int i) { return b.right[(size_t) i]; }, 512);
    expectChannel (buffer, 2, [] (int) { return 0.0f; }, 512);
    expectChannel (buffer, 3, [] (int) { return 0.0f; }, 512);
}

TEST_F (OutputBusFixture, monoGetsHalfTheSumOfLeftAndRight)
{
    auto buffer = render (512, 1);
    auto& b = *processor->bridge;
    expectChannel (buffer, 0, [&] (int i) { return (b.left[(size_t) i] + b.right[(size_t) i]) * 0.5f; }, 512);
}

//==============================================================================
// Two processors on the default patch, prepared alike, played the same notes in different buffers.
struct BufferFixture : ::testing::Test
{
    static constexpr int preparedSize = 256;
    // Each test needs two separate instances, because playing one pass changes the state that the
    // next pass would start from.
    std::array<std::unique_ptr<VexlorProcessor>, 2> processors { std::make_unique<VexlorProcessor>(),
                                                                 std::make_unique<VexlorProcessor>() };

    BufferFixture()
    {
        for (auto& p : processors)
        {
            p->setRateAndBufferSizeDetails (48000.0, preparedSize);
            p->prepareToPlay (48000.0, preparedSize);
        }
    }

    // `samples` of output from one processor in buffers of `bufferSize`, each note-on and
    // note-off given at its sample from the start.
    std::vector<float> play (VexlorProcessor& p, int samples, int bufferSize, std::vector<std::pair<int, juce::MidiMessage>> events)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, bufferSize);
        // Whole buffers are played, so samples should be a multiple of bufferSize, or the result
        // comes out longer than asked for.
        for (int start = 0; start < samples; start += bufferSize)
        {
            juce::MidiBuffer midi;
            // The range is half open, so each event lands in exactly one buffer at its offset
            // there. The note-off at 700 is at offset 700 in the first buffer of 1024, or at 188
            // in the buffer of 256 that starts at 512.
            for (const auto& [at, message] : events)
                if (at >= start && at < start + bufferSize)
                    midi.addEvent (message, at - start);

            p.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + bufferSize);
        }
        return left;
    }

    // For silent audio the result is the length of x, which callers have to rule out before they
    // compare positions.
    static int firstSound (const std::vector<float>& x)
    {
        return (int) (std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; }) - x.begin());
    }
};

TEST_F (BufferFixture, aBufferLongerThanThePreparedSizeSoundsAsBlocksOfThatSize)
{
    const std::vector<std::pair<int, juce::MidiMessage>> notes { { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) },
                                                                 { 700, juce::MidiMessage::noteOff (1, 60) },
                                                                 { 1500, juce::MidiMessage::noteOn (1, 67, 0.5f) } };
    const auto whole = play (*processors[0], 4096, 4 * preparedSize, notes);
    const auto blocks = play (*processors[1], 4096, preparedSize, notes);

    // Without this check two silent renders would pass the comparison below. The place looked at
    // starts at sample 768, inside the first buffer of 1024 but well past the prepared 256.
    EXPECT_GT (vexlor::test::peakOf (whole, 3 * preparedSize, 4 * preparedSize), 0.01f) << "sound past the prepared size";
    // The match is exact and not approximate: both processors should run the same arithmetic over
    // the same blocks.
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_EQ (whole[i], blocks[i]) << "sample " << i;
}

// Sample 200 lies inside the first block of 256, so a note applied at the start of its block would
// sound at the same place in both renders.
TEST_F (BufferFixture, aNoteStartsOnTheSampleItsEventCarries)
{
    const auto onTime = play (*processors[0], 2048, preparedSize, { { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) } });
    const auto later = play (*processors[1], 2048, preparedSize, { { 200, juce::MidiMessage::noteOn (1, 60, 1.0f) } });

    // A render without sound would give 2048 here, so this stops the test before the positions are
    // compared.
    ASSERT_LT (firstSound (onTime), 64);
    EXPECT_EQ (firstSound (later), firstSound (onTime) + 200);
}

TEST_F (ProcessorFixture, aBlockBeforePreparationIsSilent)
{
    auto buffer = render (256);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

// Four channels are refused as a bus layout, although processBlock copes with a buffer that has
// spare channels by leaving them silent.
TEST_F (ProcessorFixture, acceptsOnlyMonoOrStereoOutput)
{
    juce::AudioProcessor::BusesLayout layout;
    for (auto set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        layout.outputBuses = { set };
        EXPECT_TRUE (processor->isBusesLayoutSupported (layout));
    }
    layout.outputBuses = { juce::AudioChannelSet::quadraphonic() };
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout));
}

// A cable reads as source module, output, destination module, input. The callback must have run by
// the time connectCable returns, and a refused cable must not trigger it. The nine children are
// the eight cables of the default patch and the new one, so the state tree follows along with the
// edit.
TEST_F (ProcessorFixture, cableEditsNotifyAtOnceOnTheMessageThread)
{
    int notified = 0;
    processor->onCablesChanged = [&] { ++notified; };

    EXPECT_FALSE (processor->connectCable ({ index ("osc1"), 0, index ("lpgA"), 4 })) << "audio into control";
    EXPECT_EQ (notified, 0);

    EXPECT_TRUE (processor->connectCable ({ index ("osc2"), 0, index ("lpgA"), 1 }));
    EXPECT_EQ (notified, 1);
    EXPECT_EQ (processor->getParameterState().state.getChildWithName ("CABLES").getNumChildren(), 9);
}

// The last argument of disconnectPort tells the two sides apart: false means an output jack, true
// an input. In the default patch lpgA's output 0 already feeds out's input 0, so the cable added
// here is the newer of two on that jack.
TEST_F (ProcessorFixture, disconnectingAJackRemovesOnlyItsNewestCable)
{
    const int lpg = index ("lpgA"), out = index ("out");
    const auto before = processor->createCableSnapshot();
    ASSERT_TRUE (processor->connectCable ({ lpg, 0, out, 1 }));

    processor->disconnectPort (lpg, 0, false);
    EXPECT_EQ (processor->createCableSnapshot(), before) << "the newest cable from lpgA out1 went first";

    processor->disconnectPort (out, 0, true);
    auto after = processor->createCableSnapshot();
    EXPECT_EQ (after.size(), before.size() - 1);
    EXPECT_EQ (std::count (after.begin(), after.end(), vexlor::Cable { lpg, 0, out, 0 }), 0);

    processor->disconnectPort (out, 0, true); // nothing left there: nothing changes
    EXPECT_EQ (processor->createCableSnapshot(), after);
}
