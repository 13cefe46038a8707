#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The program's settings outside any patch, kept per user across restarts. In the stand-alone
// application they live in the wrapper's own settings object, so its audio and MIDI keys and the
// program's keys share one file with one writer.
namespace vexlor
{
juce::PropertySet& getGlobalSettings();

// Where no stand-alone wrapper holds the settings: a settings file of the program's own.
std::unique_ptr<juce::PropertiesFile> createGlobalSettingsFile();

// Makes the program use the given settings in place of the above (nullptr goes back to them).
void useGlobalSettings (juce::PropertySet* settings);

// Whether a loaded patch file brings its own panel finish and cable colours (default true).
bool getLoadWithSavedLook();

// Stores the choice and, when it changed, saves the settings file at once.
void setLoadWithSavedLook (bool withSavedLook);
} // namespace vexlor
