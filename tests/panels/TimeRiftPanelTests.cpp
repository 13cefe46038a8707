/*
 * Tests the panel of a two-line delay, above all how its SYNC and PING-PONG switches decide which
 * knobs show. Sync exchanges the two time knobs for two division knobs and the tempo; ping-pong
 * hides the cross-feed. The same outcome is demanded whether the switches change by a click, a
 * patch load or the host on either thread, and also when a panel is built with them already on.
 * The remaining tests cover layout, lamps, hovering and the printed faceplate.
 */
#include "modules/TimeRift.h"
#include "panels/TimeRiftPanel.h"
#include "support/PanelChecks.h"
#include <thread>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct TimeRiftFaceplate : PanelFixture
{
    TimeRift& module = *processor.delays.module[4];
    const int moduleIndex = processor.delays.index[4];
    // Held by pointer so that rebuild can replace it. A TestWindow made on *panel refers to the
    // old object, so rebuild belongs before the window is opened.
    std::unique_ptr<TimeRiftPanel> panel = makePanel<TimeRiftPanel> ("dlyE", "E");

    // A fresh panel, as when the module is racked on the patch as it now stands.
    void rebuild() { panel = makePanel<TimeRiftPanel> ("dlyE", "E"); }

    // The captions of the knobs that show, in list order.
    juce::StringArray shownKnobs()
    {
        // isVisible reads the knob's own flag and does not ask whether a window is open, so this
        // works on a panel that is not on screen. The division knobs and TEMPO stand after MIX in
        // the list and therefore come last here.
        juce::StringArray captions;
        for (auto* knob : panel->knobs)
            if (knob->isVisible())
                captions.add (knob->label.getText());
        return captions;
    }

    // Loads a patch (the whole state, as a library load or the host's restore does) in which the
    // delay's two switches stand as given.
    void loadPatchWith (bool sync, bool pingPong)
    {
        // Starts from the current state and edits two values, so the rest of the patch is loaded
        // back as it was.
        auto xml = processor.createStateXml();
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            if (param->getStringAttribute ("id") == "dlyE.sync")
                param->setAttribute ("value", sync ? 1.0 : 0.0);
            if (param->getStringAttribute ("id") == "dlyE.pingpong")
                param->setAttribute ("value", pingPong ? 1.0 : 0.0);
        }
        // A failed ASSERT leaves only this function, not the calling test, which goes on to its
        // own expectations.
        ASSERT_TRUE (processor.applyStateXml (*xml));
    }
};

// What shows with both switches off: eight of the eleven knobs, without DIV A, DIV B and TEMPO.
const juce::StringArray unsyncedKnobs { "TIME A", "TIME B", "FEEDBACK", "X-FEED", "DAMP", "RATE", "DEPTH", "MIX" };
} // namespace

TEST_F (TimeRiftFaceplate, listsElevenKnobsTwoSwitchesSixJacksAndTwoLampsWhereTheyBelong)
{
    // The division knobs take exactly the time knobs' places.
    expectKnobs (*panel, state, {
        { "dlyE.timeA", "TIME A", { 14, 58, 86, 96 } },
        { "dlyE.timeB", "TIME B", { 104, 58, 86, 96 } },
        { "dlyE.fb", "FEEDBACK", { 196, 52, 86, 90 } },
        { "dlyE.xfeed", "X-FEED", { 14, 214, 64, 84 } },
        { "dlyE.damp", "DAMP", { 82, 214, 64, 84 } },
        { "dlyE.modrate", "RATE", { 150, 214, 64, 84 } },
        { "dlyE.moddepth", "DEPTH", { 218, 214, 64, 84 } },
        { "dlyE.mix", "MIX", { 14, 332, 56, 78 } },
        { "dlyE.divA", "DIV A", { 14, 58, 86, 96 } },
        { "dlyE.divB", "DIV B", { 104, 58, 86, 96 } },
        { "dlyE.tempo", "TEMPO", { 200, 146, 78, 54 } },
    });
    expectJacks (*panel, module, moduleIndex, {
        { "IN A", "inA", false, PortKind::audio, { 84, 330 } },
        { "IN B", "inB", false, PortKind::audio, { 122, 330 } },
        { "CV A", "tcvA", false, PortKind::controlVoltage, { 84, 378 } },
        { "CV B", "tcvB", false, PortKind::controlVoltage, { 122, 378 } },
        { "OUT A", "outA", true, PortKind::audio, { 206, 330 } },
        { "OUT B", "outB", true, PortKind::audio, { 244, 330 } },
    });
    expectSwitches (*panel, state, {
        { "dlyE.sync", "SYNC", { 14, 160, 54, 20 } },
        { "dlyE.pingpong", "PING-PONG", { 72, 160, 78, 20 } },
    });
    EXPECT_EQ (panel->lineLamps[0].getBounds(), juce::Rectangle<int> (167, 331, 22, 22));
    EXPECT_EQ (panel->lineLamps[1].getBounds(), juce::Rectangle<int> (167, 377, 22, 22));

    // Children are expected as knobs, switches, jacks, lamps. In JUCE this order also decides
    // which child is painted on top, so it is checked apart from the positions.
    std::vector<juce::Component*> order (panel->knobs.begin(), panel->knobs.end());
    order.insert (order.end(), { panel->syncButton.get(), panel->pingPongButton.get() });
    order.insert (order.end(), panel->jacks.begin(), panel->jacks.end());
    order.insert (order.end(), { &panel->lineLamps[0], &panel->lineLamps[1] });
    EXPECT_EQ (childOrder (*panel), order);
    EXPECT_TRUE (panel->showMakerBadge);
    EXPECT_EQ (shownKnobs(), unsyncedKnobs);
}

