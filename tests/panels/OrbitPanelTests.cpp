/*
 * Checks the faceplate of the second sequencer: the ring of twelve stages, the controls down the
 * left edge, the stage lamps and the printed lines. Layout tests compare bounds, bindings and
 * child order with tables, while lamp tests store a stage in the module or clock it through
 * process(), then call update() and collect what is lit. Stage numbers count from 0 in arrays and
 * in currentStep, but from 1 in parameter ids.
 */
#include "modules/Orbit.h"
#include "panels/OrbitPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The panel is a plain member, built once for each test in whatever finish is then current. The
// tests change the finish around it and never rebuild it.
struct OrbitFaceplate : PanelFixture
{
    Orbit& module = *processor.orbits.module[1];
    const int moduleIndex = processor.orbits.index[1];
    OrbitPanel panel { state, &host, moduleIndex, entryFor ("rotB"), "B" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 600, 432);
    }

    // Returns the indices of the lit lamps in rising order. A level just above zero already counts
    // as lit, so a faint second lamp would not go unnoticed.
    std::vector<int> litStages()
    {
        std::vector<int> lit;
        for (int k = 0; k < 12; ++k)
            if (panel.track.stageLamps[k]->level > 0.0f)
                lit.push_back (k);
        return lit;
    }
};
} // namespace

TEST_F (OrbitFaceplate, theTwelveStagesSitOnTheirRingsClockwiseFromTheTop)
{
    // Top-left corners, not centres. With knobs of 34 pixels and lamps of 20, stage 1 has its knob
    // centred on (370, 88) and its lamp on (370, 56), which is 138 and 170 pixels above the ring's
    // centre at (370, 226).
    struct Stage { juce::Point<int> knob, lamp, number; };
    // The values are exact results after rounding, so mirrored stages can differ by a pixel: the
    // knob of stage 3 has y = 140, that of stage 11 has y = 139.
    const Stage ring[] = {
        { { 353, 71 }, { 360, 46 }, { 362, 144 } },   { { 422, 89 }, { 445, 68 }, { 401, 154 } },
        { { 472, 140 }, { 507, 131 }, { 429, 183 } }, { { 491, 209 }, { 530, 216 }, { 440, 222 } },
        { { 472, 278 }, { 507, 301 }, { 429, 261 } }, { { 422, 328 }, { 444, 363 }, { 401, 289 } },
        { { 353, 347 }, { 360, 386 }, { 362, 300 } }, { { 284, 328 }, { 275, 363 }, { 323, 289 } },
        { { 233, 278 }, { 212, 301 }, { 294, 261 } }, { { 215, 209 }, { 190, 216 }, { 284, 222 } },
        { { 233, 139 }, { 212, 130 }, { 294, 182 } }, { { 284, 89 }, { 275, 68 }, { 323, 154 } },
    };
    // Both sizes are asserted because the loop indexes the two arrays up to 11.
    ASSERT_EQ (panel.track.stageKnobs.size(), 12);
    ASSERT_EQ (panel.track.stageLamps.size(), 12);
    for (int k = 0; k < 12; ++k)
    {
        SCOPED_TRACE (k);
        expectKnob (*panel.track.stageKnobs[k], state, "rotB.s" + juce::String (k + 1),
                        { ring[k].knob.x, ring[k].knob.y, 34, 34 });
        EXPECT_EQ (panel.track.stageLamps[k]->getBounds(), juce::Rectangle<int> (ring[k].lamp.x, ring[k].lamp.y, 20, 20));
        // The number's box starts 8 pixels left of and 4 above its point on the ring of radius 78.
        // For stage 1 that point is (370, 148), which gives (362, 144).
        EXPECT_EQ (OrbitPanel::onRing (k, 78.0f) - juce::Point<int> (8, 4), ring[k].number);
    }
}

