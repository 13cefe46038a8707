#pragma once

#include "engine/VexlorProcessor.h"

// One module's settings as clipboard text: the line "kzta-module:" + type code, then one line of
// suffix "=" value (six decimals) per parameter, lines joined by LF. The text names the type but
// not the module, so it pastes onto any module of that type.
namespace vexlor
{
juce::String moduleText (const VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode);

// True when the text is valid UTF-8 and module text of the type: its first line names exactly
// that type and more lines may follow (after LF, CR or CR LF).
bool isModuleTextFor (const juce::String& text, const juce::String& typeCode);

// The (suffix, value) lines after the first, at LF, CR or CR LF; none for text that is not valid
// UTF-8. Lines without "=" and values that are not finite numbers are left out.
ModuleSettings readModuleTextSettings (const juce::String& text);

// "Copy settings": the module's text onto the system clipboard.
void copyModuleToClipboard (const VexlorProcessor& processor, const juce::String& key, const juce::String& typeCode);

// "Paste settings": applies module text of the key's own type to that module; returns false and
// changes nothing for any other text. Not an undoable action.
bool pasteModuleText (VexlorProcessor& processor, const juce::String& key, const juce::String& text);
} // namespace vexlor
