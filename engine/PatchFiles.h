#pragma once

#include <juce_core/juce_core.h>

// Patch files: the state tree written as an XML document with the extension ".k500v".
namespace vexlor
{
// The user's patch library: documents / "KZTA 500-V" / "Patches".
juce::File getPatchesFolder();

// A name from outside (generated or typed) made fit to be a file name: no path separators or
// characters that some file systems refuse, no control characters, no blanks or dots at either
// end. Empty when nothing is left, and then no file may be made of it.
juce::String legalPatchFileName (const juce::String& name);

// Why a typed name leaves no file name, in the player's words: blank, dots alone, or nothing but
// characters that file names cannot hold.
juce::String whyNameLeavesNoFileName (const juce::String& name);

// Writes the element as a patch file into the folder's "My Patches" under a name that is still
// free (name, name2, name3 ...), after setting its "patchName" to that file's name. Returns the
// file, or the empty file when the name is not usable or the folder or file cannot be written.
juce::File writePatchFile (const juce::File& patchesFolder, const juce::String& name, juce::XmlElement& xml);
} // namespace vexlor
