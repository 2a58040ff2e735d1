// Damaged host states through the built modules: whatever bytes a host hands either module
// to restore, the module survives, keeps processing, and either refuses them (its values
// stay as they were) or reads a valid state from them.
#include "ModuleStateSupport.h"
#include "StateFramings.h"
#include "Vst3BareHost.h"

namespace
{
    using namespace ModuleState;
    using namespace StateFramings;

    enum class Outcome { refused, read, either };

    struct Payload
    {
        juce::String name;
        Bytes bytes;
        Outcome outcome;
    };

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
        for (const auto cut : std::initializer_list<size_t> { 1, 4, 8, 12, 16, 20, 40, 100, 156, 160, 172, 176, 180,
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
        add ("CcnK bank chunk size negative",      withBigEndian32 (bank, bankHeaderSize - 4, 0xfffffff0u), Outcome::refused);

        const auto lengthAt = component.getSize() - 23;
        add ("trailer length huge",                withLittleEndian64 (component, lengthAt, 0x7fffffffffffffffull), Outcome::refused);
        add ("trailer length negative",            withLittleEndian64 (component, lengthAt, ~0ull), Outcome::refused);
        add ("trailer length the whole chunk",     withLittleEndian64 (component, lengthAt, size - chunkStart - 23), Outcome::refused);
        add ("trailer length one too large",       withLittleEndian64 (component, lengthAt, size - chunkStart - trailerSize + 1), Outcome::refused);

        // Private data the framework's tree reader would take for 2^31 - 1 properties.
        const auto chunk = sliceOf (component, chunkStart, component.getSize() - trailerSize);
        const unsigned char manyProperties[] { 'x', 0, 4, 0xff, 0xff, 0xff, 0x7f };
        add ("private data in the trailer is garbage",
             componentAround (withTrailer (chunk, { manyProperties, sizeof (manyProperties) })), framed (Outcome::read));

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

class DamagedStateModule : public testing::TestWithParam<Format> {};

TEST_P (DamagedStateModule, RefusesOrReadsEveryDamagedPayloadAndKeepsRunning)
{
    const auto format = GetParam();
    std::vector<float> edited;
    for (int i = 0; i < numParameters; ++i)
        edited.push_back (editedValue (i));

    const auto vst3Component = editedPayload (Format::vst3);
    ASSERT_GT (vst3Component.getSize(), chunkStart + trailerSize);
    // The framings below assume the layout the wrapper writes.
    ASSERT_EQ (sliceOf (vst3Component, 0, 8), sliceOf (componentAround ({}), 0, 8));
    ASSERT_EQ (sliceOf (vst3Component, vst3Component.getSize() - 15, vst3Component.getSize()), Bytes ("JUCEPrivateData", 15));

    auto plugin = loadModule (format);
    ASSERT_NE (plugin, nullptr);
    const auto defaultPayload = ownPayload (*plugin, format);
    Bytes savedBank;
    plugin->getStateInformation (savedBank);
    const auto own = editedPayload (format);

    // The undamaged state is read.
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

INSTANTIATE_TEST_SUITE_P (BothModules, DamagedStateModule, testing::Values (Format::vst3, Format::vst2),
                          [] (const testing::TestParamInfo<Format>& info) { return std::string (nameOf (info.param)); });

namespace
{
    /** What the module holds, read from its saved state: the calls below go past the host,
        whose own copy of the values is not what they test. */
    std::vector<float> heldValues (juce::AudioPluginInstance& plugin)
    {
        Bytes saved;
        plugin.getStateInformation (saved);
        const auto document = documentIn (bankOf (saved, Format::vst3));
        return document != nullptr ? documentValues (*document) : std::vector<float>();
    }
}

TEST (DamagedStateModuleVst3, ARefusedStateIsAnsweredWithFalseAndAReadOneWithTrue)
{
    const auto edited = editedPayload (Format::vst3);
    std::vector<float> expected;
    for (int i = 0; i < numParameters; ++i)
        expected.push_back (editedValue (i));

    // The wrapper reads a stream that tells its size otherwise than one that does not.
    for (const bool sizeable : { false, true })
    {
        SCOPED_TRACE (sizeable ? "stream tells its size" : "stream does not tell its size");
        auto plugin = loadModule (Format::vst3);
        ASSERT_NE (plugin, nullptr);

        auto* component = VoPluginHost::vst3ComponentOf (*plugin);
        ASSERT_NE (component, nullptr);
        const auto setState = [&] (const Bytes& bytes) { return Vst3BareHost::setState (*component, bytes, sizeable); };

        const auto before = heldValues (*plugin);
        EXPECT_EQ (setState (Bytes ("VstW", 4)), Steinberg::kResultFalse);
        EXPECT_EQ (setState (withBigEndian32 (edited, bankChunkSizeAt, 0x80000000u)), Steinberg::kResultFalse);
        EXPECT_EQ (setState ({}), Steinberg::kResultFalse);
        EXPECT_EQ (heldValues (*plugin), before);

        EXPECT_EQ (setState (edited), Steinberg::kResultTrue);
        EXPECT_TRUE (sameValues (heldValues (*plugin), expected));
        unload (plugin);
    }
}

TEST (DamagedStateModuleVst3, ARefusedStateIsAnsweredWithFalseWhateverSizeTheStreamReports)
{
    // "VstW", a damaged header length and zeros, 100 bytes in all, and then a whole state of
    // this plug-in, which a read past the first 100 bytes would find.
    juce::MemoryOutputStream damaged;
    damaged << "VstW";
    damaged.writeIntBigEndian ((int) 0xfffffff0u);
    damaged.writeRepeatedByte (0, 92);
    const auto stream = joined ({ damaged.getMemoryBlock(), editedPayload (Format::vst3) });

    struct Case { const char* name; bool sizeable; Steinberg::int64 reportedSize; };
    for (const auto& c : { Case { "size not told", false, -1 },
                           Case { "its whole size told", true, (Steinberg::int64) stream.getSize() },
                           Case { "size told as the damaged part's", true, 100 } })
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadModule (Format::vst3);
        ASSERT_NE (plugin, nullptr);

        auto* component = VoPluginHost::vst3ComponentOf (*plugin);
        ASSERT_NE (component, nullptr);

        const auto before = heldValues (*plugin);
        EXPECT_EQ (Vst3BareHost::setState (*component, stream, c.sizeable, c.reportedSize), Steinberg::kResultFalse);
        EXPECT_EQ (heldValues (*plugin), before);
        unload (plugin);
    }
}
