// Damaged host states through the built modules: whatever bytes a host hands either module
// to restore, the module survives, keeps processing, and either refuses them (its values
// stay as they were) or reads a valid state from them.
#include "ModuleStateSupport.h"

namespace
{
    using namespace ModuleState;
    using Bytes = juce::MemoryBlock;

    // The VST3 module's component state: a "VstW" header, a CcnK bank header whose last
    // field is the chunk's size, the plug-in's chunk, and the framework's trailer (eight
    // zero bytes, the private data's 64-bit length, "JUCEPrivateData").
    constexpr size_t vstwHeaderSize = 16;
    constexpr size_t chunkStart = vstwHeaderSize + (size_t) fxbChunkOffset;
    constexpr size_t bankChunkSizeAt = chunkStart - 4;
    constexpr size_t trailerSize = 8 + 8 + 15;

    enum class Outcome { refused, read, either };

    struct Payload
    {
        juce::String name;
        Bytes bytes;
        Outcome outcome;
    };

    Bytes sliceOf (const Bytes& bytes, size_t from, size_t to)
    {
        return { static_cast<const char*> (bytes.getData()) + from, to - from };
    }

    Bytes joined (std::initializer_list<Bytes> parts)
    {
        Bytes result;
        for (const auto& part : parts)
            result.append (part.getData(), part.getSize());
        return result;
    }

    Bytes withBigEndian32 (Bytes bytes, size_t at, juce::uint32 value)
    {
        value = juce::ByteOrder::swapIfLittleEndian (value);
        bytes.copyFrom (&value, (int) at, sizeof (value));
        return bytes;
    }

    Bytes withLittleEndian64 (Bytes bytes, size_t at, juce::uint64 value)
    {
        value = juce::ByteOrder::swapIfBigEndian (value);
        bytes.copyFrom (&value, (int) at, sizeof (value));
        return bytes;
    }

    /** The component state with the given plug-in chunk and private data behind it. */
    Bytes componentWith (const Bytes& component, const Bytes& chunk, const Bytes& privateData)
    {
        juce::MemoryOutputStream inner;
        inner << chunk;
        inner.writeInt64 (0);
        inner << privateData;
        inner.writeInt64 ((juce::int64) privateData.getSize());
        inner << "JUCEPrivateData";
        const auto bank = bankWithChunk (sliceOf (component, vstwHeaderSize, chunkStart), inner.getMemoryBlock());
        return joined ({ sliceOf (component, 0, vstwHeaderSize), bank });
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

    Bytes presetFileWhere (const Bytes& component, std::function<void (PresetFile&)> lie)
    {
        PresetFile file (component);
        lie (file);
        return file.bytes();
    }

    /** Where the plug-in's own document ends in a payload that starts with `offset` bytes
        of framing: the binary XML form holds its text length after its 4-byte marker. */
    size_t documentEnd (const Bytes& payload, size_t offset)
    {
        return offset + 8 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (payload.getData()) + offset + 4);
    }

