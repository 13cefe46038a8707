/*
 * Checks the process-wide theme state (finish, cable set, derived colours, change counter, Aurora
 * drift) and the look-and-feel that paints with it. The table tests call setTheme and setCableWay,
 * then compare currentTheme with the row it was built from. The drawing tests render real sliders
 * and buttons and judge the pixels by colour distance or contrast. The look-and-feel holds its own
 * widget colours, so applyThemeColours has to follow setTheme before they are read. The fixture
 * resets finish and cable set around each test, so that one test's choice does not leak into the
 * next.
 */
#include "panels/Controls.h"
#include "panels/Theme.h"
#include "panels/VexlorLookAndFeel.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>
#include <map>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

std::array<juce::Colour, 6> coloursOf (const std::array<juce::uint32, 6>& set)
{
    std::array<juce::Colour, 6> colours;
    for (size_t i = 0; i < set.size(); ++i)
        colours[i] = colour (set[i]);
    return colours;
}

// The theme is process-wide: every test starts from finish 0 with the finish's own cables.
struct Themes : ::testing::Test
{
    // Resets the cable set as well as the finish, because a chosen set outlives setTheme: with set
    // 3 left over, finish 0 would come up with set 3's cables. setTheme also reloads currentGloss
    // from the row, which undoes the tests that write that global directly.
    void SetUp() override
    {
        setCableWay (0);
        setTheme (0);
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F (Themes, indicesOutsideTheTablesAreClampedToTheirEnds)
{
    const std::tuple<int, int, const char*> finishes[] = {
        { -3, 0, "Classic Silver" }, { 0, 0, "Classic Silver" }, { 16, 16, "Abduction Beam" }, { 40, 16, "Abduction Beam" },
    };
    for (const auto& [asked, chosen, name] : finishes)
    {
        setTheme (asked);
        EXPECT_EQ (currentThemeIndex, chosen) << asked;
        EXPECT_STREQ (themeTable[(size_t) currentThemeIndex].name, name);
        EXPECT_EQ (currentTheme.faceTop, colour (themeTable[(size_t) chosen].faceTop));
    }

    const std::pair<int, int> cableWays[] = { { -1, 0 }, { 0, 0 }, { 6, 6 }, { 9, 6 } };
    for (const auto& [asked, chosen] : cableWays)
    {
        setCableWay (asked);
        EXPECT_EQ (currentCableWay, chosen) << asked;
    }
    EXPECT_STREQ (cableColourSets[6].name, "Copper + ice");
    EXPECT_EQ (currentTheme.cableColours, coloursOf (cableColourSets[6].colours));

    // -1 clamps to 0, which stands for no override. The finish is still 16 from the last pass of
    // the first loop (40 clamped), so row 16 supplies the expected cables.
    setCableWay (-1);
    EXPECT_EQ (currentTheme.cableColours, coloursOf (themeTable[16].cableColours)) << "set 0 is the finish's own";
}

TEST_F (Themes, everyFinishWithEveryCableSetCanBeApplied)
{
    for (int finish = 0; finish < numThemes; ++finish)
    {
        // Each finish begins with the last cable set of the one before still chosen. Way 0 of
        // finish 1 therefore starts from set 6, and the check shows that the finish's own cables
        // come back.
        for (int way = 0; way < numCableColourSets; ++way)
        {
            setTheme (finish);
            setCableWay (way);
            const auto& row = themeTable[(size_t) finish];
            const auto& t = currentTheme;
            SCOPED_TRACE (juce::String (row.name) + " with cable set " + juce::String (way));

            EXPECT_EQ (t.faceMid, colour (row.faceTop).interpolatedWith (colour (row.faceBottom), 0.5f));
            EXPECT_EQ (t.jackCvColour, colour (row.jackCvColour));
            // These three caps are derived from other columns: the gate colour moved 45% of the
            // way to a fixed red, the case text darkened, and the detail colour darkened more
            // strongly. Editing those columns changes the caps too.
            EXPECT_EQ (t.capColour1, colour (row.gateColour).interpolatedWith (colour (0xffb43a32), 0.45f));
            EXPECT_EQ (t.capColour2, colour (row.caseText).darker (0.18f));
            EXPECT_EQ (t.capColour3, colour (row.detail).darker (0.35f));
            EXPECT_EQ (t.signalColourB, colour (row.signalColourB));
            EXPECT_EQ (currentGloss, row.gloss);
            EXPECT_EQ (currentTextureKind, row.textureKind);
            EXPECT_EQ (t.cableColours, coloursOf (way == 0 ? row.cableColours : cableColourSets[(size_t) way].colours));
        }
    }
}

TEST_F (Themes, aChosenCableSetSurvivesAFinishChangeAndSetZeroRestoresTheFinishsOwn)
{
    // The set is chosen before the finish on purpose: setTheme (9) loads a new row and must keep
    // set 3 in place of that row's cables.
    setCableWay (3);
    setTheme (9);
    EXPECT_EQ (currentCableWay, 3);
    EXPECT_EQ (currentTheme.cableColours, coloursOf (cableColourSets[3].colours));

    setCableWay (0);
    EXPECT_EQ (currentTheme.cableColours, coloursOf (themeTable[9].cableColours));
}

TEST_F (Themes, everyFinishChangeMovesTheCounterEvenToTheSameFinishButACableSetNever)
{
    // Read as a starting value because SetUp's own setTheme has already moved the counter; only
    // the difference counts.
    const auto start = themeChangeCounter;
    setTheme (4);
    setTheme (4);
    EXPECT_EQ (themeChangeCounter, start + 2);
    setCableWay (2);
    setCableWay (0);
    EXPECT_EQ (themeChangeCounter, start + 2);
}

TEST_F (Themes, auroraDriftsSevenColoursOnACycleOf720TicksAndLeavesTheRestAlone)
{
    setTheme (auroraThemeIndex);
    // This has to be a copy: stepAurora changes currentTheme in place, and a reference would
    // compare the new colours with themselves.
    const auto before = currentTheme;
    const auto counter = themeChangeCounter;
    const auto phase = auroraPhase;

    stepAurora();
    const auto& t = currentTheme;
    for (auto drifting : { &CurrentTheme::knobCap, &CurrentTheme::accent, &CurrentTheme::jackCvColour,
                           &CurrentTheme::detail, &CurrentTheme::gateColour, &CurrentTheme::signalColourA,
                           &CurrentTheme::signalColourB })
        EXPECT_NE (t.*drifting, before.*drifting);
    for (auto fixed : { &CurrentTheme::faceTop, &CurrentTheme::text, &CurrentTheme::legend, &CurrentTheme::capColour1,
                        &CurrentTheme::capColour2, &CurrentTheme::capColour3 })
        EXPECT_EQ (t.*fixed, before.*fixed) << "capColour1 does not follow the drifting gate colour";
    EXPECT_EQ (t.cableColours, before.cableColours);
    EXPECT_EQ (themeChangeCounter, counter);

    const auto afterOneTick = currentTheme;
    // Starts at 1 because one tick has already run: 1 + 719 = 720 ticks bring the phase back to
    // where it began, within rounding. The tick after the loop is number 721 and must look like
    // number 1.
    for (int i = 1; i < 720; ++i)
        stepAurora();
    EXPECT_NEAR (auroraPhase, phase, 1.0e-3);
    stepAurora();
    EXPECT_LE (colourDistance (currentTheme.accent, afterOneTick.accent), 2) << "one full cycle later";
}

TEST_F (Themes, theLookAndFeelTakesTheWidgetColoursFromTheFinish)
{
    VexlorLookAndFeel lookAndFeel;

    // Menu highlight text is black or white, whichever reads better on the accent: black on
    // Blueprint's white and Hull Plating's orange, white on Classic Silver's blue.
    for (const auto& [finish, highlightText] : { std::pair { 4, juce::Colours::black }, std::pair { 13, juce::Colours::black },
                                                 std::pair { 0, juce::Colours::white } })
    {
        setTheme (finish);
        // Without this call the look-and-feel would still hand out the colours of the finish
        // applied before.
        lookAndFeel.applyThemeColours();
        const auto& t = currentTheme;
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), highlightText);
        EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), t.faceTop.brighter (0.1f));
        EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId), t.faceTop.brighter (0.1f).darker (0.04f));
        EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonOnColourId), t.gateColour);
        EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), t.legend);
        EXPECT_EQ (lookAndFeel.findColour (juce::BubbleComponent::backgroundColourId), t.faceBottom.darker (0.35f));
    }
}

