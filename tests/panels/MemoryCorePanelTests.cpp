/*
 * Drives one looper's faceplate with hand-set module values and compares its layout, text, colours
 * and repaints with fixed expectations. Most tests follow one path: publish() stores values in the
 * module, update() lets the panel pick them up, and the test then reads the panel's text, a
 * snapshot or the repainted area. Colours that the panel takes when it is built need setTheme()
 * before rebuild(). The last test instead runs a looper through process() in an open editor and
 * waits for the poll to bring the panel up to date.
 */
#include "modules/MemoryCore.h"
#include "panels/MemoryCorePanel.h"
#include "support/PanelChecks.h"
#include "support/RepaintRecorder.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// Bound to the sixth looper, index 5, whose parameter ids start with "loopF". A panel wired to the
// first instance would therefore show the wrong ids, ports or values.
struct MemoryCoreFaceplate : PanelFixture
{
    MemoryCore& module = *processor.loopers.module[5];
    const int moduleIndex = processor.moduleIndexForName ("loopF");
    std::unique_ptr<MemoryCorePanel> panel;

    void SetUp() override
    {
        PanelFixture::SetUp();
        rebuild();
    }

    // A fresh panel, as when the module is racked in the finish now current.
    void rebuild()
    {
        // The new panel is built before the assignment destroys the old one. Pointers and
        // references to the old panel's children dangle after this line.
        panel = std::make_unique<MemoryCorePanel> (state, &host, moduleIndex, entryFor ("loopF"), "F", &module);
        panel->setBounds (0, 0, 600, 432);
        panel->setVisible (true);
    }

    // Writes only the three values the display reads. No events are stored, so eventCount can say
    // 12 while module.events is empty. Nothing shows until the panel's next update().
    void publish (float position, int count, bool recording)
    {
        module.loopPosition = position;
        module.eventCount = count;
        module.recording = recording;
    }

    // Goes through the module, which also sets eventCount. It counts the events whose last field
    // is true: three events with true, false, true give 2.
    void record (std::vector<LoopEvent> events) { module.replaceEvents (events); }
};
} // namespace

