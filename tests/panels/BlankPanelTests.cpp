#include "panels/BlankPanel.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

TEST (BlankPanel, hasNoHeaderAndItsTwoHexagonsFollowTheSize)
{
    setTheme (3); // "Neon": a bright accent on a dark face
    for (const auto size : { juce::Point { 300, 432 }, juce::Point { 600, 300 } })
    {
        BlankPanel panel;
        panel.setBounds (0, 0, size.x, size.y);
        panel.onPresetButton = [] (PanelBase*) {};
        TestWindow window (panel);
        const auto image = saveSnapshot (panel, "blank-" + juce::String (size.x) + "x" + juce::String (size.y));

        // Each hexagon has a corner straight above and below its centre, 44 pixels away.
        const auto cx = size.x / 2;
        const auto accent = currentTheme.accent.withAlpha (0.85f);
        const auto onFace = image.getPixelAt (cx, size.y / 2).interpolatedWith (accent.withAlpha (1.0f), 0.85f);
        for (const auto cy : { (float) size.y * 0.30f, (float) size.y * 0.62f })
        {
            EXPECT_TRUE (hasColourNear (image, { cx, juce::roundToInt (cy - 44.0f) + 1 }, onFace, 2, 40)) << size.x;
            EXPECT_TRUE (hasColourNear (image, { cx, juce::roundToInt (cy + 44.0f) - 1 }, onFace, 2, 40)) << size.x;
        }

        // No title, no preset button: the header band is bare face apart from the screws.
        for (int x = 30; x < size.x - 30; ++x)
            ASSERT_LT (colourDistance (image.getPixelAt (x, 18), image.getPixelAt (x, 34)), 12) << "header at x " << x;
    }
}
