/*
 * Puts components into a real desktop window, plays mouse gestures at them and turns what they
 * draw into images for pixel checks. A TestWindow has to exist first, because its desktop peer is
 * what Mouse delivers events to. Each gesture ends in Mouse::send, which advances one clock shared
 * by all Mouse objects. A press stores its buttons and keys for the drags and the release that
 * follow it. Snapshots are written as PNG and also returned, so the colour checks at the end can
 * read their pixels.
 */
#include "support/WindowTest.h"
#include <gtest/gtest.h>

namespace juce
{
// The step of JUCE's own dispatch loop, which JUCE builds without modal loops do not expose.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace vexlor::test
{
namespace
{
// Event times come from one clock that only moves forward, so JUCE's click counting sees the
// gestures exactly as the tests space them.
juce::int64 eventClock = juce::Time::currentTimeMillis();
constexpr int betweenGestures = 1000; // beyond JUCE's double-click time
constexpr int withinGesture = 20;
} // namespace

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    // The body runs before the time is checked, so the default of 0 milliseconds still empties the
    // queue once, without sleeping.
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        if (milliseconds > 0)
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

// The content is neither owned nor moved, so it must outlive this object. The window reaches to
// the content's right and bottom edges: content of 200 x 100 at (10, 5) gives a window of 210 x
// 105. The minimum of 1 keeps content without a size from making an empty window.
TestWindow::TestWindow (juce::Component& shown) : content (shown)
{
    window.setLookAndFeel (&lookAndFeel);
    window.addAndMakeVisible (content);
    window.setBounds (content.getBounds().withPosition (0, 0).withWidth (juce::jmax (1, content.getRight()))
                          .withHeight (juce::jmax (1, content.getBottom())));
    window.setOpaque (true);
    // Creates the peer, without which Mouse::send can only report a failure.
    window.addToDesktop (0);
    window.setVisible (true);
    pumpMessages();
}

TestWindow::~TestWindow()
{
    window.removeFromDesktop();
    // The content belongs to the caller, so it is detached, not deleted, and stops inheriting a
    // look-and-feel that is about to be destroyed.
    window.removeChildComponent (&content);
    window.setLookAndFeel (nullptr);
}

void Mouse::send (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int millisecondsLater)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
    {
        // Marks the test as failed but lets it run on; the event is dropped and the clock stays
        // where it was.
        ADD_FAILURE() << "the mouse target is not in a window";
        return;
    }

    eventClock += millisecondsLater;
    // Keyboard modifiers reach JUCE's mouse through this global, as the X event handler sets it.
    juce::ModifierKeys::currentModifiers = mods;
    // The peer expects positions relative to its own top-level component, not to the target.
    const auto inPeer = peer->getComponent().getLocalPoint (&target, at);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            eventClock);
}

void Mouse::move (juce::Component& target, juce::Point<float> at)
{
    send (target, at, keysDown, withinGesture);
}

void Mouse::press (juce::Component& target, juce::Point<float> at, juce::ModifierKeys buttons, juce::ModifierKeys keys)
{
    // Kept because drag and release take no modifiers of their own.
    buttonsDown = buttons;
    keysDown = keys;
    send (target, at, keys, betweenGestures); // arrive where the press happens, then press
    send (target, at, keys.withFlags (buttons.getRawFlags()), withinGesture);
}

void Mouse::drag (juce::Component& target, juce::Point<float> at)
{
    send (target, at, keysDown.withFlags (buttonsDown.getRawFlags()), withinGesture);
}

void Mouse::release (juce::Component& target, juce::Point<float> at)
{
    // A last move with the buttons still held brings the drag to the release point; the event
    // without buttons then becomes the mouse-up. The keys are cleared only after that, so the
    // mouse-up still carries them.
    send (target, at, keysDown.withFlags (buttonsDown.getRawFlags()), withinGesture);
    buttonsDown = {};
    send (target, at, keysDown, 0);
    keysDown = {};
    juce::ModifierKeys::currentModifiers = {};
}

