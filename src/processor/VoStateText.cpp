#include "VoStateText.h"

// Every document the plug-in writes must read back: a name and a path at their bounds,
// each character at the writer's longest escape, with the 53 other attributes of the
// preset file's indented and wrapped form well within the reader's limit.
static_assert ((VoStateText::maxNameLength + VoStateText::maxPathBytes) * 10 + 16 * 1024 < VoStateText::maxTextBytes);

namespace
{
    using Chars = juce::String::CharPointerType;

    /** Characters of a tag or attribute name, as the framework's XML reader takes them. */
    bool isNameChar (juce::juce_wchar c) noexcept
    {
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    bool startsWith (Chars p, const char* prefix) noexcept
    {
        return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
    }

    /** Moves p past the next occurrence of marker; false when there is none. */
    bool skipPast (Chars& p, const char* marker) noexcept
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (marker));

        if (index < 0)
            return false;

        p += index + (int) std::strlen (marker);
        return true;
    }

    /** Moves p past a reference that the framework decodes without running past it: one
        of the five named entities, or a numeric reference to a valid character. (The
        framework takes any other name up to the next ";" anywhere in the text, past the
        closing quote, and reads past the end of the text after a bad "&#x".) */
    bool skipReference (Chars& p) noexcept
    {
        ++p;

        for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            const auto length = (int) std::strlen (name);

            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const bool hex = *p == 'x' || *p == 'X';

        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;

        for (; *p != ';'; ++p)
        {
            const auto c = *p;
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                   : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

            if (digit < 0 || ++digits > (hex ? 8 : 7))
                return false;

            code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
        }

        ++p;
        return digits > 0 && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    /** Moves p past a quoted attribute value whose references are all well formed. */
    bool skipQuotedValue (Chars& p) noexcept
    {
        const auto quote = p.getAndAdvance();

        if (quote != '"' && quote != '\'')
            return false;

        for (;;)
        {
            const auto c = *p;

            if (c == 0)
                return false;

            if (c == quote)
            {
                ++p;
                return true;
            }

            if (c == '&')
            {
                if (! skipReference (p))
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    /** Digits, an optional fraction and an optional exponent of at most four digits (the
        framework's number reader overflows on longer exponents). */
    bool isPlainNumber (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer().findEndOfWhitespace();

        if (*p == '+' || *p == '-')
            ++p;

        int mantissaDigits = 0;

        for (; p.isDigit(); ++p)
            ++mantissaDigits;

        if (*p == '.')
            for (++p; p.isDigit(); ++p)
                ++mantissaDigits;

        if (mantissaDigits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            int exponentDigits = 0;

            for (; p.isDigit(); ++p)
                ++exponentDigits;

            if (exponentDigits == 0 || exponentDigits > 4)
                return false;
        }

        return p.findEndOfWhitespace().isEmpty();
    }

    /** Skips a name that the framework's own elements accept: its reader takes names
        (a leading digit or dot, say) that the element it builds then calls invalid. */
    bool skipName (Chars& p)
    {
        const auto start = p;

        while (isNameChar (*p))
            ++p;

        return p != start && juce::XmlElement::isValidXmlName (juce::String (start, p));
    }
}

juce::String VoStateText::toOneLine (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void VoStateText::toHostChunk (const juce::XmlElement& element, juce::MemoryBlock& dest)
{
    const auto text = toOneLine (element);
    const auto numBytes = text.getNumBytesAsUTF8();

    juce::MemoryOutputStream out (dest, false);
    out.writeInt ((int) chunkMagic);
    out.writeInt ((int) numBytes);
    out.write (text.toRawUTF8(), numBytes);
    out.writeByte (0);
}

juce::String VoStateText::formatNumber (double value)
{
    return juce::String (value, 20);
}

bool VoStateText::declaresDocumentType (const juce::String& text)
{
    return text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY");
}

bool VoStateText::hasCompleteStartTag (const juce::String& text)
{
    auto p = text.getCharPointer();

    // What the framework's reader skips before the element.
    for (;;)
    {
        p = p.findEndOfWhitespace();

        // The closing marker is searched after the opening one, as the framework does.
        if (startsWith (p, "<!--"))
        {
            p += 4;

            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            p += 2;

            if (! skipPast (p, "?>"))
                return false;
        }
        else
        {
            break;
        }
    }

    if (*p != '<')
        return false;

    ++p;
    p = p.findEndOfWhitespace();

    if (! skipName (p))
        return false;

    for (;;)
    {
        p = p.findEndOfWhitespace();

        if (*p == '>' || (*p == '/' && p[1] == '>'))
            return true;

        if (! skipName (p))
            return false;

        p = p.findEndOfWhitespace();

        if (p.getAndAdvance() != '=')
            return false;

        p = p.findEndOfWhitespace();

        if (! skipQuotedValue (p))
            return false;
    }
}

std::unique_ptr<juce::XmlElement> VoStateText::parseText (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes
         || declaresDocumentType (text)
         || ! hasCompleteStartTag (text))
        return {};

    juce::XmlDocument document (text);
    return document.getDocumentElement (true);
}

std::unique_ptr<juce::XmlElement> VoStateText::parseHostChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return {};

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length == 0 || length > (juce::uint32) maxTextBytes || length > (juce::uint32) (sizeInBytes - 8))
        return {};

    // Zero padding: the framework's UTF-8 decoding may look past a broken last character.
    juce::HeapBlock<char> copy ((size_t) length + 4, true);
    std::memcpy (copy.get(), bytes + 8, (size_t) length);

    if (! juce::CharPointer_UTF8::isValidString (copy.get(), (int) length))
        return {};

    return parseText (juce::String (juce::CharPointer_UTF8 (copy.get()),
                                    juce::CharPointer_UTF8 (copy.get() + length)));
}

float VoStateText::readNormalised (const juce::XmlElement& element, const juce::String& attribute)
{
    const auto text = element.getStringAttribute (attribute);

    if (! isPlainNumber (text))
        return 0.0f;

    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return 0.0f;

    return (float) juce::jlimit (0.0, 1.0, value);
}
