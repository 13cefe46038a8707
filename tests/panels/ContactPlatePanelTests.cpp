/*
 * Plays the panel of the second touch keyboard by direct calls and by mouse, and checks what
 * reaches the module. A press on a pad writes key, pressure, gate and retrigger into the module's
 * touch fields; process turns these into output signals, and update then brings the gate to the
 * panel's lamp. The retrigger stays set until it is taken, so the tests take it between gestures
 * to tell one note-on from the next. A press in the header drags the panel and leaves gate and
 * retrigger alone.
 */
#include "modules/ContactPlate.h"
#include "panels/ContactPlatePanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct KeyboardFaceplate : PanelFixture
{
    ContactPlate& module = *processor.keyboards.module[1];
    const int moduleIndex = processor.keyboards.index[1];
    ContactPlatePanel panel { state, &host, moduleIndex, entryFor ("kbd2"), "B", &module };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 600, 432);
    }

    // What the panel last wrote into the module's touch fields.
    struct Touch
    {
        int key;
        float pressure;
        bool gate, retrigger;
    };

    Touch touch() const
    {
        // The fields are read one after another, and a plain load leaves the retrigger set;
        // takeRetrigger is what clears it.
        return { module.touchKey.load(), module.touchPressure.load(), module.touchGate.load(), module.touchRetrigger.load() };
    }

    // The module takes the retrigger once per touch; so do the tests.
    bool takeRetrigger() { return module.touchRetrigger.exchange (false); }

    // Pads are 38 pixels wide from x = 20, so pad 0 has its centre at 39 and pad 4 at 191.
    static juce::Point<float> onPad (int k, float y) { return { 39.0f + 38.0f * (float) k, y }; }
};
} // namespace

TEST_F (KeyboardFaceplate, itsControlsJacksAndLampAreBoundWhereTheFaceplatePutsThem)
{
    expectStepper (panel.transposeStepper, state, "kbd2.transpose", { 24, 66, 96, 20 });
    expectKnob (*panel.glideKnob, state, { "kbd2.glide", "GLIDE", { 140, 48, 64, 88 } });
    EXPECT_EQ (panel.gateLamp.getBounds(), juce::Rectangle<int> (404, 56, 24, 24));

    const ExpectedJack jacks[] = {
        { "PITCH", "pitch", true, PortKind::controlVoltage, { 440, 58 } },
        { "PULSE", "pulse", true, PortKind::gate, { 480, 58 } },
        { "PRESS", "press", true, PortKind::controlVoltage, { 520, 58 } },
    };
    ASSERT_EQ (panel.jacks.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectJack (*panel.jacks[i], module, moduleIndex, jacks[i]);
    expectEveryPortOnce ({ panel.jacks.begin(), panel.jacks.end() }, module);

    const std::vector<juce::Component*> order { &panel.transposeStepper, panel.glideKnob.get(), panel.jacks[0],
                                                panel.jacks[1], panel.jacks[2], &panel.gateLamp };
    EXPECT_EQ (childOrder (panel), order);
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "CONTACT PLATE    CAPACITIVE TOUCH KEYS  B");
}

TEST_F (KeyboardFaceplate, aPressPlaysThePadUnderItWithThePressureOfItsHeight)
{
    struct Press { juce::Point<float> at; int key; float pressure; };
    // The key is (x - 20) / 38 rounded down and the pressure 1 - (y - 150) / 170: the point 58,
    // 200 gives pad 1 and 1 - 50 / 170 = 0.705882. The far corner would give pad 15 and pressure
    // 0, and is held to 14 and 0.1.
    const Press presses[] = {
        { { 20.0f, 150.0f }, 0, 1.0f },      // the area's top-left corner: full pressure
        { { 39.0f, 235.0f }, 0, 0.5f },
        { { 58.0f, 200.0f }, 1, 0.705882f }, // a pad's right edge is the next pad
        { { 300.0f, 303.0f }, 7, 0.1f },
        { { 590.0f, 320.0f }, 14, 0.1f },    // the far corner: the last pad, pressure held at 0.1
    };
    for (const auto& press : presses)
    {
        panel.touchAt (press.at, true);
        const auto t = touch();
        EXPECT_EQ (t.key, press.key) << press.at.toString();
        EXPECT_NEAR (t.pressure, press.pressure, 1.0e-5) << press.at.toString();
        EXPECT_TRUE (t.gate);
        // The first two presses hit the same pad with no release between them, so the retrigger
        // has to come from the press and not from a change of key. Taking it here keeps it from
        // passing for the next one.
        EXPECT_TRUE (takeRetrigger()) << press.at.toString();
        EXPECT_EQ (panel.getTouchedPad(), press.key);
    }

    // Outside the touch area nothing is written.
    module.touchKey.store (3);
    // Each point is a tenth of a pixel beyond one edge of the area. None of them is level with pad
    // 3, so a write would replace the stored key and show.
    for (const auto outside : { juce::Point { 19.9f, 200.0f }, juce::Point { 590.1f, 200.0f },
                                juce::Point { 300.0f, 149.9f }, juce::Point { 300.0f, 320.1f } })
    {
        panel.touchAt (outside, true);
        EXPECT_EQ (module.touchKey.load(), 3) << outside.toString();
        EXPECT_FALSE (takeRetrigger()) << outside.toString();
    }
}

