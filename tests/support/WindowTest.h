#pragma once

#include "panels/VexlorLookAndFeel.h"
#include <juce_gui_basics/juce_gui_basics.h>

// Support for tests that put real components in a real window: the window, a mouse that sends
// events through the window's peer as the X server's would arrive, and PNG snapshots kept in the
// build folder.
namespace vexlor::test
{
// Dispatches the message thread's pending messages (timers, async updates, window events) for a
// while; tests run on the message thread and have no event loop of their own.
void pumpMessages (int milliseconds = 0);

// A top-level window on the desktop showing one component at its origin, sized to it and drawn
// with the program's look-and-feel (a component with a look-and-feel of its own keeps it).
class TestWindow
{
public:
    explicit TestWindow (juce::Component& content);
    ~TestWindow();

    juce::Component& getWindow() noexcept { return window; }
    VexlorLookAndFeel& getLookAndFeel() noexcept { return lookAndFeel; }

private:
    VexlorLookAndFeel lookAndFeel;
    juce::Component window;
    juce::Component& content;
};

// The mouse, driven at coordinates of any component inside a window. Gestures lie far enough
// apart in time that two of them never make a double click, unless doubleClick asks for one.
class Mouse
{
public:
    void move (juce::Component& target, juce::Point<float> at);
    void press (juce::Component& target, juce::Point<float> at,
                juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier,
                juce::ModifierKeys keys = {});
    void drag (juce::Component& target, juce::Point<float> at);
    void release (juce::Component& target, juce::Point<float> at);

    void click (juce::Component& target, juce::Point<float> at,
                juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys keys = {});
    void rightClick (juce::Component& target, juce::Point<float> at);
    void altClick (juce::Component& target, juce::Point<float> at);
    void doubleClick (juce::Component& target, juce::Point<float> at,
                      juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);

    // Press at from, drag there in steps, release at to.
    void dragFromTo (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps = 8);

private:
    void send (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int millisecondsLater);

    juce::ModifierKeys buttonsDown, keysDown;
};

// Renders the component (with its children) as it would appear on screen and saves it as
// <name>.png in the snapshot folder; returns the image for pixel checks.
juce::Image saveSnapshot (juce::Component& component, const juce::String& name);

// What the screen shows within the area (the main display's when empty): every window of the
// program, the editor's and its pop-ups', drawn where it lies and at its own scale, the front
// ones over the others. Saved as <name>.png like a snapshot.
juce::Image saveScreenSnapshot (const juce::String& name, juce::Rectangle<int> area = {});
juce::File snapshotFolder();

// The largest difference of the red, green and blue channels; alpha is ignored.
int colourDistance (juce::Colour a, juce::Colour b);

// Whether some pixel within radius of the point is within tolerance of the colour: anti-aliased
// lines land on neighbouring pixels.
bool hasColourNear (const juce::Image& image, juce::Point<int> at, juce::Colour colour, int radius = 1,
                    int tolerance = 24);

// Whether a thin line of the ink colour passes within radius of the point: some pixel there has
// moved at least half-way from the background (the pixel at backgroundAt) towards the ink.
bool isInkedNear (const juce::Image& image, juce::Point<int> at, juce::Colour ink, juce::Point<int> backgroundAt,
                  int radius = 1);
} // namespace vexlor::test
