#include "engine/Module.h"
#include "panels/Theme.h"
#include "panels/TranslatorPanel.h"
#include "support/RecordingCableHost.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

TEST (TranslatorPanel, showsItsThreeOutputsAndTheGateLampWhereTheyBelongAtAnySize)
{
    struct Expected { const char* caption; int port, kind; juce::Point<int> topLeft; };
    const Expected jacks[] = {
        { "PITCH", 0, PortKind::controlVoltage, { 48, 76 } },
        { "PULSE", 1, PortKind::gate, { 48, 148 } },
        { "VEL", 2, PortKind::controlVoltage, { 48, 220 } },
    };

    RecordingCableHost host;
    TranslatorPanel panel (&host, 42);
    for (const auto size : { juce::Point { 300, 432 }, juce::Point { 600, 500 } })
    {
        panel.setSize (size.x, size.y);
        ASSERT_EQ (panel.jacks.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const auto& jack = *panel.jacks[i];
            EXPECT_EQ (jack.label, jacks[i].caption);
            EXPECT_EQ (jack.jackIndex, jacks[i].port);
            EXPECT_EQ (jack.signalKind, jacks[i].kind);
            EXPECT_EQ (jack.isOutput, 1);
            EXPECT_EQ (jack.moduleIndex, 42);
            EXPECT_EQ (jack.getBounds(), juce::Rectangle<int> (jacks[i].topLeft.x, jacks[i].topLeft.y, 34, 40));
        }
        EXPECT_EQ (panel.gateLamp.getBounds(), juce::Rectangle<int> (87, 49, 24, 24));
    }
    EXPECT_EQ (panel.getTitleLine(), "TRANSLATOR    MIDI TO CONTROL VOLTAGE") << "no bay letter";
    EXPECT_TRUE (panel.showMakerBadge);
}

TEST (TranslatorPanel, aPressOnAJackStartsACableFromThatOutput)
{
    RecordingCableHost host;
    TranslatorPanel panel (&host, 0);
    panel.setBounds (0, 0, 300, 432);
    TestWindow window (panel);
    Mouse mouse;

    mouse.click (panel, { 48.0f + 17.0f, 148.0f + 13.0f });
    ASSERT_EQ (host.begun.size(), 1u);
    EXPECT_EQ (host.begun[0]->label, "PULSE");
}

TEST (TranslatorPanel, printsItsSectionAndLegendsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
        TranslatorPanel panel (nullptr, 0);
        panel.setBounds (0, 0, 300, 432);
        panel.gateLamp.level = 1.0f;
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "translator-finish-" + juce::String (finish));

        // The section box's left edge at x = 8 and its tab's face-coloured fill behind the caption.
        EXPECT_TRUE (isInkedNear (image, { 8, 200 }, currentTheme.detail, { 20, 200 })) << finish;
        EXPECT_TRUE (hasColourNear (image, { 19, 42 }, currentTheme.faceMid, 1, 8)) << finish;
        // The lit gate lamp, and the control-voltage ring of an output jack.
        EXPECT_TRUE (hasColourNear (image, { 99, 61 }, juce::Colour (0xffd8402e), 2, 40)) << finish;
        EXPECT_TRUE (hasColourNear (image, { 65, 89 }, juce::Colours::black, 1, 10)) << finish;
    }
}