TEST_F (KeyboardFaceplate, slidingToAnotherPadRetriggersWhileSlidingOnOnePadOnlyPresses)
{
    TestWindow window (panel);

    mouse.press (panel, onPad (3, 200.0f));
    EXPECT_EQ (touch().key, 3);
    EXPECT_TRUE (takeRetrigger());

    mouse.drag (panel, onPad (4, 200.0f));
    EXPECT_EQ (touch().key, 4);
    EXPECT_TRUE (takeRetrigger()) << "a second note-on, for pad 4";

    mouse.drag (panel, onPad (4, 160.0f));
    mouse.drag (panel, onPad (4, 290.0f));
    EXPECT_FALSE (takeRetrigger());
    EXPECT_EQ (touch().key, 4);
    // 290 is 140 pixels below the top of the pads, so the pressure is about 0.176 while the key
    // stays 4.
    EXPECT_NEAR (touch().pressure, 1.0f - 140.0f / 170.0f, 1.0e-5);

    mouse.drag (panel, onPad (4, 400.0f)); // below the pads: nothing changes
    EXPECT_TRUE (touch().gate);

    // Released outside the pads, the touch still ends: gate off, pressure zero and no touched pad.
    mouse.release (panel, onPad (4, 400.0f));
    EXPECT_FALSE (touch().gate);
    EXPECT_EQ (touch().pressure, 0.0f);
    EXPECT_EQ (panel.getTouchedPad(), -1);
}

TEST_F (KeyboardFaceplate, aPressInTheHeaderDragsThePanelInsteadOfPlaying)
{
    std::vector<int> phases;
    panel.onModuleDrag = [&] (PanelBase*, int phase, juce::Point<int>) { phases.push_back (phase); };
    TestWindow window (panel);

    mouse.press (panel, { 200.0f, 20.0f });
    mouse.drag (panel, { 200.0f, 200.0f }); // over the pads, still a drag of the panel
    mouse.release (panel, { 200.0f, 200.0f });
    // Press, drag and release report the phases 0, 1 and 2 in turn.
    EXPECT_EQ (phases, (std::vector<int> { 0, 1, 2 }));
    EXPECT_FALSE (touch().gate);
    EXPECT_FALSE (takeRetrigger());
    EXPECT_EQ (panel.getTouchedPad(), -1);
}

TEST_F (KeyboardFaceplate, aTouchPlaysTheModulesNoteAndLightsTheGateLamp)
{
    // Without glide the pitch has to stand at the pad's value by the last sample of the first
    // block.
    setParameter (state, "kbd2.glide", 0.0f);
    module.prepare (44100.0, 64);
    TestWindow window (panel);

    mouse.press (panel, onPad (12, 150.0f));
    module.process (64);
    // The lamp shows what the processed block left in the module, so update has to follow process.
    panel.update (module);
    EXPECT_FLOAT_EQ (module.outputs[0].buffer[63], 1.2f) << "the octave pad, without glide";
    EXPECT_EQ (module.outputs[1].buffer[63], 10.0f);
    EXPECT_EQ (panel.gateLamp.level, 1.0f);

    mouse.release (panel, onPad (12, 150.0f));
    module.process (64);
    panel.update (module);
    // Sample 0 shows that the gate falls at the very start of the first block after the release.
    EXPECT_EQ (module.outputs[1].buffer[0], 0.0f);
    EXPECT_EQ (panel.gateLamp.level, 0.0f);
}

TEST_F (KeyboardFaceplate, drawsItsPadsWithTheTouchedOneFilledInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 13, 15 })
    {
        setTheme (finish);
        panel.touchAt (onPad (4, 200.0f), true);
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "contactplate-finish-" + juce::String (finish));

        // Inside each hexagon, above its centre: the touched pad nearly solid accent, the others faint.
        const auto inside = [&] (int k) { return image.getPixelAt (39 + 38 * k, 222); };
        // The touched pad must be within 40 of the accent and its neighbour beyond 60, so a pad of
        // middling strength fails one of the two checks.
        EXPECT_LE (colourDistance (inside (4), currentTheme.accent), 40) << "finish " << finish;
        EXPECT_GT (colourDistance (inside (5), currentTheme.accent), 60) << "finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 8, 230 }, currentTheme.detail, { 14, 290 })) << "TOUCH PADS, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 100 }, currentTheme.detail, { 250, 100 })) << "CONTROLS, finish " << finish;
    }
}
