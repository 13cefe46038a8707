#include "engine/StateXml.h"

namespace vexlor::stateXml
{
namespace
{
constexpr int maxNesting = 32;

// An upper bound of the element nesting, found without parsing: every "<" that opens a tag
// counts one level deeper, every "</" and "/>" one level back.
bool nestsTooDeep (const juce::String& text)
{
    int depth = 0;
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const auto next = *p;

        if (c == '<' && next != '/' && next != '?' && next != '!')
        {
            if (++depth > maxNesting)
                return true;
        }
        else if ((c == '<' && next == '/') || (previous == '/' && c == '>'))
        {
            depth = juce::jmax (0, depth - 1);
        }
        previous = c;
    }
    return false;
}

// JUCE's parser steps through text by UTF-8 sequence, so a malformed sequence near the end would
// carry it past the terminator: such text is refused before it is parsed.
bool isValidUtf8 (const char* bytes, size_t length)
{
    return length <= (size_t) std::numeric_limits<int>::max() && juce::CharPointer_UTF8::isValidString (bytes, (int) length);
}
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    if (text.isEmpty() || ! isValidUtf8 (raw, std::strlen (raw)) || nestsTooDeep (text))
        return {};

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    const int declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declaredLength <= 0)
        return {};

    const int length = juce::jmin (sizeInBytes - 8, declaredLength);
    if (! isValidUtf8 (bytes + 8, (size_t) length))
        return {};

    return parseText (juce::String::fromUTF8 (bytes + 8, length));
}

void removeNonFiniteParameterValues (juce::XmlElement& state)
{
    for (auto* child : state.getChildIterator())
        if (child->hasAttribute ("value") && ! std::isfinite (child->getDoubleAttribute ("value")))
            child->removeAttribute ("value");
}
} // namespace vexlor::stateXml
