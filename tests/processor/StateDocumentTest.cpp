/*
 * Covers the state document, a one-line VERAZIVAZED element carrying the preset name, the preset
 * path and every parameter. The tests follow it into the host chunk and back through
 * setStateInformation, and through the clipboard text via setStateFromText. They also show how
 * malformed, hostile or oversized input is refused whole. The helpers build documents from a fresh
 * processor's XML, wrap text in the chunk layout by hand, and read parameters by id as normalised
 * or real values. The last tests cover threads: a host restore takes effect on its own thread at
 * once, while the name Value, the tree and the undo history follow on the message thread.
 */
#include <future>
#include <map>
#include <thread>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "processor/VoStateText.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;

    void pumpMessages (int ms)
    {
        // Runs the message loop for the given milliseconds, so deferred restore work gets a
        // varying amount of time.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    int indexOf (Processor& p, const juce::String& id)
    {
        // The position in the processor's id list, the same order setParameterNormalised uses. An
        // unknown id gives -1.
        return p.getParameterIds().indexOf (id);
    }

    void set (Processor& p, const juce::String& id, float normalised)
    {
        p.setParameterNormalised (indexOf (p, id), normalised);
    }

    float get (Processor& p, const juce::String& id)
    {
        return p.getParameterNormalised (indexOf (p, id));
    }

    float real (Processor& p, const juce::String& id)
    {
        // The raw value in real units, after step rounding, rather than the 0 to 1 value the host
        // sees.
        return p.getParameterState().getRawParameterValue (id)->load();
    }

    /** A fresh processor's document with some attributes replaced or removed. */
    juce::String document (const std::map<juce::String, juce::String>& changes = {},
                           const juce::StringArray& removed = {})
    {
        Processor fresh;
        // Starts from the document a fresh processor writes, so only the named attributes change
        // and all the others keep their defaults.
        auto xml = fresh.createStateXml();

        for (const auto& [name, value] : changes)
            xml->setAttribute (name, value);

        for (const auto& name : removed)
            xml->removeAttribute (name);

        return VoStateText::toOneLine (*xml);
    }

    juce::MemoryBlock chunkOf (const juce::String& text)
    {
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        // writeInt writes little-endian. The length counts the text's UTF-8 bytes and leaves out
        // the trailing zero byte, the same layout HostChunkIsMagicLengthOneLineTextAndAZeroByte
        // checks.
        out.writeInt ((int) VoStateText::chunkMagic);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return chunk;
    }

    /** Runs fn on another thread and reports whether it came back within the limit; a
        parser that hangs would otherwise stall the whole test run. */
    /** The document as the host's chunk, restored as the host does. */
    void setHostState (Processor& p, const juce::String& text)
    {
        juce::MemoryBlock chunk;
        // Builds the chunk with the framework's own copyXmlToBinary rather than with chunkOf.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), chunk);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    bool returnsWithin (int seconds, std::function<void()> fn)
    {
        // std::launch::async runs fn on its own thread, so this thread can time the wait.
        auto done = std::async (std::launch::async, std::move (fn));

        if (done.wait_for (std::chrono::seconds (seconds)) == std::future_status::ready)
            return true;

        ADD_FAILURE() << "still running after " << seconds << " s";
        // A hung task cannot be cancelled, and the future's destructor would wait for it, so the
        // process ends right after the failure is recorded.
        std::_Exit (1);
    }

    const char* const zero = "0.00000000000000000000";
    const char* const half = "0.50000000000000000000";
    const char* const one  = "1.00000000000000000000";
    // The writer prints 20 digits after the point. twelveOf26 is the float nearest 12/26 printed
    // that way, which is why its digits part from 0.461538461538 after the eighth.
    const char* const twelveOf26 = "0.46153846383094787598";
}

TEST (StateDocument, FreshProcessorWritesTheExactDocument)
{
    const std::vector<std::pair<const char*, const char*>> values {
        { "filt_mode", zero }, { "filt_dw", one }, { "svf_mode", zero }, { "svf_drive", zero },
        { "svf_drive_prepost", zero }, { "svf_cf", one }, { "svf_cf_smth", half }, { "svf_reso", zero },
        { "svf_offset", half }, { "svf_offset_range", zero }, { "svf_lfo_wave", zero }, { "svf_lfo_rate", half },
        { "svf_lfo_syncrate", twelveOf26 }, { "svf_lfo_sync", zero }, { "svf_lfo_phase", zero },
        { "svf_lfo_depth", half }, { "reso_mode", zero }, { "reso_bp1", half }, { "reso_bp2", half },
        { "reso_bp3", half }, { "reso_cfsmooth", half }, { "reso_reso", zero }, { "reso_sprd", zero },
        { "reso_lfo_dep", zero }, { "reso_envf_dep", half }, { "reso_drive_onoff", zero },
        { "reso_drive_drive", zero }, { "reso_lfo_wave", zero }, { "reso_lfo_rate", half },
        { "reso_lfo_syncrate", twelveOf26 }, { "reso_lfo_sync", zero }, { "reso_lfo_phase", zero },
        { "reso_envf_atk", half }, { "reso_envf_rel", half }, { "reso_envf_gain", zero }, { "filt_amp", one },
        { "filt_pan", half }, { "eq_on", zero }, { "eq_low_g", half }, { "eq_low_f", half }, { "eq_mid_g", half },
        { "eq_mid_f", half }, { "eq_hi_g", half }, { "eq_hi_f", half }, { "in_lock", zero }, { "in_lev", half },
        { "out_lock", zero }, { "out_lev", half }, { "out_lim", one }, { "out_byp", zero }, { "rndrg_f", one },
        { "rndrg_a", one }
    };

    // pluginVersion, presetName and lastPresetFolder come first, followed by the 52 parameters in
    // table order.
    juce::String expected ("<VERAZIVAZED pluginVersion=\"1.00000000000000000000\" presetName=\"Preset\" lastPresetFolder=\"\"");
    for (const auto& [id, value] : values)
        expected << " " << id << "=\"" << value << "\"";
    expected << "/>";

    Processor p;
    EXPECT_EQ (p.getStateAsText(), expected);
    // 3 fixed attributes plus 52 parameters make 55.
    EXPECT_EQ (p.createStateXml()->getNumAttributes(), 55);
}

TEST (StateDocument, HostChunkIsMagicLengthOneLineTextAndAZeroByte)
{
    Processor p;
    // A two-byte UTF-8 character, an ampersand and quotes: the length has to count bytes, and the
    // writer has to escape.
    p.setPresetName (juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke & \"Co\""));
    const auto text = p.getStateAsText();
    const auto numBytes = text.getNumBytesAsUTF8();

    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());

    // 8 header bytes, then the text's UTF-8 bytes, then one zero byte.
    ASSERT_EQ (chunk.getSize(), 8 + numBytes + 1);
    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0x56, 0x43, 0x32, 0x21 }));
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) numBytes);
    EXPECT_EQ (std::memcmp (bytes + 8, text.toRawUTF8(), numBytes), 0);
    EXPECT_EQ (bytes[8 + numBytes], 0);
    // No line breaks, so the state can be pasted as a single line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<VERAZIVAZED "));
}

