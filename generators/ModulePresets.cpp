/*
 * Turns a module's knob settings into small text files and back, and tests whether a module's
 * current knobs agree with a set of settings. Listing, reading and deleting go through presetFile,
 * which takes a name exactly as listed; saving first makes the typed name legal and then takes the
 * same path. The matching at the end ties this to the processor: presetNameFor offers it each
 * preset's settings, and it compares them with the live parameter values.
 */
#include "generators/ModulePresets.h"

#include "engine/OutsideFiles.h"
#include "engine/OutsideNumbers.h"
#include "engine/PatchFiles.h"
#include "engine/VexlorProcessor.h"

namespace vexlor
{
juce::File getModulePresetFolder (const juce::String& typeCode)
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("KZTA 500-V")
        .getChildFile ("Module Presets")
        .getChildFile (typeCode);
}

juce::StringArray listModulePresets (const juce::String& typeCode)
{
    juce::StringArray names;
    const auto folder = getModulePresetFolder (typeCode);
    if (! folder.isDirectory())
        return names;

    // The search stays out of subfolders. Each name is put through presetFile again, so a name
    // that a later read would turn away, such as the blank one left by " .txt", is not offered.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.txt"))
        if (const auto name = file.getFileNameWithoutExtension();
            presetFile (typeCode, name) != juce::File() && outside::checkFileToRead (file, largestPresetFile).wasOk())
            names.add (name);

    names.sortNatural();
    return names;
}

juce::File presetFile (const juce::String& typeCode, const juce::String& name)
{
    // A preset is named by the file that lists it. Making that name legal a second time could
    // reach another file ("a?" would be "a"), so it is used as it stands, and a name that is no
    // plain file name at all names no file.
    if (name.trim().isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return {};

    return getModulePresetFolder (typeCode).getChildFile (name + ".txt");
}

juce::File presetFileForSaving (const juce::String& typeCode, const juce::String& name)
{
    return presetFile (typeCode, juce::File::createLegalFileName (name));
}

juce::Result readModulePreset (const juce::String& typeCode, const juce::String& name, ModuleSettings& settings)
{
    // Cleared before the read, so a refused file leaves the caller with an empty list and not with
    // settings from an earlier preset.
    settings.clear();
    juce::String text;
    if (const auto read = outside::readTextFile (presetFile (typeCode, name), largestPresetFile, text); read.failed())
        return read;

    for (const auto& rawLine : juce::StringArray::fromLines (text))
    {
        const auto line = rawLine.trim();
        // The first "=" splits the line: "decay = 0.5" gives the suffix "decay" and the value 0.5.
        // Lines without one are skipped, not treated as errors.
        const int equals = line.indexOfChar ('=');
        if (equals < 0)
            continue;

        // "nan" and "inf" read as numbers; such a value is no setting at all.
        const float value = outside::readFloat (line.substring (equals + 1).trim());
        if (std::isfinite (value))
            settings.emplace_back (line.substring (0, equals).trim(), value);
    }

    return settings.empty() ? juce::Result::fail ("it holds no setting") : juce::Result::ok();
}

ModuleSettings readModulePreset (const juce::String& typeCode, const juce::String& name)
{
    ModuleSettings settings;
    readModulePreset (typeCode, name, settings);
    return settings;
}

juce::Result writeModulePreset (const juce::String& typeCode, const juce::String& name, const ModuleSettings& settings)
{
    const auto file = presetFileForSaving (typeCode, name);
    if (file == juce::File())
        return juce::Result::fail (whyNameLeavesNoFileName (name));

    juce::StringArray lines;
    for (const auto& [suffix, value] : settings)
        lines.add (suffix + "=" + juce::String ((double) value, 6));

    const auto text = lines.joinIntoString ("\r\n");
    return outside::writeFile (file, [&] (juce::OutputStream& out) { out.writeText (text, false, false, nullptr); });
}

bool deleteModulePreset (const juce::String& typeCode, const juce::String& name)
{
    const auto file = presetFile (typeCode, name);
    // JUCE's deleteFile also reports success for a file that is not there, so the existence test
    // is what makes a missing preset return false.
    return file.existsAsFile() && file.deleteFile();
}

juce::String presetNameFor (VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode)
{
    // Factory presets are compared first, without touching the disk; user presets are listed and
    // read from their files on each call that finds no factory match.
    for (const auto& preset : modulePresets (typeCode))
        if (processor.matchesModulePreset (key, preset.settings))
            return preset.name;

    for (const auto& name : listModulePresets (typeCode))
        if (processor.matchesModulePreset (key, readModulePreset (typeCode, name)))
            return name;

    return "Custom";
}
} // namespace vexlor

bool VexlorProcessor::matchesModulePreset (const juce::String& key, const ModuleSettings& settings) const
{
    // Without this an empty list would match any module, and a preset whose read was refused
    // arrives here as an empty list.
    if (settings.empty())
        return false;

    for (const auto& [suffix, value] : settings)
    {
        // As when applying: a suffix that builds another module's id ("2.timbre" on osc1) names no
        // parameter of this module.
        const auto id = key + suffix;
        auto* parameter = moduleNameForParameter (id) == key ? parameters.getParameter (id) : nullptr;
        if (parameter == nullptr)
            return false;

        const auto& range = parameter->getNormalisableRange();
        const double current = parameter->convertFrom0to1 (parameter->getValue());
        // A thousandth of the knob's range: 0.01 for a range of 0 to 10. The floor keeps the
        // tolerance above zero for a range without width.
        const double tolerance = juce::jmax ((double) (range.end - range.start), 0.000001) * 0.001;

        // Written as a negated "within" test so that a NaN, which fails every comparison, counts
        // as a mismatch.
        if (! (std::abs (current - (double) value) <= tolerance))
            return false;
    }

    return true;
}
