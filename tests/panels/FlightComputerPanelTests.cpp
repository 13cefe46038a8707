/*
 * Tests the program computer's panel in two settings. The first fixture builds the panel alone
 * over the first computer module and checks its bindings, the hit areas of the slots, the choice
 * of the lit slot and the painting. The second opens the whole editor with its sidebar, then
 * follows a loaded slot from the module to the panel, and a click through the slot menu into the
 * stored state.
 */
#include "modules/FlightComputer.h"
#include "panels/FlightComputerPanel.h"
#include "support/EditorFixture.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct ComputerFaceplate : PanelFixture
{
    FlightComputer& module = *processor.programComputers.module[0];
    const int moduleIndex = processor.programComputers.index[0];
    // Members are initialised in the order they are declared, so the panel has to stay below
    // module and moduleIndex, which it takes as arguments.
    FlightComputerPanel panel { state, &host, moduleIndex, "prgA", &module, {} };
    std::vector<int> slotsClicked;

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 660);
    }

    // The centre of slot i's circle.
    static juce::Point<int> slotCentre (int i) { return FlightComputerPanel::slotSquare (i).getCentre().toInt(); }
};
} // namespace

TEST_F (ComputerFaceplate, eachControlIsBoundToTheComputersOwnParameters)
{
    const ExpectedKnob knobs[] = {
        { "prgA.rate", "RATE", { 20, 56, 74, 84 } },
        { "prgA.slots", "SLOTS", { 104, 56, 74, 84 } },
        { "prgA.morph", "MORPH", { 188, 56, 74, 84 }, 1 },
    };
    // A wrong count ends the test here, because the loop below would otherwise index past the end
    // of the list.
    ASSERT_EQ (panel.knobs.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectKnob (*panel.knobs[i], state, knobs[i]);
    expectModeBox (*panel.orderBox, state, { "prgA.order", { "FORWARD", "PING-PONG", "RANDOM" }, { 20, 158, 152, 22 } });
    expectSwitch (*panel.runButton, state, { "prgA.run", "RUN", { 188, 158, 74, 22 } });

    // Both jacks are six pixels taller than a jack's own size.
    const ExpectedJack jacks[] = {
        { "ADV", "advIn", false, PortKind::gate, { 24, 372 } },
        { "CHG", "chg", true, PortKind::gate, { 232, 372 } },
    };
    ASSERT_EQ (panel.jacks.size(), 2);
    for (int i = 0; i < 2; ++i)
        expectJack (*panel.jacks[i], module, moduleIndex, jacks[i], { 34, 46 });
    expectEveryPortOnce ({ panel.jacks.begin(), panel.jacks.end() }, module);

    std::vector<juce::Component*> order (panel.knobs.begin(), panel.knobs.end());
    order.insert (order.end(), { panel.orderBox.get(), panel.runButton.get(), panel.jacks[0], panel.jacks[1] });
    EXPECT_EQ (childOrder (panel), order);
    EXPECT_FALSE (panel.showMakerBadge);
    EXPECT_TRUE (panel.getBayLabel().isEmpty());
    // -1 lies outside the slots 0 to 7, so a freshly built panel can be told from one that has
    // already shown slot 0.
    EXPECT_EQ (panel.shownSlot, -1);
}

TEST_F (ComputerFaceplate, aPressOnASlotCircleReportsThatSlotWhateverTheButton)
{
    // The circles take presses only once this callback is set; without it a right press on a slot
    // opens the panel's context menu, as the next test shows.
    panel.slotCallback = [this] (int slot) { slotsClicked.push_back (slot); };
    int menus = 0;
    panel.onContextMenu = [&] (PanelBase*) { ++menus; };
    TestWindow window (panel);

    struct Press { juce::Point<float> at; bool right; std::vector<int> slots; };
    // The points fit squares 26 pixels wide, 62 apart and four to a row. Slot 6 is column 2 of the
    // second row, so its centre is at 39 + 2 * 62 = 163 and 239 + 62 = 301; the press for slot 7
    // is on its top-left corner.
    const Press presses[] = {
        { { 26.0f, 226.0f }, false, { 0 } },   // the square's top-left corner is inside
        { { 51.9f, 251.9f }, false, { 0 } },
        { { 52.0f, 239.0f }, false, {} },      // its right edge is not
        { { 101.0f, 239.0f }, true, { 1 } },   // the right button picks a slot too
        { { 163.0f, 301.0f }, false, { 6 } },
        { { 212.0f, 288.0f }, false, { 7 } },
        { { 150.0f, 270.0f }, false, {} },     // between the rows
    };
    for (const auto& press : presses)
    {
        // Emptied before each press, so that a miss is seen as an empty list and not as the slot
        // of the press before.
        slotsClicked.clear();
        if (press.right)
            mouse.rightClick (panel, press.at);
        else
            mouse.click (panel, press.at);
        EXPECT_EQ (slotsClicked, press.slots) << press.at.toString();
    }
    EXPECT_EQ (menus, 0) << "a right press on a slot is the slot's";
}

TEST_F (ComputerFaceplate, beforeTheEditorListensASlotIsLikeAnyOtherPartOfThePanel)
{
    int menus = 0;
    panel.onContextMenu = [&] (PanelBase*) { ++menus; };
    TestWindow window (panel);

    mouse.rightClick (panel, slotCentre (2).toFloat());
    EXPECT_EQ (menus, 1);
}

TEST_F (ComputerFaceplate, theLoadedSlotIsLitAndOnlyTheEightThereAre)
{
    // Each pair is a loaded value and the slot that must light. Values outside 0 to 7 go to the
    // nearest end: 9 lights slot 7 and -3 lights slot 0.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 4, 4 }, { 7, 7 }, { 9, 7 }, { -3, 0 } };
    for (const auto& [loaded, lit] : cases)
    {
        module.loadedSlot.store (loaded);
        EXPECT_EQ (panel.litSlot(), lit) << loaded;
    }

    // With no module to ask, the panel has to fall back to slot 0 instead of reading through the
    // null pointer.
    FlightComputerPanel withoutModule { state, nullptr, moduleIndex, "prgA", nullptr, {} };
    EXPECT_EQ (withoutModule.litSlot(), 0);
}

TEST_F (ComputerFaceplate, drawsTheSlotsWithTheLoadedOneLitInEveryFinishItIsShownIn)
{
    // Nothing in this test calls update, so the painting has to find the loaded slot in the module
    // by itself.
    module.loadedSlot.store (5);
    for (int finish : { 0, 1, 13, 15 })
    {
        setTheme (finish);
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "flightcomputer-finish-" + juce::String (finish));

        // Left of each number, inside the circle: accent for the lit slot, faded detail for the others.
        const auto fill = [&] (int slot) { return image.getPixelAt (slotCentre (slot).x - 8, slotCentre (slot).y); };
        // The lit slot must match the accent within 4 and the others must be more than 20 away
        // from it, so a half-faded fill passes neither check.
        EXPECT_LE (colourDistance (fill (5), currentTheme.accent), 4) << "finish " << finish;
        // Slots 4 and 6 are the neighbours of the lit slot 5 and catch an index that is off by
        // one; slot 0 catches a panel that ignores the module.
        for (int slot : { 0, 4, 6 })
            EXPECT_GT (colourDistance (fill (slot), currentTheme.accent), 20) << "slot " << slot << ", finish " << finish;

        EXPECT_TRUE (isInkedNear (image, { 8, 120 }, currentTheme.detail, { 30, 200 - 20 })) << "PROGRAM, finish " << finish;
        EXPECT_TRUE (isInkedNear (image, { 291, 390 }, currentTheme.detail, { 200, 400 })) << "CONTROL, finish " << finish;
    }
}