TEST (StateDocument, HostChunkAndClipboardTextCarryTheWholeStateToAnotherProcessor)
{
    Processor source;
    const std::map<juce::String, float> edits { { "filt_mode", 1.0f }, { "svf_cf", 0.3f }, { "svf_offset_range", 0.5f },
                                                { "reso_lfo_wave", 3.0f / 7.0f }, { "reso_lfo_syncrate", 20.0f / 26.0f },
                                                { "eq_on", 1.0f }, { "eq_mid_g", 0.123f }, { "in_lock", 1.0f },
                                                { "out_lev", 0.77f }, { "out_byp", 1.0f }, { "rndrg_a", 0.2f } };
    for (const auto& [id, value] : edits)
        set (source, id, value);

    // A .zip path inside the preset location, the only kind a restore accepts as the preset path.
    const auto presetPath = juce::File (source.getPresetLocation()).getChildFile ("Bass/Deep.zip").getFullPathName();
    source.setPresetName ("Deep*");
    source.setCurrentPresetPath (presetPath);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    Processor viaChunk, viaText;
    viaChunk.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // One copy restores from the chunk and the other from the text. Both must match the source
    // exactly, down to the text they write back.
    viaText.setStateFromText (source.getStateAsText());

    for (auto* restored : { &viaChunk, &viaText })
    {
        for (int i = 0; i < Processor::numParameters; ++i)
            EXPECT_EQ (restored->getParameterNormalised (i), source.getParameterNormalised (i)) << source.getParameterIds()[i];

        EXPECT_EQ (restored->getPresetName(), "Deep*");
        EXPECT_EQ (restored->getCurrentPresetPath(), presetPath);
        EXPECT_EQ (restored->getStateAsText(), source.getStateAsText());
    }
}

