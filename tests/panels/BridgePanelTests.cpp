/*
 * Checks the output panel from three sides: where its controls stand and what they are bound to,
 * what a mouse drag does to a parameter, and what the painted picture shows. The fixture builds
 * the panel on the state, host and processor of its base class, so a change at a knob can be read
 * back by parameter name. Layout needs no window, while the drag and the snapshots open one first.
 */
#include "engine/ModuleKeys.h"
#include "modules/Bridge.h"
#include "panels/BridgePanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct BridgeFaceplate : PanelFixture
{
    BridgePanel panel { state, &host, bridgeIndex };

    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand.
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (BridgeFaceplate, eachChannelHasLevelPanAndAnAudioInputNumberedByItsChannel)
{
    panel.setSize (600, 432); // positions do not follow the size
    for (size_t k = 0; k < BridgePanel::numChannels; ++k)
    {
        // Rows are 72 pixels apart, at 60, 132, 204 and 276; the last level knob ends at 344,
        // above the master at 364.
        const auto y0 = 60 + 72 * (int) k;
        const auto n = juce::String ((int) k + 1);
        expectKnob (*panel.levelKnobs[k], state, { "out.lev" + n, "LEVEL", { 56, y0, 60, 68 } });
        expectKnob (*panel.panKnobs[k], state, { "out.pan" + n, "PAN", { 122, y0 + 4, 54, 62 } });
        // The caption is the bare channel number, not the port name.
        expectJack (*panel.inputJacks[k], *processor.bridge, bridgeIndex,
                    { n, "in" + n, false, PortKind::audio, { 14, y0 + 10 } });
    }
    expectKnob (panel.masterKnob, state, { "out.master", "MASTER", { 106, 364, 68, 62 } });
    EXPECT_EQ (panel.meterLeft.getBounds(), juce::Rectangle<int> (17, 369, 24, 24));
    EXPECT_EQ (panel.meterRight.getBounds(), juce::Rectangle<int> (41, 369, 24, 24));
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "THE BRIDGE    OUTPUT + MASTER");

    // Channel by channel, then the master and the meters.
    std::vector<juce::Component*> expectedOrder;
    for (size_t k = 0; k < 4; ++k)
        expectedOrder.insert (expectedOrder.end(),
                              { panel.levelKnobs[k].get(), panel.panKnobs[k].get(), panel.inputJacks[k].get() });
    expectedOrder.insert (expectedOrder.end(), { &panel.masterKnob, &panel.meterLeft, &panel.meterRight });
    EXPECT_EQ (childOrder (panel), expectedOrder);
}

TEST_F (BridgeFaceplate, turningAChannelKnobChangesOnlyThatChannelsParameter)
{
    TestWindow window (panel);
    const auto lev3 = value ("out.lev3"), lev2 = value ("out.lev2");

    // Index 2 is channel 3, because parameter names count from 1.
    auto& knob = panel.levelKnobs[2]->slider;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    mouse.dragFromTo (knob, centre, centre.translated (0.0f, 50.0f));
    EXPECT_LT (value ("out.lev3"), lev3 - 1.0f);
    EXPECT_EQ (value ("out.lev2"), lev2);
}

TEST_F (BridgeFaceplate, printsItsTwoSectionsAndTheMeterLegendsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 5, 12 })
    {
        setTheme (finish);
        // Set before the snapshot, so that the meter's centre, 17 + 12 across and 369 + 12 down,
        // is lit at (29, 381).
        panel.meterLeft.level = 0.8f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "bridge-finish-" + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 8, 260 }, currentTheme.detail, { 30, 260 })) << "INPUTS box, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 400 }, currentTheme.detail, { 280, 400 })) << "OUTPUT box, finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 29, 381 }, juce::Colour (0xffd8402e), 2, 60)) << "lit left meter";
    }
}