TEST_F (Themes, theLookAndFeelDrawsTextInAFaceThatHoldsTheArrowsAndTriangles)
{
    VexlorLookAndFeel lookAndFeel;
    const juce::Font font (12.0f);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "DejaVu Sans");

    // U+25C2, U+25B8, U+25BE, U+2190: the sidebar and menu arrows.
    for (const auto* glyph : { "\u25c2", "\u25b8", "\u25be", "\u2190" })
    {
        juce::GlyphArrangement arrangement;
        // fromUTF8 is needed because juce::String's plain char constructor expects ASCII, while
        // each of these characters takes three bytes.
        arrangement.addLineOfText (font, juce::String::fromUTF8 (glyph), 0.0f, 0.0f);
        juce::Path outline;
        arrangement.createPath (outline);
        EXPECT_FALSE (outline.isEmpty()) << glyph;
    }
}

TEST_F (Themes, theCapRoleChoosesTheKnobCapAndUnknownRolesGetTheDefaultCap)
{
    // In "Classic Silver" the five cap colours lie apart. Without gloss, the cap's shading passes
    // through its own colour half-way along the gradient, outside the boss: there the pixel comes
    // nearest the chosen cap colour.
    currentGloss = 0.0f;
    const auto& t = currentTheme;
    // Entries 0 to 4 are the five caps to tell apart. Role 7 has no cap of its own, so it expects
    // the same colour as role 0.
    const std::pair<int, juce::Colour> roles[] = {
        { 0, t.knobCap }, { 1, t.capColour1 }, { 2, t.capColour2 }, { 3, t.capColour3 }, { 4, t.gateColour }, { 7, t.knobCap },
    };

    for (const auto& [role, expected] : roles)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.getProperties().set ("caprole", role);
        slider.setBounds (0, 0, 80, 80);
        TestWindow window (slider);
        const auto image = saveSnapshot (slider, "knob-cap-role-" + juce::String (role));

        // Centre (40, 40), cap radius 30.4, boss radius 17.5, gradient from (25, 22) to (58, 64).
        const auto probe = image.getPixelAt (52, 22);
        // The probe lies 12 right of the centre and 18 above it, about 21.6 away: outside the boss
        // at 17.5 and inside the cap at 30.4. Picking the nearest of five colours tolerates the
        // shading, where an exact match would not. The search leaves out the last entry because
        // its colour repeats entry 0.
        int nearest = 0;
        for (int i = 1; i < 5; ++i)
            if (colourDistance (probe, roles[i].second) < colourDistance (probe, roles[nearest].second))
                nearest = i;
        EXPECT_EQ (roles[nearest].second, expected) << "cap role " << role;
    }
}

