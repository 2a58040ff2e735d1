// A long randomized test of the state reader: documents mutated at random, as text and as
// host chunks, must never crash, hang or put anything but a finite 0..1 value into a
// parameter, and whatever a processor loads it must be able to write and read back.
#include <gtest/gtest.h>
#include "processor/VoStateText.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;

    // Builds a host chunk from raw bytes: the magic int from VoStateText::chunkMagic, the byte
    // count as an int, the bytes themselves, then one zero byte, so 5 bytes give a 14-byte block.
    juce::MemoryBlock chunkOf (const void* bytes, size_t numBytes)
    {
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) VoStateText::chunkMagic);
        out.writeInt ((int) numBytes);
        out.write (bytes, numBytes);
        out.writeByte (0);
        return chunk;
    }

    // The length passed is the UTF-8 byte count, not the character count, so a text holding one
    // two-byte character claims 2.
    juce::MemoryBlock chunkOf (const juce::String& text)
    {
        return chunkOf (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Picks one of four equally likely ranges: control characters 1 to 31 (never 0, which would
    // end the text), code points 0x80 to 0xD7FF, code points 0xE000 to 0x10FFFF, and printable
    // ASCII 32 to 126; the surrogate range between is skipped, so each result is a single valid
    // code point.
    juce::juce_wchar randomCharacter (juce::Random& random)
    {
        switch (random.nextInt (4))
        {
            case 0:  return (juce::juce_wchar) (1 + random.nextInt (31));
            case 1:  return (juce::juce_wchar) (0x80 + random.nextInt (0xd800 - 0x80));
            case 2:  return (juce::juce_wchar) (0xe000 + random.nextInt (0x110000 - 0xe000));
            default: return (juce::juce_wchar) (32 + random.nextInt (95));
        }
    }

    // Applies one to four random edits to a copy of the text, mixing single characters, markup and
    // entity tokens, numbers outside 0..1 and attribute names the reader looks for.
    juce::String mutate (juce::Random& random, juce::String text)
    {
        static const juce::StringArray tokens {
            "<!DOCTYPE", "<!ENTITY", "<!doctype x [", "]>", "SYSTEM \"/etc/hosts\"", "%", "&", ";", "&#x", "&#",
            "&#0;", "&#x110000;", "&amp;", "&quot;", "&lt;", "&unknown;", "\"", "'", "<", ">", "/>", "=", "nan",
            "inf", "-", "1e999", "1.5", "<!--", "-->", "<?", "?>", "<?xml version=\"1.0\"?>", " ", "\t\n",
            "<VERAZIVAZED", "presetName=", "svf_cf=", "lastPresetFolder=\"/\"", "<a>", "</a>", "</VERAZIVAZED>"
        };

        for (int op = 1 + random.nextInt (4); --op >= 0;)
        {
            const auto length = text.length();
            // The position may equal the length, so an edit can land just past the last character.
            const auto at = random.nextInt (length + 1);
            // The span is below both 64 and the characters left after the position plus one: with
            // length 10 and position 7 the bound is 4, giving a span of 0 to 3, and at the very
            // end the span is 0.
            const auto span = random.nextInt (juce::jmax (1, juce::jmin (64, length - at + 1)));

            switch (random.nextInt (6))
            {
                // Replaces the character at the position, or appends one when the position is at
                // the end, since the tail substring is then empty.
                case 0:  text = text.substring (0, at) + juce::String::charToString (randomCharacter (random)) + text.substring (at + 1); break;
                case 1:  text = text.substring (0, at) + tokens[random.nextInt (tokens.size())] + text.substring (at); break;
                case 2:  text = text.substring (0, at) + text.substring (at + span); break;
                // Duplicates the span in place; the next case cuts the text off at the position.
                case 3:  text = text.substring (0, at) + text.substring (at, at + span) + text.substring (at); break;
                case 4:  text = text.substring (0, at); break;
                // Inserts a number between -2 and 2 with 0 to 24 decimals, so values outside 0..1
                // and long digit runs reach the reader.
                default: text = text.substring (0, at) + juce::String (random.nextDouble() * 4.0 - 2.0, random.nextInt (25)) + text.substring (at); break;
            }
        }

        return text;
    }

    /** Flips bytes, and sometimes the claimed length, of a chunk. */
    void corrupt (juce::Random& random, juce::MemoryBlock& chunk)
    {
        // Relies on the block holding at least 8 bytes; chunkOf always gives 9 or more.
        auto* bytes = static_cast<juce::uint8*> (chunk.getData());

        // Overwrites 0 to 3 random bytes, any of them possibly in the magic or length header.
        for (int n = random.nextInt (4); --n >= 0;)
            bytes[random.nextInt ((int) chunk.getSize())] = (juce::uint8) random.nextInt (256);

        // One time in eight replaces the second 32-bit word, the length written by chunkOf, with
        // any int, negative and huge values included.
        if (random.nextInt (8) == 0)
            static_cast<juce::uint32*> (chunk.getData())[1] = (juce::uint32) random.nextInt();
    }

    // A null element means the reader refused the input, which is allowed; only accepted documents
    // are checked.
    void expectSaneValues (const juce::XmlElement* element, const juce::StringArray& ids)
    {
        if (element == nullptr)
            return;

        for (const auto& id : ids)
        {
            const auto v = VoStateText::readNormalised (*element, id);
            // Written as one range test, this also fails on NaN, since every comparison with NaN
            // is false.
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << id << " read as " << v;
        }
    }

    // Normalised values must lie in 0..1; raw values come from the parameter state and need not,
    // so only their finiteness is checked.
    void expectSaneProcessor (Processor& p)
    {
        for (int i = 0; i < Processor::numParameters; ++i)
        {
            const auto& id = p.getParameterIds()[i];
            const auto v = p.getParameterNormalised (i);
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << id;
            ASSERT_TRUE (std::isfinite (p.getParameterState().getRawParameterValue (id)->load())) << id;
        }
    }

    /** Whatever the processor holds, its own document must read back to the same. */
    void expectOwnDocumentReadsBack (Processor& p)
    {
        // Writing, parsing, loading into a fresh processor and writing again must give the
        // identical text, so the writer never emits what the reader rejects or reads differently.
        const auto text = p.getStateAsText();
        ASSERT_NE (VoStateText::parseText (text), nullptr) << text;

        Processor other;
        other.setStateFromText (text);
        ASSERT_EQ (other.getStateAsText(), text);
    }
}

TEST (StateFuzz, TheReaderSurvivesLongRandomMutationsOfDocuments)
{
    // One processor is kept for the whole run, so state loaded in one round carries into later
    // checks.
    Processor target;
    const auto& ids = target.getParameterIds();
    const auto fresh = target.getStateAsText();

    // Seeds: the default document; it with a declaration, a comment and entity references in place
    // of "Preset"; it with nested child elements; and a short form with single quotes and spaces
    // around "=".
    const juce::StringArray seeds {
        fresh,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n" + fresh.replace ("Preset", "A &amp; B &#x41;&#66; &quot;x&quot;"),
        fresh.replace ("/>", "><a><b>text &amp; more</b></a></VERAZIVAZED>"),
        "<VERAZIVAZED presetName='single' svf_cf = '0.25' eq_on=\"1\"/>"
    };

    // A fixed seed makes every run mutate the same way, so a failing round can be rerun.
    juce::Random random (20240613);
    int accepted = 0;

    for (int round = 0; round < 40000; ++round)
    {
        const auto text = mutate (random, seeds[random.nextInt (seeds.size())]);
        const auto element = VoStateText::parseText (text);
        accepted += element != nullptr ? 1 : 0;
        expectSaneValues (element.get(), ids);

        // The same text also goes through the chunk path, corrupted in half of the rounds.
        auto chunk = chunkOf (text);
        if (random.nextBool())
            corrupt (random, chunk);
        expectSaneValues (VoStateText::parseHostChunk (chunk.getData(), (int) chunk.getSize()).get(), ids);

        // Every hundredth round, 400 in all, loads both the text and the chunk into the processor,
        // which must then hold only sane values.
        if (round % 100 == 0)
        {
            target.setStateFromText (text);
            target.setStateInformation (chunk.getData(), (int) chunk.getSize());
            expectSaneProcessor (target);
        }

        // Every 2000th round, round 0 among them, checks the round trip on whatever the processor
        // holds by then.
        if (round % 2000 == 0)
            expectOwnDocumentReadsBack (target);

        // ASSERT macros only leave the helper that failed, so the loop checks here and stops with
        // the round and text that caused it.
        if (HasFatalFailure())
            FAIL() << "round " << round << ": " << text;
    }

    // The mutations must leave many documents readable, or the reader was hardly tried.
    EXPECT_GT (accepted, 4000);
}

TEST (StateFuzz, RandomBytesAreNeverTakenForADocument)
{
    // Each round fills 0 to 2047 random bytes and feeds them first bare, then behind a header with
    // the right magic and length, so only the content is random; both must be refused, the empty
    // case included.
    juce::Random random (77);
    juce::MemoryBlock bytes (2048);

    for (int round = 0; round < 20000; ++round)
    {
        const auto size = (size_t) random.nextInt (2048);
        random.fillBitsRandomly (bytes.getData(), size);

        EXPECT_EQ (VoStateText::parseHostChunk (bytes.getData(), (int) size), nullptr);

        const auto wrapped = chunkOf (bytes.getData(), size);
        EXPECT_EQ (VoStateText::parseHostChunk (wrapped.getData(), (int) wrapped.getSize()), nullptr);
    }
}

TEST (StateFuzz, InputsThatBrokeTheFrameworksReaderAreRefused)
{
    // Found by fuzzing: an unknown entity makes the framework's reader skip to the next
    // ";" past the closing quote, and a "&#x" at the end of the text then makes it read
    // past the end of its buffer.
    static const unsigned char overReadChunkText[] {
        0x3c, 0x56, 0x64, 0x52, 0x41, 0x5a, 0x49, 0x56, 0x41, 0x5a, 0x45, 0x44, 0x20, 0x73, 0x76, 0x66, 0x5f, 0x63,
        0x66, 0x3d, 0x22, 0x30, 0x2e, 0x26, 0x35, 0x22, 0x3e, 0x3c, 0x3c, 0x3f, 0x78, 0x6d, 0x6c, 0x20, 0x76, 0x6e,
        0x3d, 0x22, 0x30, 0x2e, 0x30, 0x65, 0x72, 0x73, 0x6e, 0x3d, 0x1b, 0x31, 0x6d, 0x70, 0x3b, 0x30, 0x30, 0x30,
        0x30, 0x20, 0x42, 0x20, 0x26, 0x23, 0x78, 0x61, 0x26, 0x62, 0x3b, 0x31, 0x35, 0x20, 0x42, 0x20, 0x26, 0x23,
        0x78, 0x61, 0x40, 0x30, 0x30, 0x65, 0x6e, 0x3d, 0x22, 0x30, 0x2e, 0x30, 0x65, 0x72, 0x73, 0x69, 0x6f, 0x6e,
        0x3d, 0x22, 0x32, 0x6d, 0x70, 0x3b, 0x30, 0x30, 0x30, 0x30, 0x20, 0x42, 0x20, 0x26, 0x23, 0x78, 0x61, 0x2e,
        0x30, 0x30, 0x30, 0x30, 0x30, 0x31, 0x6d, 0x70, 0x3b, 0x30, 0x30, 0x30, 0x30, 0x20, 0x42, 0x20, 0x26, 0x23,
        0x78, 0x00, 0xd7, 0x31, 0x6d, 0x70, 0x3b, 0x30, 0x30, 0x30, 0x30, 0x20, 0x42, 0x20, 0x26, 0x23, 0x78, 0x61,
        0x26, 0x62, 0x3b, 0x30, 0x30, 0x20, 0x42, 0x20, 0x26, 0x23, 0x78, 0x61, 0x40, 0x30, 0x30, 0x65, 0x6e, 0x3d,
        0x22, 0x30, 0x2e, 0x30, 0x65, 0x72, 0x73, 0x69, 0x6f, 0x6e, 0x3d, 0x22, 0x32, 0x6d, 0x70, 0x3b, 0x30, 0x30,
        0x30, 0x30, 0x20, 0x42, 0x20, 0x26, 0x23, 0x78, 0x61, 0x2e, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x20, 0x26,
        0x23, 0x78, 0x61, 0x2e, 0x30, 0xd0, 0xcf, 0xcf, 0xcf, 0xcf, 0xcf, 0xcf
    };

    // Found by fuzzing: a comment opened as "<!--->" runs, for the framework, to the next
    // "-->", so a reader that ended it at once saw another element than the framework did.
    static const unsigned char commentChunk[] {
        0x56, 0x43, 0x32, 0x21, 0x85, 0x00, 0x00, 0x00, 0x3c, 0x3f, 0x3c, 0x3f, 0x20, 0x69, 0x6e, 0x55, 0x54, 0x46,
        0x22, 0x41, 0x3d, 0x3c, 0x3f, 0x22, 0x3f, 0x3e, 0x0a, 0x3c, 0x21, 0x2d, 0x2d, 0x2d, 0x3e, 0x3c, 0x2d, 0x3e,
        0x0a, 0x3c, 0x21, 0x26, 0x2d, 0x65, 0x2d, 0x53, 0x59, 0x53, 0x54, 0x45, 0x4d, 0x20, 0x63, 0x20, 0x2d, 0x2d,
        0x3e, 0x3c, 0x5a, 0x56, 0x41, 0x45, 0x52, 0x49, 0x56, 0x41, 0x5a, 0x45, 0x44, 0x20, 0x70, 0x6c, 0x35, 0xc1,
        0xa3, 0xc1, 0xa3, 0xc1, 0xa3, 0xc1, 0xa3, 0x72, 0x73, 0x69, 0x6f, 0x6e, 0x3d, 0x22, 0x35, 0x30, 0x31, 0x3c,
        0x21, 0x26, 0x2d, 0x65, 0x2d, 0x20, 0x63, 0x20, 0x2d, 0x2d, 0x3e, 0x3c, 0x56, 0x45, 0x52, 0x41, 0x5a, 0x49,
        0x56, 0x41, 0x5a, 0x45, 0x44, 0x20, 0x27, 0x6c, 0x35, 0xc1, 0xa3, 0xc1, 0xa3, 0x78, 0x65, 0x41, 0x65, 0x65,
        0x45, 0x3b, 0x65, 0x65, 0x45, 0x26, 0x23, 0x78, 0x65, 0x65, 0x65, 0x35, 0x00, 0xfa, 0x00, 0x00
    };

    // This block carries its own header and is passed as it stands, without chunkOf.
    EXPECT_EQ (VoStateText::parseHostChunk (commentChunk, (int) sizeof (commentChunk)), nullptr);

    // Each text must be refused both as text and as a chunk built by chunkOf.
    const std::vector<juce::String> texts {
        "<!---><X a=\"1\"/>--><VERAZIVAZED presetName=\"&#x",
        "<?><X a=\"1\"/>?><VERAZIVAZED presetName=\"&#x",
        // The same fault, reduced.
        "<VERAZIVAZED presetName=\"&x/>; &#x",
        "<VERAZIVAZED presetName=\"&x\" svf_cf=\"0.2\"/>;",
        "<VERAZIVAZED presetName=\"&#x",
        "<VERAZIVAZED presetName=\"&#1234567890123;\"/>",
        // The framework's entity expansion loops for ever on this one...
        "<!DOCTYPE r [<!ENTITY a a;\";\"><&ENTITY b \"&q;\">]><VERAZIVAZED presetName=\"&a;\"?>",
        // ...and recurses until the stack is gone on this one.
        "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><VERAZIVAZED presetName=\"&a;\"/>"
    };

    // Unlike the block above, these bytes get their header from chunkOf.
    const auto overRead = chunkOf (overReadChunkText, sizeof (overReadChunkText));
    EXPECT_EQ (VoStateText::parseHostChunk (overRead.getData(), (int) overRead.getSize()), nullptr);

    for (const auto& text : texts)
    {
        EXPECT_EQ (VoStateText::parseText (text), nullptr) << text;
        const auto chunk = chunkOf (text);
        EXPECT_EQ (VoStateText::parseHostChunk (chunk.getData(), (int) chunk.getSize()), nullptr) << text;
    }
}
