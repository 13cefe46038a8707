/*
 * Checks a panel of four equal bays: its controls against a table computed from the bay number, a
 * type choice passed on to the parameter, lamp levels taken from the module, and the printed
 * boxes. Panel and module belong to the same processor, so values written into the module reach
 * the lamps through update, and box choices are read back from the state. Parameter and port names
 * count bays from 1, while the arrays count from 0.
 */
#include "modules/Bulkhead.h"
#include "panels/BulkheadPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct BulkheadFaceplate : PanelFixture
{
    Bulkhead& module = *processor.utilities.module[3];
    // Has to stay above the panel: members are initialised in the order of declaration, and the
    // panel's constructor takes this index.
    const int moduleIndex = processor.moduleIndexForName ("mmD");
    BulkheadPanel panel { state, &host, moduleIndex, entryFor ("mmD"), "D" };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

// Bays 1 and 2 carry control voltages, bays 3 and 4 audio; every MOD input takes a control voltage.
TEST_F (BulkheadFaceplate, eachBayHasItsTypeKnobsJacksAndLampWhereTheTableSays)
{
    const juce::StringArray types { "ATTEN", "SLEW", "AR", "VCA", "LFO" };
    std::vector<ExpectedModeBox> boxes;
    std::vector<ExpectedKnob> knobs;
    std::vector<ExpectedJack> jacks;
    for (int b = 0; b < 4; ++b)
    {
        const auto bay = juce::String (b + 1);
        const auto n = "mmD" + bay;
        // Bays start at 50, 146, 242 and 338; the other positions in a bay are offsets from this.
        const auto y = 50 + 96 * b;
        const auto kind = b < 2 ? PortKind::controlVoltage : PortKind::audio;
        boxes.push_back ({ n + ".type", types, { 14, y + 6, 76, 20 } });
        knobs.push_back ({ n + ".k1", "K1", { 96, y, 52, 76 } });
        knobs.push_back ({ n + ".k2", "K2", { 152, y, 52, 76 } });
        jacks.push_back ({ "IN", "in" + bay, false, kind, { 210, y } });
        jacks.push_back ({ "MOD", "mod" + bay, false, PortKind::controlVoltage, { 210, y + 42 } });
        jacks.push_back ({ "OUT", "out" + bay, true, kind, { 248, y } });
        EXPECT_EQ (panel.bayLamps[(size_t) b].getBounds(), juce::Rectangle<int> (252, y + 48, 22, 22)) << b;
    }

    expectModeBoxes (panel, state, boxes);
    expectKnobs (panel, state, knobs);
    expectJacks (panel, module, moduleIndex, jacks);
    EXPECT_FALSE (panel.showMakerBadge);

    std::vector<juce::Component*> order; // bay by bay
    for (size_t b = 0; b < 4; ++b)
        order.insert (order.end(), { panel.typeBoxes[b].get(), panel.k1Knobs[b].get(), panel.k2Knobs[b].get(),
                                     panel.inputJacks[b].get(), panel.modJacks[b].get(), panel.outputJacks[b].get(),
                                     &panel.bayLamps[b] });
    EXPECT_EQ (childOrder (panel), order);
}

TEST_F (BulkheadFaceplate, choosingATypeInABaysBoxSetsThatBaysType)
{
    TestWindow window (panel);
    auto& box = panel.typeBoxes[2]->box;
    box.setSelectedId (5); // LFO, as a pick from the list does
    // A combo box tells its listeners asynchronously by default, so messages must run before the
    // parameter is read. Id 5 is the fifth entry, stored as 4 because ids start at 1 and values at
    // 0.
    pumpMessages();
    EXPECT_EQ (parameterValue (state, "mmD3.type"), 4.0f);
    EXPECT_EQ (parameterValue (state, "mmD2.type"), 0.0f);
}

TEST_F (BulkheadFaceplate, eachLampShowsItsOwnBayClampedToZeroToOne)
{
    // Four different values, so that swapped lamps would show; 1.4 and -0.5 lie beyond the two
    // limits.
    const float published[] { 0.3f, 1.4f, -0.5f, 0.65f };
    for (size_t b = 0; b < 4; ++b)
        module.channelLevels[b] = published[b];
    panel.update (module);
    expectLampLevels ({ &panel.bayLamps[0], &panel.bayLamps[1], &panel.bayLamps[2], &panel.bayLamps[3] },
                      { 0.3f, 1.0f, 0.0f, 0.65f });
}

TEST_F (BulkheadFaceplate, printsABoxForEachBayInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
        panel.bayLamps[1].level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "bulkhead-finish-" + juce::String (finish));

        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE (isInkedNear (image, { 291, 46 + 96 * b + 60 }, currentTheme.detail, { 280, 46 + 96 * b + 60 }))
                << "bay " << b + 1 << ", finish " << finish;
        // The second bay starts at 146, so its lamp spans 194 to 216 and its centre is at row 205.
        EXPECT_TRUE (hasColourNear (image, { 263, 50 + 96 + 59 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp of bay 2";
    }
}
