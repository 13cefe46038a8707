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

// Whether a file from outside may be read at all, judged by its kind and size alone, without
// opening it: a regular file (a link counts as what it points at) of at most `largest` bytes. Every
// list of files to choose from offers only these, and every read begins with the same check. A
// refusal says why in the player's words ("it is not a plain file").
juce::Result checkFileToRead (const juce::File& file, size_t largest);

// The first `bytesToRead` bytes (or all) of a file that passes checkFileToRead, read whole: a read
// that is interrupted or ends before the size the file had when it was opened is tried again
// before the file is judged. Nothing when the file is refused or cannot be read.
std::optional<juce::MemoryBlock> readFileStart (const juce::File& file, size_t largest, size_t bytesToRead);

// A whole text file from outside, read as above, then valid UTF-8 (up to a zero byte, where the
// text ends). A refusal says why in the player's words.
juce::Result readTextFile (const juce::File& file, size_t largest, juce::String& text);

#if ! JUCE_WINDOWS
// The system's read, for a test to interrupt reads or cut them short as a network home can.
extern ssize_t (*systemRead) (int descriptor, void* into, size_t bytes);
#endif

// Creates a folder and every missing folder above it. A failure says why in the player's words:
// which folder on the way is a file, or what the system said.
juce::Result makeFolder (const juce::File& folder);

// Replaces a file's content with what `write` puts out, creating its folder when needed. The text
// goes to a temporary file beside the target, which then replaces it, so a failed write keeps the
// old file whole. A failure says why in the system's words ("Permission denied").
juce::Result writeFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write);
} // namespace vexlor::outside
