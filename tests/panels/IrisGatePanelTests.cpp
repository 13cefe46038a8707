/*
 * Checks the four-channel gate panel against the fourth low-pass gate module: where each channel's
 * controls are and what they are bound to, how the module's gate levels reach the lamps, and what
 * is painted in four finishes. The channels repeat one band, each 96 pixels below the last, so the
 * tests loop over them and derive ids, port names and positions from the channel number.
 */
#include "modules/IrisGate.h"
#include "panels/IrisGatePanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct IrisGateFaceplate : PanelFixture
{
    IrisGate& module = *processor.lowPassGates.module[3];
    const int moduleIndex = processor.lowPassGates.index[3];
    IrisGatePanel panel { state, &host, moduleIndex, entryFor ("lpgD"), "D" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (IrisGateFaceplate, eachChannelBandHoldsItsControlsJacksAndLampBoundToThatChannel)
{
    panel.setSize (600, 500); // positions do not follow the size

    std::vector<juce::Component*> expectedOrder;
    for (size_t c = 0; c < 4; ++c)
    {
        // The bands' jacks are at y = 82, 178, 274 and 370, and the other controls are placed
        // relative to that line.
        const int y = 82 + 96 * (int) c;
        const auto channel = juce::String ((int) c + 1);
        const auto n = "lpgD" + channel;
        SCOPED_TRACE (n);

        expectKnob (*panel.levelKnobs[c], state, { n + ".level", "LEVEL", { 96, y - 30, 64, 84 } });
        expectModeBox (*panel.modeBoxes[c], state, { n + ".mode", { "GATE", "COMBO", "FILTER" }, { 166, y + 4, 76, 20 } });
        // The control inputs come after the four audio inputs.
        expectJack (*panel.inJacks[c], module, moduleIndex, { "IN", "in" + channel, false, PortKind::audio, { 14, y } });
        expectJack (*panel.cvJacks[c], module, moduleIndex, { "CV", "cv" + channel, false, PortKind::controlVoltage, { 52, y } });
        // Inputs are numbered across the whole module and not per band: the CV of channel 1 is
        // input 4 and that of channel 4 is input 7.
        EXPECT_EQ (panel.cvJacks[c]->jackIndex, (int) c + 4);
        expectJack (*panel.outJacks[c], module, moduleIndex, { "OUT", "out" + channel, true, PortKind::audio, { 248, y } });
        EXPECT_EQ (panel.channelLamps[c].getBounds(), juce::Rectangle<int> (261, y - 31, 24, 24));

        expectedOrder.insert (expectedOrder.end(), { panel.levelKnobs[c].get(), panel.modeBoxes[c].get(),
                                                     panel.inJacks[c].get(), panel.cvJacks[c].get(),
                                                     panel.outJacks[c].get(), &panel.channelLamps[c] });
    }
    EXPECT_EQ (childOrder (panel), expectedOrder);
    EXPECT_TRUE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "IRIS GATE    FOUR OPTOCOUPLER GATES  D");
}

TEST_F (IrisGateFaceplate, eachLampShowsItsOwnChannelsGateLevel)
{
    // The four levels differ, so lamps that were crossed between channels fail. The last one also
    // shows the upper limit: 1.2 arrives as 1.0.
    const float published[] = { 0.9f, 0.0f, 0.35f, 1.2f };
    const float shown[] = { 0.9f, 0.0f, 0.35f, 1.0f };
    for (size_t c = 0; c < 4; ++c)
        module.gateLevels[c].store (published[c]);

    panel.update (module);
    for (size_t c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ (panel.channelLamps[c].level, shown[c]) << "channel " << c + 1;
}

TEST_F (IrisGateFaceplate, printsFourChannelBoxesInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 6, 15 })
    {
        setTheme (finish);
        // The level is set on the lamp itself, so this test of the painting does not depend on
        // update.
        panel.channelLamps[3].level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "iris-gate-finish-" + juce::String (finish));

        for (int k = 0; k < 4; ++k)
        {
            // The sample is taken 46 pixels below each band's start at 46 + 96 * k, which gives y
            // = 92 for the first channel and 380 for the fourth.
            const int middle = 46 + 96 * k + 46;
            EXPECT_TRUE (isInkedNear (image, { 291, middle }, currentTheme.detail, { 288, middle })) << "CH " << k + 1 << ", finish " << finish;
        }
        // This is the centre of the fourth lamp: x = 261 + 12 = 273, and y = 370 - 31 + 12 = 351.
        EXPECT_TRUE (hasColourNear (image, { 273, 82 + 3 * 96 - 19 }, juce::Colour (0xffd8402e), 2, 40)) << "lit lamp, finish " << finish;
    }
}