TEST (StateDocument, EveryHostStateIgnoresTheLocksAndAPasteKeepsThem)
{
    // A host's restore (its project, its undo, its A/B) sets every section; a user's first
    // preset or paste on a fresh insert keeps the locked ones.
    struct Case { const char* name; bool viaHost; bool afterAnotherHostState; bool ignoresLocks; };

    for (const auto& c : { Case { "host's first state", true, false, true },
                           Case { "host's later state", true, true, true },
                           Case { "paste on a fresh insert", false, false, false },
                           Case { "paste after a host state", false, true, false } })
    {
        Processor p;

        // A host state given first makes the next restore or paste a later document rather than
        // the first.
        if (c.afterAnotherHostState)
            setHostState (p, document());

        set (p, "in_lock", 1.0f);
        set (p, "in_lev", 0.1f);
        set (p, "out_lock", 1.0f);
        set (p, "out_lim", 0.0f);

        // The document sets both locks off and carries in_lev 0.9, out_lev 0.8 and out_lim at its
        // default 1. The processor meanwhile holds both locks on, in_lev 0.1 and out_lim 0.
        const auto text = document ({ { "in_lev", "0.9" }, { "out_lev", "0.8" }, { "svf_cf", "0.25" } });
        if (c.viaHost)
            setHostState (p, text);
        else
            p.setStateFromText (text);

        EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.25f) << c.name;
        EXPECT_EQ (get (p, "in_lock"), c.ignoresLocks ? 0.0f : 1.0f) << c.name;
        EXPECT_FLOAT_EQ (get (p, "in_lev"), c.ignoresLocks ? 0.9f : 0.1f) << c.name;
        EXPECT_EQ (get (p, "out_lock"), c.ignoresLocks ? 0.0f : 1.0f) << c.name;
        // Traced for a paste: both sections are locked, so in_lev stays 0.1 and out_lev stays at
        // its default 0.5. A host restore takes 0.9 and 0.8 and turns the locks off.
        EXPECT_FLOAT_EQ (get (p, "out_lev"), c.ignoresLocks ? 0.8f : 0.5f) << c.name;
        EXPECT_EQ (get (p, "out_lim"), c.ignoresLocks ? 1.0f : 0.0f) << c.name;
    }
}

TEST (StateDocument, LaterDocumentsKeepTheLockedSectionsAndLoadEverythingElse)
{
    struct Case { bool inLocked, outLocked; };

    for (const auto c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        SCOPED_TRACE (juce::String ("in ") + (c.inLocked ? "on" : "off") + ", out " + (c.outLocked ? "on" : "off"));

        Processor p;
        // This first document makes the next one a later document, so the locks apply to it.
        p.setStateFromText (document());

        const std::map<juce::String, float> before { { "in_lock", c.inLocked ? 1.0f : 0.0f }, { "in_lev", 0.1f },
                                                     { "out_lock", c.outLocked ? 1.0f : 0.0f }, { "out_lev", 0.1f },
                                                     { "out_lim", 0.0f }, { "out_byp", 1.0f } };
        for (const auto& [id, value] : before)
            set (p, id, value);

        p.setStateFromText (document ({ { "in_lev", "0.9" }, { "out_lev", "0.9" }, { "svf_cf", "0.25" } }));

        EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.25f);

        for (const auto& [id, value] : before)
        {
            const bool locked = id.startsWith ("in_") ? c.inLocked : c.outLocked;
            // What the document brings: the default, plus 0.4 for the levels, whose defaults of
            // 0.5 it raises to 0.9. This shows out_byp travels with the output lock.
            const auto loaded = p.getDefaultNormalised (indexOf (p, id)) + (id.endsWith ("_lev") ? 0.4f : 0.0f);
            EXPECT_FLOAT_EQ (get (p, id), locked ? value : loaded) << id;
        }
    }
}

