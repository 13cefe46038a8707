/*
 * Checks one UncertaintyDrive panel, first its layout against tables of ids, captions and
 * positions, then its behaviour. The fixture builds the panel over the fifth module of the
 * processor's noise sources, and the tests reach both directly. A mouse press goes through the
 * panel to the host, where the begun cable is read back. Lamp values go the other way, from the
 * module's fluctLamps through update to the panel, so the lamp test has to call update before it
 * reads a level.
 */
#include "modules/UncertaintyDrive.h"
#include "panels/UncertaintyDrivePanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct UncertaintyDriveFaceplate : PanelFixture
{
    // module[4], the key "souE" and the letter "E" have to name the same unit, or the jacks are
    // checked against another module. Members are built in the order declared, so moduleIndex is
    // ready when the panel takes it.
    UncertaintyDrive& module = *processor.noiseSources.module[4];
    const int moduleIndex = processor.moduleIndexForName ("souE");
    UncertaintyDrivePanel panel { state, &host, moduleIndex, entryFor ("souE"), "E" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (UncertaintyDriveFaceplate, everyKnobAndJackSitsWhereTheTableSaysAndDrivesItsOwnParameterOrPort)
{
    expectKnobs (panel, state, {
        { "souE.rate1", "RATE 1", { 12, 124, 56, 62 } },
        { "souE.rate2", "RATE 2", { 12, 188, 56, 62 } },
        { "souE.n", "N", { 12, 270, 56, 64 } },
        { "souE.skew", "SKEW", { 12, 356, 56, 64 } },
    });

    // In the jack list's order; "OUT" and "CV" repeat and only the rows tell them apart.
    const std::vector<ExpectedJack> jacks {
        { "WHITE", "white", true, PortKind::audio, { 24, 58 } },
        { "PINK", "pink", true, PortKind::audio, { 72, 58 } },
        { "RED", "red", true, PortKind::audio, { 120, 58 } },
        { "CV", "rateCv1", false, PortKind::controlVoltage, { 76, 132 } },
        { "OUT", "fluct1", true, PortKind::controlVoltage, { 114, 132 } },
        { "CV", "rateCv2", false, PortKind::controlVoltage, { 76, 196 } },
        { "OUT", "fluct2", true, PortKind::controlVoltage, { 114, 196 } },
        { "PULSE", "qrvPulse", false, PortKind::gate, { 80, 276 } },
        { "OUT", "qrv", true, PortKind::controlVoltage, { 124, 276 } },
        { "IN 1", "srvPulse1", false, PortKind::gate, { 76, 354 } },
        { "OUT 1", "srv1", true, PortKind::controlVoltage, { 112, 354 } },
        { "IN 2", "srvPulse2", false, PortKind::gate, { 150, 354 } },
        { "OUT 2", "srv2", true, PortKind::controlVoltage, { 186, 354 } },
    };
    expectJacks (panel, module, moduleIndex, jacks);
    // The size is asserted first because the loop indexes both lists. Checking place by place also
    // fixes the order of panel.jacks, which the child order below takes as given.
    ASSERT_EQ (panel.jacks.size(), (int) jacks.size());
    for (int i = 0; i < panel.jacks.size(); ++i)
        EXPECT_EQ (panel.jacks[i]->getPosition(), jacks[(size_t) i].topLeft) << "list place " << i;

    EXPECT_EQ (panel.smoothLamp1.getBounds(), juce::Rectangle<int> (156, 128, 24, 24));
    EXPECT_EQ (panel.smoothLamp2.getBounds(), juce::Rectangle<int> (156, 192, 24, 24));
    EXPECT_FALSE (panel.showMakerBadge);

    // The knobs, the jacks in list order, the lamps.
    std::vector<juce::Component*> order (panel.knobs.begin(), panel.knobs.end());
    order.insert (order.end(), panel.jacks.begin(), panel.jacks.end());
    order.insert (order.end(), { &panel.smoothLamp1, &panel.smoothLamp2 });
    EXPECT_EQ (childOrder (panel), order);
}

TEST_F (UncertaintyDriveFaceplate, aPressOnTheSecondSmoothRowsOutputStartsACableFromFluctuationTwo)
{
    TestWindow window (panel);
    mouse.click (panel, { 114.0f + 17.0f, 196.0f + 13.0f });
    ASSERT_EQ (host.begun.size(), 1u);
    // jackIndex counts among the module's outputs: white, pink, red, fluct1 and fluct2 give 4,
    // while the same jack stands at place 6 of the panel's list.
    EXPECT_EQ (host.begun[0]->jackIndex, 4);
    EXPECT_EQ (host.begun[0]->isOutput, 1);
}

TEST_F (UncertaintyDriveFaceplate, theTwoLampsFollowTheSmoothRandomVoltagesOfTheRunningModule)
{
    module.prepare (48000.0, 4800);
    setParameter (state, "souE.rate1", 25.0f);
    setParameter (state, "souE.rate2", 0.05f);
    // One block of 4800 samples at 48 kHz runs the module for 0.1 s.
    module.process (4800);
    panel.update (module);

    EXPECT_FLOAT_EQ (panel.smoothLamp1.level, module.fluctLamps[0].load());
    EXPECT_FLOAT_EQ (panel.smoothLamp2.level, module.fluctLamps[1].load());
    // The two checks above would also hold for a module that stood still, so the first lamp must
    // have moved more than 0.02 from 0.5.
    EXPECT_GT (std::abs (panel.smoothLamp1.level - 0.5f), 0.02f) << "the fast voltage left its start";

    // Published values are clamped to 0 to 1 for the lamps: 1.3 shows as 1 and -0.2 as 0.
    module.fluctLamps[0] = 1.3f;
    module.fluctLamps[1] = -0.2f;
    panel.update (module);
    EXPECT_EQ (panel.smoothLamp1.level, 1.0f);
    EXPECT_EQ (panel.smoothLamp2.level, 0.0f);
}

TEST_F (UncertaintyDriveFaceplate, printsItsFourSectionsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
        panel.smoothLamp2.level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "uncertaintydrive-finish-" + juce::String (finish));

        // Each box is probed halfway up its right edge against a point 11 pixels further in; the
        // first box gives (291, 78) and (280, 78).
        for (const auto box : { juce::Rectangle<int> { 8, 46, 284, 64 }, { 8, 116, 284, 140 }, { 8, 262, 284, 80 },
                                { 8, 348, 284, 80 } })
            EXPECT_TRUE (isInkedNear (image, { box.getRight() - 1, box.getCentreY() }, currentTheme.detail,
                                      { box.getRight() - 12, box.getCentreY() }))
                << box.toString() << ", finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 168, 204 }, juce::Colour (0xffd8402e), 2, 60)) << "lit second lamp";
    }
}
