#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor
{
// A tile of the module shelf: a module type to rack, or an unracked module. Dragging it reports to
// the editor through the drag callback (phase 0 press, 1 drag, 2 release).
class ShelfTile : public juce::Component
{
public:
    ShelfTile (const juce::String& dragText, const juce::String& title, const juce::String& subtitle);

    std::function<void (ShelfTile*, int phase, juce::Point<int> screenPosition)> onDrag;
    juce::String dragText; // "type:" and a type code, or the key of an unracked module
    juce::String title;
    juce::String subtitle;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    static constexpr int width = 150;
    static constexpr int height = 104;

private:
    void report (int phase, const juce::MouseEvent& e);
};
} // namespace vexlor
