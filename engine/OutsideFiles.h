#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// Files and texts from outside the program (patch files, module presets, the settings file, the
// clipboard) pass here before any of JUCE's string or XML code walks them. JUCE steps through
// UTF-8 text by the length its lead bytes announce, so a malformed sequence near the end carries
// it past the terminator; and opening a pipe blocks until a writer comes, a device never ends.
namespace vexlor::outside
{
// Whether the bytes up to the first zero byte (or all of them) are UTF-8 that JUCE walks without
// leaving them. The text a JUCE string holds ends at a zero byte, so nothing after one is read.
bool isValidUtf8 (const char* bytes, size_t length);

// Whether a string's own bytes are such text: for text that JUCE made from bytes unchecked, as
// its X11 clipboard does.
bool isValidText (const juce::String& text);

// The text of the bytes up to the first zero byte, or nothing when they are not valid UTF-8.
std::optional<juce::String> textFromUtf8 (const void* bytes, size_t length);

// The first `bytesToRead` bytes (or all) of a file from outside, read under one rule: only a regular
// file (a link counts as what it points at), found by its kind and size before it is opened, and
// only when it holds at most `largest` bytes. Nothing for anything else, or when it cannot be read.
std::optional<juce::MemoryBlock> readFileStart (const juce::File& file, size_t largest, size_t bytesToRead);

// A whole text file from outside, read as above, then valid UTF-8 (up to a zero byte, where the
// text ends). Nothing for anything else.
std::optional<juce::String> readTextFile (const juce::File& file, size_t largest);

// Replaces a file's content with what `write` puts out, creating its folder when needed. The text
// goes to a temporary file beside the target, which then replaces it, so a failed write keeps the
// old file whole. A failure says why in the system's words ("Permission denied").
juce::Result writeFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write);
} // namespace vexlor::outside
