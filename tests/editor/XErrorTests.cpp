#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <X11/Xlib.h> // after the tests' own headers: it defines None

// The editor tests run on a display whose error reports reach the test program's own handler: a
// report about a window already destroyed is passed over, every other one fails the test.
namespace
{
// A connection of its own, so that the requests below meet X as the program's windows' requests do.
struct Connection
{
    Display* display = XOpenDisplay (nullptr);
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // A window that exists, and one that no longer does.
    Window liveWindow()
    {
        return XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    }
    Window destroyedWindow()
    {
        const auto window = liveWindow();
        XDestroyWindow (display, window);
        XSync (display, False);
        return window;
    }
};
} // namespace

TEST (XErrors, aRequestAboutADestroyedWindowIsPassedOverAndEveryOtherErrorFailsTheTest)
{
    Connection x;
    ASSERT_NE (x.display, nullptr);

    // Drawing into a destroyed window and asking after it: reports the program may meet when it
    // closes one window and opens the next.
    const auto gone = x.destroyedWindow();
    XMapWindow (x.display, gone);
    XClearWindow (x.display, gone);
    XFillRectangle (x.display, gone, DefaultGC (x.display, DefaultScreen (x.display)), 0, 0, 4, 4);
    XSync (x.display, False);

    // Real faults of a request: an atom that does not exist, a window unfit for the request.
    EXPECT_NONFATAL_FAILURE (
        {
            if (auto* name = XGetAtomName (x.display, (Atom) 0x7fffff))
                XFree (name);
            XSync (x.display, False);
        },
        "BadAtom");
    EXPECT_NONFATAL_FAILURE (
        {
            const auto window = x.liveWindow();
            XSetInputFocus (x.display, window, RevertToParent, CurrentTime); // not mapped: BadMatch
            XSync (x.display, False);
            XDestroyWindow (x.display, window);
        },
        "BadMatch");
}
