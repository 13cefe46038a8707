#include "engine/StateXml.h"
#include "engine/CabinetLayout.h"
#include "engine/OutsideFiles.h"
#include "engine/OutsideNumbers.h"
#include <cstring>
#include <unordered_map>

namespace vexlor::stateXml
{
namespace
{
// One pass over XML text that finds how deep and how large the element tree is, without recursion.
// It takes the same steps as JUCE's XmlDocument (blanks, comments and processing instructions
// skipped between tokens, quoted attribute values, CDATA, close tags ending at the next ">") and
// refuses whatever that parser would read in another way or only with an error: a name with a
// character outside ASCII, "<!" opening anything but a comment or CDATA (so a DOCTYPE, and with it
// every entity a DTD could define), an entity other than the five named ones and character
// numbers, an unquoted attribute value, an unclosed construct. So a "/>" or "</" inside a value,
// a comment or a text counts for nothing. The parser's errors do not stop its recursion, which is
// why anything it would read only with an error is refused here rather than followed.
class StructureCheck
{
public:
    explicit StructureCheck (const char* text) : p (text) {}

    bool withinBounds()
    {
        if (! skipGap() || *p != '<')
            return false;

        bool opened = false;
        if (! readTag (opened))
            return false;

        // Only the first element is read; the parser ignores whatever follows it.
        for (int depth = opened ? 1 : 0; depth > 0;)
        {
            const char* beforeGap = p;
            if (! skipGap())
                return false;

            if (*p != '<')
            {
                // The parser reads a text from where its gap began. A processing instruction
                // there ends the text at once, and the parser, skipping the gap again, would
                // come back to it for ever.
                p = beforeGap;
                if (! countElement() || ! skipText() || p == beforeGap)
                    return false;
            }
            else if (p[1] == '/')
            {
                p = std::strchr (p, '>');
                if (p == nullptr)
                    return false;
                ++p;
                --depth;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! countElement() || ! skipPast ("]]>", 9))
                    return false;
            }
            else
            {
                if (depth == maxNesting || ! readTag (opened))
                    return false;
                if (opened)
                    ++depth;
            }
        }
        return true;
    }

private:
    const char* p;
    int elements = 0, attributes = 0;
    juce::int64 entityWork = 0;

    static bool isBlank (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // The parser's name characters below 128; a name touching anything above is refused.
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (const char* token) const noexcept { return std::strncmp (p, token, std::strlen (token)) == 0; }

    // Moves past the next occurrence of the terminator, searching from `skip` characters on.
    bool skipPast (const char* terminator, size_t skip)
    {
        const char* end = std::strstr (p + skip, terminator);
        if (end == nullptr)
            return false;
        p = end + std::strlen (terminator);
        return true;
    }

    bool countElement() noexcept { return ++elements <= maxElements; }

    // Blanks, comments and processing instructions, as the parser skips them between tokens.
    // Running out of text here is refused: it always lies inside the document element.
    bool skipGap()
    {
        for (;;)
        {
            while (isBlank (*p))
                ++p;

            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast ("?>", 2))
                    return false;
            }
            else
            {
                return *p != 0;
            }
        }
    }

    // An entity reference that the parser expands to one character.
    bool skipEntity()
    {
        ++p;
        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);
            if (juce::CharacterFunctions::compareIgnoreCaseUpTo (juce::CharPointer_ASCII (p), juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        if (*p++ != '#')
            return false;

        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;

        juce::int64 code = 0;
        int digits = 0;
        for (; digits <= 7; ++digits, ++p)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *p)
                                  : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + digit;
        }

