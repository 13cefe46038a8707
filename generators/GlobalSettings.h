#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The program's settings outside any patch, kept per user across restarts. In the stand-alone
// application they live in the wrapper's own settings object, so its audio and MIDI keys and the
// program's keys share one file with one writer.
namespace vexlor
{
juce::PropertySet& getGlobalSettings();

// Whether settings text reads within the bounds of a saved state: the file as a whole, and every
// value in it that holds XML.
bool isReadableSettingsText (const juce::String& text);

// Run before a settings file is opened (by the program or the stand-alone wrapper), whose reader
// would otherwise hang on a pipe or overflow its stack on deep nesting: a file that is there but
// is not a regular text file that reads within bounds is renamed to its name + ".bad" (numbered
// when that is taken), kept for the player to look at, and the settings start from their
// defaults. Returns where the file went; the empty file when it stays or could not be moved.
juce::File setAsideUnreadableSettings (const juce::File& file);

// The stand-alone wrapper's settings file, as JUCE's own stand-alone application opens it:
// ~/.config/VEXLOR.settings on Linux.
juce::PropertiesFile::Options standaloneSettingsOptions();

// Where no stand-alone wrapper holds the settings: a settings file of the program's own.
std::unique_ptr<juce::PropertiesFile> createGlobalSettingsFile();

// Makes the program use the given settings in place of the above (nullptr goes back to them).
void useGlobalSettings (juce::PropertySet* settings);

// Whether a loaded patch file brings its own panel finish and cable colours (default true).
bool getLoadWithSavedLook();

// Stores the choice and, when it changed, saves the settings file at once.
void setLoadWithSavedLook (bool withSavedLook);
} // namespace vexlor
