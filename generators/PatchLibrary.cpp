/*
 * Finds, lists, saves and loads the patch files kept in category folders below "Patches". A save
 * goes from the state's XML through libraryPatchFile, which turns category and name into a path,
 * to outside::writeFile. A load goes through isLibraryPatchFile and readPatchFile to
 * loadPatchIntoProcessor, which applies the state first and then settles the look and the names.
 * readPatchFileRoot is the cheap route for hints: it cuts the root's start tag out of the first
 * bytes and parses that alone.
 */
#include "generators/PatchLibrary.h"
#include "engine/OutsideFiles.h"
#include "engine/OutsideNumbers.h"
#include "engine/PatchFiles.h"
#include "engine/StateXml.h"
#include "generators/GlobalSettings.h"
#include <cstring>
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
    // Comparing the parent catches a category that is really a path: "FX" has "Patches" as its
    // parent, while "FX/Old" or "../Other" has another one and gives the empty file.
    return folder.getParentDirectory() == patches ? folder : juce::File();
}

std::filesystem::path normalPath (const juce::File& file)
{
    // Works on the text of the path alone, without touching the disk, so the file need not exist.
    return std::filesystem::path (file.getFullPathName().toStdString()).lexically_normal();
}
} // namespace

juce::Result ensurePatchFolders()
{
    const auto patches = getPatchesFolder();
    auto result = juce::Result::ok();
    // A failure does not stop the loop: the remaining folders are still tried, and the first
    // failure is the one reported.
    for (const auto* category : standardCategories)
        if (const auto made = outside::makeFolder (patches.getChildFile (category)); made.failed() && result.wasOk())
            result = made;
    return result;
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
    // The empty file from a refused category is no directory either, so it gives an empty list
    // just as a missing folder does.
    if (! folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + patchExtension);
    files.removeIf ([] (const juce::File& file) { return outside::checkFileToRead (file, stateXml::maxStateBytes).failed(); });
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0;
    });
    return files;
}

// Unlike listPatchFiles this may create folders, because patchFolders makes the standard ones
// first. The files are sorted within each category, not across the whole list.
juce::Array<juce::File> listAllPatchFiles()
{
    juce::Array<juce::File> files;
    for (const auto& category : patchFolders())
        files.addArray (listPatchFiles (category));
    return files;
}

juce::String categoryToSaveTo (const juce::String& category)
{
    const auto trimmed = category.trim();
    return trimmed.isEmpty() ? juce::String (userCategory) : trimmed;
}

juce::File libraryPatchFile (const juce::String& category, const juce::String& name)
{
    // A name with nothing a file name may hold ("???", "..") names no file, as a blank one.
    const auto fileName = legalPatchFileName (name.trim());
    const auto folder = categoryFolder (categoryToSaveTo (category));
    // Tested before the extension is added; otherwise a blank name would give a file called just
    // ".k500v".
    if (fileName.isEmpty() || folder == juce::File())
        return {};

    return folder.getChildFile (fileName + patchExtension);
}

juce::Result savePatchFile (const juce::String& category, const juce::String& name, const juce::XmlElement& element)
{
    const auto file = libraryPatchFile (category, name);
    // The empty file stands for two different refusals, so the name is checked again to tell them
    // apart. When both name and category are bad, the name is reported.
    if (file == juce::File())
        return juce::Result::fail (legalPatchFileName (name.trim()).isEmpty() ? whyNameLeavesNoFileName (name)
                                                                               : "there is no such category");

    ensurePatchFolders();
    return outside::writeFile (file, [&] (juce::OutputStream& out) { element.writeTo (out); });
}

juce::Result saveRunningPatch (VexlorProcessor& processor, const juce::String& category, const juce::String& name)
{
    if (auto xml = processor.createStateXml())
        return savePatchFile (category, name, *xml);
    return juce::Result::fail ("the patch could not be written out");
}

bool isLibraryPatchFile (const juce::File& file)
{
    const auto path = normalPath (file);
    const auto patches = normalPath (getPatchesFolder());

    // Inside means below "Patches" on the path as written, with every ".." already resolved.
    const auto [patchesEnd, pathPosition] = std::mismatch (patches.begin(), patches.end(), path.begin(), path.end());
    // Whole path components are compared, so a sibling folder "Patches2" does not count as
    // "Patches". Files at any depth below it pass. The extension must match in case, and a file
    // named just ".k500v" fails, as std::filesystem sees no extension in it.
    return patchesEnd == patches.end() && pathPosition != path.end() && ! path.filename().empty()
           && path.extension() == patchExtension;
}

juce::Result readPatchFile (const juce::File& file, std::unique_ptr<juce::XmlElement>& patch)
{
    if (! isLibraryPatchFile (file))
        return juce::Result::fail ("it is not a patch file of your library");

    juce::String text;
    if (const auto read = outside::readTextFile (file, stateXml::maxStateBytes, text); read.failed())
        return read;

    auto xml = stateXml::parseText (text);
    // Tag names are compared exactly: JUCE's hasTagName ignores case.
    if (xml == nullptr || xml->getTagName() != "PARAMS")
        return juce::Result::fail ("it holds no patch that VEXLOR can read");

    // Assigned only on success; after a failure the caller's pointer is as it was.
    patch = std::move (xml);
    return juce::Result::ok();
}

