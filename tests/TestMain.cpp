#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if KZTA_TESTS_ON_A_DISPLAY
 #include <X11/Xlib.h>

// A test that closes a window and opens the next at once can meet X's report of a request about
// the window just destroyed; Xlib's own handler ends the process there. JUCE passes over such
// reports in the stand-alone application, which installs its handlers; a test program is no
// application to JUCE, so it installs this one.
static int passOverXError (Display*, XErrorEvent*)
{
    return 0;
}
#endif

// Every test runs with JUCE initialised and the test's own thread as the message thread, as the
// processor expects of everything but its block callback.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
   #if KZTA_TESTS_ON_A_DISPLAY
    XSetErrorHandler (passOverXError);
   #endif
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
