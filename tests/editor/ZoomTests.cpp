#include "support/EditorFixture.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct Zoom : EditorFixture
{
    // Clicks a toolbar button with the mouse, first scrolling the editor to it when the zoomed
    // toolbar is wider than the editor.
    void click (const juce::String& text)
    {
        auto& b = toolbarButton (text);
        auto* viewport = dynamic_cast<juce::Viewport*> (editor->getChildComponent (0));
        const auto inHolder = viewport->getViewedComponent()->getLocalArea (&b, b.getLocalBounds());
        viewport->setViewPosition (juce::jmax (0, inHolder.getX() - 40), 0);
        mouse.click (b, b.getLocalBounds().getCentre().toFloat());
    }

    // A key pressed after a click on the case, as the window would pass it on; true when used.
    bool pressKey (const juce::KeyPress& key)
    {
        mouse.click (editor->getContent(), { 100.0f, 20.0f });
        return editor->getPeer()->handleKeyPress (key);
    }

    // The frame the editor's window reports, or the typical one the zoom assumes where none is known.
    juce::BorderSize<int> windowFrame() const
    {
        if (auto* peer = editor->getPeer())
            if (auto reported = peer->getFrameSizeIfPresent())
                return *reported;
        return { 30, 4, 4, 4 };
    }

    juce::Rectangle<int> userArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    // The resizable window on the screen, with any frame its peer reports around it.
    juce::Rectangle<int> windowOnScreen() const
    {
        auto bounds = resizableWindow->getScreenBounds();
        if (auto* peer = resizableWindow->getPeer())
            if (auto frame = peer->getFrameSizeIfPresent())
                bounds = frame->addedTo (bounds);
        return bounds;
    }

    // Whether the button's text, as the window shows it, ends in a letter of full height (the W of
    // "WINDOW") rather than in the dots of an ellipsis: some ink of the right quarter of the text
    // lies in its upper third.
    bool textEndsInAFullLetter (juce::Button& b, const juce::String& snapshotName)
    {
        const auto image = saveSnapshot (*resizableWindow, snapshotName);
        const auto area = resizableWindow->getLocalArea (&b, b.getLocalBounds()).reduced (2);
        std::map<juce::uint32, int> counts; // the face is the commonest colour there
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        const juce::Colour face (std::max_element (counts.begin(), counts.end(),
                                                   [] (auto& one, auto& other) { return one.second < other.second; })->first);
        const auto inked = [&] (int x, int y) { return colourDistance (image.getPixelAt (x, y), face) > 60; };

        juce::Rectangle<int> ink;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (inked (x, y))
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        for (int y = ink.getY(); y < ink.getY() + ink.getHeight() / 3; ++y)
            for (int x = ink.getRight() - ink.getWidth() / 4; x < ink.getRight(); ++x)
                if (inked (x, y))
                    return true;
        return false;
    }

    // The zoomed content, which the editor shows whole exactly when it is no smaller.
    juce::Rectangle<int> zoomedContent() const
    {
        return { (int) std::lround (editor->getDesignWidth() * editor->getZoom()),
                 (int) std::lround (editor->getDesignHeight() * editor->getZoom()) };
    }
};
} // namespace

TEST_F (Zoom, theZoomButtonsStepByAFactorAndStopAtEitherEnd)
{
    struct Case
    {
        double from;
        const char* button;
        int presses;
        double to;
    };
    const Case cases[] = { { 1.0, "+", 1, 1.15 },      { 1.0, "-", 1, 1.0 / 1.15 }, { 1.0, "+", 7, std::pow (1.15, 7) },
                           { 1.0, "+", 8, 3.0 },       { 0.25, "-", 1, 0.25 },      { 0.26, "-", 1, 0.25 },
                           { 2.9, "+", 1, 3.0 } };

    // A small cabinet with the drawer closed, so that the editor at a low zoom is smaller than
    // the usual minimum size.
    processor->setCabinetSize (4);
    state().setProperty ("shelfOpen", false, nullptr);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + c.button + " x" + juce::String (c.presses));
        state().setProperty ("zoom", c.from, nullptr);
        auto& e = open();
        for (int i = 0; i < c.presses; ++i)
            click (c.button);

        EXPECT_NEAR (e.getZoom(), c.to, 1.0e-9);
        EXPECT_NEAR ((double) state().getProperty ("zoom"), c.to, 1.0e-9);
        EXPECT_EQ (e.getContent().getTransform(), juce::AffineTransform::scale ((float) e.getZoom()));

        // The editor is as large as the zoomed content, within the display less the frame, and
        // can be made no smaller than that content or 320 by 200.
        const int w = (int) std::lround (1544 * e.getZoom()), h = (int) std::lround (498 * e.getZoom());
        const auto frame = windowFrame();
        EXPECT_EQ (e.getWidth(), std::min (w, userArea().getWidth() - frame.getLeftAndRight()));
        EXPECT_EQ (e.getHeight(), std::min (h, userArea().getHeight() - frame.getTopAndBottom()));
        EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), std::min (e.getWidth(), 320));
        EXPECT_EQ (e.getConstrainer()->getMinimumHeight(), std::min (e.getHeight(), 200));
        close();
    }
}