        const bool isCharacter = code >= 1 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        return digits > 0 && *p++ == ';' && isCharacter;
    }

    bool skipQuoted()
    {
        const char quote = *p++;
        const char* const start = p;
        juce::int64 entities = 0;
        for (;;)
        {
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                entityWork += entities * (p - start);
                ++p;
                return entityWork <= maxEntityWork;
            }
            if (*p != '&')
                ++p;
            else if (! skipEntity())
                return false;
            else
                ++entities;
        }
    }

    // Character data up to the next tag; comments inside it are skipped as the parser does.
    bool skipText()
    {
        for (;;)
        {
            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return false;
            }
            else if (*p == '<')
            {
                return true;
            }
            else if (*p == 0)
            {
                return false;
            }
            else if (*p != '&')
            {
                ++p;
            }
            else if (! skipEntity())
            {
                return false;
            }
        }
    }

    // A start tag from its "<"; opened tells whether it ends in ">" (children follow) or "/>".
    bool readTag (bool& opened)
    {
        if (! countElement())
            return false;

        ++p;
        if (! isNameChar (*p) && (! skipGap() || ! isNameChar (*p)))
            return false;
        while (isNameChar (*p))
            ++p;

        for (;;)
        {
            if (! skipGap())
                return false;

            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                opened = false;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                opened = true;
                return true;
            }

            if (! isNameChar (*p) || ++attributes > maxAttributes)
                return false;
            while (isNameChar (*p))
                ++p;

            if (! skipGap() || *p++ != '=' || ! skipGap() || (*p != '"' && *p != '\'') || ! skipQuoted())
                return false;
        }
    }
};
} // namespace

bool staysWithinBounds (const char* text)
{
    return StructureCheck (text).withinBounds();
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    const auto length = std::strlen (raw);
    if (length == 0 || length > (size_t) maxStateBytes || ! outside::isValidUtf8 (raw, length) || ! staysWithinBounds (raw))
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
    if (length > maxStateBytes)
        return {};

    const auto text = outside::textFromUtf8 (bytes + 8, (size_t) length);
    return text ? parseText (*text) : nullptr;
}

juce::ValueTree usableState (const juce::ValueTree& loaded, const std::function<bool (const juce::String&)>& isParameterId)
{
    static const juce::Identifier parameterType ("PARAM"), idKey ("id"), valueKey ("value"), cabinetType ("CABINET"),
        modulesKey ("modules");
    static const juce::Identifier listTypes[] = { cabinetType, "CABLES", "LOOPS" };

    std::unordered_map<juce::String, int> lastOfId;
    for (int i = 0; i < loaded.getNumChildren(); ++i)
        if (const auto child = loaded.getChild (i); child.hasType (parameterType))
            if (const auto id = child[idKey].toString(); isParameterId (id))
                lastOfId[id] = i;

    juce::ValueTree usable (loaded.getType());
    usable.copyPropertiesFrom (loaded, nullptr);
    bool listTaken[std::size (listTypes)] = {};

    for (int i = 0; i < loaded.getNumChildren(); ++i)
    {
        const auto child = loaded.getChild (i);

        if (child.hasType (parameterType))
        {
            const auto found = lastOfId.find (child[idKey].toString());
            if (found == lastOfId.end() || found->second != i)
                continue;

            auto parameter = child.createCopy();
            if (parameter.hasProperty (valueKey))
            {
                // The parameter state reads a value with JUCE's reader, which only a plain number
                // may reach; any other form reaches it as the number it is.
                const auto& value = parameter[valueKey];
                const double number = outside::storedNumber (value);
                if (! std::isfinite (number))
                    parameter.removeProperty (valueKey, nullptr);
                else if (value.isString() && ! outside::isPlainNumber (value.toString()))
                    parameter.setProperty (valueKey, number, nullptr);
            }
            usable.appendChild (parameter, nullptr);
            continue;
        }

        const auto list = std::find (std::begin (listTypes), std::end (listTypes), child.getType()) - std::begin (listTypes);
        if (list == (std::ptrdiff_t) std::size (listTypes) || std::exchange (listTaken[list], true))
            continue;

        auto copy = child.createCopy();
        if (copy.hasType (cabinetType) && copy.hasProperty (modulesKey))
        {
            const auto modules = copy[modulesKey].toString();
            if (const auto bounded = cabinet::boundedModuleList (modules); bounded != modules)
                copy.setProperty (modulesKey, bounded, nullptr);
        }
        usable.appendChild (copy, nullptr);
    }

    return usable;
}
} // namespace vexlor::stateXml
