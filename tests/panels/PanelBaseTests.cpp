/*
 * Tests what the panel base does without any module: placing the preset button, composing the
 * title, routing mouse gestures and drawing the face. The gesture tests share a fixture whose
 * callbacks append short words to one list, and takeCalls() hands that list over and empties it
 * between steps. What a click means depends on where it lands and on which callbacks are set, so
 * several tests remove a callback halfway and repeat the gesture. The face tests sample pixels of
 * snapshots.
 */
#include "panels/PanelBase.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// A panel with one child control in its body, its callbacks writing down what reaches them.
struct RecordingPanel : PanelBase
{
    RecordingPanel (const juce::String& titleText, const juce::String& subtitleText, const juce::String& bay)
        : PanelBase (titleText, subtitleText, bay)
    {
        // Placed well below the header, so a press on the child starts in the body, and a drag
        // from it can be led up into the header.
        child.setBounds (100, 200, 40, 40);
        addAndMakeVisible (child);
    }

    juce::Component child;
};

struct PanelGestures : ::testing::Test
{
    RecordingPanel panel { "WAVEFORM REACTOR", "DUAL FOLDING OSCILLATOR", "C" };
    juce::StringArray calls;
    Mouse mouse;

    void SetUp() override
    {
        setTheme (0);
        panel.setBounds (0, 0, 300, 432);
        // The phases are 0 for the press, 1 for each move and 2 for the release. The position is
        // ignored here; only the sequence is written down.
        panel.onModuleDrag = [this] (PanelBase* p, int phase, juce::Point<int>)
        {
            EXPECT_EQ (p, &panel);
            calls.add ("drag " + juce::String (phase));
        };
        panel.onPresetButton = [this] (PanelBase*) { calls.add ("preset"); };
        panel.onContextMenu = [this] (PanelBase*) { calls.add ("menu"); };
    }

    // Emptying the list makes each check see only the calls since the previous one, and an empty
    // string means that no callback ran.
    juce::String takeCalls()
    {
        auto text = calls.joinIntoString (",");
        calls.clear();
        return text;
    }
};
} // namespace

TEST (PanelPresetButton, widthIsAThirdOfThePanelBetween58And104Pixels)
{
    // The widths lie on both sides of each limit. A third of 173 is 57.67 and is raised to 58, 174
    // gives exactly 58, 311 gives 103 after the fraction is dropped, and 312 reaches the maximum
    // of 104. The right edge stays 22 pixels from the panel's: 70 + 58 = 150 - 22.
    const std::pair<int, juce::Rectangle<int>> cases[] = {
        { 150, { 70, 10, 58, 16 } },  { 173, { 93, 10, 58, 16 } },   { 174, { 94, 10, 58, 16 } },
        { 300, { 178, 10, 100, 16 } }, { 311, { 186, 10, 103, 16 } }, { 312, { 186, 10, 104, 16 } },
        { 600, { 474, 10, 104, 16 } },
    };
    for (const auto& [width, bounds] : cases)
    {
        PanelBase panel ("T", "S", "A");
        panel.setSize (width, 432);
        EXPECT_TRUE (panel.getPresetButtonBounds().isEmpty()) << "no button without a preset callback";
        panel.onPresetButton = [] (PanelBase*) {};
        EXPECT_EQ (panel.getPresetButtonBounds(), bounds) << width;
    }
}

TEST (PanelTitleLine, dropsTheSubtitleWhenTooLongButKeepsTheBayLetter)
{
    PanelBase panel ("PRISM", "TRIPLE MORPHING FILTER", "B");
    panel.setSize (600, 432);
    EXPECT_EQ (panel.getTitleLine(), "PRISM    TRIPLE MORPHING FILTER  B");

    // At this width the subtitle no longer fits. The bay letter must survive, as it tells apart
    // several panels of the same kind.
    panel.setSize (150, 432);
    EXPECT_EQ (panel.getTitleLine(), "PRISM  B");

    PanelBase single ("TRANSLATOR", "MIDI TO CONTROL VOLTAGE", {});
    single.setSize (300, 432);
    EXPECT_EQ (single.getTitleLine(), "TRANSLATOR    MIDI TO CONTROL VOLTAGE") << "no bay letter, no trailing spaces";
}

TEST_F (PanelGestures, aHeaderDragDeliversPressMovesAndOneRelease)
{
    TestWindow window (panel);
    // The drag starts in the header and ends far down in the body. The moves and the release must
    // still arrive, because the place of the press decides who owns the gesture.
    mouse.dragFromTo (panel, { 60.0f, 20.0f }, { 200.0f, 300.0f }, 3);
    EXPECT_EQ (takeCalls(), "drag 0,drag 1,drag 1,drag 1,drag 2");

    // A move with no button held must not be taken for part of the finished drag.
    mouse.move (panel, { 50.0f, 20.0f });
    EXPECT_EQ (takeCalls(), "") << "the release ended the drag";
}

