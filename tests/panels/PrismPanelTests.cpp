/*
 * Checks the faceplate of a filter with three channels stacked in equal bands, 124 pixels apart.
 * Expected positions are computed from the channel number, and parameter ids and port names carry
 * the same number counted from 1. Further tests make sure that levels and mouse drags stay within
 * their own channel, and that each band's box and scale are printed in several finishes.
 */
#include "modules/Prism.h"
#include "panels/PrismPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The third filter, so that a panel bound to the first instance's ids or ports fails.
struct PrismFaceplate : PanelFixture
{
    Prism& module = *processor.filters.module[2];
    const int moduleIndex = processor.filters.index[2];
    std::unique_ptr<PrismPanel> panel = makePanel<PrismPanel> ("fltC", "C");
};
} // namespace

TEST_F (PrismFaceplate, eachChannelBandHasItsFourKnobsItsThreeJacksAndItsLampAtAnySize)
{
    std::vector<ExpectedKnob> knobs;
    std::vector<ExpectedJack> jacks;
    for (int c = 0; c < 3; ++c)
    {
        // The top of the knob row for each channel: 56, 180 and 304. The larger FREQ knob starts 4
        // pixels higher, and the jacks stand at -8, +32 and +72 from this line.
        const auto y = 56 + 124 * c;
        const auto n = juce::String (c + 1);
        knobs.insert (knobs.end(), {
            { "fltC" + n + ".freq", "FREQ", { 12, y - 4, 62, 84 } },
            { "fltC" + n + ".q", "Q", { 78, y, 52, 76 } },
            { "fltC" + n + ".lev", "LEVEL", { 134, y, 52, 76 } },
            { "fltC" + n + ".morph", "MORPH", { 190, y, 52, 76 } },
        });
        jacks.insert (jacks.end(), {
            { "IN", "in" + n, false, PortKind::audio, { 252, y - 8 } },
            { "CV", "cv" + n, false, PortKind::controlVoltage, { 252, y + 32 } },
            { "OUT", "out" + n, true, PortKind::audio, { 252, y + 72 } },
        });
    }

    // The same tables are checked at both sizes, so a layout that stretched or centred itself in
    // the larger panel would fail.
    for (const auto size : { juce::Point { 300, 432 }, juce::Point { 600, 500 } })
    {
        panel->setSize (size.x, size.y);
        expectKnobs (*panel, state, knobs);
        expectJacks (*panel, module, moduleIndex, jacks);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ (panel->channels[(size_t) c].lamp.getBounds(), juce::Rectangle<int> (226, 136 + 124 * c, 22, 22));
    }

    // Channel by channel: the knobs, IN, CV, OUT, the lamp.
    std::vector<juce::Component*> order;
    for (auto& channel : panel->channels)
    {
        order.insert (order.end(), channel.knobs.begin(), channel.knobs.end());
        order.insert (order.end(), channel.jacks.begin(), channel.jacks.end());
        order.push_back (&channel.lamp);
    }
    EXPECT_EQ (childOrder (*panel), order);
    EXPECT_FALSE (panel->showMakerBadge);
    EXPECT_EQ (panel->getTitleLine(), "PRISM    TRIPLE MORPHING FILTER  C");
}

TEST_F (PrismFaceplate, eachLampFollowsItsOwnChannelsLevel)
{
    // One level within the range, one above and one below. The lamps must show 0.3, 1.0 and 0.0,
    // so values outside 0 to 1 are clamped. Three different results also expose swapped channels.
    const float published[] = { 0.3f, 1.5f, -0.2f };
    for (size_t c = 0; c < 3; ++c)
        module.channelLevels[c] = published[c];
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->channels[0].lamp.level, 0.3f);
    EXPECT_FLOAT_EQ (panel->channels[1].lamp.level, 1.0f);
    EXPECT_FLOAT_EQ (panel->channels[2].lamp.level, 0.0f);

    module.channelLevels[0] = 0.315f; // within 0.02 of what shows
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->channels[0].lamp.level, 0.3f);
}

TEST_F (PrismFaceplate, turningAKnobMovesOnlyItsOwnChannelsParameter)
{
    TestWindow window (*panel);
    // Both values are read before the drag, so the test does not depend on the parameters'
    // defaults.
    const auto before2 = value ("fltC2.morph"), before1 = value ("fltC1.morph");

    // Channel index 1 is the second channel and knob index 3 its MORPH, which belongs to
    // "fltC2.morph".
    auto& dial = panel->channels[1].knobs[3]->slider;
    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    // Dragging 40 pixels upwards raises the value. The check asks for more than 1.0 of movement,
    // so a mere rounding change does not pass.
    mouse.dragFromTo (dial, centre, centre.translated (0.0f, -40.0f));
    EXPECT_GT (value ("fltC2.morph"), before2 + 1.0f);
    EXPECT_EQ (value ("fltC1.morph"), before1);
}

TEST_F (PrismFaceplate, printsAChannelBoxAndTheMorphScaleForEachBandInEveryFinish)
{
    for (int finish : { 0, 1, 7, 13 })
    {
        setTheme (finish);
        // Set straight on the lamp without an update(), so no module level is involved and the
        // lamp stays lit through all finishes.
        panel->channels[0].lamp.level = 1.0f;
        TestWindow window (*panel);
        const auto image = saveSnapshot (*panel, "prism-finish-" + juce::String (finish));

        for (int c = 0; c < 3; ++c)
        {
            // The top of the channel's box: 41, 165 and 289. It lies 15 pixels above the knob row,
            // so the morph scale at t + 93 comes 2 pixels below the 76-pixel knob.
            const auto t = 41 + 124 * c;
            SCOPED_TRACE ("finish " + juce::String (finish) + ", channel " + juce::String (c + 1));
            // The box's left edge, midway down, and its tab behind the caption "CH n".
            EXPECT_TRUE (isInkedNear (image, { 8, t + 65 }, currentTheme.detail, { 20, t + 65 }));
            EXPECT_TRUE (hasColourNear (image, { 19, t + 1 }, currentTheme.faceMid, 1, 8));
            // "LP - BP - HP" under the morph knob, left of the lamp.
            EXPECT_TRUE (isPrintedWithin (image, { 190, t + 93, 34, 8 }, currentTheme.legend, { 100, t + 93, 34, 8 }));
        }
        // The centre of the first lamp: its corner is at (226, 136) and its size is 22, which
        // gives (237, 147).
        EXPECT_TRUE (hasColourNear (image, { 237, 147 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp";
    }
}
