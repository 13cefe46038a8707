#include "modules/IrisGate.h"
#include "panels/IrisGatePanel.h"
#include "panels/Theme.h"
#include "support/BoundControls.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct IrisGateFaceplate : BoundControls
{
    IrisGate& module = *processor.lowPassGates.module[3];
    const int moduleIndex = processor.lowPassGates.index[3];
    IrisGatePanel panel { state, nullptr, moduleIndex, entryFor ("lpgD"), "D" };

    void SetUp() override { panel.setBounds (0, 0, 300, 432); }
};
} // namespace

TEST_F (IrisGateFaceplate, eachChannelBandHoldsItsControlsJacksAndLampBoundToThatChannel)
{
    panel.setSize (600, 500); // positions do not follow the size

    std::vector<juce::Component*> expectedOrder;
    for (size_t c = 0; c < 4; ++c)
    {
        const int y = 82 + 96 * (int) c;
        const auto n = "lpgD" + juce::String ((int) c + 1);
        SCOPED_TRACE (n);

        expectKnob (*panel.levelKnobs[c], n + ".level", "LEVEL", { 96, y - 30, 64, 84 });
        expectModeBox (*panel.modeBoxes[c], n + ".mode", { "GATE", "COMBO", "FILTER" }, { 166, y + 4, 76, 20 });
        // The control inputs come after the four audio inputs.
        expectJack (*panel.inJacks[c], { "IN", (int) c, 0, PortKind::audio, { 14, y } }, module, moduleIndex);
        expectJack (*panel.cvJacks[c], { "CV", (int) c + 4, 0, PortKind::controlVoltage, { 52, y } }, module, moduleIndex);
        expectJack (*panel.outJacks[c], { "OUT", (int) c, 1, PortKind::audio, { 248, y } }, module, moduleIndex);
        EXPECT_EQ (panel.channelLamps[c].getBounds(), juce::Rectangle<int> (261, y - 31, 24, 24));

        expectedOrder.insert (expectedOrder.end(), { panel.levelKnobs[c].get(), panel.modeBoxes[c].get(),
                                                     panel.inJacks[c].get(), panel.cvJacks[c].get(),
                                                     panel.outJacks[c].get(), &panel.channelLamps[c] });
    }
    EXPECT_EQ (childrenOf (panel), expectedOrder);
    EXPECT_TRUE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "IRIS GATE    FOUR OPTOCOUPLER GATES  D");
}

TEST_F (IrisGateFaceplate, eachLampShowsItsOwnChannelsGateLevel)
{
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
        panel.channelLamps[3].level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "iris-gate-finish-" + juce::String (finish));

        for (int k = 0; k < 4; ++k)
        {
            const int middle = 46 + 96 * k + 46;
            EXPECT_TRUE (isInkedNear (image, { 291, middle }, currentTheme.detail, { 288, middle })) << "CH " << k + 1 << ", finish " << finish;
        }
        EXPECT_TRUE (hasColourNear (image, { 273, 82 + 3 * 96 - 19 }, juce::Colour (0xffd8402e), 2, 40)) << "lit lamp, finish " << finish;
    }
    setTheme (0);
}