TEST_F (Zoom, theFitZoomFillsTheDisplayLessTheWindowFrame)
{
    struct Case
    {
        int displayWidth, displayHeight; // 0: no display
        int contentWidth, contentHeight;
        double fit;
    };
    const Case cases[] = {
        { 1920, 1040, 2036, 1830, (1040 - 34.0) / 1830 },  // the height decides
        { 1280, 1200, 2036, 498, (1280 - 8.0) / 2036 },    // the width decides
        { 1920, 1200, 1544, 498, (1920 - 8.0) / 1544 },    // above 1: not clamped here
        { 0, 0, 2036, 1830, 1.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.displayWidth) + " by " + juce::String (c.displayHeight));
        juce::Displays::Display display;
        display.userArea = display.totalArea = { 0, 0, c.displayWidth, c.displayHeight };
        const auto* shown = c.displayWidth > 0 ? &display : nullptr;
        EXPECT_NEAR (VexlorEditor::fitZoomFor (shown, { 30, 4, 4, 4 }, c.contentWidth, c.contentHeight), c.fit, 1.0e-12);
    }
    EXPECT_NEAR (VexlorEditor::fitZoomFor (nullptr, {}, 1, 1), 1.0, 0.0);

    // FIT applies the fit of the main display, clamped to the zoom's range.
    processor->setCabinetSize (4);
    state().setProperty ("shelfOpen", false, nullptr);
    state().setProperty ("zoom", 0.5, nullptr);
    auto& e = open();
    click ("FIT");
    EXPECT_GT (e.getFitZoom(), 1.0);
    EXPECT_DOUBLE_EQ (e.getZoom(), std::min (e.getFitZoom(), 3.0));
}

TEST_F (Zoom, fullScreenFillsTheDisplayAndLeavingItRestoresTheZoom)
{
    state().setProperty ("zoom", 0.5, nullptr);
    auto& e = openInResizableWindow();
    auto& full = toolbarButton ("FULL");
    ASSERT_TRUE (full.isEnabled());

    click ("FULL");
    EXPECT_TRUE (resizableWindow->isFullScreen());
    EXPECT_EQ (resizableWindow->getScreenBounds(), userArea());
    EXPECT_EQ (full.getButtonText(), "WINDOW");
    EXPECT_DOUBLE_EQ (e.getZoom(), 0.5) << "the fit follows once the window has its size";

    EXPECT_TRUE (pumpUntil ([&] { return e.getZoom() == juce::jlimit (0.25, 3.0, e.getFitZoom()); }));
    EXPECT_TRUE (resizableWindow->isFullScreen());
    EXPECT_TRUE (textEndsInAFullLetter (full, "zoom-full-screen-window-button")) << "WINDOW is not cut short";

    // Zooming while full screen keeps the window full screen and does not change what leaving it
    // restores.
    click ("+");
    EXPECT_TRUE (resizableWindow->isFullScreen());
    click ("WINDOW");
    EXPECT_FALSE (resizableWindow->isFullScreen());
    EXPECT_EQ (full.getButtonText(), "FULL");
    EXPECT_DOUBLE_EQ (e.getZoom(), 0.5);
    EXPECT_DOUBLE_EQ ((double) state().getProperty ("zoom"), 0.5);
}

