// The guard in front of the VST3 wrapper's state reader: it lets through what the wrapper
// writes, refuses every framing whose lengths would take the wrapper outside the data, and
// itself reads nothing outside (each case is handed over in a buffer of its exact size, so
// the address sanitizer build sees any stray read).
#include <gtest/gtest.h>
#include "StateFramings.h"
#include "processor/VoVst3StateGuard.h"

namespace
{
    using namespace StateFramings;

    bool canLoad (const Bytes& bytes)
    {
        const std::vector<unsigned char> exact (static_cast<const unsigned char*> (bytes.getData()),
                                                static_cast<const unsigned char*> (bytes.getData()) + bytes.getSize());
        // The size is narrowed to int because that is what the guard takes, so an empty case
        // reaches the guard with a size of 0.
        return VoVst3StateGuard::canLoad (exact.data(), (int) exact.size());
    }

    /** Stands in for the plug-in's chunk, which the guard leaves to the plug-in's reader. */
    Bytes someChunk()
    {
        // The chunk comes to 209 bytes: two 4-byte integers (MemoryOutputStream::writeInt writes
        // them little-endian), 200 filler bytes and a closing zero byte.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (200);
        out.writeRepeatedByte ('x', 200);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // One row of the table: its name is printed when its expectation fails, and loads is the
    // verdict canLoad must give for its bytes.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool loads;
    };
}

TEST (Vst3StateGuard, ReadsWhatTheWrapperWritesAndRefusesLyingLengths)
{
    const auto chunk = someChunk();
    const auto component = componentAround (withTrailer (chunk));
    // The bank is the component with its first vstwHeaderSize bytes dropped, which is the form a
    // bank takes without the outer header.
    const auto bank = sliceOf (component, vstwHeaderSize, component.getSize());
    const auto size = (juce::uint32) component.getSize();
    // The trailer cases overwrite a 64-bit little-endian length at this offset, 23 bytes before
    // the end.
    const auto lengthAt = component.getSize() - 23;
    // This is the room between the chunk's start and the trailer, so it is the largest length the
    // trailer can claim: the row giving exactly privateRoom loads, and privateRoom + 1 is refused.
    const auto privateRoom = size - chunkStart - trailerSize;

    // Rows marked true despite a wrong value (header length 4, bank chunk size 0x7fffffff or 0, a
    // huge or negative entry count, a preset file cut at 47 bytes) are framings the guard lets
    // through. With the header length counted from offset 8, where size - 8 bytes remain, size - 7
    // claims exactly one byte too many.
    const Case cases[] {
        { "the wrapper's own component state",      component, true },
        { "a bare bank",                            bank, true },
        { "a plain chunk",                          chunk, true },
        { "a plain chunk with the trailer",         withTrailer (chunk), true },
        { "a preset file holding the state",        presetFileWhere (component, [] (auto&) {}), true },
        { "private data in the trailer",            componentAround (withTrailer (chunk, { "abc", 3 })), true },

        { "nothing",                                {}, false },
        { "\"VstW\" alone",                         { "VstW", 4 }, false },
        { "\"CcnK\" alone",                         { "CcnK", 4 }, false },
        { "the header without its bank",            sliceOf (component, 0, vstwHeaderSize), false },
        { "the bank cut before its chunk size",     sliceOf (component, 0, chunkStart - 1), false },

        { "header length huge",                     withBigEndian32 (component, 4, 0x7ffffff7u), false },
        { "header length negative",                 withBigEndian32 (component, 4, 0xfffffff8u), false },
        { "header length one past the end",         withBigEndian32 (component, 4, size - 7), false },
        { "header length shorter",                  withBigEndian32 (component, 4, 4), true },
        { "bank chunk size negative",               withBigEndian32 (component, bankChunkSizeAt, 0x80000000u), false },
        { "bank chunk size huge",                   withBigEndian32 (component, bankChunkSizeAt, 0x7fffffffu), true },
        { "bank chunk size zero",                   withBigEndian32 (component, bankChunkSizeAt, 0), true },
        { "bare bank chunk size negative",          withBigEndian32 (bank, bankHeaderSize - 4, 0xffffffffu), false },

        { "trailer length the largest that fits",   withLittleEndian64 (component, lengthAt, privateRoom), true },
        { "trailer length one too large",           withLittleEndian64 (component, lengthAt, privateRoom + 1), false },
        { "trailer length huge",                    withLittleEndian64 (component, lengthAt, 0x7fffffffffffffffull), false },
        { "trailer length negative",                withLittleEndian64 (component, lengthAt, ~0ull), false },
        { "trailer length lying in a plain chunk",  withLittleEndian64 (withTrailer (chunk), chunk.getSize() + 8, 1000), false },
        { "trailer cut by the bank's chunk size",   withBigEndian32 (component, bankChunkSizeAt, (juce::uint32) chunk.getSize() + 20), true },

        { "preset list offset negative",            presetFileWhere (component, [] (auto& f) { f.listOffset = -8; }), false },
        { "preset list past the end",               presetFileWhere (component, [] (auto& f) { f.listOffset += 24; }), false },
        { "preset entry count huge",                presetFileWhere (component, [] (auto& f) { f.entryCount = 0x7fffffff; }), true },
        { "preset entry count negative",            presetFileWhere (component, [] (auto& f) { f.entryCount = -5; }), true },
        { "preset entry offset negative",           presetFileWhere (component, [] (auto& f) { f.compOffset = -48; f.compSize += 48; }), false },
        { "preset entry past the end",              presetFileWhere (component, [] (auto& f) { f.compSize += 1000; }), false },
        { "preset entry sizes wrap around",         presetFileWhere (component, [] (auto& f) { f.compOffset = 0x7fffffffffffffffll; f.compSize = 0x7fffffffffffffffll; }), false },
        { "preset entry of 4 bytes",                presetFileWhere (component, [] (auto& f) { f.compSize = 4; }), false },
        { "preset entry with a lying header",       presetFileWhere (withBigEndian32 (component, 4, 0x7ffffff7u), [] (auto&) {}), false },
        { "preset file shorter than its header",    sliceOf (presetFileWhere (component, [] (auto&) {}), 0, 47), true },
    };

    // Every row goes through the exact-size copy, and a failure names the row.
    for (const auto& c : cases)
        EXPECT_EQ (canLoad (c.bytes), c.loads) << c.name;

    // A null pointer with a positive size, and a negative size, are both refused before anything
    // is read.
    EXPECT_FALSE (VoVst3StateGuard::canLoad (nullptr, 100));
    EXPECT_FALSE (VoVst3StateGuard::canLoad (component.getData(), -1));
}

