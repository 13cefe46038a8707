#pragma once

#include "engine/VexlorProcessor.h"
#include <functional>

// The patch library: documents / "KZTA 500-V" / "Patches" / category / name.k500v. Every call
// reads the folders afresh; failures are silent and come back as empty results.
namespace vexlor
{
// The eight standard categories, in the order their folders are created.
extern const char* const standardCategories[8];
constexpr const char* userCategory = "My Patches";

// Creates the library folder and the standard category folders; failures are ignored.
void ensurePatchFolders();

// The names of every folder inside "Patches" (hidden ones too), sorted ignoring case.
juce::StringArray patchFolders();

// The ".k500v" files directly inside a category, sorted by name ignoring case. Creates nothing.
juce::Array<juce::File> listPatchFiles (const juce::String& category);

// Every library patch, category by category in the order the library lists them.
juce::Array<juce::File> listAllPatchFiles();

// Writes the element into the category (blank: "My Patches") under the name, replacing a file of
// that name. Returns the file, or the empty file when nothing was written.
juce::File savePatchFile (const juce::String& category, const juce::String& name, const juce::XmlElement& element);

// The library's save action: the running state, saved as savePatchFile does. "patchName" stays.
juce::File saveRunningPatch (VexlorProcessor& processor, const juce::String& category, const juce::String& name);

// True for a file the library may read: an existing regular ".k500v" file inside "Patches". A
// device or a pipe would block the reader, a path elsewhere is not the library's to open.
bool isLibraryPatchFile (const juce::File& file);

// The state tree a library patch file holds; null when the file is not a library patch, does not
// parse or is not a state tree.
std::unique_ptr<juce::XmlElement> readPatchFile (const juce::File& file);

// The panel finish and cable colours on screen, which loading a patch keeps or replaces. The
// editor supplies them; a missing function leaves that part of the look alone.
struct ScreenLook
{
    std::function<int()> finish;             // index of the finish on screen
    std::function<int()> cableSet;           // index of the cable colour set on screen
    std::function<void (int)> showFinish;    // sets the finish (clamped) and applies its colours
    std::function<void (int)> showCableSet;
};

// Applies a patch file's state, then its look or the look on screen as "loadWithSavedLook" says,
// names the patch after the file and gives it its category as the idea when it has none. Meant
// to run inside the processor's undoable call. Returns true when the look on screen changed.
bool loadPatchIntoProcessor (VexlorProcessor& processor, const juce::XmlElement& element,
                             const juce::File& file, const ScreenLook& look);

// The library's load action: reads the file and, when it holds a patch, loads it as one undoable
// action. Returns false, changing nothing and recording nothing, when the file is refused.
bool loadLibraryPatch (VexlorProcessor& processor, const juce::File& file, const ScreenLook& look);
} // namespace vexlor
