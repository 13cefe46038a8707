#include "generators/PatchLibrary.h"
#include "engine/PatchFiles.h"
#include "engine/StateXml.h"
#include "generators/GlobalSettings.h"
#include <filesystem>

namespace vexlor
{
const char* const standardCategories[8] = { "Melodic", "Sequences", "Songlines", "Rhythmic",
                                            "Atmospheric", "FX", "Spectral", userCategory };

namespace
{
constexpr const char* patchExtension = ".k500v";

// The folder of a category: one folder directly inside "Patches", never a path that leaves it.
juce::File categoryFolder (const juce::String& category)
{
    const auto patches = getPatchesFolder();
    const auto folder = patches.getChildFile (category);
    return folder.getParentDirectory() == patches ? folder : juce::File();
}

std::filesystem::path normalPath (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString()).lexically_normal();
}
} // namespace

void ensurePatchFolders()
{
    const auto patches = getPatchesFolder();
    for (const auto* category : standardCategories)
        patches.getChildFile (category).createDirectory();
}

juce::StringArray patchFolders()
{
    ensurePatchFolders();

    juce::StringArray names;
    for (const auto& folder : getPatchesFolder().findChildFiles (juce::File::findDirectories, false))
        names.add (folder.getFileName());

    names.sort (true);
    return names;
}

juce::Array<juce::File> listPatchFiles (const juce::String& category)
{
    const auto folder = categoryFolder (category);
    if (! folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + patchExtension);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0;
    });
    return files;
}

juce::Array<juce::File> listAllPatchFiles()
{
    juce::Array<juce::File> files;
    for (const auto& category : patchFolders())
        files.addArray (listPatchFiles (category));
    return files;
}

juce::File savePatchFile (const juce::String& category, const juce::String& name, const juce::XmlElement& element)
{
    // A name with nothing a file name may hold ("???", "..") saves nothing, as a blank one.
    const auto fileName = legalPatchFileName (name.trim());
    if (fileName.isEmpty())
        return {};

    ensurePatchFolders();

    const auto trimmedCategory = category.trim();
    const auto folder = categoryFolder (trimmedCategory.isEmpty() ? juce::String (userCategory) : trimmedCategory);
    if (folder == juce::File())
        return {};

    folder.createDirectory();

    // writeTo goes through a temporary file beside the target, so a failed write keeps the old file.
    const auto file = folder.getChildFile (fileName + patchExtension);
    return element.writeTo (file) ? file : juce::File();
}

juce::File saveRunningPatch (VexlorProcessor& processor, const juce::String& category, const juce::String& name)
{
    if (auto xml = processor.createStateXml())
        return savePatchFile (category, name, *xml);
    return {};
}

bool isLibraryPatchFile (const juce::File& file)
{
    const auto path = normalPath (file);
    const auto patches = normalPath (getPatchesFolder());

    // Inside means below "Patches" on the path as written, with every ".." already resolved.
    const auto [patchesEnd, pathPosition] = std::mismatch (patches.begin(), patches.end(), path.begin(), path.end());
    if (patchesEnd != patches.end() || pathPosition == path.end() || path.filename().empty())
        return false;

    std::error_code error;
    return path.extension() == patchExtension && std::filesystem::is_regular_file (path, error);
}

std::unique_ptr<juce::XmlElement> readPatchFile (const juce::File& file)
{
    if (! isLibraryPatchFile (file))
        return {};

    auto xml = stateXml::parseText (file.loadFileAsString());
    // Tag names are compared exactly: JUCE's hasTagName ignores case.
    if (xml == nullptr || xml->getTagName() != "PARAMS")
        return {};

    return xml;
}

bool loadPatchIntoProcessor (VexlorProcessor& processor, const juce::XmlElement& element,
                             const juce::File& file, const ScreenLook& look)
{
    const bool withLook = getLoadWithSavedLook();
    const int theme = element.getIntAttribute ("theme", -1);
    const int cableWay = element.getIntAttribute ("cableway", -1);

    if (! processor.applyStateXml (element))
        return false;

    auto state = processor.getParameterState().state;
    bool lookChanged = false;

    if (! withLook)
    {
        // The look on screen stays, and the patch now records it.
        if (look.finish)
            state.setProperty ("theme", look.finish(), nullptr);
        if (look.cableSet)
            state.setProperty ("cableway", look.cableSet(), nullptr);
    }
    else if (theme >= 0)
    {
        // A file that records no finish keeps the whole look, its cable colours included.
        if (look.showFinish)
        {
            look.showFinish (theme);
            lookChanged = true;
        }
        if (look.finish)
            state.setProperty ("theme", look.finish(), nullptr);

        if (cableWay >= 0)
        {
            if (look.showCableSet)
                look.showCableSet (cableWay);
            state.setProperty ("cableway", cableWay, nullptr);
        }
    }

    const auto idea = state.getProperty ("patchIdea").toString();
    state.setProperty ("patchName", file.getFileNameWithoutExtension(), nullptr);
    state.setProperty ("patchIdea", idea.isNotEmpty() ? idea : file.getParentDirectory().getFileName(), nullptr);
    return lookChanged;
}

bool loadLibraryPatch (VexlorProcessor& processor, const juce::File& file, const ScreenLook& look)
{
    const auto xml = readPatchFile (file);
    if (xml == nullptr)
        return false;

    processor.performUndoable ([&] { loadPatchIntoProcessor (processor, *xml, file, look); });
    return true;
}
} // namespace vexlor