TEST_F (OrbitFaceplate, theTracksControlsRunDownTheLeftEdge)
{
    panel.setSize (300, 432); // positions do not follow the size
    const ExpectedKnob knobs[] = {
        { "rotB.rate", "RATE", { 14, 54, 58, 66 } },
        { "rotB.glide", "GLIDE", { 14, 124, 58, 66 } },
        { "rotB.steps", "STAGES", { 14, 194, 58, 66 } },
    };
    auto& track = panel.track;
    ASSERT_EQ (track.knobs.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectKnob (*track.knobs[i], state, knobs[i]);
    expectSwitch (track.runButton, state, { "rotB.run", "RUN", { 14, 266, 58, 22 } });
    expectSwitch (track.quantButton, state, { "rotB.quant", "QUANT", { 14, 292, 58, 22 } });
    expectModeBox (track.rootBox, state, { "rotB.root", noteNames, { 14, 320, 58, 20 } });
    expectModeBox (track.scaleBox, state, { "rotB.scale", scaleNames, { 14, 344, 108, 20 } });

    const ExpectedJack jacks[] = {
        { "CLK", "clk", false, PortKind::gate, { 14, 372 } },
        { "CV", "cv", true, PortKind::controlVoltage, { 52, 372 } },
        { "PULSE", "pulse", true, PortKind::gate, { 90, 372 } },
    };
    ASSERT_EQ (track.jacks.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectJack (*track.jacks[i], module, moduleIndex, jacks[i]);
    expectEveryPortOnce ({ track.jacks.begin(), track.jacks.end() }, module);

    // Knobs, RUN, QUANT, root, scale, the jacks, then each stage's knob and lamp.
    std::vector<juce::Component*> order (track.knobs.begin(), track.knobs.end());
    order.insert (order.end(), { &track.runButton, &track.quantButton, &track.rootBox, &track.scaleBox });
    order.insert (order.end(), track.jacks.begin(), track.jacks.end());
    for (int k = 0; k < 12; ++k)
        order.insert (order.end(), { track.stageKnobs[k], track.stageLamps[k] });
    EXPECT_EQ (childOrder (panel), order);
    EXPECT_FALSE (panel.showMakerBadge);
    // The title depends on the panel's width, so the full width is restored before it is read.
    panel.setSize (600, 432);
    EXPECT_EQ (panel.getTitleLine(), "ORBIT    TWELVE-STAGE CIRCULAR SEQUENCER  B");
}

TEST_F (OrbitFaceplate, theLampOfTheStageBeingPlayedIsLitAndNoOther)
{
    // The cases run on one panel, so each also shows that the previous lamp went out. Stages 12
    // and -1 lie outside 0 to 11 and leave all lamps dark, and the last case shows that a lamp
    // comes back after that.
    const std::pair<int, std::vector<int>> cases[] = { { 0, { 0 } }, { 7, { 7 } }, { 11, { 11 } }, { 12, {} }, { -1, {} }, { 3, { 3 } } };
    for (const auto& [stage, lit] : cases)
    {
        module.currentStep.store (stage);
        panel.update (module);
        EXPECT_EQ (litStages(), lit) << stage;
    }

    // A running sequencer, clocked three times from its first stage.
    module.prepare (44100.0, 64);
    for (int clock = 0; clock < 3; ++clock)
    {
        auto& input = module.inputs[0].buffer;
        // The buffer is cleared for every block, so the one high sample at index 5 forms exactly
        // one rising edge. Three blocks thus give three clocks and take the sequencer from stage 0
        // to stage 3.
        std::fill (input.begin(), input.end(), 0.0f);
        input[5] = 10.0f;
        module.process (64);
    }
    panel.update (module);
    EXPECT_EQ (litStages(), std::vector<int> { 3 });
}

TEST_F (OrbitFaceplate, printsTheStagesBoxAndTheRingInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 13, 15 })
    {
        setTheme (finish);
        // Index 3 is the fourth stage. Its lamp has its corner at (530, 216) and is 20 pixels
        // wide, so the last check below samples its centre at (540, 226).
        module.currentStep.store (3);
        panel.update (module);
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "orbit-finish-" + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 132, 100 }, currentTheme.detail, { 150, 110 })) << "STAGES box, finish " << finish;
        // This point and the next both lie 92 pixels from the ring's centre at (370, 226), one to
        // the left and one straight up.
        EXPECT_TRUE (isInkedNear (image, { 278, 226 }, currentTheme.detail, { 300, 226 })) << "ring, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 370, 134 }, currentTheme.detail, { 370, 160 })) << "ring top, finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 540, 226 }, juce::Colour (0xffd8402e), 2, 60)) << "stage 4's lamp";
    }
}
