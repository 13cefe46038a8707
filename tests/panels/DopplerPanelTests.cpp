/*
 * Checks the panel for the fourth shifter module: the place and binding of its controls, the
 * lamp's answer to the module's level, and the painted result in four finishes. The fixture builds
 * one panel for the id prefix "shfD". The lamp test writes into the module and calls update, while
 * the painting test sets the lamp itself and reads pixels from a snapshot.
 */
#include "modules/Doppler.h"
#include "panels/DopplerPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct DopplerFaceplate : PanelFixture
{
    // Slot 3 counts from zero, so it pairs with the letter D in the panel's ids; the jacks are
    // checked against this same module and index.
    Doppler& module = *processor.shifters.module[3];
    const int moduleIndex = processor.shifters.index[3];
    std::unique_ptr<DopplerPanel> panel = makePanel<DopplerPanel> ("shfD", "D");
};
} // namespace

TEST_F (DopplerFaceplate, showsTheLargeShiftKnobTheMixTheJacksAndTheLampWhereTheyBelong)
{
    expectKnobs (*panel, state, {
        { "shfD.shift", "SHIFT", { 50, 70, 200, 190 } },
        { "shfD.mix", "MIX", { 24, 292, 70, 90 } },
    });
    expectJacks (*panel, module, moduleIndex, {
        { "IN", "in", false, PortKind::audio, { 120, 300 } },
        { "CV", "cv", false, PortKind::controlVoltage, { 160, 300 } },
        { "UP", "up", true, PortKind::audio, { 120, 372 } },
        { "DOWN", "down", true, PortKind::audio, { 164, 372 } },
        { "RING", "ring", true, PortKind::audio, { 208, 372 } },
    });
    EXPECT_EQ (panel->levelLamp.getBounds(), juce::Rectangle<int> (250, 306, 24, 24));

    // Children are expected as knobs, then jacks, then the lamp, so a child added in another place
    // fails even when its bounds are right.
    std::vector<juce::Component*> order (panel->knobs.begin(), panel->knobs.end());
    order.insert (order.end(), panel->jacks.begin(), panel->jacks.end());
    order.push_back (&panel->levelLamp);
    EXPECT_EQ (childOrder (*panel), order);
    EXPECT_FALSE (panel->showMakerBadge);
}

TEST_F (DopplerFaceplate, theLampFollowsTheShiftLevel)
{
    module.shiftLevel = 0.6f;
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->levelLamp.level, 0.6f);
    // A level above one is cut to a full lamp: 2.0 shows as 1.0, while 0.6 passes unchanged.
    module.shiftLevel = 2.0f;
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->levelLamp.level, 1.0f);
}

TEST_F (DopplerFaceplate, printsItsTwoSectionsAndTheOutputLegendInEveryFinish)
{
    for (int finish : { 0, 1, 7, 13 })
    {
        setTheme (finish);
        panel->levelLamp.level = 1.0f;
        TestWindow window (*panel);
        const auto image = saveSnapshot (*panel, "doppler-finish-" + juce::String (finish));
        SCOPED_TRACE ("finish " + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 291, 160 }, currentTheme.detail, { 280, 160 })) << "SHIFT box";
        EXPECT_TRUE (isInkedNear (image, { 150, 427 }, currentTheme.detail, { 150, 420 })) << "SIGNAL box";
        EXPECT_TRUE (isPrintedWithin (image, { 124, 360, 40, 9 }, currentTheme.legend, { 230, 360, 40, 9 })) << "SSB OUT";
        // The sampled point is the lamp's centre: 250 + 24 / 2 = 262 and 306 + 24 / 2 = 318.
        EXPECT_TRUE (hasColourNear (image, { 262, 318 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp";
    }
}