TEST_F (TimeRiftFaceplate, clickingTheSwitchesSetsTheirParametersAndSwapsTheKnobs)
{
    TestWindow window (*panel);

    // The click points are the middles of the switches: (27, 10) in 54 by 20 and (39, 10) in 78 by
    // 20.
    mouse.click (*panel->syncButton, { 27.0f, 10.0f });
    EXPECT_EQ (value ("dlyE.sync"), 1.0f);
    EXPECT_TRUE (panel->syncButton->getToggleState());
    // Of the eight knobs, TIME A and TIME B go and three arrive, which makes nine. Ping-pong then
    // takes X-FEED away and leaves eight.
    EXPECT_EQ (shownKnobs(), juce::StringArray ({ "FEEDBACK", "X-FEED", "DAMP", "RATE", "DEPTH", "MIX", "DIV A", "DIV B", "TEMPO" }));

    mouse.click (*panel->pingPongButton, { 39.0f, 10.0f });
    EXPECT_EQ (value ("dlyE.pingpong"), 1.0f);
    EXPECT_EQ (shownKnobs(), juce::StringArray ({ "FEEDBACK", "DAMP", "RATE", "DEPTH", "MIX", "DIV A", "DIV B", "TEMPO" }))
        << "the cross-feed's place stays empty";

    mouse.click (*panel->syncButton, { 27.0f, 10.0f });
    mouse.click (*panel->pingPongButton, { 39.0f, 10.0f });
    EXPECT_EQ (value ("dlyE.sync"), 0.0f);
    EXPECT_EQ (value ("dlyE.pingpong"), 0.0f);
    EXPECT_EQ (shownKnobs(), unsyncedKnobs) << "TIME A and TIME B come back in the same places";
}

// However the two switches change, the knobs follow without a click on the panel.
enum class Change { patchLoad, hostOnMessageThread, hostOnAnotherThread };

struct TimeRiftSwitchesFromOutside : TimeRiftFaceplate, ::testing::WithParamInterface<Change>
{
    // Brings both switches to the given state by the route under test. When it returns, the panel
    // must have caught up, since the test reads the knobs straight away.
    void set (bool sync, bool pingPong)
    {
        switch (GetParam())
        {
            case Change::patchLoad:
                loadPatchWith (sync, pingPong);
                break;
            case Change::hostOnMessageThread:
                setFromHost ("dlyE.sync", sync ? 1.0f : 0.0f);
                setFromHost ("dlyE.pingpong", pingPong ? 1.0f : 0.0f);
                break;
            case Change::hostOnAnotherThread:
                // The lambda may capture by reference because join waits for the thread to end
                // before set goes on. It also ensures that both changes have been made before
                // messages are pumped.
                std::thread ([&] {
                    setFromHost ("dlyE.sync", sync ? 1.0f : 0.0f);
                    setFromHost ("dlyE.pingpong", pingPong ? 1.0f : 0.0f);
                }).join();
                // JUCE's parameter attachments update at once on the message thread but post an
                // asynchronous update from any other, so only this route needs the message loop to
                // run.
                pumpMessages (50); // the attachments pass the change to the message thread
                break;
        }
    }
};

TEST_P (TimeRiftSwitchesFromOutside, theKnobsFollowTheParameters)
{
    struct Step { bool sync, pingPong; juce::StringArray shown; };
    // Each step flips one switch, starting from both off, so all four combinations are visited and
    // the last returns to the start. A knob that fails to come back shows up in the later steps.
    const Step steps[] = {
        { true, false, { "FEEDBACK", "X-FEED", "DAMP", "RATE", "DEPTH", "MIX", "DIV A", "DIV B", "TEMPO" } },
        { true, true, { "FEEDBACK", "DAMP", "RATE", "DEPTH", "MIX", "DIV A", "DIV B", "TEMPO" } },
        { false, true, { "TIME A", "TIME B", "FEEDBACK", "DAMP", "RATE", "DEPTH", "MIX" } },
        { false, false, unsyncedKnobs },
    };
    for (const auto& step : steps)
    {
        set (step.sync, step.pingPong);
        EXPECT_EQ (panel->syncButton->getToggleState(), step.sync);
        EXPECT_EQ (panel->pingPongButton->getToggleState(), step.pingPong);
        EXPECT_EQ (shownKnobs(), step.shown) << "sync " << step.sync << ", ping-pong " << step.pingPong;
    }
}

