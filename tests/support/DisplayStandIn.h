#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor::test
{
// For as long as it lives, JUCE takes the main display to be a smaller one at the same corner:
// the zoom's fit, the editor's size limits and the placing of windows and pop-ups all read the
// display from JUCE's list, which this changes and then restores. The X screen stays as it is,
// so whatever lies within the smaller display lies on it too.
class DisplayStandIn
{
public:
    DisplayStandIn (int width, int height) : saved (displays().displays)
    {
        for (auto& display : displays().displays)
            if (display.isMain)
                display.userArea = display.totalArea = display.totalArea.withSize (width, height);
    }

    ~DisplayStandIn() { displays().displays = saved; }

private:
    // Desktop hands its list out as const, but owns it as any other member.
    static juce::Displays& displays() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    juce::Array<juce::Displays::Display> saved;

    JUCE_DECLARE_NON_COPYABLE (DisplayStandIn)
};
} // namespace vexlor::test
