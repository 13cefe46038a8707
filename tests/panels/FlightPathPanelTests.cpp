/*
 * Tests the two-track sequencer panel, first alone over the third sequencer module and then inside
 * the editor. Each track has a row of its own, with knobs, boxes, jacks and sixteen stage lamps,
 * and the checks look for mix-ups between the two rows. The lamps are driven in three ways:
 * directly through setStepLeds, through update after the module has processed clocks, and through
 * the editor's poll of the module's current steps. In the standalone tests litStages turns a row's
 * lamps back into stage numbers for comparison.
 */
#include "modules/FlightPath.h"
#include "panels/FlightPathPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct SequencerFaceplate : PanelFixture
{
    // The name "seq3" counts from one and the arrays from zero, so index 2 is the module that
    // belongs to it.
    FlightPath& module = *processor.sequencers.module[2];
    const int moduleIndex = processor.sequencers.index[2];
    FlightPathPanel panel { state, &host, moduleIndex, entryFor ("seq3"), "C" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 600, 432);
    }

    // Which lamps of the row are lit.
    std::vector<int> litStages (int row)
    {
        std::vector<int> lit;
        // A lamp counts as lit at any level above zero, so one left dimly glowing would appear in
        // the list and fail the comparison.
        for (int k = 0; k < 16; ++k)
            if (panel.rows[(size_t) row].stageLamps[k]->level > 0.0f)
                lit.push_back (k);
        return lit;
    }
};
} // namespace

TEST_F (SequencerFaceplate, eachTracksRowIsBoundToThatTracksParameters)
{
    for (int r = 0; r < 2; ++r)
    {
        SCOPED_TRACE (r == 0 ? "track A" : "track B");
        const auto p = juce::String ("seq3") + (r == 0 ? "A" : "B");
        // The rows are 192 pixels apart: y is 68 for track A and 260 for track B. It is also the y
        // of that row's jacks, and the other controls are placed relative to it.
        const auto y = 68 + 192 * r;
        auto& row = panel.rows[(size_t) r];

        const ExpectedKnob knobs[] = {
            { p + ".rate", "RATE", { 14, y - 10, 58, 64 } },
            { p + ".glide", "GLIDE", { 76, y - 10, 58, 64 } },
            { p + ".steps", "STAGES", { 138, y - 10, 58, 64 } },
        };
        ASSERT_EQ (row.knobs.size(), 3);
        for (int i = 0; i < 3; ++i)
            expectKnob (*row.knobs[i], state, knobs[i]);

        expectSwitch (row.runButton, state, { p + ".run", "RUN", { 206, y + 10, 46, 22 } });
        expectSwitch (row.quantButton, state, { p + ".quant", "QUANT", { 536, y + 10, 48, 22 } });
        expectModeBox (row.rootBox, state, { p + ".root", noteNames, { 368, y + 10, 52, 22 } });
        expectModeBox (row.scaleBox, state, { p + ".scale", scaleNames, { 424, y + 10, 108, 22 } });

        // Both counts are asserted before the loop, which indexes the knobs and lamps up to 15
        // without a check of its own.
        ASSERT_EQ (row.stageKnobs.size(), 16);
        ASSERT_EQ (row.stageLamps.size(), 16);
        for (int s = 1; s <= 16; ++s)
        {
            // Stages count from 1 in the ids and from 0 in the lists. Stage 16 of track A is
            // "seq3A.s16" at x = 14 + 36 * 15 = 554; being 34 wide, it ends at 588, inside the 600
            // pixel panel.
            expectKnob (*row.stageKnobs[s - 1], state, p + ".s" + juce::String (s), { 14 + 36 * (s - 1), y + 84, 34, 34 });
            // The lamp shares its knob's centre line: for the first stage 21 + 20 / 2 and 14 + 34
            // / 2 both give x = 31.
            EXPECT_EQ (row.stageLamps[s - 1]->getBounds(), juce::Rectangle<int> (21 + 36 * (s - 1), y + 62, 20, 20));
        }
    }

    // Row by row: knobs, RUN, root, scale, QUANT, the jacks, then each stage's knob and lamp.
    std::vector<juce::Component*> order;
    for (auto& row : panel.rows)
    {
        order.insert (order.end(), row.knobs.begin(), row.knobs.end());
        order.insert (order.end(), { &row.runButton, &row.rootBox, &row.scaleBox, &row.quantButton });
        order.insert (order.end(), row.jacks.begin(), row.jacks.end());
        for (int k = 0; k < 16; ++k)
            order.insert (order.end(), { row.stageKnobs[k], row.stageLamps[k] });
    }
    EXPECT_EQ (childOrder (panel), order);
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "FLIGHT PATH    16-STAGE SEQUENCER  C");
}

TEST_F (SequencerFaceplate, eachTrackPatchesThroughItsOwnClockInputAndOutputs)
{
    // The labels are the same in both rows, so only the port name and the y position show a jack
    // that was wired to the other track.
    const ExpectedJack jacks[2][3] = {
        { { "CLK", "clkA", false, PortKind::gate, { 262, 68 } },
          { "CV", "cvA", true, PortKind::controlVoltage, { 298, 68 } },
          { "PULSE", "pulseA", true, PortKind::gate, { 334, 68 } } },
        { { "CLK", "clkB", false, PortKind::gate, { 262, 260 } },
          { "CV", "cvB", true, PortKind::controlVoltage, { 298, 260 } },
          { "PULSE", "pulseB", true, PortKind::gate, { 334, 260 } } },
    };
    // The jacks of both rows are gathered first, because one row alone covers only its own track's
    // ports and the final check is for the whole module.
    std::vector<const Jack*> all;
    for (size_t r = 0; r < 2; ++r)
    {
        ASSERT_EQ (panel.rows[r].jacks.size(), 3);
        for (int i = 0; i < 3; ++i)
            expectJack (*panel.rows[r].jacks[i], module, moduleIndex, jacks[r][i]);
        all.insert (all.end(), panel.rows[r].jacks.begin(), panel.rows[r].jacks.end());
    }
    expectEveryPortOnce (all, module);
}

