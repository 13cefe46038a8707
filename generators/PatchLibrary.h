#pragma once

#include "engine/VexlorProcessor.h"
#include <functional>

// The patch library: documents / "KZTA 500-V" / "Patches" / category / name.k500v. Every call
// reads the folders afresh; failures come back as empty results, or say why where the player asked
// for something (a save, a load).
namespace vexlor
{
// The eight standard categories, in the order their folders are created.
extern const char* const standardCategories[8];
constexpr const char* userCategory = "My Patches";

// Creates the library folder and the standard category folders. A failure says which folder
// could not be made and why; the callers that only list the library pass over it.
juce::Result ensurePatchFolders();

// The names of every folder inside "Patches" (hidden ones too), sorted ignoring case.
juce::StringArray patchFolders();

// The ".k500v" files directly inside a category that a read would not refuse by their kind and
// size, sorted by name ignoring case. Creates nothing.
juce::Array<juce::File> listPatchFiles (const juce::String& category);

// Every library patch, category by category in the order the library lists them.
juce::Array<juce::File> listAllPatchFiles();

// The category a save goes to: the one given, trimmed, or "My Patches" for a blank one.
juce::String categoryToSaveTo (const juce::String& category);

// The file a patch of this name is saved to in the category (see categoryToSaveTo): the name
// trimmed and made legal. The empty file for a name that leaves no file name or a category that
// is no folder directly inside "Patches".
juce::File libraryPatchFile (const juce::String& category, const juce::String& name);

// Writes the element to libraryPatchFile, replacing a file of that name. A failure says why.
juce::Result savePatchFile (const juce::String& category, const juce::String& name, const juce::XmlElement& element);

// The library's save action: the running state, saved as savePatchFile does. "patchName" stays.
juce::Result saveRunningPatch (VexlorProcessor& processor, const juce::String& category, const juce::String& name);

// True for a path the library may read: a ".k500v" file inside "Patches". A path elsewhere is not
// the library's to open.
bool isLibraryPatchFile (const juce::File& file);

// Reads the state tree a library patch file holds into `patch`. Refused, saying why in the
// player's words, when the file is not a library patch, not a regular file of at most the largest
// state's size, not valid UTF-8, does not parse within the state's bounds or is not a state tree.
juce::Result readPatchFile (const juce::File& file, std::unique_ptr<juce::XmlElement>& patch);

// The root element of a library patch file without its children, for the library's hints: only
// the start of the file is read, up to the end of the root's start tag. Null when the file is
// refused as readPatchFile refuses it, or holds no start tag near its start.
std::unique_ptr<juce::XmlElement> readPatchFileRoot (const juce::File& file);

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
// action. A refused file changes nothing and records nothing, and the result says why.
juce::Result loadLibraryPatch (VexlorProcessor& processor, const juce::File& file, const ScreenLook& look);
} // namespace vexlor
