/*
 * Steps the editor's poll by hand and checks what it carries from the processor to the screen:
 * lamps, cable levels, scope traces, gate pulses, the preset title, the history arrows, the theme
 * accent and the warning about a slot. Engine values come either from blocks really played or from
 * atomics the test writes straight into the telemetry, and one or more ticks then bring them into
 * panels and cable visuals. The editor must be opened before the overlay is asked for or a tick is
 * made, and the cable visuals must be put in place before they are looked up. Telemetry slots,
 * cable indices and the order of the processor's cable snapshot share one numbering.
 */
#include "engine/FactoryPatches.h"
#include "engine/PatchFiles.h"
#include "generators/Morpher.h"
#include "generators/ProgramSlots.h"
#include "modules/AllModules.h"
#include "panels/IrisGatePanel.h"
#include "panels/ThrusterArrayPanel.h"
#include "panels/TranslatorPanel.h"
#include "support/EditorFixture.h"
#include "support/PanelChecks.h"
#include "support/RepaintRecorder.h"
#include "support/TemporaryHome.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The share of a cable's length a pulse covers in one tick. Thirteen steps reach 26/27, about
// 0.963, still on the cable; fourteen reach 28/27, about 1.037, past the 1.02 at which the pulse
// is dropped.
constexpr float pulseStep = 2.0f / 27.0f;

// The editor on the default patch (never rolled: the state has had an editor before), its
// processor prepared, played from the test with blocks of 10 ms, and the poll stepped by hand.
struct Poll : EditorFixture
{
    juce::MidiBuffer midi;

    VexlorEditor& openOnTheDefaultPatch()
    {
        // Set before open(), because the editor looks at this state when it is made and would
        // otherwise roll a patch.
        state().setProperty ("opened", true, nullptr);
        processor->setRateAndBufferSizeDetails (48000.0, 480);
        processor->prepareToPlay (48000.0, 480);
        return open();
    }

    // One block is 480 samples at 48 kHz, so play (30) is 300 ms of sound. Events waiting in midi
    // go into the first block.
    void play (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        for (int b = 0; b < blocks; ++b)
        {
            processor->processBlock (buffer, midi);
            // Without this the same note would be sent again with every block, and the edge counts
            // would grow by more than one per note.
            midi.clear();
        }
    }

    void tick (int ticks = 1)
    {
        for (int t = 0; t < ticks; ++t)
            editor->timerCallback();
    }

    CableOverlay& overlay() { return *find<CableOverlay>(); }
    CableTelemetry& telemetry() { return processor->getGraph().telemetry; }

    // Gives every point of the trace the same value, so a test can later move a single point and
    // know it is the only difference.
    void setScope (int slot, float value)
    {
        for (auto& point : telemetry().scope[(size_t) slot])
            point.store (value);
    }

    // One visual for each cable in the processor's list, with the kind of its source and the edge
    // count it starts from, as the cable layer makes them (where they are drawn does not matter here).
    void showEveryCable()
    {
        overlay().visuals.clearQuick();
        const auto cables = processor->createCableSnapshot();
        for (size_t i = 0; i < cables.size(); ++i)
        {
            const auto& c = cables[i];
            const int kind = processor->getGraph().getModule (c.sourceModule)->outputs[(size_t) c.sourcePort].kind;
            CableVisual visual;
            // The position in the snapshot is also the telemetry slot, so the order of the list
            // has to be kept.
            visual.cableIndex = (int) i;
            visual.isAudio = kind == PortKind::audio;
            visual.isGate = kind == PortKind::gate;
            // Starts from the present count, so that edges counted before now do not become pulses
            // at the next tick.
            visual.lastPulseCount = telemetry().edgeCount[i].load();
            overlay().visuals.add (visual);
        }
    }