TEST_F (SequencerFaceplate, eachRowLightsOnlyTheStageItsTrackIsPlaying)
{
    struct Step { int row, stage; std::vector<int> litA, litB; };
    // The steps build on each other on one panel, so each entry also says what the other row must
    // keep: after { 1, 15 } row A still shows stage 3. A stage of -1 or 16 clears its row, and a
    // row of 2 changes nothing.
    const Step steps[] = {
        { 0, 3, { 3 }, {} },
        { 1, 15, { 3 }, { 15 } },
        { 0, 4, { 4 }, { 15 } },
        { 1, 16, { 4 }, {} },   // beyond the stages: the row goes dark
        { 0, -1, {}, {} },
        { 2, 0, {}, {} },       // there is no third row
        { 0, 0, { 0 }, {} },
    };
    for (const auto& step : steps)
    {
        panel.setStepLeds (step.row, step.stage);
        EXPECT_EQ (litStages (0), step.litA) << step.row << ", " << step.stage;
        EXPECT_EQ (litStages (1), step.litB) << step.row << ", " << step.stage;
    }
}

TEST_F (SequencerFaceplate, theLampsFollowARunningSequencersTracks)
{
    // The module is prepared for blocks of 64 samples, the same length that each process call
    // below asks for.
    module.prepare (44100.0, 64);
    auto& clockB = module.inputs[1].buffer;

    // Two clocks on track B only: A stays on its first stage, B moves on to its third.
    for (int clock = 0; clock < 2; ++clock)
    {
        // Each block holds one pulse: low up to sample 9, high at sample 10 and low again after
        // it. Two blocks therefore give two rising edges, which take track B from stage 0 to stage
        // 2.
        std::fill (clockB.begin(), clockB.end(), 0.0f);
        clockB[10] = 10.0f;
        module.process (64);
    }
    panel.update (module);
    EXPECT_EQ (litStages (0), std::vector<int> { 0 });
    EXPECT_EQ (litStages (1), std::vector<int> { 2 });
}

TEST_F (SequencerFaceplate, aStageKnobIsHeldAndFreedByARightClickLikeAnyKnob)
{
    TestWindow window (panel);
    // Row 1 and knob 4, both counted from zero, make the parameter "seq3B.s5".
    auto& slider = panel.rows[1].stageKnobs[4]->slider;
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    const auto before = parameterValue (state, "seq3B.s5");

    mouse.rightClick (slider, centre);
    EXPECT_FALSE (isKnobFree ("seq3B.s5"));
    // The same stage of track A stays free, so a hold applies to the full parameter id and not to
    // the stage number.
    EXPECT_TRUE (isKnobFree ("seq3A.s5"));
    // The second click frees the knob again, which also keeps this test from leaving an entry in
    // the process-wide set of held knobs.
    mouse.rightClick (slider, centre);
    EXPECT_TRUE (isKnobFree ("seq3B.s5"));
    EXPECT_EQ (parameterValue (state, "seq3B.s5"), before) << "holding does not turn the knob";
}

TEST_F (SequencerFaceplate, printsBothSequenceBoxesAndTheirLegendsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 13, 15 })
    {
        setTheme (finish);
        panel.setStepLeds (0, 5);
        panel.setStepLeds (1, 12);
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "flightpath-finish-" + juce::String (finish));

        // The boxes' left edges at x = 8, beside each row's lowest stage knobs.
        EXPECT_TRUE (isInkedNear (image, { 8, 170 }, currentTheme.detail, { 100, 205 })) << "SEQUENCE A, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 8, 362 }, currentTheme.detail, { 100, 400 })) << "SEQUENCE B, finish " << finish;
        // The point is the lamp's centre: x = 21 + 36 * 5 + 10 = 211 and y = 68 + 62 + 10 = 140.
        // In row B the same sum starts from 260 and gives y = 332. Index 5 is the sixth stage, as
        // the message says.
        EXPECT_TRUE (hasColourNear (image, { 21 + 36 * 5 + 10, 140 }, juce::Colour (0xffd8402e), 2, 60)) << "row A stage 6";
        EXPECT_TRUE (hasColourNear (image, { 21 + 36 * 12 + 10, 332 }, juce::Colour (0xffd8402e), 2, 60)) << "row B stage 13";
    }
}

//==============================================================================
using SequencerInCabinet = PanelsInTheCabinet;

TEST_F (SequencerInCabinet, theEditorsPollLightsTheStagesBothTracksPlay)
{
    auto& panel = rack<FlightPathPanel> ("seq3");
    EXPECT_EQ (panel.getWidth(), 600);

    auto& module = *processor->sequencers.module[2];
    module.currentStep[0].store (9);
    module.currentStep[1].store (14);
    // Only this lamp is waited for. The checks after it do not pump again, so the tick that lights
    // row A has to bring row B up to date as well.
    EXPECT_TRUE (pumpUntil ([&] { return panel.rows[0].stageLamps[9]->level == 1.0f; }));
    EXPECT_EQ (panel.rows[1].stageLamps[14]->level, 1.0f);
    // The first stage must be dark once the track has moved on, and stage 9 must be dark in row B,
    // where it would show that the tracks were crossed.
    EXPECT_EQ (panel.rows[0].stageLamps[0]->level, 0.0f);
    EXPECT_EQ (panel.rows[1].stageLamps[9]->level, 0.0f);
}