TEST (StateDocument, MissingAttributesLoadAsZeroAndEmptyText)
{
    Processor p;
    p.setPresetName ("Old");
    p.setCurrentPresetPath (juce::File (p.getPresetLocation()).getChildFile ("Old.zip").getFullPathName());

    // A missing attribute does not keep the current value. The name and the path clear and the
    // removed parameters load as 0, while filt_dw, still present, keeps its default 1.
    p.setStateFromText (document ({}, { "presetName", "lastPresetFolder", "eq_on", "svf_cf", "out_lim" }));

    EXPECT_EQ (p.getPresetName(), "");
    EXPECT_EQ (p.getCurrentPresetPath(), "");
    EXPECT_EQ (real (p, "eq_on"), 0.0f);
    EXPECT_EQ (real (p, "svf_cf"), 0.0f);
    EXPECT_EQ (real (p, "out_lim"), 0.0f);
    EXPECT_EQ (real (p, "filt_dw"), 1.0f);

    // A bare element sets every parameter to 0.
    p.setStateFromText ("<VERAZIVAZED/>");
    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_EQ (p.getParameterNormalised (i), 0.0f) << p.getParameterIds()[i];
}

TEST (StateDocument, SteppedValuesAreRoundedToTheirSteps)
{
    struct Case { const char* id; const char* stored; float expectedReal; };
    // The real value is the stored fraction times the range end, rounded to the nearest step. For
    // filt_mode, 0.49 times 1 is 0.49, which rounds to 0.
    const Case cases[] { { "svf_offset_range", "0.4", 1.0f },     // 0.8 rounds to 1
                         { "svf_offset_range", "0.25", 1.0f },    // half a step rounds up
                         { "svf_offset_range", "0.2", 0.0f },
                         { "svf_lfo_wave", "0.5", 4.0f },         // 3.5
                         { "reso_lfo_syncrate", "0.3", 8.0f },    // 7.8
                         { "filt_mode", "0.49", 0.0f },
                         { "out_lim", "0.5", 1.0f } };

    for (const auto& c : cases)
    {
        Processor p;
        p.setStateFromText (document ({ { c.id, c.stored } }));
        EXPECT_EQ (real (p, c.id), c.expectedReal) << c.id << " = " << c.stored;
    }
}

TEST (StateDocument, AnotherTagChangesNothingAndDoesNotCountAsTheFirstDocument)
{
    Processor p;
    set (p, "in_lock", 1.0f);
    set (p, "in_lev", 0.1f);
    const auto before = p.getStateAsText();

    for (const auto* tag : { "verazivazed", "VERAZIVAZE", "VERAZIVAZEDX", "PROPERTIES" })
    {
        // Only the exact, case-sensitive tag is taken. Each of these documents would otherwise
        // have changed in_lev and svf_cf.
        p.setStateFromText (document ({ { "in_lev", "0.9" }, { "svf_cf", "0.2" } }).replace ("VERAZIVAZED", tag));
        EXPECT_EQ (p.getStateAsText(), before) << tag;
    }

    // After the refusals, a host state still loads in full.
    setHostState (p, document ({ { "in_lev", "0.9" } }));
    EXPECT_FLOAT_EQ (get (p, "in_lev"), 0.9f);
}

TEST (StateDocument, NumbersThatAreNotFiniteOrOutsideZeroToOneLoadAsMissingOrLimited)
{
    const std::vector<std::pair<const char*, float>> cases {
        { "nan", 0.0f }, { "NaN", 0.0f }, { "-nan", 0.0f }, { "inf", 0.0f }, { "-inf", 0.0f }, { "1e999", 0.0f },
        { "-0.5", 0.0f }, { "1.5", 1.0f }, { "2", 1.0f }, { "abc", 0.0f }, { "", 0.0f }, { "0.25", 0.25f },
        { " 2.5e-1 ", 0.25f }, { ".25", 0.25f }, { "0.25abc", 0.0f }, { "1e", 0.0f }, { "1e99999999999", 0.0f }
    };

    for (const auto& [text, expected] : cases)
    {
        Processor p;
        p.setStateFromText (document ({ { "svf_cf", text }, { "eq_hi_g", text }, { "out_lim", text } }));
        EXPECT_EQ (get (p, "svf_cf"), expected) << text;
        EXPECT_EQ (get (p, "eq_hi_g"), expected) << text;
        // out_lim is stepped, so the expected value is rounded: 0.25 gives 0.
        EXPECT_EQ (get (p, "out_lim"), std::round (expected)) << text;
    }
}