TEST (Vst3StateGuard, EveryCutOfAFramingIsJudgedWithoutReadingPastIt)
{
    // Under four bytes there is no framing: a plain state, for the plug-in to judge.
    const auto component = componentAround (withTrailer (someChunk()));
    // The expected verdict for each cut: 0 bytes is refused, 1 to 3 bytes load as a plain state, 4
    // up to chunkStart - 1 are refused, and chunkStart or more load. So cut 2 gives true and cut 4
    // gives false.
    for (size_t cut = 0; cut <= component.getSize(); ++cut)
        EXPECT_EQ (canLoad (sliceOf (component, 0, cut)), (cut > 0 && cut < 4) || cut >= chunkStart) << cut;

    // A preset file cut short of its header, or of its entry, is read as a plain state;
    // one cut before the list's header is refused.
    const auto file = presetFileWhere (component, [] (auto&) {});
    // The component follows the preset file's 48-byte header, so the list starts at 48 + the
    // component's size. A cut loads again only once the list's first 8 bytes are present.
    const auto listStart = 48 + component.getSize();
    for (size_t cut = 0; cut <= file.getSize(); ++cut)
        EXPECT_EQ (canLoad (sliceOf (file, 0, cut)), (cut > 0 && cut < 48) || cut >= listStart + 8) << cut;
}

TEST (Vst3StateGuard, RandomOverwritesOfTheFramingsAreJudgedWithoutReadingPastThem)
{
    const auto component = componentAround (withTrailer (someChunk()));
    const auto file = presetFileWhere (component, [] (auto&) {});
    // A fixed seed makes the 20000 rounds repeat exactly, so a failing run can be replayed.
    juce::Random random (0x56535447);
    int loaded = 0, refused = 0;

    for (int round = 0; round < 20000; ++round)
    {
        // Each round damages one of the two framings, picked at random.
        auto damaged = random.nextBool() ? component : file;
        auto* bytes = static_cast<juce::uint8*> (damaged.getData());
        const auto n = (int) damaged.getSize();

        // Mostly in the framing fields at either end, where the lengths are.
        for (int k = 1 + random.nextInt (4); --k >= 0;)
        {
            // Between one and four bytes are overwritten in each round. One time in four the
            // position is anywhere; otherwise it falls within the first chunkStart bytes or within
            // the last 48.
            const auto at = random.nextInt (4) == 0 ? random.nextInt (n)
                                                    : random.nextBool() ? random.nextInt ((int) chunkStart)
                                                                        : n - 1 - random.nextInt (48);
            // Any of the 256 byte values may be written, including values that leave the framing
            // intact.
            bytes[at] = (juce::uint8) random.nextInt (256);
        }

        (canLoad (damaged) ? loaded : refused)++;
    }

    // More than 1000 of each verdict shows that the damage reaches both outcomes, instead of
    // always breaking the framing or always sparing it.
    EXPECT_GT (loaded, 1000);
    EXPECT_GT (refused, 1000);
}