const char* nameOf (Change change)
{
    switch (change)
    {
        case Change::patchLoad: return "patchLoad";
        case Change::hostOnMessageThread: return "hostOnMessageThread";
        case Change::hostOnAnotherThread: return "hostOnAnotherThread";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "";
}

// GoogleTest finds this overload through the namespace of Change, so the two have to stay in the
// same one. It makes failure messages show the route's name in place of raw bytes.
void PrintTo (Change change, std::ostream* out) { *out << nameOf (change); }
// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite; the strings of nameOf have to keep to that.
std::string changeName (const ::testing::TestParamInfo<Change>& info) { return nameOf (info.param); }

INSTANTIATE_TEST_SUITE_P (Changes, TimeRiftSwitchesFromOutside,
                          ::testing::Values (Change::patchLoad, Change::hostOnMessageThread, Change::hostOnAnotherThread),
                          changeName);

TEST_F (TimeRiftFaceplate, aPanelBuiltWhileSyncAndPingPongAreOnOpensWithTheDivisionKnobsAndNoCrossFeed)
{
    setFromHost ("dlyE.sync", 1.0f);
    setFromHost ("dlyE.pingpong", 1.0f);
    // The panel made with the fixture has already followed both changes. Only a new one shows that
    // construction reads the parameters as they stand.
    rebuild();
    EXPECT_TRUE (panel->syncButton->getToggleState());
    EXPECT_EQ (shownKnobs(), juce::StringArray ({ "FEEDBACK", "DAMP", "RATE", "DEPTH", "MIX", "DIV A", "DIV B", "TEMPO" }));
}

TEST_F (TimeRiftFaceplate, thePointerOverASwitchChangesNothingThatShows)
{
    setFromHost ("dlyE.sync", 1.0f);
    TestWindow window (*panel);
    const auto before = shownKnobs();

    // The pointer enters and leaves both switches, one that is on and one that is off, without
    // pressing.
    mouse.move (*panel, { 150.0f, 120.0f });
    mouse.move (*panel->syncButton, { 27.0f, 10.0f });
    mouse.move (*panel->pingPongButton, { 39.0f, 10.0f });
    mouse.move (*panel, { 150.0f, 120.0f });
    EXPECT_EQ (shownKnobs(), before);
    EXPECT_EQ (value ("dlyE.sync"), 1.0f);
    EXPECT_EQ (value ("dlyE.pingpong"), 0.0f);
}

TEST_F (TimeRiftFaceplate, theLampsFollowLineAAndLineB)
{
    // 0.25 arrives unchanged, while 1.7 must end as 1, the full brightness of a lamp.
    module.delayLevels[0] = 0.25f;
    module.delayLevels[1] = 1.7f;
    panel->update (module);
    EXPECT_FLOAT_EQ (panel->lineLamps[0].level, 0.25f);
    EXPECT_FLOAT_EQ (panel->lineLamps[1].level, 1.0f);
}

TEST_F (TimeRiftFaceplate, printsItsThreeSectionsAndTheTimeControlLegendInEveryFinish)
{
    for (int finish : { 0, 1, 7, 13 })
    {
        for (bool sync : { false, true })
        {
            setTheme (finish);
            setFromHost ("dlyE.sync", sync ? 1.0f : 0.0f);
            setFromHost ("dlyE.pingpong", sync ? 1.0f : 0.0f);
            // Set by hand because update is not called here. The lamp's bounds start at (167, 331)
            // and are 22 wide and high, so its centre is the point (178, 342) looked at below.
            panel->lineLamps[0].level = 1.0f;
            TestWindow window (*panel);
            const auto image = saveSnapshot (*panel, "timerift-finish-" + juce::String (finish) + (sync ? "-synced" : ""));
            SCOPED_TRACE ("finish " + juce::String (finish) + (sync ? ", synced" : ""));

            EXPECT_TRUE (isInkedNear (image, { 291, 100 }, currentTheme.detail, { 280, 100 })) << "DELAY box";
            EXPECT_TRUE (isInkedNear (image, { 291, 260 }, currentTheme.detail, { 280, 260 })) << "CHARACTER box";
            EXPECT_TRUE (isInkedNear (image, { 291, 380 }, currentTheme.detail, { 280, 380 })) << "SIGNAL box";
            // The legend's first letter, between the input jacks and the time-control jacks.
            EXPECT_TRUE (isPrintedWithin (image, { 84, 370, 7, 8 }, currentTheme.legend, { 190, 368, 14, 8 })) << "TIME CV";
            EXPECT_TRUE (hasColourNear (image, { 178, 342 }, juce::Colour (0xffd8402e), 2, 60)) << "lit lamp of line A";
            // A switch that is on takes the gate colour.
            EXPECT_EQ (hasColourNear (image, { 20, 164 }, currentTheme.gateColour, 1, 40), sync) << "SYNC lit";
        }
    }
}
