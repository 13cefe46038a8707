/*
 * Checks the second WarpCore panel: where each control sits, which parameter or port it is bound
 * to, how its lamp follows the module and what is printed in several finishes. The layout test
 * compares the panel's lists with tables place by place, so the order of the tables is part of
 * what is tested. Lamp values are stored in the module and reach the panel through update, while
 * the snapshot test sets the level by hand.
 */
#include "modules/WarpCore.h"
#include "panels/WarpCorePanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct WarpCoreFaceplate : PanelFixture
{
    // The second unit is used so that a panel bound to the first one by mistake fails; place 1,
    // "twsB" and "B" have to agree.
    WarpCore& module = *processor.warpCores.module[1];
    const int moduleIndex = processor.warpCores.index[1];
    WarpCorePanel panel { state, &host, moduleIndex, entryFor ("twsB"), "B" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (WarpCoreFaceplate, everyControlJackAndTheLampSitWhereTheyBelongBoundToTheirOwnParameterOrPort)
{
    panel.setSize (600, 500); // positions do not follow the size

    const ExpectedKnob knobs[] = {
        { "twsB.coarse", "FREQUENCY", { 14, 58, 92, 102 } },   { "twsB.fine", "FINE", { 112, 66, 60, 86 } },
        { "twsB.twist", "TWIST", { 14, 172, 78, 94 } },        { "twsB.crush", "CRUSH", { 100, 176, 66, 88 } },
        { "twsB.modfreq", "FREQUENCY", { 14, 294, 66, 80 } },  { "twsB.modindex", "INDEX", { 84, 296, 60, 78 } },
    };
    // An assert rather than an expect, because the loop would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ (panel.knobs.size(), 6);
    for (int i = 0; i < 6; ++i)
        expectKnob (*panel.knobs[i], state, knobs[i]);

    ASSERT_EQ (panel.modeBoxes.size(), 1);
    auto& destinationBox = *panel.modeBoxes[0];
    // The items are listed in the order of the parameter's choices, so OFF is choice 0 and ">
    // CRUSH" is choice 3.
    expectModeBox (destinationBox, state, { "twsB.moddest", { "OFF", "> PITCH", "> TWIST", "> CRUSH" }, { 152, 300, 130, 22 } });
    expectStepper (panel.transposeStepper, state, "twsB.transpose", { 188, 78, 96, 20 });

    // MOD stands left of OUT, though OUT is built first.
    const ExpectedJack jacks[] = {
        { "1.2V/OCT", "pitch", false, PortKind::controlVoltage, { 190, 176 } },
        { "TWIST", "twist", false, PortKind::controlVoltage, { 230, 176 } },
        { "OUT", "final", true, PortKind::audio, { 238, 386 } },
        { "MOD", "modosc", true, PortKind::audio, { 190, 386 } },
    };
    ASSERT_EQ (panel.jacks.size(), 4);
    // Jacks are compared in list order, not from left to right, so OUT at x = 238 comes before MOD
    // at x = 190.
    for (int i = 0; i < 4; ++i)
        expectJack (*panel.jacks[i], module, moduleIndex, jacks[i]);

    EXPECT_EQ (panel.modLamp.getBounds(), juce::Rectangle<int> (258, 336, 24, 24));
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "WARP CORE    WAVEFOLDING OSCILLATOR  B");

    // The knobs, the stepper, the destination box, the jacks, the lamp.
    std::vector<juce::Component*> expectedOrder (panel.knobs.begin(), panel.knobs.end());
    expectedOrder.insert (expectedOrder.end(), { &panel.transposeStepper, &destinationBox });
    expectedOrder.insert (expectedOrder.end(), panel.jacks.begin(), panel.jacks.end());
    expectedOrder.push_back (&panel.modLamp);
    EXPECT_EQ (childOrder (panel), expectedOrder);
}

TEST_F (WarpCoreFaceplate, theModulationLampFollowsItsOwnModule)
{
    // The first module gets a clearly different value, so a panel that read the wrong unit would
    // show 0.9.
    processor.warpCores.module[0]->modLamp.store (0.9f);
    module.modLamp.store (0.25f);
    panel.update (module);
    EXPECT_FLOAT_EQ (panel.modLamp.level, 0.25f);
}

TEST_F (WarpCoreFaceplate, printsItsThreeSectionsAndTheLitLampInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 4, 8, 16 })
    {
        setTheme (finish);
        panel.modLamp.level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "warp-core-finish-" + juce::String (finish));

        // The first two sections are probed at the outer edges of the face, x = 8 and x = 291, and
        // OUTPUTS at its left edge, x = 180. The second point lies 3 or 4 pixels inside the box.
        EXPECT_TRUE (isInkedNear (image, { 8, 150 }, currentTheme.detail, { 11, 150 })) << "PRIMARY OSCILLATOR, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 300 }, currentTheme.detail, { 288, 300 })) << "MOD OSCILLATOR, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 180, 415 }, currentTheme.detail, { 184, 415 })) << "OUTPUTS, finish " << finish;
        // (270, 348) is the centre of the lamp, whose 24 pixel square starts at (258, 336).
        EXPECT_TRUE (hasColourNear (image, { 270, 348 }, juce::Colour (0xffd8402e), 2, 40)) << "lit lamp, finish " << finish;
    }
}