TEST_F (Zoom, theFullScreenKeysToggleItAndEveryOtherKeyIsLeftAlone)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier,
               alt = juce::ModifierKeys::altModifier;
    struct Case
    {
        const char* name;
        int keyCode;
        int modifiers;
        bool toggles;
    };
    // Under X11 Ctrl+F arrives as the lower-case letter with Ctrl, Ctrl+Shift+F as the capital.
    const Case cases[] = {
        { "F11", juce::KeyPress::F11Key, 0, true },         { "Ctrl+F", 'f', ctrl, true },
        { "Ctrl+Shift+F", 'F', ctrl | shift, true },        { "Ctrl+Alt+F", 'f', ctrl | alt, true },
        { "Shift+F11", juce::KeyPress::F11Key, shift, false }, { "Ctrl+F11", juce::KeyPress::F11Key, ctrl, false },
        { "Alt+F11", juce::KeyPress::F11Key, alt, false },   { "F", 'f', 0, false },
        { "Ctrl+G", 'g', ctrl, false },
    };

    state().setProperty ("zoom", 0.5, nullptr);
    openInResizableWindow();
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::KeyPress key (c.keyCode, juce::ModifierKeys (c.modifiers), 0);
        EXPECT_EQ (pressKey (key), c.toggles);
        EXPECT_EQ (resizableWindow->isFullScreen(), c.toggles);
        if (c.toggles)
        {
            EXPECT_TRUE (pressKey (key));
            EXPECT_FALSE (resizableWindow->isFullScreen());
        }
    }

    // Outside a resizable window there is no full screen: F11 is taken and does nothing.
    resizableWindow->clearContentComponent();
    resizableWindow.reset();
    editor.reset();
    auto& e = open();
    EXPECT_FALSE (toolbarButton ("FULL").isEnabled());
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::F11Key)));
    pumpMessages (100);
    EXPECT_EQ (toolbarButton ("FULL").getButtonText(), "FULL");
    EXPECT_DOUBLE_EQ (e.getZoom(), 0.5);
}

TEST_F (Zoom, theFitThatFollowsFullScreenLeavesAClosedEditorAlone)
{
    state().setProperty ("zoom", 0.5, nullptr);
    openInResizableWindow();
    click ("FULL");
    ASSERT_TRUE (resizableWindow->isFullScreen());

    resizableWindow->clearContentComponent();
    editor.reset();
    pumpMessages (150);
    EXPECT_DOUBLE_EQ ((double) state().getProperty ("zoom"), 0.5);
}

TEST_F (Zoom, fitAndFullScreenKeepTheWholeWindowAndContentOnTheDisplay)
{
    // The window draws a title bar and a border of its own around the editor, inside what its peer
    // reports; the fit must leave room for both.
    struct Case
    {
        int bays;
        int thenBays; // the case changes under the fitted zoom, as a rolled case size does
    };
    const Case cases[] = { { 4, 24 }, { 12, 24 }, { 24, 4 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bays) + " bays");
        processor->setCabinetSize (c.bays);
        auto& e = openInResizableWindow();
        const auto area = userArea();

        for (const auto* zoomFirst : { "+", "-" })
        {
            SCOPED_TRACE (juce::String ("FIT after ") + zoomFirst);
            click (zoomFirst);
            click (zoomFirst);
            click ("FIT");
            EXPECT_DOUBLE_EQ (e.getZoom(), juce::jlimit (0.25, 3.0, e.getFitZoom()));
            EXPECT_TRUE (area.contains (windowOnScreen())) << windowOnScreen().toString();
            EXPECT_EQ (e.getLocalBounds(), zoomedContent()) << "the whole content shows, nothing scrolls";
            EXPECT_TRUE (windowOnScreen().getWidth() >= area.getWidth() - 1 || windowOnScreen().getHeight() >= area.getHeight() - 1)
                << "the fit fills the display one way";
        }

        processor->setCabinetSize (c.thenBays);
        EXPECT_TRUE (area.contains (windowOnScreen())) << "after the case changed to " << c.thenBays;
        processor->setCabinetSize (c.bays);

        click ("FULL");
        ASSERT_TRUE (pumpUntil ([&] { return e.getZoom() == juce::jlimit (0.25, 3.0, e.getFitZoom()); }));
        EXPECT_EQ (windowOnScreen(), area);
        EXPECT_TRUE (resizableWindow->getLocalArea (&e, e.getLocalBounds()).getBottom() <= resizableWindow->getHeight());
        EXPECT_LE (zoomedContent().getWidth(), e.getWidth());
        EXPECT_LE (zoomedContent().getHeight(), e.getHeight());
        saveSnapshot (*resizableWindow, "zoom-full-screen-" + juce::String (c.bays) + "-bays");

        click ("WINDOW");
        EXPECT_TRUE (area.contains (windowOnScreen())) << windowOnScreen().toString();

        resizableWindow->clearContentComponent();
        resizableWindow.reset();
        editor.reset();
    }
}
