/*
 * Checks the faceplate of a filter bank with sixteen bands, each with a slider, a lamp and a
 * printed frequency in columns 35 pixels apart. Bindings are tested in both directions: values set
 * from the host must reach the sliders, and a mouse drag must reach the right parameter. Lamp
 * levels travel from the module through update(). Bands count from 0 in arrays and from 1 in
 * parameter ids, so slider 6 belongs to "spcB.b7".
 */
#include "modules/SharedTables.h"
#include "modules/Spectra.h"
#include "panels/SpectraPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct SpectraFaceplate : PanelFixture
{
    // The second bank, index 1, to match the prefix "spcB" and the letter B. The panel is made 600
    // pixels wide, as the last band's slider reaches x = 571.
    Spectra& module = *processor.spectralBanks.module[1];
    const int moduleIndex = processor.spectralBanks.index[1];
    std::unique_ptr<SpectraPanel> panel = makePanel<SpectraPanel> ("spcB", "B", 600);
};
} // namespace

TEST_F (SpectraFaceplate, showsItsResponseKnobsBandsAndJacksWhereTheyBelong)
{
    expectKnobs (*panel, state, {
        { "spcB.q", "Q", { 18, 268, 58, 76 } },
        { "spcB.response", "RESPONSE", { 84, 268, 66, 76 } },
        { "spcB.tilt", "TILT", { 158, 268, 58, 76 } },
        { "spcB.level", "LEVEL", { 224, 268, 58, 76 } },
    });
    expectJacks (*panel, module, moduleIndex, {
        { "IN", "in", false, PortKind::audio, { 310, 268 } },
        { "MOD", "mod", false, PortKind::audio, { 350, 268 } },
        { "TILT", "tiltCv", false, PortKind::controlVoltage, { 390, 268 } },
        { "ODD", "odd", true, PortKind::audio, { 310, 318 } },
        { "EVEN", "even", true, PortKind::audio, { 350, 318 } },
        { "ALL", "all", true, PortKind::audio, { 390, 318 } },
    });

    ASSERT_EQ (panel->bandSliders.size(), SpectraPanel::numBands);
    for (int b = 0; b < SpectraPanel::numBands; ++b)
    {
        SCOPED_TRACE (b + 1);
        const auto& slider = *panel->bandSliders[b];
        // Slider and lamp share a centre line in each column. For the first band it is 18 + 14 =
        // 32 for the slider and 21 + 11 = 32 for the lamp.
        EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (18 + 35 * b, 84, 28, 150));
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (panel->bandLamps[(size_t) b].getBounds(), juce::Rectangle<int> (21 + 35 * b, 58, 22, 22));
    }

    // The four knobs, then each band's slider and lamp, then the jacks.
    std::vector<juce::Component*> order (panel->knobs.begin(), panel->knobs.end());
    // Slider and lamp alternate band by band. Adding all sliders first and the lamps afterwards
    // would give the same picture but fail here.
    for (int b = 0; b < SpectraPanel::numBands; ++b)
        order.insert (order.end(), { panel->bandSliders[b], &panel->bandLamps[(size_t) b] });
    order.insert (order.end(), panel->jacks.begin(), panel->jacks.end());
    EXPECT_EQ (childOrder (*panel), order);
    EXPECT_FALSE (panel->showMakerBadge);
}

TEST_F (SpectraFaceplate, eachBandSliderIsBoundToItsOwnBandBothWays)
{
    // Every band gets a different value from outside; each slider shows its own.
    for (int b = 1; b <= 16; ++b)
        setFromHost ("spcB.b" + juce::String (b), 0.5f * (float) b);
    // The values run from 0.5 for the first band to 8.0 for the last. As no two are equal, a
    // slider bound to a neighbouring band cannot pass.
    for (int b = 0; b < 16; ++b)
        EXPECT_NEAR (panel->bandSliders[b]->getValue(), 0.5 * (b + 1), 1.0e-4) << "band " << b + 1;

    TestWindow window (*panel);
    auto& slider = *panel->bandSliders[6];
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    // The neighbour's value is kept to show that the drag does not spill over into the next band.
    const auto band6 = value ("spcB.b6");
    mouse.dragFromTo (slider, centre, centre.translated (0.0f, -50.0f));
    // Band 7 was set to 0.5 * 7 = 3.5 above, and dragging 50 pixels upwards must add more than 1.0
    // to it.
    EXPECT_GT (value ("spcB.b7"), 3.5f + 1.0f);
    EXPECT_EQ (value ("spcB.b6"), band6);
}