TEST (StateDocument, ADocumentOfNaNsLeavesEveryValueFiniteAndTheAudioClean)
{
    juce::String text ("<VERAZIVAZED presetName=\"x\"");
    Processor p;
    // Every parameter is given "nan", and pluginVersion and lastPresetFolder are left out
    // entirely.
    for (const auto& id : p.getParameterIds())
        text << " " << id << "=\"nan\"";
    text << "/>";

    p.setStateFromText (text);
    p.prepareToPlay (48000.0, 256);

    for (int i = 0; i < Processor::numParameters; ++i)
    {
        const auto& id = p.getParameterIds()[i];
        EXPECT_TRUE (std::isfinite (real (p, id))) << id;
        EXPECT_EQ (p.getParameterNormalised (i), 0.0f) << id;
    }

    EXPECT_FALSE (p.getStateAsText().containsIgnoreCase ("nan"));
    EXPECT_FALSE (p.getStateAsText().containsIgnoreCase ("inf"));

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                audio.setSample (ch, i, std::sin ((float) (block * 256 + i) * 0.05f));

        p.processBlock (audio, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));
    }
}

TEST (StateDocument, ThePresetPathIsTakenOnlyAsAnArchiveInsideThePresetLocation)
{
    Processor p;
    const juce::File location (p.getPresetLocation());
    const auto inside = [&] (const juce::String& relative) { return location.getFullPathName() + relative; };

    const std::vector<std::pair<juce::String, bool>> cases {
        { inside ("/Bass.zip"), true },
        { inside ("/Pads/Warm/Lead.zip"), true },
        { inside ("/Bass.txt"), false },
        { inside (""), false },
        { inside ("/../Bass.zip"), false },
        { inside ("/Pads/../../../etc/Bass.zip"), false },
        { inside ("-other/Bass.zip"), false },
        { inside ("/" + juce::String::repeatedString ("d/", 2100) + "Bass.zip"), false },   // longer than any path
        { "Pads/Bass.zip", false },
        { "/tmp/Bass.zip", false },
        { "", false }
    };

    for (const auto& [path, accepted] : cases)
    {
        p.setStateFromText (document ({ { "lastPresetFolder", path } }));
        EXPECT_EQ (p.getCurrentPresetPath(), accepted ? path : juce::String()) << path;
    }
}

TEST (StateDocument, ADocumentWithAHugeNameLoadsAndTheStateWrittenFromItReadsBack)
{
    // Characters a pasted document may hold raw, which the writer spells longer: up to
    // five bytes for one, or ten for four.
    const std::vector<std::pair<juce::String, int>> cases {
        { "\n", 220000 }, { ">", 300000 }, { juce::String::charToString (0xe9), 400000 },
        { juce::String::charToString (0x10ffff), 200000 }
    };

    for (const auto& [raw, count] : cases)
    {
        const auto name = juce::String::repeatedString (raw, count);
        const auto text = document ({ { "presetName", "NAME" }, { "svf_cf", "0.25" } }).replace ("\"NAME\"", "\"" + name + "\"");
        // The raw text must fit under the limit. On load the name is cut to maxNameLength, and the
        // chunk written afterwards must still restore.
        ASSERT_LT ((int) text.getNumBytesAsUTF8(), VoStateText::maxTextBytes);

        Processor pasted;
        pasted.setStateFromText (text);
        EXPECT_FLOAT_EQ (get (pasted, "svf_cf"), 0.25f) << count << " x " << (int) raw[0];
        EXPECT_EQ (pasted.getPresetName(), name.substring (0, VoStateText::maxNameLength));

        // The project saved afterwards opens with the same state.
        juce::MemoryBlock chunk;
        pasted.getStateInformation (chunk);
        // svf_cf is moved to 0.75 first, so reading 0.25 afterwards proves the chunk was actually
        // restored.
        set (pasted, "svf_cf", 0.75f);
        pasted.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_FLOAT_EQ (get (pasted, "svf_cf"), 0.25f) << count << " x " << (int) raw[0];
        EXPECT_EQ (pasted.getPresetName(), name.substring (0, VoStateText::maxNameLength));
    }
}