//==============================================================================
namespace
{
struct ComputerSidebar : EditorFixture
{
    FlightComputerPanel& openWithSidebar()
    {
        // The flag is stored before open(), so that the editor comes up with its sidebar already
        // showing.
        state().setProperty ("sysOpen", true, nullptr);
        open();
        auto* panel = find<FlightComputerPanel>();
        // This throws because gtest's fatal assertions work only in functions that return void,
        // and a null panel must not reach the return below.
        if (panel == nullptr || ! panel->isShowing())
            throw std::runtime_error ("the sidebar shows no program computer");
        return *panel;
    }
};
} // namespace

TEST_F (ComputerSidebar, showsTheSlotTheMorpherLoadedOnTheNextTick)
{
    auto& panel = openWithSidebar();
    processor->programComputers.module[0]->loadedSlot.store (6);
    // shownSlot is the proof that a tick has run: litSlot reads the module directly and would
    // answer 6 without one.
    EXPECT_TRUE (pumpUntil ([&] { return panel.shownSlot == 6; }));
    EXPECT_EQ (panel.litSlot(), 6);
}

TEST_F (ComputerSidebar, aSlotCircleOpensThatSlotsMenuAndItsChoiceIsStored)
{
    auto& panel = openWithSidebar();
    // The slot starts with a text of its own, so that both "opening stores nothing" and "the
    // choice empties it" are visible changes or non-changes. The key counts from zero, so
    // "prgSlot3" belongs to the fourth slot.
    state().setProperty ("prgSlot3", "f:12", nullptr);

    mouse.click (panel, FlightComputerPanel::slotSquare (3).getCentre());
    // The menu may appear only after messages have run, so the test pumps until one is modal and
    // stops if none comes, before the pointer below is used.
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; })) << "no slot menu";
    auto* menu = juce::Component::getCurrentlyModalComponent();
    EXPECT_TRUE (menu->isOnDesktop()) << "the menu opens on the screen, at the pop-ups' size";
    EXPECT_EQ (state()["prgSlot3"].toString(), "f:12") << "opening the menu stores nothing";

    // The first item under the "SLOT 4" header is "Roll fresh on next visit".
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // Return closes the menu, so the menu pointer must not be used after this line. The result is
    // pumped for, since it need not be stored by the time the key press returns.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([this] { return state()["prgSlot3"].toString().isEmpty(); }));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    // A missing property also reads back as empty text, so the wait above could not tell a removed
    // entry from an emptied one.
    EXPECT_TRUE (state().hasProperty ("prgSlot3")) << "an empty slot text, not a removed one";
}
