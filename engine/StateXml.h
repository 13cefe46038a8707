#pragma once

#include <juce_core/juce_core.h>

// Reading states that arrive from outside: host blobs, patch files, undo snapshots. Anything
// malformed gives null, never a crash.
namespace vexlor::stateXml
{
constexpr juce::uint32 blobMagic = 0x21324356;

// The XML of a blob in JUCE's XML-in-memory-block layout.
std::unique_ptr<juce::XmlElement> parseBlob (const void* data, int sizeInBytes);

// XML text, refused when it nests deeper than any state does (the parser recurses per level).
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

// Drops parameter values that are not finite numbers, so the parameter keeps its default.
void removeNonFiniteParameterValues (juce::XmlElement& state);
} // namespace vexlor::stateXml