TEST (StateDocument, DocumentTypeAndEntityDeclarationsAreRefusedAtOnce)
{
    const std::vector<juce::String> hostile {
        // Loops for ever in the framework's entity expansion.
        "<!DOCTYPE r [<!ENTITY a a;\";\"><&ENTITY b \"&q;\">]><VERAZIVAZED presetName=\"&a;\"?>",
        // Recurses until the stack is gone.
        "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><VERAZIVAZED presetName=\"&a;\" svf_cf=\"0.1\"/>",
        // Entities that refer to each other.
        "<!DOCTYPE r [<!ENTITY a \"&b;&b;\"><!ENTITY b \"&a;&a;\">]><VERAZIVAZED presetName=\"&a;\" svf_cf=\"0.1\"/>",
        // Would read a file named by the document.
        "<!DOCTYPE VERAZIVAZED SYSTEM \"/etc/passwd\"><VERAZIVAZED presetName=\"&x;\" svf_cf=\"0.1\"/>",
        "<?xml version=\"1.0\"?><!-- x --><!doctype VERAZIVAZED [<!entity n \"N\">]><VERAZIVAZED svf_cf=\"0.1\"/>",
        "<VERAZIVAZED svf_cf=\"0.1\"/><!ENTITY a \"b\">"
    };

    Processor p;
    const auto before = p.getStateAsText();

    for (const auto& text : hostile)
    {
        // The pre-check must find every declaration, including a lowercase doctype and one placed
        // after the root element.
        EXPECT_TRUE (VoStateText::declaresDocumentType (text)) << text;

        // Both entry points, text and chunk, run under a 20-second limit, so a parser that loops
        // ends the run instead of stalling it.
        returnsWithin (20, [&] { p.setStateFromText (text); });
        const auto chunk = chunkOf (text);
        returnsWithin (20, [&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); });

        EXPECT_EQ (p.getStateAsText(), before) << text;
    }
}

TEST (StateDocument, ValuesWithReferencesOtherThanNamedEntitiesAndCharactersAreRefused)
{
    Processor p;
    const auto before = p.getStateAsText();

    // An unknown name, a missing semicolon, an empty or zero number, a surrogate, a code point
    // past U+10FFFF, an overlong number and an unterminated hex reference each make the whole
    // document refused.
    for (const auto* value : { "&foo;", "&amp", "&#;", "&#x;", "&#0;", "&#xD800;", "&#x110000;", "&#12345678;", "&#x41" })
    {
        p.setStateFromText ("<VERAZIVAZED presetName=\"" + juce::String (value) + "\" svf_cf=\"0.2\"/>");
        EXPECT_EQ (p.getStateAsText(), before) << value;
    }

    p.setStateFromText ("<VERAZIVAZED presetName=\"&amp;&LT;&gt;&quot;&apos;&#65;&#x42;\" svf_cf=\"0.2\"/>");
    // The five predefined names resolve, also in upper case as &LT;, and so do decimal and hex
    // character references.
    EXPECT_EQ (p.getPresetName(), "&<>\"'AB");
}

TEST (StateDocument, NamesThatAreNotXmlNamesAreRefused)
{
    Processor p;
    const auto before = p.getStateAsText();

    // The framework's reader takes these, though the elements it builds call them invalid.
    for (const auto* text : { "<VERAZIVAZED svf_cf=\"0.2\" 9x=\"1\"/>", "<VERAZIVAZED svf_cf=\"0.2\" .x=\"1\"/>",
                              "<VERAZIVAZED svf_cf=\"0.2\" -x=\"1\"/>", "<9VERAZIVAZED svf_cf=\"0.2\"/>" })
    {
        p.setStateFromText (text);
        EXPECT_EQ (p.getStateAsText(), before) << text;
    }

    p.setStateFromText ("<VERAZIVAZED svf_cf=\"0.2\" _x=\"1\" x.y-z=\"2\"/>");   // odd but valid: the rest loads
    EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.2f);
}

TEST (StateDocument, EveryTruncationOfADocumentChangesNothing)
{
    const auto full = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    + document ({ { "presetName", "A \"quoted\" & <odd> name" }, { "svf_cf", "0.2" }, { "eq_on", "1" } });

    Processor p;
    const auto before = p.getStateAsText();

    // Every prefix from the empty string up to one character short goes through both the text path
    // and the chunk path. The declaration and the escaped name put cuts inside every kind of
    // token.
    for (int length = 0; length < full.length(); ++length)
    {
        const auto cut = full.substring (0, length);
        p.setStateFromText (cut);

        const auto chunk = chunkOf (cut);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        ASSERT_EQ (p.getStateAsText(), before) << "cut after " << length << " characters";
    }

    p.setStateFromText (full);
    EXPECT_EQ (get (p, "eq_on"), 1.0f);
}