TEST_F (MemoryCoreFaceplate, everyControlAndJackSitsWhereTheTableSaysAndDrivesItsOwnParameterOrPort)
{
    expectKnobs (*panel, state, { { "loopF.tempo", "TEMPO", { 244, 46, 62, 66 } } });
    expectModeBoxes (*panel, state, {
        { "loopF.bars", { "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }, { 14, 58, 120, 22 } },
        { "loopF.quant", { "FREE", "1/4", "1/8", "1/16", "1/32" }, { 142, 58, 96, 22 } },
    });
    expectSwitches (*panel, state, {
        { "loopF.rec", "REC", { 14, 214, 68, 26 } },
        { "loopF.play", "PLAY", { 88, 214, 68, 26 } },
        { "loopF.overdub", "OVERDUB", { 162, 214, 84, 26 } },
    });
    EXPECT_EQ (panel->clearButton.getBounds(), juce::Rectangle<int> (252, 214, 54, 26));
    // CLEAR is an action, not a state, so unlike REC, PLAY and OVERDUB it must not stay down after
    // a click.
    EXPECT_FALSE (panel->clearButton.getClickingTogglesState());
    expectJacks (*panel, module, moduleIndex, {
        { "PITCH", "pitchIn", false, PortKind::controlVoltage, { 20, 290 } },
        { "GATE", "gateIn", false, PortKind::gate, { 64, 290 } },
        { "RESET", "clkIn", false, PortKind::gate, { 108, 290 } },
        { "PITCH", "pitch", true, PortKind::controlVoltage, { 180, 290 } },
        { "GATE", "gate", true, PortKind::gate, { 224, 290 } },
        { "BAR", "bar", true, PortKind::gate, { 268, 290 } },
    });
    EXPECT_FALSE (panel->showMakerBadge);

    // The lists are compared pointer by pointer, so a swapped, missing or extra child fails here
    // even when all the bounds above are right.
    std::vector<juce::Component*> order { panel->tempoKnob.get(), panel->barsBox.get(), panel->quantiseBox.get(),
                                          panel->recButton.get(), panel->playButton.get(), panel->overdubButton.get(),
                                          &panel->clearButton };
    order.insert (order.end(), panel->jacks.begin(), panel->jacks.end());
    EXPECT_EQ (childOrder (*panel), order);
}

TEST_F (MemoryCoreFaceplate, recLightsInTheCapColourOfTheFinishItWasBuiltIn)
{
    setTheme (7);
    rebuild();
    // Copied before the next setTheme(), which changes currentTheme. The panel is not rebuilt
    // after that, so its button must still hold this colour.
    const auto built = currentTheme.capColour1;
    setTheme (1);
    EXPECT_EQ (panel->recButton->findColour (juce::TextButton::buttonOnColourId), built);
}

TEST_F (MemoryCoreFaceplate, theTakeLineCountsTheRecordedNotesOrSaysHowToRecordOne)
{
    // No update() has run yet: a newly built panel already shows the text for a count of zero.
    EXPECT_EQ (panel->getTakeLine(), "empty  -  arm REC and play");
    publish (0.2f, 1, true);
    panel->update (module);
    EXPECT_EQ (panel->getTakeLine(), "1 notes recorded");
    publish (0.2f, 12, true);
    panel->update (module);
    EXPECT_EQ (panel->getTakeLine(), "12 notes recorded");
}

// A change is drawn where it shows: the strip for the position and the recording switch, and the
// line under it for the count (which lies below the strip).
TEST_F (MemoryCoreFaceplate, theTakeDisplayRepaintsWhatChangedAndIgnoresSmallPositionSteps)
{
    // Each case starts from position 0.3, 3 notes and recording off, and changes one of them. The
    // position 0.304 is 0.004 away and must not be drawn, while 0.3045 is 0.0045 away and must be.
    struct Case { const char* what; float position; int count; bool recording; bool drawn; };
    const Case cases[] {
        { "a step of 0.004", 0.304f, 3, false, false },
        { "a step above 0.004", 0.3045f, 3, false, true },
        { "the recording switch", 0.3f, 3, true, true },
        { "one more note", 0.3f, 4, false, true },
        { "a cleared take", 0.3f, 0, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Brings the panel back to the common start. After the second case it shows 0.3045, and
        // the way back to 0.3 is again a step of 0.0045, large enough to be taken up.
        publish (0.3f, 3, false);
        panel->update (module);
        const auto before = snapshotOf (*panel);

        publish (c.position, c.count, c.recording);
        juce::Rectangle<int> repainted;
        {
            // The recorder lives only around this one update(), so repaints caused by the reset
            // above do not count. Its result must be read before the scope ends.
            RepaintRecorder recorder (*panel);
            panel->update (module);
            repainted = recorder.repainted();
        }
        // The area where the two snapshots differ is what a viewer would see change, found
        // independently of what the panel asked to repaint.
        const auto changed = changedArea (before, snapshotOf (*panel));

        EXPECT_EQ (! changed.isEmpty(), c.drawn);
        EXPECT_EQ (! repainted.isEmpty(), c.drawn);
        if (c.drawn)
        {
            // The repaint is bounded from both sides. It must cover every changed pixel, or old
            // pixels would stay on screen, and it must stay within the strip and its line, so
            // repainting the whole panel fails too.
            EXPECT_TRUE (repainted.contains (changed)) << "changed " << changed.toString() << ", repainted " << repainted.toString();
            EXPECT_TRUE (MemoryCorePanel::takeStripArea.getUnion (MemoryCorePanel::takeLineArea).contains (repainted));
        }
    }
}

TEST_F (MemoryCoreFaceplate, thePlayBarTakesTheCapColourWhileRecordingAndTheAccentOtherwise)
{
    setTheme (1);
    rebuild();
    TestWindow window (*panel);
    // The bar for position 0.5 stands at x = 0.5 * 546 + 20 = 293. Both published states use this
    // position, so only the colour differs between the two snapshots.
    const auto barAt = juce::Point<int> (juce::roundToInt (0.5f * 546 + 20), 166);

    publish (0.5f, 0, false);
    panel->update (module);
    auto image = saveSnapshot (*panel, "memorycore-playing");
    EXPECT_TRUE (hasColourNear (image, barAt, currentTheme.accent, 0, 12));

    publish (0.5f, 2, true);
    panel->update (module);
    image = saveSnapshot (*panel, "memorycore-recording");
    EXPECT_TRUE (hasColourNear (image, barAt, currentTheme.capColour1, 0, 12));
    // Were the two colours close together, the checks above could pass with the wrong one.
    ASSERT_GT (colourDistance (currentTheme.accent, currentTheme.capColour1), 40) << "the finish tells them apart";
}

TEST_F (MemoryCoreFaceplate, clearErasesTheTakeAndLeavesTheTransportAsItIs)
{
    record ({ { 0, 1.0f, true }, { 100, 1.0f, false }, { 2000, 2.0f, true } });
    ASSERT_EQ (module.eventCount.load(), 2);
    // Read before the click, because emptying the vector must not give up its storage. A clear
    // that swapped in a new vector would pass the two checks for emptiness and fail the one for
    // capacity.
    const auto room = module.events.capacity();
    // All three switches are turned on first, so that a clear which also reset one of them would
    // be noticed.
    for (const auto* id : { "loopF.rec", "loopF.play", "loopF.overdub" })
        setParameter (state, id, 1.0f);

    TestWindow window (*panel);
    // The click goes through the button's real mouse handling, which covers its connection to the
    // module as well as the erasing.
    mouse.click (panel->clearButton, panel->clearButton.getLocalBounds().getCentre().toFloat());

    EXPECT_TRUE (module.events.empty());
    EXPECT_EQ (module.eventCount.load(), 0);
    EXPECT_EQ (module.events.capacity(), room) << "recording keeps its room";
    for (const auto* id : { "loopF.rec", "loopF.play", "loopF.overdub" })
        EXPECT_EQ (parameterValue (state, id), 1.0f) << id;
    EXPECT_TRUE (panel->recButton->getToggleState());
}

TEST_F (MemoryCoreFaceplate, printsItsSectionsAndTakeStripInEveryFinishItIsShownIn)
{
    record ({ { 0, 1.0f, true }, { 100, 1.0f, false } });
    // Position 0.7 puts the play bar near x = 402, far from x = 100, where the strip's background
    // is sampled below.
    publish (0.7f, 1, false);
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
        // Needed in each round, since the REC button keeps the cap colour of the finish it was
        // built in.
        rebuild();
        panel->update (module);
        TestWindow window (*panel);
        const auto image = saveSnapshot (*panel, "memorycore-finish-" + juce::String (finish));

        // Each section is sampled on its right edge at x = 577 and compared with a point 11 pixels
        // further left, inside the box.
        EXPECT_TRUE (isInkedNear (image, { 577, 84 }, currentTheme.detail, { 566, 84 })) << "LOOP, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 577, 312 }, currentTheme.detail, { 566, 312 })) << "IN / OUT, finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 100, 176 }, juce::Colour (0xff17171a), 0, 6)) << "the strip, finish " << finish;
    }
}

