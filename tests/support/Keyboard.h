#pragma once

#include "support/WindowTest.h"

// Key presses sent through a window, as the X server's would arrive: they reach the component that
// has the keyboard focus in that window and travel up its parents until one takes them.
namespace vexlor::test::keyboard
{
// Gives the component's window the X input focus; false when it never arrives.
inline bool focusWindowOf (juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

    peer->grabFocus();
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    while (! peer->isFocused() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);
    return peer->isFocused();
}

inline void press (juce::Component& inWindow, const juce::KeyPress& key)
{
    if (auto* peer = inWindow.getPeer())
        peer->handleKeyPress (key);
    pumpMessages (20);
}

inline void type (juce::Component& inWindow, const juce::String& text)
{
    for (auto character : text)
        if (auto* peer = inWindow.getPeer())
            peer->handleKeyPress (juce::KeyPress ((int) character, {}, character));
    pumpMessages (20);
}
} // namespace vexlor::test::keyboard
