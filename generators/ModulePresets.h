#pragma once

#include "engine/ModuleDirectory.h"
#include <juce_core/juce_core.h>

class VexlorProcessor;

// Module presets: named knob settings of one module type. The factory lists are constant; the
// user's own presets are small text files, one folder per type code, one "suffix=value" line per
// parameter.
namespace vexlor
{
struct ModulePreset
{
    juce::String name;
    ModuleSettings settings;
};

// The factory presets of a type code ("osc", "lpg" ...), in menu order; an empty list for a type
// without presets. Codes are case-sensitive.
const std::vector<ModulePreset>& modulePresets (const juce::String& typeCode);

// documents / "KZTA 500-V" / "Module Presets" / type code; not created here.
juce::File getModulePresetFolder (const juce::String& typeCode);

// The names of the type's preset files, in natural order; empty when the folder does not exist.
juce::StringArray listModulePresets (const juce::String& typeCode);

// Reads a listed preset from the file that was listed. Empty when there is no such file. Values
// that are not finite numbers are left out, so they never reach a parameter.
ModuleSettings readModulePreset (const juce::String& typeCode, const juce::String& name);

// Writes (or overwrites) the preset under its legal file name. False when it was not written,
// and for a name that leaves no file name once made legal.
bool writeModulePreset (const juce::String& typeCode, const juce::String& name, const ModuleSettings& settings);

// Deletes a listed preset's file at once (not to the recycle bin).
bool deleteModulePreset (const juce::String& typeCode, const juce::String& name);

// The preset a module's knobs match: the first matching factory preset, else the first matching
// user preset in list order, else "Custom". What the module's preset button shows.
juce::String presetNameFor (VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode);
} // namespace vexlor