    // Finds a cable by its two ends and returns the visual that stands for it. The reference
    // points into the overlay's array and holds only until visuals are added or cleared. Both
    // failures throw, which ends the test with a message instead of handing back a null; the
    // second one means that showEveryCable() has not been called for this cable.
    CableVisual& visualOf (const char* source, int sourcePort, const char* destination, int destinationPort)
    {
        const Cable wanted { processor->moduleIndexForName (source), sourcePort,
                             processor->moduleIndexForName (destination), destinationPort };
        const auto cables = processor->createCableSnapshot();
        const auto found = std::find (cables.begin(), cables.end(), wanted);
        if (found == cables.end())
            throw std::runtime_error ("no such cable");
        // Matched by cableIndex and not by place in the array, since the visuals need not be in
        // cable order.
        for (auto& visual : overlay().visuals)
            if (visual.cableIndex == (int) (found - cables.begin()))
                return visual;
        throw std::runtime_error ("the cable has no visual");
    }

    // A visual of its own, in place of every other.
    CableVisual& showOnly (int cableIndex, bool isAudio, bool isGate)
    {
        CableVisual visual;
        visual.cableIndex = cableIndex;
        visual.isAudio = isAudio;
        visual.isGate = isGate;
        overlay().visuals.clearQuick();
        overlay().visuals.add (visual);
        // Refers to the copy held by the array, not to the local above; adding another visual may
        // move it.
        return overlay().visuals.getReference (0);
    }
};

// True when at least one point is further than 0.1 from zero in either direction. A trace that was
// never filled in, or holds only a faint residue, does not count.
bool hasSignal (const CableVisual& visual)
{
    return std::any_of (std::begin (visual.scope), std::end (visual.scope), [] (float s) { return std::abs (s) > 0.1f; });
}
} // namespace

TEST_F (Poll, aNotePlayedOnTheDefaultPatchLightsTheVoiceAndItsCablesAndBothFallAfterTheNote)
{
    openOnTheDefaultPatch();
    auto* translator = dynamic_cast<TranslatorPanel*> (panelOf ("midi"));
    auto* envelope = dynamic_cast<ThrusterArrayPanel*> (panelOf ("envA"));
    auto* gate = dynamic_cast<IrisGatePanel*> (panelOf ("lpgA"));
    ASSERT_TRUE (translator != nullptr && envelope != nullptr && gate != nullptr);
    // Panels that are not visible are passed over by the poll, so the lamp checks below would mean
    // nothing for a hidden one.
    ASSERT_TRUE (envelope->isVisible() && gate->isVisible());
    ASSERT_TRUE (overlay().animateSignals) << "FLOW is on by default";
    showEveryCable();

    // 50 ms without a note, to show what is lit by the patch merely running.
    play (5);
    tick();
    EXPECT_EQ (translator->gateLamp.level, 0.0f);
    EXPECT_EQ (envelope->channelLamps[0].level, 0.0f);
    EXPECT_GT (visualOf ("osc1", 0, "lpgA", 0).level, 1.0f) << "the oscillator runs";
    EXPECT_EQ (visualOf ("lpgA", 0, "out", 0).level, 0.0f) << "but the gate is shut";

    // Sample 0 of the next block, at full velocity; play() delivers it once and the note then
    // stays held.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    play (30);
    // One tick after thirty blocks is enough: the lamps take the latest value directly and do not
    // creep towards it.
    tick();
    EXPECT_EQ (translator->gateLamp.level, 1.0f);
    EXPECT_EQ (envelope->channelLamps[0].level, 1.0f) << "a sustained envelope at its top";
    EXPECT_GT (gate->channelLamps[0].level, 0.5f);
    for (size_t c = 1; c < 4; ++c)
        EXPECT_EQ (envelope->channelLamps[c].level, 0.0f) << "unpatched channel " << c + 1;

    const auto& voice = visualOf ("lpgA", 0, "out", 0);
    EXPECT_GT (voice.level, 0.5f);
    EXPECT_TRUE (hasSignal (voice)) << "an audio cable carries its scope trace";
    EXPECT_GT (voice.colourMix, 0.0f);
    EXPECT_NEAR (visualOf ("envA", 0, "lpgA", 4).level, 10.0f, 0.01f) << "the envelope's control voltage";
    // Edges are counted and not sampled, so one tick after 300 ms still finds exactly the one
    // edge, and its pulse has only made its first step.
    const auto& pulse = visualOf ("midi", 1, "envA", 0);
    EXPECT_EQ (pulse.pulses.size(), 1) << "one note, one edge";
    EXPECT_FALSE (hasSignal (pulse)) << "a gate cable has no trace";

    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    // Three seconds, long enough for the release to bring the envelope and the gate down below the
    // limits checked here.
    play (300);
    tick();
    EXPECT_EQ (translator->gateLamp.level, 0.0f);
    EXPECT_LT (envelope->channelLamps[0].level, 0.02f);
    EXPECT_LT (gate->channelLamps[0].level, 0.05f);
    EXPECT_LT (visualOf ("envA", 0, "lpgA", 4).level, 0.2f);
    saveSnapshot (editor->getContent(), "editor-default-patch-after-a-note");
}

