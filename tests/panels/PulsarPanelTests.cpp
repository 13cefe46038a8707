/*
 * Checks the faceplate of the third clock, from its tables of controls and jacks to lamps that
 * follow a running module. The tests for bindings compare ids, captions and bounds, or click the
 * controls and read the parameters back. The lamp tests either store levels in the module or let
 * it process blocks, and call update() before they look at the panel. The order of knobs, jacks
 * and lamps in the panel's arrays matters, because the tests address them by index.
 */
#include "modules/Pulsar.h"
#include "panels/PulsarPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The panel is built with the fixture and sized in SetUp(). Index 2 of the clocks, the prefix
// "penC" and the letter C must all name the same instance.
struct PulsarFaceplate : PanelFixture
{
    Pulsar& module = *processor.clocks.module[2];
    const int moduleIndex = processor.clocks.index[2];
    PulsarPanel panel { state, &host, moduleIndex, entryFor ("penC"), "C" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (PulsarFaceplate, eachControlIsBoundToItsOwnParameterWhereTheFaceplatePutsIt)
{
    panel.setSize (600, 500); // positions do not follow the size
    // Listed in the order of the panel's array, not by position: DENSITY comes last although it
    // stands in the top row beside SWING.
    const ExpectedKnob knobs[] = {
        { "penC.rate", "RATE", { 14, 58, 62, 86 } },      { "penC.swing", "SWING", { 80, 60, 56, 82 } },
        { "penC.divA", "DIV A", { 14, 210, 56, 80 } },    { "penC.divB", "DIV B", { 74, 210, 56, 80 } },
        { "penC.limit", "LIMIT", { 116, 314, 58, 78 } },  { "penC.density", "DENSITY", { 140, 60, 56, 82 } },
    };
    ASSERT_EQ (panel.knobs.size(), 6);
    for (int i = 0; i < 6; ++i)
        expectKnob (*panel.knobs[i], state, knobs[i]);

    ASSERT_EQ (panel.modeBoxes.size(), 2);
    expectModeBox (*panel.modeBoxes[0], state, { "penC.rule", { "UP", "DOWN", "UP/DOWN", "RANDOM", "DRUNK" },
                                                  { 14, 326, 94, 22 } });
    expectModeBox (*panel.modeBoxes[1], state, { "penC.set", { "ALL", "ODD", "EVEN", "PRIME", "TRIPLET", "FIB", "POW2" },
                                                  { 134, 226, 62, 20 } });
    expectSwitch (*panel.runButton, state, { "penC.run", "RUN", { 202, 64, 44, 22 } });

    // In the order of the module's pulseLamps: tick, divider A, divider B, ratchet. The lamp tests
    // below rely on these indices.
    const juce::Rectangle<int> lamps[] = { { 206, 146, 22, 22 }, { 206, 254, 22, 22 }, { 246, 254, 22, 22 }, { 258, 326, 22, 22 } };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (panel.lamps[i].getBounds(), lamps[i]);

    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_EQ (panel.getTitleLine(), "PULSAR    CLOCK + RATCHET  C");

    // The knobs, the boxes and RUN, then the jacks, then the lamps.
    std::vector<juce::Component*> order (panel.knobs.begin(), panel.knobs.end());
    order.insert (order.end(), { panel.modeBoxes[0], panel.modeBoxes[1], panel.runButton.get() });
    order.insert (order.end(), panel.jacks.begin(), panel.jacks.end());
    for (auto& lamp : panel.lamps)
        order.push_back (&lamp);
    EXPECT_EQ (childOrder (panel), order);
}

TEST_F (PulsarFaceplate, eachJackIsTheClocksPortOfItsName)
{
    // Here too the order is that of the array, so RAT IN comes second although it sits at the
    // bottom. TOCK has index 3, which the lamp test uses.
    const ExpectedJack jacks[] = {
        { "CLK", "clkIn", false, PortKind::gate, { 202, 94 } },    { "RAT IN", "ratIn", false, PortKind::gate, { 182, 320 } },
        { "TICK", "tick", true, PortKind::gate, { 240, 94 } },     { "TOCK", "tock", true, PortKind::gate, { 240, 140 } },
        { "DIV A", "divA", true, PortKind::gate, { 202, 210 } },   { "DIV B", "divB", true, PortKind::gate, { 242, 210 } },
        { "RATCHET", "ratchet", true, PortKind::gate, { 222, 320 } },
    };
    ASSERT_EQ (panel.jacks.size(), 7);
    for (int i = 0; i < 7; ++i)
        expectJack (*panel.jacks[i], module, moduleIndex, jacks[i]);
    // The table proves that each listed jack is right, and this compares the jacks as a whole with
    // the module's ports.
    expectEveryPortOnce ({ panel.jacks.begin(), panel.jacks.end() }, module);
}

TEST_F (PulsarFaceplate, theRunButtonAndTheBoxesSetTheirParametersByMouse)
{
    TestWindow window (panel);

    // The point (20, 11) lies inside the button of 44 by 22 pixels. Two clicks are made because
    // the button toggles: the first turns the clock on, the second off.
    mouse.click (*panel.runButton, { 20.0f, 11.0f });
    EXPECT_EQ (parameterValue (state, "penC.run"), 1.0f);
    mouse.click (*panel.runButton, { 20.0f, 11.0f });
    EXPECT_EQ (parameterValue (state, "penC.run"), 0.0f);

    panel.modeBoxes[1]->box.setSelectedItemIndex (6); // as a pick from the list does
    // A combo box reports a changed selection through the message queue by default, so the
    // parameter follows only after the pending messages have run.
    pumpMessages();
    EXPECT_EQ (parameterValue (state, "penC.set"), 6.0f) << "POW2";
    // The other box must not have moved, which would happen if both were bound to one parameter.
    EXPECT_EQ (parameterValue (state, "penC.rule"), 0.0f);
}

TEST_F (PulsarFaceplate, theLampsShowTickDividersAndRatchetButTheTockHasNone)
{
    struct Case { std::array<float, 4> published; std::array<float, 4> shown; };
    // The order of the cases matters, as each starts from what the previous one left on the panel.
    // In the last one the third lamp shows 1.0 and receives 0.99, and the first shows 0.0 and
    // receives 0.015. Both moves are below 0.02, so both lamps keep their levels.
    const Case cases[] = {
        { { 1.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { { 0.0f, 0.0f, 1.5f, -1.0f }, { 0.0f, 0.0f, 1.0f, 0.0f } },    // clamped to 0..1
        { { 0.015f, 0.0f, 0.99f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f } }, // moves of 0.02 or less are not shown
    };
    for (const auto& c : cases)
    {
        for (size_t i = 0; i < 4; ++i)
            module.pulseLamps[i].store (c.published[i]);
        panel.update (module);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (panel.lamps[i].level, c.shown[i]) << "lamp " << i;
    }

    // No lamp sits by the TOCK jack.
    const auto tock = panel.jacks[3]->getBounds();
    // The jack's bounds are widened by 4 pixels on each side, so a lamp that merely stood close to
    // it would fail as well.
    for (auto& lamp : panel.lamps)
        EXPECT_FALSE (lamp.getBounds().intersects (tock.expanded (4)));
}

TEST_F (PulsarFaceplate, theTickAndRatchetLampsFollowARunningClock)
{
    setParameter (state, "penC.run", 1.0f);
    setParameter (state, "penC.rate", 30.0f);
    module.prepare (44100.0, 64);

    // Processes blocks until the module's tick lamp has exactly the given level, and gives up
    // after 200. That is 12800 samples, about 0.29 seconds at 44100 Hz, so a clock that never
    // ticks fails the test instead of hanging it.
    const auto runUntil = [&] (float tickLamp)
    {
        for (int block = 0; block < 200; ++block)
        {
            module.process (64);
            // Updated after each block and before the comparison, so when the loop stops the panel
            // has already seen the level that ended it.
            panel.update (module);
            if (module.pulseLamps[0].load() == tickLamp)
                return true;
        }
        return false;
    };

    ASSERT_TRUE (runUntil (1.0f));
    EXPECT_EQ (panel.lamps[0].level, 1.0f);
    EXPECT_EQ (panel.lamps[3].level, 1.0f) << "unpatched, every tick triggers a ratchet at once";
    // Going on until the lamp is off again shows that the panel follows the falling level too, not
    // only the tick.
    ASSERT_TRUE (runUntil (0.0f));
    EXPECT_EQ (panel.lamps[0].level, 0.0f);
}

TEST_F (PulsarFaceplate, printsItsThreeSectionsAndLegendsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 13, 15 })
    {
        setTheme (finish);
        // Index 1 is the lamp of divider A. Its corner is at (206, 254) and its size is 22, so the
        // last check below samples its centre at (217, 265).
        panel.lamps[1].level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "pulsar-finish-" + juce::String (finish));

        EXPECT_TRUE (isInkedNear (image, { 8, 120 }, currentTheme.detail, { 60, 130 })) << "PENDULUM, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 280 }, currentTheme.detail, { 280, 292 })) << "DIVIDERS, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 8, 380 }, currentTheme.detail, { 60, 400 })) << "RATCHET, finish " << finish;
        EXPECT_TRUE (hasColourNear (image, { 217, 265 }, juce::Colour (0xffd8402e), 2, 60)) << "lit divA lamp";
    }
}
