// The wrapper's state reader, walked field by field with every offset checked.
#include "VoVst3StateGuard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
    using Bytes = const unsigned char*;

    /** Far above any state of this plug-in (a few kB); below it the wrapper's int offsets
        cannot overflow. */
    constexpr std::int64_t largestState = std::int64_t { 1 } << 30;

    // "VstW", the header's length, the version (a debug build's check reads it).
    constexpr std::int64_t vstwFieldsSize = 12;
    // A VST2 bank up to and with its chunk size, after which the chunk starts.
    constexpr std::int64_t bankHeaderSize = 160;
    // A VST3 preset file: "VST3", a version, a 32-character class id, the list's offset.
    constexpr std::int64_t presetHeaderSize = 48;
    constexpr std::int64_t presetListHeaderSize = 8, presetEntrySize = 20;

    constexpr char trailerId[] = "JUCEPrivateData";
    constexpr std::int64_t trailerIdSize = sizeof (trailerId) - 1;
    // Eight zero bytes, the private data, its 64-bit length, the identifier.
    constexpr std::int64_t trailerSize = 8 + 8 + trailerIdSize;

    std::uint32_t bigEndian32 (Bytes p)
    {
        return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3];
    }

    std::uint32_t littleEndian32 (Bytes p)
    {
        return (std::uint32_t) p[3] << 24 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[1] << 8 | p[0];
    }

    std::uint64_t littleEndian64 (Bytes p)
    {
        return (std::uint64_t) littleEndian32 (p + 4) << 32 | littleEndian32 (p);
    }

    bool startsWith (Bytes p, std::int64_t size, const char (&magic)[5])
    {
        return size >= 4 && std::memcmp (p, magic, 4) == 0;
    }

    /** The wrapper takes the private data's length from before the identifier at the end
        and subtracts it, with the two fields and the eight bytes before the private data,
        from the size. */
    bool trailerFits (Bytes data, std::int64_t size)
    {
        if (size < 0)
            return false;

        if (size < trailerIdSize + 8 || std::memcmp (data + size - trailerIdSize, trailerId, (size_t) trailerIdSize) != 0)
            return true;

        const auto privateSize = littleEndian64 (data + size - trailerIdSize - 8);
        return size >= trailerSize && privateSize <= (std::uint64_t) (size - trailerSize);
    }

    /** The chunk is the rest of the data or the bank's chunk size, whichever is less; a
        negative chunk size is taken as it stands. */
    bool bankFits (Bytes data, std::int64_t size)
    {
        if (size < bankHeaderSize)
            return false;

        const auto chunkSize = (std::int32_t) bigEndian32 (data + bankHeaderSize - 4);
        return chunkSize >= 0 && trailerFits (data + bankHeaderSize, std::min (size - bankHeaderSize, (std::int64_t) chunkSize));
    }

    /** The bank follows the header, whose length field counts from its eighth byte. */
    bool vstwBlockFits (Bytes data, std::int64_t size)
    {
        if (size < vstwFieldsSize)
            return false;

        const auto bankOffset = (std::int64_t) (std::int32_t) bigEndian32 (data + 4) + 8;
        return bankOffset >= 8 && bankOffset <= size && bankFits (data + bankOffset, size - bankOffset);
    }

    enum class PresetFile { unsafe, read, notRead };

    /** Every "Comp" entry is read as a "VstW" block. The wrapper gives the file up (and
        reads the whole data as a plain state instead) when it is short or its list runs
        out before its entry count. */
    PresetFile presetFileFits (Bytes data, std::int64_t size)
    {
        if (size < presetHeaderSize)
            return PresetFile::notRead;

        const auto listOffset = (std::int64_t) (std::int32_t) littleEndian32 (data + presetHeaderSize - 8);
        if (listOffset < 0 || listOffset > size - presetListHeaderSize)
            return PresetFile::unsafe;

        const auto entryCount = (std::int32_t) littleEndian32 (data + listOffset + 4);

        for (std::int64_t i = 0; i < entryCount; ++i)
        {
            const auto entry = listOffset + presetListHeaderSize + presetEntrySize * i;
            if (entry + presetEntrySize > size)
                return PresetFile::notRead;

            if (std::memcmp (data + entry, "Comp", 4) != 0)
                continue;

            const auto offset = (std::int64_t) littleEndian64 (data + entry + 4);
            const auto length = (std::int64_t) littleEndian64 (data + entry + 12);

            // The wrapper's own check adds the two unchecked; anything outside is refused.
            if (offset < 0 || length < 0 || offset > size || length > size - offset
                 || ! vstwBlockFits (data + offset, length))
                return PresetFile::unsafe;
        }

        return PresetFile::read;
    }
}

bool VoVst3StateGuard::canLoad (const void* data, int size) noexcept
{
    if (data == nullptr || size <= 0 || size > largestState)
        return false;

    const auto* bytes = static_cast<Bytes> (data);

    if (startsWith (bytes, size, "VstW"))
        return vstwBlockFits (bytes, size);

    if (startsWith (bytes, size, "CcnK"))
        return bankFits (bytes, size);

    if (startsWith (bytes, size, "VST3"))
    {
        const auto file = presetFileFits (bytes, size);
        if (file != PresetFile::notRead)
            return file == PresetFile::read;
    }

    return trailerFits (bytes, size);
}