TEST_F (Poll, whileAnAudioThreadPlaysTheLampsAndTheCablesFollowIt)
{
    openOnTheDefaultPatch();
    auto* translator = dynamic_cast<TranslatorPanel*> (panelOf ("midi"));
    ASSERT_NE (translator, nullptr);
    showEveryCable();
    // Held across all the ticks below, so nothing in this test may add or clear visuals after this
    // point.
    const auto& voice = visualOf ("lpgA", 0, "out", 0);

    // The audio device's thread: a note held, block after block, while the poll runs here.
    std::atomic<bool> playing { true };
    // Between here and the join there must be no ASSERT or other early return: destroying a thread
    // that is still joinable ends the whole process. That is why the checks wait until after the
    // loop. The thread has its own note buffer, as the fixture's midi belongs to the test's
    // thread.
    std::thread audio ([this, &playing]
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        while (playing.load())
        {
            processor->processBlock (buffer, notes);
            notes.clear();
        }
    });

    // Copies the points, so that the first trace can be compared with what later ticks write into
    // the same visual.
    const auto trace = [&] { return std::vector<float> (std::begin (voice.scope), std::end (voice.scope)); };
    std::vector<float> firstTrace;
    bool traceMoved = false;
    // A generous deadline: under ThreadSanitizer a tick that refreshes the preset names takes seconds.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! traceMoved && juce::Time::getMillisecondCounter() < deadline)
    {
        tick();
        // Ticks made before the note has come through are passed over. The first one with both
        // lamp and signal gives the reference trace, and any later one that differs ends the loop.
        if (translator->gateLamp.level == 1.0f && hasSignal (voice))
        {
            if (firstTrace.empty())
                firstTrace = trace();
            else
                traceMoved = trace() != firstTrace;
        }
    }
    // The flag has to fall before the join, or the audio loop would never end and the join would
    // wait for ever.
    playing = false;
    audio.join();

    EXPECT_EQ (translator->gateLamp.level, 1.0f);
    EXPECT_TRUE (hasSignal (voice));
    EXPECT_TRUE (traceMoved) << "the poll sees the trace of each block";
}

// The translator's gate lamp, dark in the window before the note, lights there while it plays.
TEST_F (Poll, theDefaultPatchPlayingANoteAsTheWindowShowsIt)
{
    auto& e = openOnTheDefaultPatch();
    auto* translator = dynamic_cast<TranslatorPanel*> (panelOf ("midi"));
    ASSERT_NE (translator, nullptr);
    auto& lamp = translator->gateLamp;
    // In the editor's coordinates, because both pictures compared below are taken of the whole
    // editor.
    const auto lampOnScreen = e.getLocalArea (&lamp, lamp.getLocalBounds());
    const auto quiet = e.createComponentSnapshot (e.getLocalBounds());

    midi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
    // Six rounds of 30 ms of sound and one tick, 180 ms in all, much as a running window would
    // interleave them.
    for (int frame = 0; frame < 6; ++frame)
    {
        play (3);
        tick();
    }
    pumpMessages (50);
    const auto playing = saveSnapshot (e, "editor-default-patch-playing");
    saveSnapshot (e.getContent(), "editor-default-patch-playing-content");

    EXPECT_EQ (lamp.level, 1.0f);
    // The playing picture has to come nearer to the lamp's colour by more than 60, so a small
    // change of shade is not enough: if the quiet one gives 200, the playing one must be under
    // 140.
    EXPECT_LT (nearestTo (playing, lampOnScreen, lamp.colour) + 60, nearestTo (quiet, lampOnScreen, lamp.colour))
        << "the lamp's colour shows in the window at " << lampOnScreen.toString();
}