    /** The damaged payloads, from the module's own saved state (`own`: the VST3 module's
        component state or the VST2 module's chunk, whose document starts at `ownOffset`)
        and the VST3 module's component state, whose framings lie in the fixed rows. */
    std::vector<Payload> damagedPayloads (const Bytes& own, size_t ownOffset, const Bytes& component, Format format)
    {
        std::vector<Payload> rows;
        const auto add = [&rows] (juce::String name, Bytes bytes, Outcome outcome)
        {
            rows.push_back ({ std::move (name), std::move (bytes), outcome });
        };

        add ("empty", {}, Outcome::refused);
        add ("\"VstW\" alone", { "VstW", 4 }, Outcome::refused);

        // Cut short: refused until the document is whole; what follows it is optional.
        const auto end = documentEnd (own, ownOffset);
        for (const auto cut : { (size_t) 1, (size_t) 4, (size_t) 8, (size_t) 12, (size_t) 16, (size_t) 20, (size_t) 40,
                                (size_t) 100, (size_t) 156, (size_t) 160, (size_t) 172, (size_t) 176, (size_t) 180,
                                end - 1, end, own.getSize() - 16, own.getSize() - 1 })
            add ("own state cut to " + juce::String ((int) cut) + " bytes", sliceOf (own, 0, cut),
                 cut >= end ? Outcome::read : Outcome::refused);

        // The VST2 module takes none of the VST3 framings for its chunk.
        const auto framed = [format] (Outcome outcome) { return format == Format::vst3 ? outcome : Outcome::refused; };
        const auto size = (juce::uint32) component.getSize();
        add ("VstW header length huge",            withBigEndian32 (component, 4, 0x7ffffff7u), Outcome::refused);
        add ("VstW header length negative",        withBigEndian32 (component, 4, 0xfffffff0u), Outcome::refused);
        add ("VstW header length past the end",    withBigEndian32 (component, 4, size - 7), Outcome::refused);
        add ("VstW header length leaves no bank",  withBigEndian32 (component, 4, size - 8), Outcome::refused);
        add ("VstW header length cuts the bank",   withBigEndian32 (component, 4, size - 8 - 100), Outcome::refused);
        add ("bank chunk size negative",           withBigEndian32 (component, bankChunkSizeAt, 0x80000000u), Outcome::refused);
        add ("bank chunk size minus one",          withBigEndian32 (component, bankChunkSizeAt, 0xffffffffu), Outcome::refused);
        add ("bank chunk size huge",               withBigEndian32 (component, bankChunkSizeAt, 0x7fffffffu), framed (Outcome::read));
        add ("bank chunk size one too large",      withBigEndian32 (component, bankChunkSizeAt, size - (juce::uint32) chunkStart + 1), framed (Outcome::read));
        add ("bank byte size negative",            withBigEndian32 (component, vstwHeaderSize + 4, 0x80000000u), framed (Outcome::read));

        const auto bank = sliceOf (component, vstwHeaderSize, component.getSize());
        add ("CcnK bank without its VstW header",  bank, framed (Outcome::read));
        add ("CcnK bank cut to 20 bytes",          sliceOf (bank, 0, 20), Outcome::refused);
        add ("CcnK bank chunk size negative",      withBigEndian32 (bank, (size_t) fxbChunkOffset - 4, 0xfffffff0u), Outcome::refused);

        const auto lengthAt = component.getSize() - 23;
        add ("trailer length huge",                withLittleEndian64 (component, lengthAt, 0x7fffffffffffffffull), Outcome::refused);
        add ("trailer length negative",            withLittleEndian64 (component, lengthAt, ~0ull), Outcome::refused);
        add ("trailer length the whole chunk",     withLittleEndian64 (component, lengthAt, size - chunkStart - 23), Outcome::refused);
        add ("trailer length one too large",       withLittleEndian64 (component, lengthAt, size - chunkStart - trailerSize + 1), Outcome::refused);

        // Private data the framework's tree reader would take for 2^31 - 1 properties.
        const auto chunk = sliceOf (component, chunkStart, component.getSize() - trailerSize);
        const unsigned char manyProperties[] { 'x', 0, 4, 0xff, 0xff, 0xff, 0x7f };
        add ("private data in the trailer is garbage",
             componentWith (component, chunk, { manyProperties, sizeof (manyProperties) }), framed (Outcome::read));

        add ("preset file holding the state",      presetFileWhere (component, [] (auto&) {}), framed (Outcome::read));
        add ("preset file list past the end",      presetFileWhere (component, [] (auto& f) { f.listOffset += 24; }), Outcome::refused);
        add ("preset file list offset negative",   presetFileWhere (component, [] (auto& f) { f.listOffset = -64; }), Outcome::refused);
        add ("preset file entry count huge",       presetFileWhere (component, [] (auto& f) { f.entryCount = 0x7fffffff; }), framed (Outcome::read));
        add ("preset file entry count negative",   presetFileWhere (component, [] (auto& f) { f.entryCount = -1; }), Outcome::refused);
        add ("preset file entry offset negative",  presetFileWhere (component, [] (auto& f) { f.compOffset = -48; f.compSize += 48; }), Outcome::refused);
        add ("preset file entry past the end",     presetFileWhere (component, [] (auto& f) { f.compSize += 1000; }), Outcome::refused);
        add ("preset file entry of 4 bytes",       presetFileWhere (component, [] (auto& f) { f.compSize = 4; }), Outcome::refused);
        add ("preset file entry sizes wrap around", presetFileWhere (component, [] (auto& f) { f.compSize = -f.compOffset; }), Outcome::refused);
        add ("preset file entry with a lying header",
             presetFileWhere (withBigEndian32 (component, 4, 0x7ffffff7u), [] (auto&) {}), Outcome::refused);

        // Copies of the module's own state with random bytes overwritten, half of them in
        // the framing at either end, where the lengths are.
        juce::Random random (0x566f3330);
        for (int copy = 0; copy < 300; ++copy)
        {
            auto damaged = own;
            auto* bytes = static_cast<juce::uint8*> (damaged.getData());
            const auto n = (int) damaged.getSize();

            for (int k = 1 + random.nextInt (4); --k >= 0;)
            {
                const auto at = random.nextBool() ? random.nextInt (n)
                                                  : random.nextBool() ? random.nextInt ((int) chunkStart)
                                                                      : n - 1 - random.nextInt ((int) trailerSize);
                bytes[at] = (juce::uint8) random.nextInt (256);
            }

            add ("own state overwritten at random, copy " + juce::String (copy), damaged, Outcome::either);
        }

        return rows;
    }