// The poll of an open editor brings the take display up to a looper that records.
using LooperInTheCabinet = PanelsInTheCabinet;

TEST_F (LooperInTheCabinet, theTakeLineFollowsTheRunningModuleThroughThePoll)
{
    auto& panel = rack<MemoryCorePanel> ("loopA");

    auto& looper = *processor->loopers.module[0];
    auto& params = processor->getParameterState();
    // 4800 samples at 48000 Hz are a tenth of a second, and the single process() call below uses
    // exactly this prepared block size.
    looper.prepare (48000.0, 4800);
    setParameter (params, "loopA.rec", 1.0f);
    setParameter (params, "loopA.play", 1.0f);

    // Three notes of 100 samples, one in each of the block's first three tenths.
    auto& gate = looper.inputs[1].buffer;
    // The low level before and between the pulses gives each note its own rising edge. The gate is
    // high for samples 10 to 109, 490 to 589 and 970 to 1069, with 380 low samples between
    // neighbours.
    std::fill (gate.begin(), gate.end(), 0.0f);
    for (int note = 0; note < 3; ++note)
        std::fill (gate.begin() + 480 * note + 10, gate.begin() + 480 * note + 110, 10.0f);
    looper.process (4800);
    ASSERT_EQ (looper.eventCount.load(), 3);

    // The test never calls update() itself, so the text can only change through the editor's poll,
    // which needs the message loop to run.
    EXPECT_TRUE (pumpUntil ([&] { return panel.getTakeLine() == "3 notes recorded"; }));
    EXPECT_TRUE (panel.shownRecording);
    // No further block is processed, so the loop position stands still and can be compared this
    // closely.
    EXPECT_NEAR (panel.shownPosition, looper.loopPosition.load(), 1.0e-6);
}