TEST_F (Poll, aPanelOutOfTheCabinetIsLeftAloneAndCatchesUpWhenRackedAgain)
{
    openOnTheDefaultPatch();
    auto* envelope = dynamic_cast<ThrusterArrayPanel*> (panelOf ("envA"));
    ASSERT_NE (envelope, nullptr);
    // Taken before the removal and still used after it: the processor keeps the module while its
    // panel is out of the cabinet.
    auto& module = *processor->envelopes.module[0];

    processor->removeCabinetModule ("envA");
    ASSERT_FALSE (envelope->isVisible());
    // Written by hand, and no block is played in this test, so the value is still there when the
    // panel returns.
    module.envLamps[2].store (0.8f);
    tick();
    EXPECT_EQ (envelope->channelLamps[2].level, 0.0f);

    processor->addCabinetModule ("envA", 8);
    ASSERT_EQ (panelOf ("envA"), envelope) << "the panel made at the first racking comes back";
    ASSERT_TRUE (envelope->isVisible());
    // Racking the panel does not by itself show the missed value; the next tick brings it.
    tick();
    EXPECT_FLOAT_EQ (envelope->channelLamps[2].level, 0.8f);
}

TEST_F (Poll, thePresetNameButtonNamesThePatchOrElseTheFactoryProgram)
{
    const auto& programs = getFactoryPatches();
    const auto factoryTitle = [&] (int program)
    {
        return programs[(size_t) program].name + "   -   " + programs[(size_t) program].category;
    };

    openOnTheDefaultPatch();
    tick();
    // Found by its text, so a tick must have set the title first. The reference is kept because
    // the cases below change that very text.
    auto& title = button (factoryTitle (processor->getCurrentProgram()));
    EXPECT_EQ (title.getTooltip(), title.getButtonText());

    struct Case
    {
        juce::var name, idea; // void: absent
        int program;          // a factory program loaded first, -1 for none
        juce::String expected;
    };
    // The cases share one state and run in order. The fifth loads no program and still expects the
    // title of program 7, which the fourth loaded; its idea does not show.
    const Case cases[] = {
        { "Amber Drift", {}, -1, "Amber Drift" },
        { "Amber Drift", "Drone Garden  -  sparse, slow", -1, "Amber Drift   -   Drone Garden  -  sparse, slow" },
        { "Amber Drift", "", -1, "Amber Drift" },
        { {}, {}, 7, factoryTitle (7) },
        { "", "an idea without a name", -1, factoryTitle (7) },
        { "Copper Tide", "reknobbed", -1, "Copper Tide   -   reknobbed" },
        { {}, {}, 0, factoryTitle (0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        if (c.program >= 0)
            processor->loadFactoryPatch (c.program);
        // Written after the factory program is loaded, so the name and idea of the case have the
        // last word. A void value removes the property, which is different from storing an empty
        // one.
        for (auto [key, value] : { std::pair { "patchName", c.name }, std::pair { "patchIdea", c.idea } })
        {
            if (value.isVoid())
                state().removeProperty (key, nullptr);
            else
                state().setProperty (key, value, nullptr);
        }

        tick();
        EXPECT_EQ (title.getButtonText(), c.expected);
        EXPECT_EQ (title.getTooltip(), c.expected);
    }
}

TEST_F (Poll, theHistoryArrowsAndTheirTooltipsFollowTheUndoHistory)
{
    openOnTheDefaultPatch();
    // Looked up by component name, since the tooltips change with the history.
    auto& back = *find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history back"; });
    auto& forward = *find<juce::TextButton> ([] (auto& b) { return b.getName() == "Patch history forward"; });

    struct Expected
    {
        bool back, forward;
        juce::String position;
    };
    // Ticks before it looks, because the arrows are brought up to date by the poll and not by the
    // change of history itself.
    const auto expect = [&] (const Expected& x)
    {
        SCOPED_TRACE (x.position);
        tick();
        EXPECT_EQ (back.isEnabled(), x.back);
        EXPECT_EQ (forward.isEnabled(), x.forward);
        EXPECT_EQ (back.getTooltip(), "Previous patch in history (" + x.position + "). Keeps up to 100 patches this session.");
        EXPECT_EQ (forward.getTooltip(), "Next patch in history (" + x.position + "). A new roll replaces the forward history.");
    };

    expect ({ false, false, "No rolls yet" });
    // The patch from before the change counts as the first entry, so a single change gives 2 / 2
    // and not 1 / 1.
    processor->performUndoable ([this] { processor->loadFactoryPatch (3); });
    expect ({ true, false, "2 / 2" });
    processor->performUndoable ([this] { processor->loadFactoryPatch (4); });
    expect ({ true, false, "3 / 3" });
    ASSERT_TRUE (processor->stepHistory (-1));
    // Stepping back moves the position and keeps the length, so from 3 / 3 it becomes 2 / 3 with a
    // patch on either side.
    expect ({ true, true, "2 / 3" });
    ASSERT_TRUE (processor->stepHistory (-1));
    expect ({ false, true, "1 / 3" });
}

TEST_F (Poll, aBurstOfGateEdgesStartsAtMostFourPulsesWithAtMostSixInFlight)
{
    openOnTheDefaultPatch();
    // A new visual has counted no edges yet, and nothing is played here, so the counter moves only
    // when the test stores to it.
    auto& visual = showOnly (5, false, true);
    auto& edges = telemetry().edgeCount[5];

    // Ten edges since the last tick: four pulses, 0.02 apart, then all advance by one step.
    edges.store (10);
    tick();
    EXPECT_EQ (visual.lastPulseCount, 10);
    ASSERT_EQ (visual.pulses.size(), 4);
    // New pulses start at 0, -0.02, -0.04 and -0.06 and take their first step in the same tick,
    // giving about 0.074, 0.054, 0.034 and 0.014.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (visual.pulses[i], pulseStep - 0.02f * (float) i);

    // Ten more: room for only two.
    edges.store (20);
    tick();
    ASSERT_EQ (visual.pulses.size(), 6);
    // The four older pulses have taken two steps and stay in front; the two new ones are appended
    // at 4 and 5 with one step each.
    EXPECT_FLOAT_EQ (visual.pulses[0], 2.0f * pulseStep);
    EXPECT_FLOAT_EQ (visual.pulses[4], pulseStep);
    EXPECT_FLOAT_EQ (visual.pulses[5], pulseStep - 0.02f);

    edges.store (21);
    tick();
    EXPECT_EQ (visual.pulses.size(), 6) << "none while six travel";
    EXPECT_EQ (visual.lastPulseCount, 21) << "the edges seen are counted even without room";

    // The first pulse has travelled past the end in its 14th poll; the others keep their order.
    tick (10);
    // Three single ticks and these ten make 13 steps, about 0.963.
    EXPECT_FLOAT_EQ (visual.pulses[0], 13.0f * pulseStep);
    tick();
    // The leader would now be at 1.037 and is gone. The one behind it is at 1.037 - 0.02 = 1.017,
    // just inside the limit of 1.02, and moves up to index 0.
    EXPECT_FLOAT_EQ (visual.pulses[0], 14.0f * pulseStep - 0.02f);
    EXPECT_TRUE (std::is_sorted (visual.pulses.begin(), visual.pulses.end(), std::greater<float>()));
    EXPECT_LE (visual.pulses[0], 1.02f);

    tick (20);
    EXPECT_TRUE (visual.pulses.isEmpty());
    EXPECT_EQ (visual.lastPulseCount, 21);
}

TEST_F (Poll, eachKindOfCableTakesOnlyItsOwnTelemetryAndOnlyWhileFlowIsOn)
{
    openOnTheDefaultPatch();
    auto& t = telemetry();
    // All three slots get every sort of telemetry, so a cable that takes what is not its own shows
    // up. The peaks 4.5, 5.5 and 6.5 differ, which would reveal a mixed-up slot, and are exact as
    // floats. Three edges stay below the limit of four pulses per tick.
    for (size_t slot : { 2u, 3u, 4u })
    {
        t.peak[slot].store (2.5f + (float) slot);
        t.activity[slot] = 0.4f;
        t.edgeCount[slot].store (3);
        for (size_t k = 0; k < 64; ++k)
            t.scope[slot][k] = (float) k * 0.1f - 3.0f;
    }

    overlay().visuals.clearQuick();
    for (auto [slot, isAudio, isGate] : { std::tuple { 2, true, false }, { 3, false, true }, { 4, false, false }, { 192, true, false }, { 200, false, true } })
    {
        CableVisual visual;
        visual.cableIndex = slot;
        visual.isAudio = isAudio;
        visual.isGate = isGate;
        overlay().visuals.add (visual);
    }
    const auto& visuals = overlay().visuals;

    // Off comes first, while the visuals are still untouched: a level or pulse left from an
    // earlier tick would hide whether the poll had written anything.
    overlay().animateSignals = false;
    tick();
    for (const auto& visual : visuals)
    {
        EXPECT_EQ (visual.level, 0.0f) << "FLOW off, cable " << visual.cableIndex;
        EXPECT_TRUE (visual.pulses.isEmpty());
    }

    overlay().animateSignals = true;
    tick();

    const auto& audio = visuals.getReference (0);
    EXPECT_EQ (audio.level, 4.5f);
    EXPECT_EQ (audio.colourMix, 0.4f);
    EXPECT_TRUE (std::equal (std::begin (audio.scope), std::end (audio.scope), t.scope[2].begin()));
    EXPECT_TRUE (audio.pulses.isEmpty());

    const auto& gateCable = visuals.getReference (1);
    EXPECT_EQ (gateCable.level, 5.5f);
    EXPECT_EQ (gateCable.colourMix, 0.0f);
    EXPECT_FALSE (hasSignal (gateCable));
    // All three edges are still due, so the tick made with FLOW off did not count them as seen.
    EXPECT_EQ (gateCable.pulses.size(), 3);

    const auto& controlVoltage = visuals.getReference (2);
    EXPECT_EQ (controlVoltage.level, 6.5f);
    EXPECT_EQ (controlVoltage.colourMix, 0.0f);
    EXPECT_FALSE (hasSignal (controlVoltage));
    EXPECT_TRUE (controlVoltage.pulses.isEmpty());

    // Cables from position 192 on have no telemetry: nothing moves on them.
    for (int i : { 3, 4 })
    {
        const auto& beyond = visuals.getReference (i);
        EXPECT_EQ (beyond.level, 0.0f) << beyond.cableIndex;
        EXPECT_FALSE (hasSignal (beyond));
        EXPECT_TRUE (beyond.pulses.isEmpty());
        EXPECT_EQ (beyond.lastPulseCount, 0);
    }
}

TEST_F (Poll, theAuroraFinishDriftsWithEveryTickWhileTheEditorIsOpenAndStopsWhenItCloses)
{
    setTheme (auroraThemeIndex);
    openOnTheDefaultPatch();

    // The theme is shared by the whole program and not held by the editor, so it can be read
    // before, during and after the window's life.
    const auto before = currentTheme.accent;
    tick (20);
    EXPECT_NE (currentTheme.accent, before);

    close();
    const auto closed = currentTheme.accent;
    // Gives a timer that was still running the time to fire and move the accent.
    pumpMessages (150);
    EXPECT_EQ (currentTheme.accent, closed);

    // Another finish stands still under the poll.
    setTheme (3);
    // The processor is already prepared and the state already marked as opened, so plain open()
    // will do.
    open();
    const auto still = currentTheme.accent;
    tick (20);
    EXPECT_EQ (currentTheme.accent, still);
}

TEST_F (Poll, withFlowOnOnlyTheSignalsThatMovedAreDrawnAgainAndOnlyAlongTheirCables)
{
    openOnTheDefaultPatch();
    auto& t = telemetry();
    overlay().visuals.clearQuick();
    struct Placed
    {
        int slot;
        bool isAudio, isGate;
        juce::Point<float> start, end;
    };
    // Far enough apart that their surroundings, widened by 64 pixels, do not overlap; a repaint
    // along the wrong cable therefore cannot pass as one along the right one.
    const Placed placed[] = { { 2, true, false, { 100, 100 }, { 700, 300 } },
                              { 3, false, true, { 900, 120 }, { 1000, 140 } },
                              { 4, false, false, { 300, 600 }, { 400, 650 } } };
    for (const auto& p : placed)
    {
        CableVisual visual;
        visual.cableIndex = p.slot;
        visual.isAudio = p.isAudio;
        visual.isGate = p.isGate;
        visual.start = p.start;
        visual.end = p.end;
        visual.lastPulseCount = t.edgeCount[(size_t) p.slot].load();
        overlay().visuals.add (visual);
        t.peak[(size_t) p.slot].store (5.0f);
        setScope (p.slot, 1.0f);
    }
    overlay().animateSignals = true;
    // Takes in the first levels and traces, which is itself a change. Only after it can a tick
    // find nothing moved.
    tick();

    // Around the cable, to the 64-pixel cells the repaints are rounded out to.
    const auto reachOf = [&] (int i)
    {
        const auto& visual = overlay().visuals.getReference (i);
        return juce::RectangleList<int> (cableBounds (visual.start, visual.end).expanded (64));
    };
    const auto repaintedByATick = [&]
    {
        // Lives for just one tick, so each call returns the areas of that tick alone.
        RepaintRecorder recorder (overlay());
        tick();
        return recorder.areas;
    };

    // The poll reads the peaks without resetting them, so a steady signal gives the same level
    // again and causes no repaint.
    EXPECT_TRUE (repaintedByATick().isEmpty()) << "nothing moved";

    // One point moves while the level stays at 5, so the trace alone must be enough to cause a
    // repaint.
    t.scope[2][10] = -3.0f;
    auto areas = repaintedByATick();
    EXPECT_FALSE (areas.isEmpty());
    auto outside = areas;
    // What is left after the subtraction was repainted away from the cable. It would also be empty
    // if nothing had been repainted, hence the separate check that there were areas at all.
    outside.subtract (reachOf (0));
    EXPECT_TRUE (outside.isEmpty()) << "only along the audio cable whose trace moved";
    EXPECT_LT (areas.getBounds().getHeight(), overlay().getHeight() / 2);
    EXPECT_LT (areas.getBounds().getWidth(), overlay().getWidth() / 2);

    t.peak[4].store (2.0f);
    areas = repaintedByATick();
    outside = areas;
    outside.subtract (reachOf (2));
    EXPECT_FALSE (areas.isEmpty());
    EXPECT_TRUE (outside.isEmpty()) << "only along the control voltage whose level moved";

    // A pulse travels for 14 ticks, drawn again at every one of them, and then the cable rests.
    t.edgeCount[3].store (t.edgeCount[3].load() + 1);
    // In the 14th tick the pulse passes the end and is removed, and that tick must still repaint,
    // or the last picture of the pulse would stay on screen.
    for (int i = 0; i < 14; ++i)
    {
        areas = repaintedByATick();
        outside = areas;
        outside.subtract (reachOf (1));
        EXPECT_FALSE (areas.isEmpty()) << "tick " << i;
        EXPECT_TRUE (outside.isEmpty()) << "tick " << i;
    }
    EXPECT_TRUE (overlay().visuals.getReference (1).pulses.isEmpty());
    EXPECT_TRUE (repaintedByATick().isEmpty());

    // A signal falling silent is drawn once more, without its glow.
    t.peak[2].store (0.0f);
    EXPECT_FALSE (repaintedByATick().isEmpty());
    EXPECT_TRUE (repaintedByATick().isEmpty());

    // Signals moving over much of the cabinet repaint the whole layer at once.
    const auto size = overlay().getLocalBounds().toFloat();
    // Thirty cables across nearly the full width, spread evenly from the top: slot 10 at height 0,
    // slot 25 halfway down, slot 39 at 29/30.
    for (int slot = 10; slot < 40; ++slot)
    {
        CableVisual visual;
        visual.cableIndex = slot;
        visual.isAudio = true;
        const float y = size.getHeight() * (float) (slot - 10) / 30.0f;
        visual.start = { 10.0f, y };
        visual.end = { size.getWidth() - 10.0f, y };
        overlay().visuals.add (visual);
        t.peak[(size_t) slot].store (5.0f);
        setScope (slot, 2.0f);
    }
    areas = repaintedByATick();
    EXPECT_EQ (areas.getNumRectangles(), 1);
    EXPECT_EQ (areas.getBounds(), overlay().getLocalBounds());

    // With FLOW off the poll leaves the cables alone.
    overlay().animateSignals = false;
    // From 0 back to 5, a change that would be repainted if FLOW were on.
    t.peak[2].store (5.0f);
    EXPECT_TRUE (repaintedByATick().isEmpty());
}

// A program slot whose patch file cannot be read is emptied for a fresh roll, the patch plays on,
// and the poll tells the player once.
TEST_F (Poll, aSlotWhosePatchCannotBeReadIsToldOnce)
{
    // Set up before the patches folder is asked for, so that the file goes into the temporary
    // home.
    TemporaryHome home;
    const auto file = getPatchesFolder().getChildFile ("My Patches/Bytes.k500v");
    // The byte F9 cannot occur anywhere in UTF-8, so the file fails as text before its XML
    // matters.
    const char notText[] = "<PARAMS patchName=\"\xF9\"/>";
    // One less than sizeof, to leave out the terminating zero of the literal.
    ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithData (notText, sizeof (notText) - 1));

    openOnTheDefaultPatch();
    // Slots are counted from 0 here and from 1 in the message to the player, so this is the \"Slot
    // 3\" of the warning.
    storeProgramSlot (*processor, 2, "l:" + file.getFullPathName());
    // Taken while the slot still names the file; the comparison at the end depends on that.
    const auto before = processor->createStateXml()->toString();
    auto& computer = *processor->programComputers.module[0];
    // The slot is set before the count that announces the change, so that whoever sees the new
    // count finds the right slot.
    computer.activeSlot.store (2);
    computer.changeCount.fetch_add (1);
    // The morpher's own poll, also stepped by hand, visits the slot and finds it unreadable; the
    // editor's tick after it puts up the warning.
    processor->getMorpher().timerCallback();
    tick();

    const juce::String title = "Program slot could not be loaded";
    auto* warning = warningNamed (title);
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (warning->getDescription().endsWith ("Slot 3 holds \"Bytes\", which could not be read: it holds bytes that are not text. "
                                                      "It rolls a fresh patch on its next visit."))
        << warning->getDescription();
    saveSnapshot (*warning, "program-slot-unreadable");
    warning->exitModalState (0);

    // Counts the alert windows on the desktop with this title, so a second warning would be seen
    // as well as a first that stayed.
    const auto warnings = [&]
    {
        int count = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)); alert != nullptr && alert->getName() == title)
                ++count;
        return count;
    };
    // The dismissed window goes away only once messages are handled. Ticking before that could
    // mistake the old window for a new warning.
    ASSERT_TRUE (pumpUntil ([&] { return warnings() == 0; }));
    tick (3);
    pumpMessages (50);
    EXPECT_EQ (warnings(), 0) << "said once";

    EXPECT_EQ (state()["prgSlot2"].toString(), "");
    // The emptied slot is the one expected difference. With its old value put back, the whole
    // state must equal the one saved before the visit.
    state().setProperty ("prgSlot2", "l:" + file.getFullPathName(), nullptr);
    EXPECT_EQ (processor->createStateXml()->toString(), before) << "the patch plays on";
}
