#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if KZTA_TESTS_ON_A_DISPLAY
 #include <X11/Xlib.h>
 #include <iostream>
 #include <string>

namespace
{
bool xErrorOutsideATest = false;

// X reports a request about a window that no longer exists as BadWindow, or as BadDrawable when the
// request drew into it: a test that closes a window and opens the next at once can meet such a
// report about the window just destroyed. JUCE's own application passes over X's reports; a test
// program is no application to JUCE, so it installs this handler, which passes over only those.
// Every other report fails the test that is running, or the whole run when none is.
int reportXError (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;

    char text[160] = {};
    XGetErrorText (display, error->error_code, text, (int) sizeof (text));
    const auto report = std::string ("X error ") + text + " for request " + std::to_string ((int) error->request_code) + "."
                        + std::to_string ((int) error->minor_code) + " on resource " + std::to_string (error->resourceid);

    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        ADD_FAILURE() << report;
    else
    {
        std::cerr << report << " outside any test\n";
        xErrorOutsideATest = true;
    }
    return 0;
}
} // namespace
#endif

// Every test runs with JUCE initialised and the test's own thread as the message thread, as the
// processor expects of everything but its block callback.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
   #if KZTA_TESTS_ON_A_DISPLAY
    XSetErrorHandler (reportXError);
   #endif
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
   #if KZTA_TESTS_ON_A_DISPLAY
    if (xErrorOutsideATest)
        result = 1;
   #endif
    return result;
}