TEST_F (Themes, glossShowsOnlyAbove001AndATinyKnobDrawsWithoutFailing)
{
    // Draws one knob at the given gloss and size. It writes currentGloss directly, past setTheme,
    // so the finish's own gloss plays no part until the fixture resets it.
    auto render = [] (float gloss, int size)
    {
        currentGloss = gloss;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setBounds (0, 0, size, size);
        TestWindow window (slider);
        return slider.createComponentSnapshot (slider.getLocalBounds());
    };

    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    const auto none = render (0.0f, 60);
    EXPECT_TRUE (same (none, render (0.01f, 60)));
    EXPECT_FALSE (same (none, render (0.5f, 60)));

    // Nothing is expected of these pictures; the point is that painting gets through with little
    // or no room for a cap.
    for (int size : { 0, 1, 3, 4 })
        render (0.5f, size);
}

TEST_F (Themes, aLitButtonsTextReadsInEveryFinishAndAcrossTheAuroraDrift)
{
    // The contrast measure on known pairs: the finishes whose text vanished on a lit button.
    const std::tuple<int, float> faded[] = { { 1, 2.47f }, { 2, 1.97f }, { 3, 1.23f },  { 4, 1.58f },  { 5, 1.99f }, { 8, 2.24f },
                                             { 11, 1.73f }, { 13, 1.97f }, { 14, 1.27f }, { 15, 2.52f }, { 16, 1.10f } };
    // These ratios of text to gate colour all lie below 3, the limit used further down, so the
    // finish's own text will not do on its plain gate colour. Finish 16 is the lowest at 1.10,
    // where the two are almost equally bright.
    for (const auto& [finish, contrast] : faded)
        EXPECT_NEAR (contrastRatio (colour (themeTable[(size_t) finish].text), colour (themeTable[(size_t) finish].gateColour)),
                     contrast, 0.01f) << themeTable[(size_t) finish].name;
    EXPECT_FLOAT_EQ (contrastRatio (juce::Colours::black, juce::Colours::white), 21.0f);
    EXPECT_FLOAT_EQ (contrastRatio (colour (0xff808080), colour (0xff808080)), 1.0f);

    VexlorLookAndFeel lookAndFeel;
    juce::TextButton lit ("RUN");
    lit.setLookAndFeel (&lookAndFeel);
    lit.setBounds (0, 0, 50, 22);
    lit.setToggleState (true, juce::dontSendNotification);

    // Face and text are read from the picture, three times enlarged so that the text's strokes
    // cover whole pixels: the face is the commonest colour inside the button, the text the pixel
    // farthest from it.
    const auto check = [&] (const juce::String& what, bool keep)
    {
        SCOPED_TRACE (what);
        if (keep)
            saveSnapshot (lit, "button-lit-" + what.replace (" ", "-").toLowerCase());
        // At three times the size the button is 150 by 66 pixels. The 9-pixel margin in the loops
        // is 3 button pixels on each side and keeps the border and corners out of the count.
        const auto big = lit.createComponentSnapshot (lit.getLocalBounds(), true, 3.0f);
        std::map<juce::uint32, int> counts;
        for (int y = 9; y < big.getHeight() - 9; ++y)
            for (int x = 9; x < big.getWidth() - 9; ++x)
                ++counts[big.getPixelAt (x, y).getARGB()];
        const juce::Colour face (std::max_element (counts.begin(), counts.end(),
                                                   [] (auto& a, auto& b) { return a.second < b.second; })->first);
        // Starting from the face means that a button without visible text ends with ink equal to
        // face, a ratio of 1, and fails the contrast check.
        juce::Colour ink = face;
        for (int y = 9; y < big.getHeight() - 9; ++y)
            for (int x = 9; x < big.getWidth() - 9; ++x)
                if (colourDistance (big.getPixelAt (x, y), face) > colourDistance (ink, face))
                    ink = big.getPixelAt (x, y);

        EXPECT_GE (contrastRatio (ink, face), 3.0f) << "ink " << ink.toString() << " on " << face.toString();
        const auto text = currentTheme.text;
        // The rule expected of the drawing, applied to the face as measured: the finish's text
        // from a contrast of 3 upwards, otherwise black or white. The distance of 8 leaves room
        // for blending at the edges of the strokes.
        const auto expected = contrastRatio (text, face) >= 3.0f ? text : blackOrWhiteOn (face);
        EXPECT_LE (colourDistance (ink, expected), 8) << "the finish's own text colour where it reads";
    };

    for (int finish = 0; finish < numThemes; ++finish)
    {
        setTheme (finish);
        lookAndFeel.applyThemeColours();
        check (themeTable[(size_t) finish].name, true);
    }

    // The drift moves the gate colour every tick, but a lit button keeps the colour the finish gave
    // the look-and-feel, and its text the ink chosen for it, through the whole cycle.
    setTheme (auroraThemeIndex);
    // Called once, before the drift starts. Calling it inside the loop would pass the drifting
    // gate colour on to the button, and litFace would no longer match.
    lookAndFeel.applyThemeColours();
    const auto litFace = lit.findColour (juce::TextButton::buttonOnColourId);
    for (int tick = 0; tick < 720; ++tick)
    {
        stepAurora();
        EXPECT_EQ (lit.findColour (juce::TextButton::buttonOnColourId), litFace) << "tick " << tick;
        check ("Aurora tick " + juce::String (tick), false);
    }
    // Detaches the button while lookAndFeel is still alive, in keeping with JUCE's rule that no
    // component may refer to a destroyed look-and-feel.
    lit.setLookAndFeel (nullptr);
}
