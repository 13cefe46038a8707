#include "engine/VexlorProcessor.h"
#include "panels/BridgePanel.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct BridgeFaceplate : ::testing::Test
{
    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    BridgePanel panel { state, nullptr, 1 };

    void SetUp() override { panel.setBounds (0, 0, 300, 432); }

    float value (const juce::String& id)
    {
        auto* p = state.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
};
} // namespace

TEST_F (BridgeFaceplate, eachChannelHasLevelPanAndAnAudioInputNumberedByItsChannel)
{
    panel.setSize (600, 432); // positions do not follow the size
    for (int k = 0; k < BridgePanel::numChannels; ++k)
    {
        const auto y0 = 60 + 72 * k;
        const auto n = juce::String (k + 1);
        const auto& level = *panel.levelKnobs[(size_t) k];
        const auto& pan = *panel.panKnobs[(size_t) k];
        const auto& jack = *panel.inputJacks[(size_t) k];

        EXPECT_EQ (level.paramId, "out.lev" + n);
        EXPECT_EQ (level.label.getText(), "LEVEL");
        EXPECT_EQ (level.getBounds(), juce::Rectangle<int> (56, y0, 60, 68));
        EXPECT_EQ (pan.paramId, "out.pan" + n);
        EXPECT_EQ (pan.getBounds(), juce::Rectangle<int> (122, y0 + 4, 54, 62));
        EXPECT_EQ (jack.label, n) << "the bare channel number, not the port name";
        EXPECT_EQ (jack.jackIndex, k);
        EXPECT_EQ (jack.isOutput, 0);
        EXPECT_EQ (jack.signalKind, PortKind::audio);
        EXPECT_EQ (jack.getPosition(), juce::Point<int> (14, y0 + 10));
    }
    EXPECT_EQ (panel.masterKnob.paramId, "out.master");
    EXPECT_EQ (panel.masterKnob.getBounds(), juce::Rectangle<int> (106, 364, 68, 62));
    EXPECT_EQ (panel.meterLeft.getBounds(), juce::Rectangle<int> (17, 369, 24, 24));
    EXPECT_EQ (panel.meterRight.getBounds(), juce::Rectangle<int> (41, 369, 24, 24));
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "THE BRIDGE    OUTPUT + MASTER");

    // Channel by channel, then the master and the meters.
    std::vector<juce::Component*> expectedOrder;
    for (size_t k = 0; k < 4; ++k)
        expectedOrder.insert (expectedOrder.end(), { panel.levelKnobs[k].get(), panel.panKnobs[k].get(), panel.inputJacks[k].get() });
    expectedOrder.insert (expectedOrder.end(), { &panel.masterKnob, &panel.meterLeft, &panel.meterRight });
    EXPECT_EQ (std::vector<juce::Component*> (panel.getChildren().begin(), panel.getChildren().end()), expectedOrder);
}

TEST_F (BridgeFaceplate, turningAChannelKnobChangesOnlyThatChannelsParameter)
{
    TestWindow window (panel);
    Mouse mouse;
    const auto lev3 = value ("out.lev3"), lev2 = value ("out.lev2");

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
        panel.meterLeft.level = 0.8f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "bridge-finish-" + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 8, 260 }, currentTheme.detail, { 30, 260 })) << "INPUTS box, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 400 }, currentTheme.detail, { 280, 400 })) << "OUTPUT box, finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 29, 381 }, juce::Colour (0xffd8402e), 2, 60)) << "lit left meter";
    }
}
