/*
 * Compares the panel of the mixer whose ids begin with mixC against a table of positions, labels,
 * parameter ids and ports, and checks that its lamps follow the module's levels. The fixture joins
 * three things that must name the same mixer: the module object, its index and the panel built
 * with that index. Levels go from module to panel through update, while the painting test sets the
 * lamps itself and reads pixels from a snapshot.
 */
#include "modules/Conflux.h"
#include "panels/ConfluxPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The third mixer, so that nothing holds on to the first instance's key.
struct ConfluxFaceplate : PanelFixture
{
    Conflux& module = *processor.mixers.module[2];
    const int moduleIndex = processor.moduleIndexForName ("mixC");
    // Members are initialised in the order they are declared, so moduleIndex has to stand above
    // the panel that takes it.
    ConfluxPanel panel { state, &host, moduleIndex, entryFor ("mixC"), "C" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        // The panel is built before SetUp runs and gets its size here; the expected positions hold
        // for 300 by 432.
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (ConfluxFaceplate, everyKnobAndJackSitsWhereTheTableSaysAndDrivesItsOwnParameterOrPort)
{
    std::vector<ExpectedKnob> knobs {
        { "mixC.gain", "PREAMP", { 232, 48, 52, 60 } },
        { "mixC.master", "MASTER", { 190, 370, 56, 60 } },
    };
    std::vector<ExpectedJack> jacks;
    std::vector<juce::Rectangle<int>> channelLamps;
    for (int c = 0; c < 6; ++c)
    {
        const auto n = juce::String (c + 1);
        // Channel rows are 52 pixels apart: for c = 5, y is 306, which puts the knobs at 308, the
        // jack at 314 and the lamp at 316.
        const auto y = 46 + 52 * c;
        knobs.push_back ({ "mixC" + n + ".level", "LEVEL", { 52, y + 2, 52, 52 } });
        knobs.push_back ({ "mixC" + n + ".pan", "PAN", { 108, y + 2, 48, 52 } });
        jacks.push_back ({ n, "in" + n, false, PortKind::audio, { 12, y + 8 } });
        channelLamps.push_back ({ 162, y + 10, 20, 20 });
    }
    jacks.insert (jacks.end(), {
        { "PAN 1", "panCv1", false, PortKind::controlVoltage, { 190, 54 } },
        { "PAN 2", "panCv2", false, PortKind::controlVoltage, { 190, 100 } },
        { "L", "outL", true, PortKind::audio, { 20, 384 } },
        { "R", "outR", true, PortKind::audio, { 60, 384 } },
        { "ENV", "env", true, PortKind::controlVoltage, { 238, 118 } },
    });

    expectKnobs (panel, state, knobs);
    expectJacks (panel, module, moduleIndex, jacks);
    for (size_t c = 0; c < 6; ++c)
        EXPECT_EQ (panel.channelLamps[c].getBounds(), channelLamps[c]) << "channel lamp " << c;
    EXPECT_EQ (panel.outputLampLeft.getBounds(), juce::Rectangle<int> (104, 388, 20, 20));
    EXPECT_EQ (panel.outputLampRight.getBounds(), juce::Rectangle<int> (128, 388, 20, 20));

    EXPECT_EQ (panel.getTitleLine(), "CONFLUX    MIXER + PREAMP  C");
    EXPECT_FALSE (panel.showMakerBadge);

    // PREAMP, MASTER; each channel's level, pan, input and lamp; the other jacks; the output lamps.
    std::vector<juce::Component*> order { panel.preampKnob.get(), panel.masterKnob.get() };
    for (size_t c = 0; c < 6; ++c)
        order.insert (order.end(), { panel.levelKnobs[c].get(), panel.panKnobs[c].get(), panel.inputJacks[c].get(), &panel.channelLamps[c] });
    order.insert (order.end(), panel.otherJacks.begin(), panel.otherJacks.end());
    order.insert (order.end(), { &panel.outputLampLeft, &panel.outputLampRight });
    EXPECT_EQ (childOrder (panel), order);
}

TEST_F (ConfluxFaceplate, eachLampShowsItsOwnChannelOrSideClampedToZeroToOne)
{
    // The values all differ, so a lamp wired to the wrong channel shows up; 1.6 has to come out as
    // 1.0 and the right side's -0.3 as 0.0.
    const std::vector<float> channels { 0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 1.6f };
    for (size_t c = 0; c < 6; ++c)
        module.channelLevels[c] = channels[c];
    module.outLevels[0] = 0.85f;
    module.outLevels[1] = -0.3f;

    panel.update (module);

    std::vector<const Led*> lamps;
    for (auto& lamp : panel.channelLamps)
        lamps.push_back (&lamp);
    lamps.insert (lamps.end(), { &panel.outputLampLeft, &panel.outputLampRight });
    expectLampLevels (lamps, { 0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 1.0f, 0.85f, 0.0f });
}

TEST_F (ConfluxFaceplate, printsItsSectionsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
        // Levels are written straight to the lamps, because this test does not call update to
        // fetch them from the module.
        panel.channelLamps[0].level = 1.0f;
        panel.outputLampLeft.level = 0.6f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "conflux-finish-" + juce::String (finish));

        // The INPUTS box starts at y = 40: its left edge and the caption tab reaching into the header.
        EXPECT_TRUE (isInkedNear (image, { 8, 200 }, currentTheme.detail, { 30, 200 })) << finish;
        EXPECT_TRUE (hasColourNear (image, { 19, 37 }, currentTheme.faceMid, 1, 8)) << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 400 }, currentTheme.detail, { 280, 400 })) << "MAIN OUT, finish " << finish;
        // Channel 1's lamp lies at 162, 56 and is 20 pixels wide and high, which makes 172, 66 its
        // centre.
        EXPECT_TRUE (hasColourNear (image, { 172, 66 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp of channel 1";
    }
}
