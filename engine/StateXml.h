#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>

// Reading states that arrive from outside: host blobs, patch files, undo snapshots. Anything
// malformed or out of bounds gives null, never a crash or a stall.
namespace vexlor::stateXml
{
constexpr juce::uint32 blobMagic = 0x21324356;

// Bounds of a readable state. The largest state the instrument writes (every looper full, every
// knob held) is about 1.2 MB with 6,300 elements and 17,000 attributes, nested 3 deep; these leave
// room for that many times over while keeping the parse of any accepted text well below a second.
constexpr int maxStateBytes = 8 << 20;
constexpr int maxElements = 32768; // text blocks included
constexpr int maxAttributes = 4 * maxElements; // a cable has four
constexpr int maxNesting = 32; // JUCE's parser recurses once per level

// JUCE's parser measures an attribute value read so far at each entity in it ("&amp;", "&#10;"),
// so a value's entities cost it their count times the value's length; a long value of entities
// alone would take it minutes. What the instrument writes has a few in a name at most.
constexpr juce::int64 maxEntityWork = 64 << 20; // bytes measured, over the whole text

// Whether XML text (UTF-8, ending in a zero) stays within the bounds above, found in one pass
// without parsing. The pass reads the text the way JUCE's parser does and refuses whatever that
// parser would read differently or only with an error, so what it accepts nests as it counted.
bool staysWithinBounds (const char* text);

// The XML of a blob in JUCE's XML-in-memory-block layout.
std::unique_ptr<juce::XmlElement> parseBlob (const void* data, int sizeInBytes);

// XML text, refused when it is not valid UTF-8 or does not stay within the bounds.
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

// Of a loaded state tree, what the instrument reads, so nothing else is kept or stored back: the
// root's properties; of the parameter children, the last one of each known id (the one the
// parameter state would take), without a value that is not a finite number and with any other
// value that is no plain number written as one; the first "CABINET",
// its module list cut to the entries a cabinet can use; the first "CABLES" and "LOOPS".
juce::ValueTree usableState (const juce::ValueTree& loaded, const std::function<bool (const juce::String&)>& isParameterId);
} // namespace vexlor::stateXml
