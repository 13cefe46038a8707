#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// Every factory patch at once, one column per category, in the call-out the preset-name button
// opens. The current program is marked, the cell under the pointer lights, and a click picks.
class PresetBrowser : public juce::Component
{
public:
    PresetBrowser (int currentProgram, std::function<void (int)> onPick);
    ~PresetBrowser() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    struct Entry
    {
        juce::String name;
        int index = 0; // in the factory list
    };

    struct Column
    {
        juce::String category;
        std::vector<Entry> entries;
    };

    // Geometry, in the browser's own pixels.
    static constexpr int columnPitch = 152, rowPitch = 17, firstRowY = 24;
    static juce::Rectangle<int> cellBounds (int column, int row);

    // The factory index under a point, or -1 where a click picks nothing.
    int entryAt (juce::Point<int> position) const;

    std::vector<Column> columns;
    const int currentProgram;
    juce::Point<int> hover { -1, -1 };
    std::function<void (int)> onPick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
