/*
 * Checks the third WaveformReactor panel: its layout and bindings against tables, its lamp against
 * values stored in the module, and its print in several finishes. The layout tables are compared
 * with the panel's lists by index, so they have to keep the order in which those lists are filled.
 * The lamp test runs the path from modLamp through update, including the clamp and the smallest
 * step that is shown; the snapshot test sets the lamp directly.
 */
#include "modules/WaveformReactor.h"
#include "panels/WaveformReactorPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The third oscillator, so that every id must carry the panel's own key.
struct WaveformReactorFaceplate : PanelFixture
{
    // Place 2 counts from 0 and has to match "osc3" and "C", or controls and jacks would be
    // checked against different units.
    WaveformReactor& module = *processor.oscillators.module[2];
    const int moduleIndex = processor.oscillators.index[2];
    WaveformReactorPanel panel { state, &host, moduleIndex, entryFor ("osc3"), "C" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (WaveformReactorFaceplate, everyControlJackAndTheLampSitWhereTheyBelongBoundToTheirOwnParameterOrPort)
{
    panel.setSize (600, 500); // positions do not follow the size

    // Two knobs carry the caption FREQUENCY, so it is the id and the position that tell the coarse
    // knob from the modulator's.
    const ExpectedKnob knobs[] = {
        { "osc3.coarse", "FREQUENCY", { 14, 58, 92, 102 } },   { "osc3.fine", "FINE", { 112, 66, 60, 86 } },
        { "osc3.timbre", "TIMBRE", { 14, 168, 76, 94 } },      { "osc3.sym", "SYMMETRY", { 96, 172, 64, 88 } },
        { "osc3.modfreq", "FREQUENCY", { 14, 294, 66, 80 } },  { "osc3.modindex", "INDEX", { 84, 296, 60, 78 } },
    };
    ASSERT_EQ (panel.knobs.size(), 6);
    for (int i = 0; i < 6; ++i)
        expectKnob (*panel.knobs[i], state, knobs[i]);

    const ExpectedModeBox boxes[] = {
        { "osc3.order", { "FIRST", "HIGHER" }, { 188, 86, 96, 20 } },
        { "osc3.modwave", { "SINE", "TRIANGLE", "SAW", "SQUARE" }, { 152, 296, 130, 20 } },
        { "osc3.moddest", { "OFF", "> PITCH", "> TIMBRE", "> AMP" }, { 152, 320, 130, 20 } },
    };
    // The boxes are matched by place, so the table lists order, wave and destination as the
    // panel's list holds them.
    ASSERT_EQ (panel.modeBoxes.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectModeBox (*panel.modeBoxes[i], state, boxes[i]);

    expectStepper (panel.transposeStepper, state, "osc3.transpose", { 188, 118, 96, 20 });

    // The inputs come first, then the outputs from left to right, 46 pixels apart.
    const ExpectedJack jacks[] = {
        { "1.2V/OCT", "pitch", false, PortKind::controlVoltage, { 186, 168 } },
        { "TIMBRE", "timbre", false, PortKind::controlVoltage, { 226, 168 } },
        { "MOD", "modosc", true, PortKind::audio, { 142, 391 } },
        { "SINE", "sine", true, PortKind::audio, { 188, 391 } },
        { "OUT", "final", true, PortKind::audio, { 234, 391 } },
    };
    ASSERT_EQ (panel.jacks.size(), 5);
    for (int i = 0; i < 5; ++i)
        expectJack (*panel.jacks[i], module, moduleIndex, jacks[i]);

    EXPECT_EQ (panel.modLamp.getBounds(), juce::Rectangle<int> (261, 341, 24, 24));
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "WAVEFORM REACTOR    DUAL FOLDING OSCILLATOR  C");

    // The knobs, the order, wave and destination boxes, the stepper, the jacks, the lamp.
    std::vector<juce::Component*> expectedOrder (panel.knobs.begin(), panel.knobs.end());
    // The three boxes come before the stepper in the child order, although the stepper is checked
    // after them only by chance of layout: it is a member of its own and not part of modeBoxes.
    expectedOrder.insert (expectedOrder.end(), panel.modeBoxes.begin(), panel.modeBoxes.end());
    expectedOrder.push_back (&panel.transposeStepper);
    expectedOrder.insert (expectedOrder.end(), panel.jacks.begin(), panel.jacks.end());
    expectedOrder.push_back (&panel.modLamp);
    EXPECT_EQ (childOrder (panel), expectedOrder);
}

TEST_F (WaveformReactorFaceplate, theModulationLampFollowsTheModuleClampedAndOnlyBeyondASmallStep)
{
    struct Case { float shown, published, expected; };
    // The published value is clamped to 0 to 1, so 1.5 shows as 1 and -0.2 as 0. A change has to
    // exceed 0.02 to be shown: from 0.5, both 0.515 and 0.52 leave the lamp alone and 0.53 moves
    // it. The last case shows that falling values count too.
    const Case cases[] = { { 0.0f, 1.5f, 1.0f }, { 0.5f, -0.2f, 0.0f }, { 0.5f, 0.515f, 0.5f },
                           { 0.5f, 0.52f, 0.5f }, { 0.5f, 0.53f, 0.53f }, { 0.7f, 0.3f, 0.3f } };
    for (const auto& c : cases)
    {
        // Setting the shown level directly gives each case its own starting point, independent of
        // the case before.
        panel.modLamp.level = c.shown;
        module.modLamp.store (c.published);
        panel.update (module);
        EXPECT_FLOAT_EQ (panel.modLamp.level, c.expected) << c.shown << " then " << c.published;
    }
}

TEST_F (WaveformReactorFaceplate, printsItsThreeSectionsAndTheLitLampInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 2, 5, 11 })
    {
        setTheme (finish);
        // Set after the finish and without update, so the lamp is lit whatever the module has
        // published.
        panel.modLamp.level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "waveform-reactor-finish-" + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 8, 150 }, currentTheme.detail, { 11, 150 })) << "PRIMARY OSCILLATOR, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 330 }, currentTheme.detail, { 288, 330 })) << "MOD OSCILLATOR, finish " << finish;
        // OUTPUTS starts further right than the other sections, so its left edge is probed at x =
        // 136 and its inside at x = 139.
        EXPECT_TRUE (isInkedNear (image, { 136, 420 }, currentTheme.detail, { 139, 420 })) << "OUTPUTS, finish " << finish;
        // The centre of the lamp: 261 + 12 and 341 + 12.
        EXPECT_TRUE (hasColourNear (image, { 273, 353 }, juce::Colour (0xffd8402e), 2, 40)) << "lit lamp, finish " << finish;
    }
}
