#pragma once

// The framings the framework's VST3 wrapper writes around a plug-in's chunk, and reads back
// from a host: builders for them and for their fields, true or lying.
#include <functional>
#include <juce_core/juce_core.h>

namespace StateFramings
{
    using Bytes = juce::MemoryBlock;

    // A component state: "VstW", the header's length (8), version 1, the bypass flag; a
    // CcnK bank header (156 bytes) and the chunk's size; the chunk; the trailer of eight
    // zero bytes, private data, its 64-bit length and "JUCEPrivateData".
    constexpr size_t vstwHeaderSize = 16;
    constexpr size_t bankHeaderSize = 160;
    constexpr size_t chunkStart = vstwHeaderSize + bankHeaderSize;
    constexpr size_t bankChunkSizeAt = chunkStart - 4;
    constexpr size_t trailerSize = 8 + 8 + 15;

    inline Bytes sliceOf (const Bytes& bytes, size_t from, size_t to)
    {
        return { static_cast<const char*> (bytes.getData()) + from, to - from };
    }

    inline Bytes joined (std::initializer_list<Bytes> parts)
    {
        Bytes result;
        for (const auto& part : parts)
            result.append (part.getData(), part.getSize());
        return result;
    }

    inline Bytes withBigEndian32 (Bytes bytes, size_t at, juce::uint32 value)
    {
        value = juce::ByteOrder::swapIfLittleEndian (value);
        bytes.copyFrom (&value, (int) at, sizeof (value));
        return bytes;
    }

    inline Bytes withLittleEndian64 (Bytes bytes, size_t at, juce::uint64 value)
    {
        value = juce::ByteOrder::swapIfBigEndian (value);
        bytes.copyFrom (&value, (int) at, sizeof (value));
        return bytes;
    }

    /** The chunk followed by the framework's trailer around the private data. */
    inline Bytes withTrailer (const Bytes& chunk, const Bytes& privateData = {})
    {
        juce::MemoryOutputStream out;
        out << chunk;
        out.writeInt64 (0);
        out << privateData;
        out.writeInt64 ((juce::int64) privateData.getSize());
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }

    /** A component state as the wrapper writes it, around the given bank content. */
    inline Bytes componentAround (const Bytes& content)
    {
        juce::MemoryOutputStream out;
        out << "VstW";
        for (const auto field : { 8, 1, 0 })
            out.writeIntBigEndian (field);

        out << "CcnK";
        out.writeIntBigEndian ((int) (bankHeaderSize - 8 + content.getSize()));
        out << "FBCh";
        for (const auto field : { 2, 0x566f3330, 0x10001, 0, 0 })
            out.writeIntBigEndian (field);
        out.writeRepeatedByte (0, 124);
        out.writeIntBigEndian ((int) content.getSize());
        out << content;
        return out.getMemoryBlock();
    }

    /** A VST3 preset file, which some hosts hand over whole: header, the component state,
        and a chunk list with one "Comp" entry; each field may be made to lie. */
    struct PresetFile
    {
        explicit PresetFile (const Bytes& c)
            : component (c), listOffset ((juce::int64) (48 + c.getSize())),
              compOffset (48), compSize ((juce::int64) c.getSize()) {}

        Bytes bytes() const
        {
            juce::MemoryOutputStream out;
            out << "VST3";
            out.writeInt (1);
            out << juce::String::repeatedString ("0", 32);
            out.writeInt64 (listOffset);
            out << component;
            out << "List";
            out.writeInt (entryCount);
            out << "Comp";
            out.writeInt64 (compOffset);
            out.writeInt64 (compSize);
            return out.getMemoryBlock();
        }

        Bytes component;
        juce::int64 listOffset;
        int entryCount = 1;
        juce::int64 compOffset, compSize;
    };

    inline Bytes presetFileWhere (const Bytes& component, const std::function<void (PresetFile&)>& lie)
    {
        PresetFile file (component);
        lie (file);
        return file.bytes();
    }
}