TEST (StateDocument, ChunksThatAreNotInTheFrameworksFormChangeNothing)
{
    Processor p;
    const auto before = p.getStateAsText();
    const auto good = chunkOf (document ({ { "svf_cf", "0.2" } }));

    auto withLength = [&] (juce::uint32 length)
    {
        auto chunk = good;
        // Word 1 of the chunk is the length field, bytes 4 to 7, stored little-endian.
        static_cast<juce::uint32*> (chunk.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return chunk;
    };

    auto badUtf8 = good;
    // Byte 30 lies inside the text, past the 8-byte header, and 0xf8 never occurs in valid UTF-8.
    static_cast<char*> (badUtf8.getData())[30] = (char) 0xf8;

    auto otherMagic = good;
    static_cast<char*> (otherMagic.getData())[0] = 'X';

    juce::Random random (42);
    juce::MemoryBlock noise (5000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // A length past the data, a length equal to the whole chunk (which also overruns), a zero
    // length, invalid UTF-8, another magic, 5000 random bytes, the header alone and an empty
    // block.
    const std::vector<juce::MemoryBlock> chunks { withLength (0xffffffffu), withLength ((juce::uint32) good.getSize()),
                                                  withLength (0), badUtf8, otherMagic, noise,
                                                  juce::MemoryBlock (good.getData(), 8), juce::MemoryBlock() };

    for (const auto& chunk : chunks)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (p.getStateAsText(), before);
    }

    // A null pointer and a negative size must both be refused.
    p.setStateInformation (nullptr, 0);
    p.setStateInformation (good.getData(), -5);
    EXPECT_EQ (p.getStateAsText(), before);
}

TEST (StateDocument, HugeTextIsRefusedAndDeepNestingIsNotFollowed)
{
    Processor p;
    const auto before = p.getStateAsText();

    // A name of maxTextBytes alone pushes the document over the limit, so it is refused whole.
    const auto huge = document ({ { "presetName", juce::String::repeatedString ("x", VoStateText::maxTextBytes) }, { "svf_cf", "0.2" } });
    p.setStateFromText (huge);
    EXPECT_EQ (p.getStateAsText(), before);

    // Only the outer element is read, so no depth of children can exhaust the stack.
    const auto nested = "<VERAZIVAZED svf_cf=\"0.3\">" + juce::String::repeatedString ("<a>", 300000);
    p.setStateFromText (nested);
    EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.3f);
}

TEST (StateDocument, AHostStateIsInEffectWhenSetStateInformationReturnsOnAnyThread)
{
    Processor source;
    set (source, "svf_cf", 0.3f);
    set (source, "reso_mode", 1.0f);
    set (source, "out_lim", 0.0f);
    source.setPresetName ("Remote");
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    const auto sourceText = source.getStateAsText();

    // The same restore runs on the message thread and on a separate thread. Either way, everything
    // read right after setStateInformation returns must already reflect the chunk.
    for (const bool onMessageThread : { true, false })
    {
        SCOPED_TRACE (onMessageThread ? "message thread" : "host thread");
        Processor p;
        p.prepareToPlay (48000.0, 64);
        juce::MemoryBlock writtenBack;
        float cutoff = 0.0f, rawCutoff = 0.0f;
        int latency = -1;

        auto restore = [&]
        {
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            cutoff = get (p, "svf_cf");
            rawCutoff = real (p, "svf_cf");
            p.getStateInformation (writtenBack);

            // The next block already plays the restored state.
            juce::AudioBuffer<float> audio (2, 64);
            audio.clear();
            juce::MidiBuffer midi;
            p.processBlock (audio, midi);
            // Read after a block, so it reflects the latency change caused by the chunk's out_lim
            // of 0.
            latency = p.getEngine()->getEngineLatencySamples();
        };

        if (onMessageThread)
            restore();
        else
            std::thread (restore).join();

        EXPECT_FLOAT_EQ (cutoff, 0.3f);
        EXPECT_FLOAT_EQ (rawCutoff, 0.3f);
        // The chunk written straight back equals the restored one, byte for byte.
        EXPECT_EQ (writtenBack, chunk);
        EXPECT_EQ (latency, p.getEngine()->getFilterModeEngine (0).getLatencySamples());   // limiter off
        EXPECT_EQ (p.getPresetName(), "Remote");

        // The message thread's part follows: the preset-name Value, the tree, the undo history.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isRestorePending() && p.getPresetNameValue().toString() == "Remote"; }));
        EXPECT_EQ (p.getStateAsText(), sourceText);
        EXPECT_FLOAT_EQ ((float) p.getParameterState().state.getChildWithProperty ("id", "svf_cf").getProperty ("value"), 0.3f);
        // Undo must not take back the host's state.
        p.undo();
        EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.3f);
    }
}

