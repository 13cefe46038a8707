#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor
{
// A tile of the module shelf: a module type to rack, or an unracked module. Dragging it reports to
// the editor through the drag callback (phase 0 press, 1 drag, 2 release).
class ShelfTile : public juce::Component
{
public:
    std::function<void (ShelfTile*, int phase, juce::Point<int> screenPosition)> onDrag;
    juce::String dragText;
    juce::String title;
    juce::String subtitle;
};
} // namespace vexlor
