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

// The names of the type's preset files, in natural order, but for names that name no file (see
// presetFile) and files a read would refuse by their kind and size; empty when the folder does not
// exist.
juce::StringArray listModulePresets (const juce::String& typeCode);

// A preset file holds one short line per knob of one module, under a kilobyte for the largest
// (a sequencer's 46 knobs); a file of more than this is no preset and is not read.
constexpr size_t largestPresetFile = 64 << 10;

// The file of a listed preset name, as it stands; the empty file for a name that names no file
// of the folder (blank, a path, "." or ".."), which is then neither read, written nor deleted.
juce::File presetFile (const juce::String& typeCode, const juce::String& name);

// The file a preset of a typed name is saved to: the name made legal, then as presetFile takes
// it, so that what is saved can be listed, read and deleted again.
juce::File presetFileForSaving (const juce::String& typeCode, const juce::String& name);

// Reads a listed preset from the file that was listed. Refused, saying why in the player's words,
// when there is no such file, it is not a regular text file of at most largestPresetFile bytes, or
// it holds no setting. Values that are not finite numbers are left out, so they never reach a
// parameter.
juce::Result readModulePreset (const juce::String& typeCode, const juce::String& name, ModuleSettings& settings);

// The settings of a listed preset, as above; empty where the read is refused.
ModuleSettings readModulePreset (const juce::String& typeCode, const juce::String& name);

// Writes (or overwrites) the preset under its legal file name, lines ended by CR LF. A failure,
// such as a name that leaves no file name, says why.
juce::Result writeModulePreset (const juce::String& typeCode, const juce::String& name, const ModuleSettings& settings);

// Deletes a listed preset's file at once (not to the recycle bin).
bool deleteModulePreset (const juce::String& typeCode, const juce::String& name);

// The preset a module's knobs match: the first matching factory preset, else the first matching
// user preset in list order, else "Custom". What the module's preset button shows.
juce::String presetNameFor (VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode);
} // namespace vexlor
