#include "modules/Translator.h"
#include "panels/TranslatorPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The panel is given an index other than the translator's own 0, so that a jack built without it
// fails.
struct TranslatorFaceplate : PanelFixture
{
    const int moduleIndex = 42;
    TranslatorPanel panel { &host, moduleIndex };

    void SetUp() override
    {
        PanelFixture::SetUp();
        panel.setBounds (0, 0, 300, 432);
    }
};
} // namespace

TEST_F (TranslatorFaceplate, showsItsThreeOutputsAndTheGateLampWhereTheyBelongAtAnySize)
{
    for (const auto size : { juce::Point { 300, 432 }, juce::Point { 600, 500 } })
    {
        panel.setSize (size.x, size.y);
        expectJacks (panel, *processor.translator, moduleIndex, {
            { "PITCH", "pitch", true, PortKind::controlVoltage, { 48, 76 } },
            { "PULSE", "pulse", true, PortKind::gate, { 48, 148 } },
            { "VEL", "vel", true, PortKind::controlVoltage, { 48, 220 } },
        });
        EXPECT_EQ (panel.gateLamp.getBounds(), juce::Rectangle<int> (87, 49, 24, 24));
    }
    EXPECT_EQ (panel.getTitleLine(), "TRANSLATOR    MIDI TO CONTROL VOLTAGE") << "no bay letter";
    EXPECT_TRUE (panel.showMakerBadge);
}

TEST_F (TranslatorFaceplate, aPressOnAJackStartsACableFromThatOutput)
{
    TestWindow window (panel);
    mouse.click (panel, { 48.0f + 17.0f, 148.0f + 13.0f });
    ASSERT_EQ (host.begun.size(), 1u);
    EXPECT_EQ (host.begun[0]->label, "PULSE");
}

TEST_F (TranslatorFaceplate, printsItsSectionAndLegendsInEveryFinishItIsShownIn)
{
    for (int finish : { 0, 1, 7, 14 })
    {
        setTheme (finish);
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