void Mouse::click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys buttons, juce::ModifierKeys keys)
{
    press (target, at, buttons, keys);
    release (target, at);
}

void Mouse::rightClick (juce::Component& target, juce::Point<float> at)
{
    click (target, at, juce::ModifierKeys::rightButtonModifier);
}

void Mouse::altClick (juce::Component& target, juce::Point<float> at)
{
    click (target, at, juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::altModifier);
}

void Mouse::doubleClick (juce::Component& target, juce::Point<float> at, juce::ModifierKeys buttons)
{
    click (target, at, buttons);
    // Calling press again would add 1000 ms and split the pair. Sent directly, the second press
    // comes 40 ms after the first: 20 for the release, 20 for itself.
    buttonsDown = buttons;
    send (target, at, buttons, withinGesture);
    release (target, at);
}

void Mouse::dragFromTo (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps)
{
    press (target, from);
    // From (0, 0) to (80, 40) in 8 steps, the first drag lands on (10, 5) and the last exactly on
    // the end point.
    for (int i = 1; i <= steps; ++i)
        drag (target, from + (to - from) * ((float) i / (float) steps));
    release (target, to);
}

juce::File snapshotFolder()
{
    return juce::File (KZTA_SNAPSHOT_DIR);
}

namespace
{
// Keeps the picture as <name>.png in the snapshot folder and hands it back.
juce::Image keep (const juce::Image& image, const juce::String& name)
{
    const auto folder = snapshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // A FileOutputStream appends to an existing file, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        ADD_FAILURE() << "could not write " << file.getFullPathName();
    return image;
}
} // namespace

juce::Image saveSnapshot (juce::Component& component, const juce::String& name)
{
    return keep (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), name);
}

juce::Image saveScreenSnapshot (const juce::String& name, juce::Rectangle<int> area)
{
    auto& desktop = juce::Desktop::getInstance();
    if (area.isEmpty())
        area = desktop.getDisplays().getPrimaryDisplay()->totalArea;

    // Cleared to black, which remains wherever no window is drawn.
    juce::Image screen (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (screen);
        // The desktop lists its windows from the back to the front.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);
            if (! window->isVisible())
                continue;
            // A window that follows the global scale gets 1 here; one with its own factor of 1.5
            // under a global 1 is rendered at 1.5 times its size.
            const auto scale = window->getDesktopScaleFactor() / desktop.getGlobalScaleFactor();
            const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, scale);
            // Relative to the area's corner: a window at (150, 80) in an area starting at (100,
            // 50) is drawn at (50, 30).
            const auto at = window->localPointToGlobal (juce::Point<int>()) - area.getPosition();
            g.drawImageAt (picture, at.x, at.y);
        }
    }
    return keep (screen, name);
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

// Searches a square, 3 x 3 pixels for radius 1. Positions outside the image are skipped, so a
// point far outside gives false.
bool hasColourNear (const juce::Image& image, juce::Point<int> at, juce::Colour colour, int radius, int tolerance)
{
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x)
            if (image.getBounds().contains (x, y) && colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;
    return false;
}

bool isInkedNear (const juce::Image& image, juce::Point<int> at, juce::Colour ink, juce::Point<int> backgroundAt,
                  int radius)
{
    const auto background = image.getPixelAt (backgroundAt.x, backgroundAt.y);
    // Doubling the distance below avoids rounding a half. For black ink on white the contrast is
    // 255, so grey 127 counts as ink (254) and grey 128 does not (256). The ink must differ from
    // the background: at contrast 0 a bare background pixel would already match.
    const auto contrast = colourDistance (background, ink);
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x)
            if (image.getBounds().contains (x, y) && 2 * colourDistance (image.getPixelAt (x, y), ink) <= contrast)
                return true;
    return false;
}
} // namespace vexlor::test
