/*
 * Checks the panel of one reverb: the place and binding of its controls, the order of its
 * children, its level lamp and its printed sections. The lamp takes its value from the module's
 * reverbLevel, but only when update is called and only if the change is large enough. The snapshot
 * test skips that path and sets the lamp level directly.
 */
#include "modules/VoidChamber.h"
#include "panels/VoidChamberPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct VoidChamberFaceplate : PanelFixture
{
    // The module and its index are both taken at place 23, which has to be the unit called "revX",
    // since the jacks are checked against both.
    VoidChamber& module = *processor.reverbs.module[23];
    const int moduleIndex = processor.reverbs.index[23];
    std::unique_ptr<VoidChamberPanel> panel = makePanel<VoidChamberPanel> ("revX", "X");
};
} // namespace

TEST_F (VoidChamberFaceplate, showsItsSevenKnobsFourJacksAndTheLampWhereTheyBelong)
{
    expectKnobs (*panel, state, {
        { "revX.decay", "DECAY", { 14, 58, 96, 104 } },
        { "revX.size", "SIZE", { 118, 62, 76, 96 } },
        { "revX.pre", "PRE-DLY", { 200, 62, 76, 96 } },
        { "revX.damp", "DAMP", { 14, 224, 70, 82 } },
        { "revX.diff", "DIFFUSE", { 88, 224, 70, 82 } },
        { "revX.mod", "MOD", { 162, 224, 64, 82 } },
        { "revX.mix", "MIX", { 14, 336, 56, 78 } },
    });
    expectJacks (*panel, module, moduleIndex, {
        { "IN L", "inL", false, PortKind::audio, { 96, 344 } },
        { "IN R", "inR", false, PortKind::audio, { 134, 344 } },
        { "OUT L", "outL", true, PortKind::audio, { 206, 344 } },
        { "OUT R", "outR", true, PortKind::audio, { 244, 344 } },
    });
    EXPECT_EQ (panel->levelLamp.getBounds(), juce::Rectangle<int> (263, 217, 24, 24));

    // Children have to follow the order of the panel's own lists, knobs before jacks, with the
    // lamp last.
    std::vector<juce::Component*> order (panel->knobs.begin(), panel->knobs.end());
    order.insert (order.end(), panel->jacks.begin(), panel->jacks.end());
    order.push_back (&panel->levelLamp);
    EXPECT_EQ (childOrder (*panel), order);
    EXPECT_TRUE (panel->showMakerBadge);
}

TEST_F (VoidChamberFaceplate, theLampFollowsTheReverbLevel)
{
    module.reverbLevel = 0.45f;
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->levelLamp.level, 0.45f);
    module.reverbLevel = 0.46f; // within 0.02: the lamp keeps what it shows
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->levelLamp.level, 0.45f);
}

TEST_F (VoidChamberFaceplate, printsItsThreeSectionsInEveryFinish)
{
    for (int finish : { 0, 1, 7, 13 })
    {
        setTheme (finish);
        panel->levelLamp.level = 1.0f;
        TestWindow window (*panel);
        const auto image = saveSnapshot (*panel, "voidchamber-finish-" + juce::String (finish));
        SCOPED_TRACE ("finish " + juce::String (finish));

        // Each section is probed on its border and again a few pixels inside: the upper two at the
        // right edge, x = 291, and SIGNAL at its bottom edge, y = 426.
        EXPECT_TRUE (isInkedNear (image, { 291, 120 }, currentTheme.detail, { 280, 120 })) << "SPACE box";
        EXPECT_TRUE (isInkedNear (image, { 291, 280 }, currentTheme.detail, { 280, 280 })) << "COLOR box";
        EXPECT_TRUE (isInkedNear (image, { 150, 426 }, currentTheme.detail, { 150, 419 })) << "SIGNAL box";
        // The centre of the lamp: 263 + 12 and 217 + 12.
        EXPECT_TRUE (hasColourNear (image, { 275, 229 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp";
    }
}