TEST_F (SpectraFaceplate, aRightClickHoldsAKnobButNotABandSlider)
{
    TestWindow window (*panel);
    auto& slider = *panel->bandSliders[0];
    mouse.rightClick (slider, slider.getLocalBounds().getCentre().toFloat());
    // Band sliders are plain sliders without the knobs' hold gesture, so the parameter must still
    // be free after the right click.
    EXPECT_TRUE (isKnobFree ("spcB.b1"));

    // Index 2 is TILT. The same gesture must take effect here, which also proves that the
    // simulated right click works at all.
    auto& tilt = *panel->knobs[2];
    mouse.rightClick (tilt.slider, tilt.slider.getLocalBounds().getCentre().toFloat());
    EXPECT_FALSE (isKnobFree ("spcB.tilt"));
}

TEST (SpectraBandLabels, printTheCentresInHertzBelow1000AndInKilohertzWithOneDecimalAbove)
{
    // The unit changes between 750 and 1.1k. Above it one decimal is printed even when it is zero,
    // as in "5.0k" and "11.0k".
    const juce::StringArray expected { "35", "50", "75", "110", "160", "235", "350", "500",
                                       "750", "1.1k", "1.6k", "2.3k", "3.5k", "5.0k", "7.5k", "11.0k" };
    juce::StringArray labels;
    for (const auto centre : spectralBandCentres)
        labels.add (SpectraPanel::bandLabel (centre));
    EXPECT_EQ (labels, expected);
}

TEST_F (SpectraFaceplate, eachBandLampFollowsItsOwnBand)
{
    for (size_t b = 0; b < 16; ++b)
        module.bandLevels[b] = (float) b / 15.0f;
    // Replaces the 1.0 that the loop stored for the last band. A level of 3.0 must be clamped to
    // 1.0, while the other fifteen lamps show their levels unchanged.
    module.bandLevels[15] = 3.0f;
    panel->update (module);
    for (size_t b = 0; b < 15; ++b)
        EXPECT_FLOAT_EQ (panel->bandLamps[b].level, (float) b / 15.0f) << "band " << b + 1;
    EXPECT_FLOAT_EQ (panel->bandLamps[15].level, 1.0f);
}

TEST_F (SpectraFaceplate, printsItsThreeSectionsAndAFrequencyUnderEveryBandInEveryFinish)
{
    for (int finish : { 0, 1, 7, 13 })
    {
        setTheme (finish);
        // Lights bands 1, 6, 11 and 16 directly on the panel, so the snapshots show both lit and
        // dark lamps.
        for (size_t b = 0; b < 16; b += 5)
            panel->bandLamps[b].level = 1.0f;
        TestWindow window (*panel);
        const auto image = saveSnapshot (*panel, "spectra-finish-" + juce::String (finish));
        SCOPED_TRACE ("finish " + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 591, 150 }, currentTheme.detail, { 580, 150 })) << "band box";
        EXPECT_TRUE (isInkedNear (image, { 150, 355 }, currentTheme.detail, { 150, 348 })) << "RESPONSE box";
        EXPECT_TRUE (isInkedNear (image, { 300, 300 }, currentTheme.detail, { 310, 300 })) << "SIGNAL box";
        // Each label is looked for in a strip 36 pixels wide around the column's centre, x = 32
        // for the first band, starting 2 pixels below the slider's end at y = 234. The strip at y
        // = 247 below it serves for comparison.
        for (int b = 0; b < 16; ++b)
            EXPECT_TRUE (isPrintedWithin (image, { 14 + 35 * b, 236, 36, 8 }, currentTheme.legend, { 14 + 35 * b, 247, 36, 6 }))
                << "label of band " << b + 1;
        EXPECT_TRUE (hasColourNear (image, { 32, 69 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp of band 1";
    }
}