namespace
{
// A patch file can run to megabytes of loop recordings after its root's start tag: only this much
// of it is read for the start tag, which holds the root's properties alone.
constexpr size_t longestStartTag = 1 << 20;

// The start tag of the document's root, in the file's bytes: past a byte-order mark, the XML
// declaration, comments and a document type, up to the ">" that ends it outside any quoted value.
// Nothing when the bytes end first or hold no XML there.
std::optional<std::string_view> rootStartTag (std::string_view text)
{
    size_t p = text.substr (0, 3) == "\xef\xbb\xbf" ? 3 : 0;

    for (;;)
    {
        p = text.find_first_not_of (" \t\r\n", p);
        if (p == std::string_view::npos || text[p] != '<')
            return std::nullopt;

        const auto rest = text.substr (p);
        // "<!--" has to be tested before "<!", or a comment would end at the first ">" inside it.
        // Any other "<" starts the root's tag and leaves the loop.
        const char* terminator = rest.substr (0, 4) == "<!--" ? "-->"
                                 : rest.substr (0, 2) == "<?" ? "?>"
                                 : rest.substr (0, 2) == "<!" ? ">"
                                                              : nullptr;
        if (terminator == nullptr)
            break;

        // The search starts behind the two opening characters, so the "?" of "<?" cannot also
        // serve as part of the closing "?>".
        p = text.find (terminator, p + 2);
        if (p == std::string_view::npos)
            return std::nullopt;
        p += std::strlen (terminator);
    }

    // Holds the quote character that opened the current value, or 0 outside one. In <PARAMS
    // patchName="a>b"> the first ">" is passed over and the second ends the tag; the other kind of
    // quote inside a value is plain text.
    char quote = 0;
    for (auto q = p + 1; q < text.size(); ++q)
    {
        if (quote != 0)
            quote = text[q] == quote ? 0 : quote;
        else if (text[q] == '"' || text[q] == '\'')
            quote = text[q];
        else if (text[q] == '>')
            return text.substr (p, q + 1 - p);
    }
    return std::nullopt;
}
} // namespace

std::unique_ptr<juce::XmlElement> readPatchFileRoot (const juce::File& file)
{
    if (! isLibraryPatchFile (file))
        return {};

    const auto bytes = outside::readFileStart (file, stateXml::maxStateBytes, longestStartTag);
    // The tag is a view into the bytes, not a copy, so the bytes must stay alive until the text
    // has been made from it.
    const auto tag = bytes ? rootStartTag ({ static_cast<const char*> (bytes->getData()), bytes->getSize() }) : std::nullopt;
    const auto text = tag ? outside::textFromUtf8 (tag->data(), tag->size()) : std::nullopt;
    if (! text)
        return {};

    // Read alone, the start tag closes itself.
    return stateXml::parseText (text->endsWith ("/>") ? *text : text->dropLastCharacters (1) + "/>");
}

bool loadPatchIntoProcessor (VexlorProcessor& processor, const juce::XmlElement& element,
                             const juce::File& file, const ScreenLook& look)
{
    const bool withLook = getLoadWithSavedLook();
    // Gives -1 for an attribute the file lacks, which the tests for >= 0 below take as "not
    // recorded".
    const auto lookAttribute = [&element] (const char* name)
    {
        return element.hasAttribute (name) ? outside::readInteger (element.getStringAttribute (name)) : -1;
    };
    const int theme = lookAttribute ("theme");
    const int cableWay = lookAttribute ("cableway");

    // Lives until the function returns, so its scope spans the new state and the properties set
    // after it.
    const VexlorProcessor::PatchEdit patchEdit (processor);
    // The state goes in before any property is set, so that the look and names below land in the
    // loaded patch. False here looks the same to the caller as a loaded patch that left the look
    // alone.
    if (! processor.applyStateXml (element))
        return false;

    bool lookChanged = false;

    if (! withLook)
    {
        // The look on screen stays, and the patch now records it.
        if (look.finish)
            processor.setStateProperty ("theme", look.finish());
        if (look.cableSet)
            processor.setStateProperty ("cableway", look.cableSet());
    }
    else if (theme >= 0)
    {
        // A file that records no finish keeps the whole look, its cable colours included.
        if (look.showFinish)
        {
            look.showFinish (theme);
            lookChanged = true;
        }
        // Read back rather than taken from the file, because showFinish clamps: the patch records
        // the finish actually shown.
        if (look.finish)
            processor.setStateProperty ("theme", look.finish());

        if (cableWay >= 0)
        {
            if (look.showCableSet)
                look.showCableSet (cableWay);
            processor.setStateProperty ("cableway", cableWay);
        }
    }

    // Read after the state was applied, so this is the loaded patch's own idea. For "FX/Warm
    // Tide.k500v" without one, the name becomes "Warm Tide" and the idea "FX"; a name stored in
    // the file is overwritten.
    const auto idea = processor.getParameterState().state.getProperty ("patchIdea").toString();
    processor.setStateProperty ("patchName", file.getFileNameWithoutExtension());
    processor.setStateProperty ("patchIdea", idea.isNotEmpty() ? idea : file.getParentDirectory().getFileName());
    return lookChanged;
}

juce::Result loadLibraryPatch (VexlorProcessor& processor, const juce::File& file, const ScreenLook& look)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (const auto read = readPatchFile (file, xml); read.failed())
        return read;

    // The file is read and parsed before this point, so the undoable call covers only the change
    // to the processor.
    processor.performUndoable ([&] { loadPatchIntoProcessor (processor, *xml, file, look); });
    return juce::Result::ok();
}
} // namespace vexlor