namespace
{
    /** Counts what a host's wrapper would hear as edits. */
    struct HostEdits : public juce::AudioProcessorListener
    {
        // Each parameter change reported to listeners counts as one edit.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::atomic<int> count { 0 };
    };
}

TEST (StateDocument, AHostStateIsNotReportedBackToTheHostAsEdits)
{
    Processor source;
    set (source, "svf_cf", 0.3f);
    set (source, "eq_on", 1.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    for (const bool onMessageThread : { true, false })
    {
        SCOPED_TRACE (onMessageThread ? "message thread" : "host thread");
        Processor p;
        HostEdits edits;
        p.addListener (&edits);

        auto restore = [&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); };
        if (onMessageThread)
            restore();
        else
            std::thread (restore).join();

        // Waits for the restore and the post-construction undo clearing, then drains the queue, so
        // no late notification goes uncounted.
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isRestorePending() && ! p.isTimerRunning (Processor::clearUndoTimer); }));
        MessageLoop::runPendingMessages();
        EXPECT_EQ (edits.count.load(), 0);
        EXPECT_EQ (p.getPresetName(), "Preset");   // no modified mark either
        EXPECT_FALSE (p.isTimerRunning (Processor::modifiedMarkTimer));

        // An edit afterwards is still the host's to hear.
        p.getParameterState().getParameter ("svf_reso")->setValueNotifyingHost (0.5f);
        // Exactly one: ordinary edits after a restore still reach the host.
        EXPECT_EQ (edits.count.load(), 1);
        p.removeListener (&edits);
    }
}

TEST (StateDocument, AProcessorDeletedWithADocumentStillWaitingGoesCleanly)
{
    juce::MemoryBlock chunk;
    Processor().getStateInformation (chunk);

    for (int round = 0; round < 20; ++round)
    {
        auto p = std::make_unique<Processor>();
        // A restore followed at once by an edit, both off the message thread, leaves work queued
        // for the message thread.
        std::thread host ([&]
        {
            p->setStateInformation (chunk.getData(), (int) chunk.getSize());
            p->getParameterState().getParameter ("svf_cf")->setValueNotifyingHost (0.1f);
        });
        host.join();
        // Pumps for 0, 1 or 2 ms, so the processor is deleted at different points in that queued
        // work. The test passes if nothing crashes or hangs.
        pumpMessages (round % 3);
        p.reset();
    }
}

TEST (StateDocument, ALoadedPresetIsNotMarkedModifiedByAnEditJustBeforeIt)
{
    Processor p;
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isTimerRunning (Processor::clearUndoTimer); }));

    set (p, "svf_cf", 0.3f);
    // An edit on the message thread starts the modified-mark timer, and the load comes before the
    // timer fires.
    ASSERT_TRUE (p.isTimerRunning (Processor::modifiedMarkTimer));
    p.setStateFromText (document ({ { "presetName", "Lead" }, { "svf_reso", "0.4" } }));

    // The edit's undo step still closes; the mark that would follow it is gone with the load.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isTimerRunning (Processor::undoStepTimer); }));
    EXPECT_FALSE (p.isTimerRunning (Processor::modifiedMarkTimer));
    EXPECT_EQ (p.getPresetName(), "Lead");
    EXPECT_FLOAT_EQ (get (p, "svf_reso"), 0.4f);
}

TEST (StateDocument, UndoCannotTakeBackTheFirstDocumentHoweverLateItCame)
{
    Processor p;
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isTimerRunning (Processor::clearUndoTimer); }));

    setHostState (p, document ({ { "svf_cf", "0.2" } }));
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isRestorePending(); }));
    // copyState makes the tree record any parameter values still outstanding, so undo sees all of
    // them.
    p.getParameterState().copyState();   // whatever the tree still had to record
    p.undo();

    EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.2f);
    // The restored 0.2 stays, and nothing is left to undo.
    EXPECT_FALSE (p.getUndoManager().canUndo());
}
