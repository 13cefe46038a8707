/*
 * Cleans a name, finds a free file for it in the library and writes the patch there, in that
 * order. An unusable name, folder or write ends the save with an empty file.
 */
#include "engine/PatchFiles.h"
#include "engine/OutsideFiles.h"

namespace vexlor
{
juce::File getPatchesFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("KZTA 500-V")
        .getChildFile ("Patches");
}

juce::String legalPatchFileName (const juce::String& name)
{
    juce::String printable;
    for (auto c : name)
        if (c >= 0x20 && c != 0x7f)
            printable += juce::String::charToString (c);

    // A name of dots alone would climb the folder tree; leading dots hide a file and trailing ones
    // are dropped by some file systems, so neither end keeps dots or blanks.
    auto legal = juce::File::createLegalFileName (printable).trim();
    // Trimming one kind can expose the other, so this repeats until neither end changes: ". .a"
    // becomes ".a" in the first pass and "a" in the second.
    while (legal.startsWithChar ('.') || legal.endsWithChar ('.'))
        legal = legal.trimCharactersAtStart (".").trimCharactersAtEnd (".").trim();

    return legal;
}

juce::String whyNameLeavesNoFileName (const juce::String& name)
{
    const auto trimmed = name.trim();
    // Tested before the dots, since an empty string also passes containsOnly.
    if (trimmed.isEmpty())
        return "the name is blank";
    if (trimmed.containsOnly ("."))
        return "a name of dots alone names no file";
    return "file names cannot hold / \\ : * ? \" < > | or control characters, and the name holds nothing else";
}

juce::File writePatchFile (const juce::File& patchesFolder, const juce::String& name, juce::XmlElement& xml)
{
    const auto fileName = legalPatchFileName (name);
    if (fileName.isEmpty() || patchesFolder == juce::File())
        return {};

    const auto folder = patchesFolder.getChildFile ("My Patches");
    if (folder.createDirectory().failed() || ! folder.isDirectory())
        return {};

    const auto file = folder.getNonexistentChildFile (fileName, ".k500v", false);
    // Set once the free name is known and before writing: a second "Bass" is stored as "Bass2".
    // The caller's element keeps this name even when the write fails.
    xml.setAttribute ("patchName", file.getFileNameWithoutExtension());

    const auto written = outside::writeFile (file, [&] (juce::OutputStream& out) { xml.writeTo (out); });
    return written.wasOk() ? file : juce::File();
}
} // namespace vexlor
