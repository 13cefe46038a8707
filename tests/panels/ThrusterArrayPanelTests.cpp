/*
 * Tests the panel of one four-channel envelope module, the second of the processor's envelope
 * modules, from layout to sound. Layout checks compare each channel's controls with positions
 * computed from the channel number. The pulse test follows a mouse press through the module's
 * panelTrigger flag into the processed output, and the lamp test goes the other way, from
 * published envelope levels to the panel by way of update. Rendered pictures confirm the printed
 * boxes and a lit lamp.
 */
#include "modules/ThrusterArray.h"
#include "panels/ThrusterArrayPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct ThrusterArrayFaceplate : PanelFixture
{
    ThrusterArray& module = *processor.envelopes.module[1];
    const int moduleIndex = processor.envelopes.index[1];
    ThrusterArrayPanel panel { state, &host, moduleIndex, entryFor ("envB"), &module, "B" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }

    // The channel's output at the end of the given number of 10-ms blocks.
    float runBlocks (int channel, int blocks)
    {
        // A block of 480 samples lasts 10 ms only at 48 kHz, so the test has to call
        // module.prepare (48000.0, 480) first. Index 479 is the last sample of the last block.
        for (int b = 0; b < blocks; ++b)
            module.process (480);
        return module.outputs[(size_t) channel].buffer[479];
    }
};
} // namespace

TEST_F (ThrusterArrayFaceplate, eachChannelBandHoldsItsControlsJacksAndLampBoundToThatChannel)
{
    panel.setSize (600, 500); // positions do not follow the size

    std::vector<juce::Component*> expectedOrder;
    for (size_t c = 0; c < 4; ++c)
    {
        // The bands are 96 pixels apart. Arrays count channels from 0 but ids count from 1, so c =
        // 2 gives y = 246 and the ids of envB3.
        const int y = 54 + 96 * (int) c;
        const auto channel = juce::String ((int) c + 1);
        const auto n = "envB" + channel;
        SCOPED_TRACE (n);

        expectKnob (*panel.attackKnobs[c], state, { n + ".attack", "ATTACK", { 64, y, 56, 80 } });
        expectKnob (*panel.decayKnobs[c], state, { n + ".decay", "DECAY", { 122, y, 56, 80 } });
        expectModeBox (*panel.modeBoxes[c], state, { n + ".mode", { "TRANSIENT", "SUSTAINED", "CYCLIC" }, { 182, y + 32, 64, 20 } });
        EXPECT_EQ (panel.pulseButtons[c]->getButtonText(), "PULSE");
        EXPECT_EQ (panel.pulseButtons[c]->getBounds(), juce::Rectangle<int> (16, y + 2, 46, 20));
        expectJack (*panel.trigJacks[c], module, moduleIndex, { "TRIG", "trig" + channel, false, PortKind::gate, { 14, y + 30 } });
        expectJack (*panel.outJacks[c], module, moduleIndex, { "OUT", "env" + channel, true, PortKind::controlVoltage, { 248, y + 30 } });
        EXPECT_EQ (panel.channelLamps[c].getBounds(), juce::Rectangle<int> (261, y - 3, 24, 24));

        expectedOrder.insert (expectedOrder.end(), { panel.attackKnobs[c].get(), panel.decayKnobs[c].get(),
                                                     panel.modeBoxes[c].get(), panel.pulseButtons[c].get(),
                                                     panel.trigJacks[c].get(), panel.outJacks[c].get(),
                                                     &panel.channelLamps[c] });
    }
    EXPECT_EQ (childOrder (panel), expectedOrder);
    EXPECT_TRUE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "THRUSTER ARRAY    FOUR INDEPENDENT ENVELOPES  B");
}

TEST_F (ThrusterArrayFaceplate, holdingPulseKeepsASustainedEnvelopeAtItsTopUntilRelease)
{
    TestWindow window (panel);
    module.prepare (48000.0, 480);
    setFromHost ("envB3.mode", (float) ThrusterArray::sustained);
    setFromHost ("envB3.attack", 0.01f);
    setFromHost ("envB3.decay", 0.1f);
    auto& pulse = *panel.pulseButtons[2];
    const auto centre = pulse.getLocalBounds().getCentre().toFloat();

    mouse.press (pulse, centre);
    EXPECT_TRUE (module.panelTrigger[2].load());
    // Five blocks are 50 ms, five times the attack of 0.01 s.
    EXPECT_FLOAT_EQ (runBlocks (2, 5), 10.0f) << "the attack has reached the top";
    EXPECT_FLOAT_EQ (runBlocks (2, 100), 10.0f) << "a second later, still held: still at the top";

    mouse.release (pulse, centre);
    EXPECT_FALSE (module.panelTrigger[2].load());
    // Twenty blocks are 200 ms, twice the decay of 0.1 s, by which time the output must be below
    // 1% of its top of 10.
    EXPECT_LT (runBlocks (2, 20), 0.1f) << "two decay times after the release";

    for (size_t other : { 0u, 1u, 3u })
        EXPECT_FALSE (module.panelTrigger[other].load()) << "channel " << other + 1;
}

TEST_F (ThrusterArrayFaceplate, eachLampShowsItsOwnChannelsEnvelope)
{
    const float published[] = { 0.1f, 0.4f, 0.7f, 1.0f };
    for (size_t c = 0; c < 4; ++c)
        module.envLamps[c].store (published[c]);
    // A different level in the neighbouring module, one that no lamp expects, would show up if the
    // panel read the wrong instance. The four levels above differ from each other for the same
    // reason, so that swapped channels are noticed.
    processor.envelopes.module[0]->envLamps[0].store (0.9f);

    panel.update (module);
    for (size_t c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ (panel.channelLamps[c].level, published[c]) << "channel " << c + 1;
}

TEST_F (ThrusterArrayFaceplate, printsFourChannelBoxesInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 3, 7, 13 })
    {
        setTheme (finish);
        panel.channelLamps[1].level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "thruster-array-finish-" + juce::String (finish));

        for (int k = 0; k < 4; ++k)
        {
            // Box k starts at y = 46 + 96k, and the second 46 goes down to the middle of its side:
            // 92, 188, 284 and 380. At that height the left side is looked for at x = 8 and the
            // right at x = 291, each paired with a point 3 pixels further inside.
            const int middle = 46 + 96 * k + 46;
            EXPECT_TRUE (isInkedNear (image, { 8, middle }, currentTheme.detail, { 11, middle })) << "CH " << k + 1 << ", finish " << finish;
            EXPECT_TRUE (isInkedNear (image, { 291, middle }, currentTheme.detail, { 288, middle })) << "CH " << k + 1 << ", finish " << finish;
        }
        // Channel 2's lamp has its bounds at (261, 147) and is 24 wide and high, which puts its
        // centre at (273, 159).
        EXPECT_TRUE (hasColourNear (image, { 273, 54 + 96 + 9 }, juce::Colour (0xffd8402e), 2, 40)) << "lit lamp, finish " << finish;
    }
}