    /** The bytes a module saves as its state, exactly as its plug-in hands them to the host:
        the VST3 component state, or the VST2 chunk. */
    Bytes ownPayload (juce::AudioPluginInstance& plugin, Format format)
    {
        Bytes saved;
        plugin.getStateInformation (saved);
        if (format == Format::vst2)
            return sliceOf (saved, (size_t) fxbChunkOffset, saved.getSize());

        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        Bytes component;
        if (xml != nullptr && xml->getChildByName ("IComponent") != nullptr)
            component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        return component;
    }

    /** Hands the payload to the module as its host would: as the VST3 component state, or
        as the chunk of a well-formed VST2 bank. */
    void deliver (juce::AudioPluginInstance& plugin, Format format, const Bytes& payload, const Bytes& savedBank)
    {
        const auto hostState = format == Format::vst3 ? hostStateWithComponent (payload)
                                                      : hostStateFor (bankWithChunk (savedBank, payload), format);
        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    /** The module still runs: a block of a tone comes out finite, and every value is a
        finite normalised value. */
    void expectAlive (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> audio (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                audio.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i));

        VoPluginHost::processOffline (plugin, audio, { 512 });

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));

        for (const auto value : hostValues (plugin))
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f);
    }
}

TEST (DamagedStateModule, EitherModuleRefusesOrReadsEveryDamagedPayloadAndKeepsRunning)
{
    std::vector<float> edited;
    for (int i = 0; i < numParameters; ++i)
        edited.push_back (editedValue (i));

    Bytes vst3Component;
    {
        auto source = loadModule (Format::vst3);
        ASSERT_NE (source, nullptr);
        for (int i = 0; i < numParameters; ++i)
            source->getParameters()[i]->setValueNotifyingHost (edited[(size_t) i]);
        processABlock (*source);
        VoPluginHost::pumpMessages (100);
        vst3Component = ownPayload (*source, Format::vst3);
        unload (source);
    }
    ASSERT_GT (vst3Component.getSize(), chunkStart + trailerSize);
    ASSERT_EQ (memcmp (vst3Component.getData(), "VstW", 4), 0);

    for (const auto format : { Format::vst3, Format::vst2 })
    {
        SCOPED_TRACE (nameOf (format));

        auto plugin = loadModule (format);
        ASSERT_NE (plugin, nullptr);
        const auto defaults = hostValues (*plugin);
        const auto defaultPayload = ownPayload (*plugin, format);
        Bytes savedBank;
        plugin->getStateInformation (savedBank);

        for (int i = 0; i < numParameters; ++i)
            plugin->getParameters()[i]->setValueNotifyingHost (edited[(size_t) i]);
        processABlock (*plugin);
        VoPluginHost::pumpMessages (100);
        const auto own = ownPayload (*plugin, format);

        // The undamaged state goes back and forth.
        deliver (*plugin, format, defaultPayload, savedBank);
        ASSERT_TRUE (sameValues (hostValues (*plugin), defaults));
        deliver (*plugin, format, own, savedBank);
        ASSERT_TRUE (sameValues (hostValues (*plugin), edited));

        int refused = 0, read = 0;
        for (const auto& payload : damagedPayloads (own, format == Format::vst3 ? chunkStart : 0, vst3Component, format))
        {
            SCOPED_TRACE (payload.name);

            // Locked parameters keep their values through a restore, so what a refusal
            // leaves is taken just before.
            if (payload.outcome != Outcome::either)
                deliver (*plugin, format, defaultPayload, savedBank);
            const auto before = hostValues (*plugin);

            deliver (*plugin, format, payload.bytes, savedBank);
            expectAlive (*plugin);

            const auto values = hostValues (*plugin);
            const auto wasRefused = sameValues (values, before), wasRead = sameValues (values, edited);
            refused += wasRefused ? 1 : 0;
            read += wasRead ? 1 : 0;

            if (payload.outcome == Outcome::refused)
                EXPECT_TRUE (wasRefused);
            else if (payload.outcome == Outcome::read)
                EXPECT_TRUE (wasRead);

            if (HasFatalFailure())
                return;
        }

        // Both ends were reached, or the table hardly tried either.
        EXPECT_GT (refused, 20);
        EXPECT_GT (read, 20);
        unload (plugin);
    }
}
