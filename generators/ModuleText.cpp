/*
 * Carries one module's settings through the system clipboard as plain text. Copying writes a
 * header naming the type and then the values the processor reports; pasting checks the header
 * against the type of the target key before it parses the rest and hands the values to the
 * processor.
 */
#include "generators/ModuleText.h"
#include "engine/ModuleKeys.h"
#include "engine/OutsideFiles.h"
#include "engine/OutsideNumbers.h"

namespace vexlor
{
namespace
{
juce::String firstLine (const juce::String& typeCode)
{
    return "kzta-module:" + typeCode;
}
} // namespace

juce::String moduleText (const VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode)
{
    juce::StringArray lines { firstLine (typeCode) };
    for (const auto& [suffix, value] : processor.getModuleParameterValues (key))
        lines.add (suffix + "=" + juce::String (value, 6));

    return lines.joinIntoString ("\n");
}

bool isModuleTextFor (const juce::String& text, const juce::String& typeCode)
{
    // Clipboard text reaches the program unchecked: JUCE's string functions may walk it only once
    // it is known to be valid UTF-8. A lone CR ends a line as LF and CR LF do.
    const auto header = firstLine (typeCode);
    // The header must be followed by a line end, so a type code that merely begins with this one
    // does not pass, and neither does a header standing alone.
    return outside::isValidText (text) && (text.startsWith (header + "\n") || text.startsWith (header + "\r"));
}

ModuleSettings readModuleTextSettings (const juce::String& text)
{
    ModuleSettings settings;
    if (! outside::isValidText (text))
        return settings;

    auto lines = juce::StringArray::fromLines (text);
    // Drops the header without looking at it; callers that care about the type check it first with
    // isModuleTextFor.
    lines.remove (0);

    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();
        const int equals = trimmed.indexOfChar ('=');
        if (equals < 0)
            continue;

        const float value = outside::readFloat (trimmed.substring (equals + 1));
        if (std::isfinite (value))
            settings.emplace_back (trimmed.substring (0, equals), value);
    }

    return settings;
}

void copyModuleToClipboard (const VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode)
{
    juce::SystemClipboard::copyTextToClipboard (moduleText (processor, key, typeCode));
}

bool pasteModuleText (VexlorProcessor& processor, const juce::String& key, const juce::String& text)
{
    // The type comes from the target's key, not from the text, and is settled before any parameter
    // is touched.
    if (! isModuleTextFor (text, typeCodeOfKey (key)))
        return false;

    processor.setModuleParameterValues (key, readModuleTextSettings (text));
    return true;
}
} // namespace vexlor