TEST_F (PanelGestures, thePresetButtonAndARightClickInTheHeaderOpenThePresetMenu)
{
    TestWindow window (panel);
    // At a width of 300 the button covers x from 178 to 278 and y from 10 to 26, so this click
    // hits it, while the right click at (60, 20) lands on the bare header.
    mouse.click (panel, { 200.0f, 15.0f });
    mouse.rightClick (panel, { 60.0f, 20.0f });
    EXPECT_EQ (takeCalls(), "preset,preset");

    panel.onPresetButton = nullptr;
    mouse.rightClick (panel, { 60.0f, 20.0f });
    // The same spot is now ordinary header, so the click counts as a drag with a press and a
    // release but no move.
    mouse.click (panel, { 200.0f, 15.0f });
    EXPECT_EQ (takeCalls(), "drag 0,drag 2") << "without presets a right click does nothing and the button is gone";
}

TEST_F (PanelGestures, onlyARightClickInTheBodyDoesAnythingAndChildrenKeepTheirGestures)
{
    TestWindow window (panel);
    mouse.click (panel, { 60.0f, 100.0f });
    EXPECT_EQ (takeCalls(), "");
    mouse.rightClick (panel, { 60.0f, 100.0f });
    EXPECT_EQ (takeCalls(), "menu");

    // The end point, y = -190 in the child, is y = 10 in the panel and so inside the header. The
    // child got the press and keeps the whole gesture, and the panel must not start a drag.
    mouse.dragFromTo (panel.child, { 5.0f, 5.0f }, { 10.0f, -190.0f });
    mouse.rightClick (panel.child, { 5.0f, 5.0f });
    EXPECT_EQ (takeCalls(), "");

    panel.onContextMenu = nullptr;
    mouse.rightClick (panel, { 60.0f, 100.0f });
    EXPECT_EQ (takeCalls(), "");
}

TEST_F (PanelGestures, theFaceImageIsRebuiltOnEveryFinishChangeAndResize)
{
    // The address of the pixel data stands for the identity of the image: the same address means
    // that the cached one was returned.
    const auto* first = panel.getFaceImage().getPixelData();
    EXPECT_EQ (panel.getFaceImage().getPixelData(), first) << "cached while nothing changes";

    setTheme (currentThemeIndex);
    const auto* second = panel.getFaceImage().getPixelData();
    EXPECT_NE (second, first) << "the same finish again still rebuilds";

    panel.setSize (600, 432);
    EXPECT_EQ (panel.getFaceImage().getWidth(), 600);
}

TEST (PanelFace, theHeaderFaceAndScrewsFollowTheFinish)
{
    // Every finish draws: the face colours and texture change, the screws never do.
    for (int finish = 0; finish < numThemes; ++finish)
    {
        setTheme (finish);
        PanelBase panel ("DOPPLER", "FREQUENCY SHIFTER", "A");
        panel.setBounds (0, 0, 300, 432);
        panel.onPresetButton = [] (PanelBase*) {};
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "panel-base-finish-" + juce::String (finish));

        // Two opposite screws are sampled, each 11 pixels from its corner: 300 - 289 = 11 and 432
        // - 421 = 11. Their expected colour is the same constant for all finishes.
        EXPECT_TRUE (hasColourNear (image, { 11, 11 }, juce::Colour (0xffc3c2bd), 3, 10)) << finish;
        EXPECT_TRUE (hasColourNear (image, { 289, 421 }, juce::Colour (0xffc3c2bd), 3, 10)) << finish;
        // The preset button's outline runs along x = 178.5 in the detail colour at alpha 0.55.
        EXPECT_TRUE (hasColourNear (image, { 178, 18 }, currentTheme.faceTop.interpolatedWith (currentTheme.detail, 0.55f), 1, 48))
            << finish;
    }
}

TEST (PanelFace, aCustomPresetIsPrintedInTheLegendColourAnyOtherInTheTextColour)
{
    setTheme (1); // "Midnight": light text, grey legend on a dark face
    // Finds the brightest pixel of the printed preset name. This stands for the text's colour only
    // because the finish has light print on a dark face. Each call builds its own panel, so the
    // two names do not affect each other.
    auto brightestInButton = [] (const juce::String& presetName)
    {
        PanelBase panel ("ORBIT", "SEQUENCER", "A");
        panel.setBounds (0, 0, 300, 432);
        panel.onPresetButton = [] (PanelBase*) {};
        panel.presetName = presetName;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "panel-preset-" + presetName.toLowerCase());
        float brightest = 0.0f;
        // The scanned area stays inside the button, which covers x from 178 to 278 and y from 10
        // to 26, so its outline is left out of the measurement.
        for (int y = 12; y < 24; ++y)
            for (int x = 184; x < 259; ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getPerceivedBrightness());
        return brightest;
    };
    EXPECT_GT (brightestInButton ("Deep Bass"), brightestInButton ("Custom") + 0.15f);
}
