#pragma once

#include <juce_core/juce_core.h>

/** The text forms of the state document (one-line text, host chunk) and a strict reader
    for them.

    Everything the reader sees comes from outside: host projects, the clipboard and
    preset files. It therefore refuses, before the framework's XML reader sees it, any
    text with a document type or entity declaration (the framework's reader can loop for
    ever expanding entities that refer to each other, and would read a named DTD file),
    text over maxTextBytes, and text whose outer start tag is incomplete (the framework
    accepts a start tag cut off after any attribute, which would load a truncated
    document as zeros) or whose attribute values hold any reference other than the five
    named entities and numeric character references (the framework takes an unknown name
    up to the next ";" anywhere, past the closing quote, and reads past the end of the
    text after a bad "&#x"). It reads the outer element only, so no nesting depth can
    exhaust the stack; the document has no children. */
class VoStateText
{
public:
    /** Far above any real document (about 3 kB plus a name and a path). */
    static constexpr int maxTextBytes = 1 << 20;

    /** The longest preset name taken from a document, in characters; a longer one is cut
        there. The framework's writer may spell one character in up to 10 bytes
        ("&#1114111;") where a reader took it raw, so without a bound a document read in
        could be written out larger than maxTextBytes and never read back. */
    static constexpr int maxNameLength = 1024;

    /** The longest preset path taken from a document, in UTF-8 bytes (the system's
        longest path less its closing zero); a longer one names no file and is dropped. */
    static constexpr int maxPathBytes = 4095;

    /** The framework's binary XML marker, little-endian at the start of a host chunk. */
    static constexpr juce::uint32 chunkMagic = 0x21324356;

    /** The element alone on one line: no declaration, no line breaks. */
    static juce::String toOneLine (const juce::XmlElement& element);

    /** Magic, 32-bit byte count of the one-line text, the text, one zero byte. */
    static void toHostChunk (const juce::XmlElement& element, juce::MemoryBlock& dest);

    /** Fixed-point with 20 decimals, as the document stores its numbers. */
    static juce::String formatNumber (double value);

    /** The outer element of the text, or nothing if the text is refused or malformed. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** The outer element of a host chunk, or nothing if the chunk is not in the
        framework's form, claims more text than it holds, or is not UTF-8. */
    static std::unique_ptr<juce::XmlElement> parseHostChunk (const void* data, int sizeInBytes);

    /** An attribute as a normalised value: 0 when missing or not a plain finite number
        (digits, fraction, exponent), otherwise limited to 0..1. */
    static float readNormalised (const juce::XmlElement& element, const juce::String& attribute);

    static bool declaresDocumentType (const juce::String& text);

    /** True when, after an optional declaration, comments and processing instructions,
        the text opens an element whose start tag is complete ("/>" or ">") with
        well-formed attributes: quoted values whose only references are the five named
        entities and numeric references to valid characters. */
    static bool hasCompleteStartTag (const juce::String& text);
};
