#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <map>

// The player's patch library in the call-out the LIBRARY button opens: one column per category
// folder, a click loads a patch, a right click offers to move it to the recycle bin, and the row
// along the top saves the running patch under a typed name. It also carries the "Load with saved
// look" switch of the global settings.
class LibraryBrowser : public juce::Component
{
public:
    using LoadCallback = std::function<void (const juce::File&)>;
    // A save says whether it wrote the file, and why not.
    using SaveCallback = std::function<juce::Result (const juce::String& category, const juce::String& name)>;

    LibraryBrowser (LoadCallback onLoad, SaveCallback onSave, const juce::String& currentPatchName,
                    bool loadWithSavedLook, std::function<void (bool)> onLookToggled);
    ~LibraryBrowser() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Reads the categories and their files again; the rows and the size stay. Where the library's
    // folders cannot be made, the browser says why.
    void refresh();

    void onSaveClicked();

    // Geometry, in the browser's own pixels.
    static constexpr int columnPitch = 170, rowPitch = 18, firstRowY = 64;
    static juce::Rectangle<int> cellBounds (int column, int row);

    // The file drawn under a point, or the empty file.
    juce::File fileAt (juce::Point<int> position) const;

    // The hint for a file: its stored name and how it came about, else when it was saved.
    juce::String describe (const juce::File& file);

    int rows = 12;
    juce::StringArray categories;
    std::vector<juce::Array<juce::File>> files;
    juce::Point<int> hover { -1, -1 };
    juce::String hoverText;
    std::map<juce::String, juce::String> descriptionCache;
    juce::String problem; // why the library cannot be shown in full, empty when it can

    juce::TextEditor nameEditor;
    juce::ComboBox categoryBox;
    juce::TextButton saveButton { "SAVE" };
    juce::ToggleButton lookToggle { "Load with saved look" };

    std::function<void (bool)> onLookToggled;
    LoadCallback onLoad;
    SaveCallback onSave;

private:
    void confirmDelete (const juce::File& file);
    void dismissBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryBrowser)
};
