// The state and the settings file through the built modules, loaded as a host loads them.
#include <map>
#include <thread>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "VoPluginHost.h"

namespace
{
    using VoPluginHost::Format;
    constexpr int numParameters = 52;
    constexpr int fxbChunkOffset = 160;   // CcnK bank header (156 bytes) and the chunk size

    VoPluginHost::Instance loadModule (Format format)
    {
        juce::String error;
        auto plugin = VoPluginHost::load (VoPluginHost::builtModulePath (format), format, 48000.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;

        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 512);

        return plugin;
    }

    /** Closes an instance now (the host's unloader lets its pending reports arrive first). */
    void unload (VoPluginHost::Instance& plugin)
    {
        plugin.reset();
    }

    const char* nameOf (Format format) { return format == Format::vst3 ? "VST3" : "VST2"; }

    void writeBigEndian (juce::MemoryOutputStream& out, const char* magic) { out.write (magic, 4); }
    void writeBigEndian (juce::MemoryOutputStream& out, int value)         { out.writeIntBigEndian (value); }

    /** The VST2 bank (CcnK, FBCh) inside a host's saved state. The VST3 module stores the
        same bank behind a "VstW" header, as a VST3 plug-in that replaces its VST2 form does. */
    juce::MemoryBlock bankOf (const juce::MemoryBlock& hostState, Format format)
    {
        if (format == Format::vst2)
            return hostState;

        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock component;

        if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr
             || ! component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText())
             || component.getSize() < 16 || component.toString().substring (0, 4) != "VstW")
        {
            ADD_FAILURE() << "no VST2-compatible component state";
            return {};
        }

        return juce::MemoryBlock (static_cast<const char*> (component.getData()) + 16, component.getSize() - 16);
    }

    /** A host state for the given module that holds the bank. */
    juce::MemoryBlock hostStateFor (const juce::MemoryBlock& bank, Format format)
    {
        if (format == Format::vst2)
        {
            // The VST3 form writes a version-2 bank; the framework's VST2 host reads only
            // version 1, whose chunk bank is laid out the same.
            auto converted = bank;
            if (converted.getSize() > 16)
                static_cast<juce::uint32*> (converted.getData())[3] = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) 1);
            return converted;
        }

        juce::MemoryBlock component;
        {
            juce::MemoryOutputStream out (component, false);
            writeBigEndian (out, "VstW");
            writeBigEndian (out, 8);
            writeBigEndian (out, 1);
            writeBigEndian (out, 0);
            out.write (bank.getData(), bank.getSize());
        }

        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return hostState;
    }

    /** The plug-in's own document inside a bank: its chunk is the binary XML form. */
    std::unique_ptr<juce::XmlElement> documentIn (const juce::MemoryBlock& bank)
    {
        if (bank.getSize() <= (size_t) fxbChunkOffset)
            return {};

        const auto* chunk = static_cast<const char*> (bank.getData()) + fxbChunkOffset;
        return juce::AudioProcessor::getXmlFromBinary (chunk, (int) bank.getSize() - fxbChunkOffset);
    }

    std::vector<float> documentValues (const juce::XmlElement& document)
    {
        std::vector<float> values;
        for (int i = 3; i < document.getNumAttributes(); ++i)
            values.push_back ((float) document.getAttributeValue (i).getDoubleValue());
        return values;
    }

    std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;
        for (auto* parameter : plugin.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    /** A value for every parameter away from its default, on a step where it has steps. */
    float editedValue (int index)
    {
        static const std::map<int, int> stepsOf { { 0, 1 }, { 4, 1 }, { 9, 2 }, { 10, 7 }, { 12, 26 }, { 13, 1 },
                                                  { 16, 2 }, { 25, 1 }, { 27, 7 }, { 29, 26 }, { 30, 1 }, { 37, 1 },
                                                  { 44, 1 }, { 46, 1 }, { 48, 1 }, { 49, 1 } };

        if (const auto it = stepsOf.find (index); it != stepsOf.end())
            return (float) ((index * 5 + 1) % (it->second + 1)) / (float) it->second;

        return 0.05f + 0.9f * (float) ((index * 37) % numParameters) / (float) numParameters;
    }

    void processABlock (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        VoPluginHost::processOffline (plugin, audio, { 512 });
    }

    bool sameValues (const std::vector<float>& values, const std::vector<float>& expected)
    {
        return std::equal (values.begin(), values.end(), expected.begin(), expected.end(),
                           [] (float a, float b) { return std::abs (a - b) < 1.0e-6f; });
    }

    /** Counts the value and gesture notifications a host's parameters receive. */
    struct HostSideNotifications : public juce::AudioProcessorParameter::Listener
    {
        explicit HostSideNotifications (juce::AudioPluginInstance& p) : plugin (p)
        {
            for (auto* parameter : plugin.getParameters())
                parameter->addListener (this);
        }

        ~HostSideNotifications() override
        {
            for (auto* parameter : plugin.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int, float) override       { ++count; }
        void parameterGestureChanged (int, bool) override      { ++count; }

        juce::AudioPluginInstance& plugin;
        std::atomic<int> count { 0 };
    };

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/VO-Plugins/VO-Zuvad_ariv.ini");
    }

    std::map<juce::String, juce::String> readSettings()
    {
        std::map<juce::String, juce::String> values;
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* entry : xml->getChildIterator())
                values[entry->getStringAttribute ("name")] = entry->getStringAttribute ("val");
        return values;
    }
}

TEST (StateModule, AStateSavedByEitherModuleRestoresTheSame52ValuesInEither)
{
    for (const auto from : { Format::vst3, Format::vst2 })
    {
        for (const auto to : { Format::vst3, Format::vst2 })
        {
            SCOPED_TRACE (juce::String (nameOf (from)) + " to " + nameOf (to));

            auto source = loadModule (from);
            ASSERT_NE (source, nullptr);
            ASSERT_EQ (source->getParameters().size(), numParameters);

            for (int i = 0; i < numParameters; ++i)
                source->getParameters()[i]->setValueNotifyingHost (editedValue (i));

            processABlock (*source);
            VoPluginHost::pumpMessages (100);

            juce::MemoryBlock saved;
            source->getStateInformation (saved);
            const auto bank = bankOf (saved, from);
            const auto document = documentIn (bank);
            ASSERT_NE (document, nullptr);
            ASSERT_EQ (document->getTagName(), "VERAZIVAZED");

            std::vector<float> expected;
            for (int i = 0; i < numParameters; ++i)
                expected.push_back (editedValue (i));
            EXPECT_EQ (documentValues (*document), expected);

            auto restored = loadModule (to);
            ASSERT_NE (restored, nullptr);
            const auto hostState = hostStateFor (bank, to);
            restored->setStateInformation (hostState.getData(), (int) hostState.getSize());

            EXPECT_TRUE (sameValues (hostValues (*restored), expected));

            juce::MemoryBlock savedAgain;
            restored->getStateInformation (savedAgain);
            const auto documentAgain = documentIn (bankOf (savedAgain, to));
            ASSERT_NE (documentAgain, nullptr);
            EXPECT_EQ (documentValues (*documentAgain), expected);

            unload (restored);
            unload (source);
        }
    }
}

TEST (StateModule, AStateRestoredOnAHostThreadHoldsAtOnceAndIsNotReportedBackAsEdits)
{
    for (const auto format : { Format::vst3, Format::vst2 })
    {
        SCOPED_TRACE (nameOf (format));

        auto source = loadModule (format);
        ASSERT_NE (source, nullptr);
        const std::map<int, float> edits { { 5, 0.3f }, { 16, 1.0f }, { 37, 1.0f }, { 38, 0.8f }, { 48, 0.0f } };
        for (const auto& [index, value] : edits)
            source->getParameters()[index]->setValueNotifyingHost (value);

        processABlock (*source);
        VoPluginHost::pumpMessages (100);

        juce::MemoryBlock saved;
        source->getStateInformation (saved);
        const auto expected = hostValues (*source);

        auto restored = loadModule (format);
        ASSERT_NE (restored, nullptr);
        processABlock (*restored);
        VoPluginHost::pumpMessages (20);
        const auto latencyBefore = restored->getLatencySamples();

        // The host's thread restores while its message thread keeps running.
        std::vector<float> readAtOnce;
        std::atomic<bool> done { false };
        std::thread hostThread ([&]
        {
            restored->setStateInformation (saved.getData(), (int) saved.getSize());
            readAtOnce = hostValues (*restored);
            done = true;
        });
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return done.load(); }));
        hostThread.join();

        EXPECT_TRUE (sameValues (readAtOnce, expected));

        // The restored limiter switch changes the latency, which the module reports from
        // its message thread after the next block: once the host has that, the module's
        // message thread has had its turn after the restore.
        {
            HostSideNotifications notifications (*restored);
            processABlock (*restored);
            EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return restored->getLatencySamples() != latencyBefore; },
                                                 [&] { processABlock (*restored); }));
            MessageLoop::runPendingMessages();

            EXPECT_EQ (notifications.count.load(), 0);
            EXPECT_TRUE (sameValues (hostValues (*restored), expected));
        }

        unload (restored);
        unload (source);
    }
}

TEST (StateModule, SettingsAreWrittenOnCloseAndReadByTheNextInstance)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto defaultLocation = home.getChildFile ("Documents/VO-Plugins/VO-Zuvad_ariv").getFullPathName();

    for (const auto format : { Format::vst3, Format::vst2 })
    {
        SCOPED_TRACE (nameOf (format));
        settingsFile().getParentDirectory().deleteRecursively();

        auto first = loadModule (format);
        unload (first);

        const std::map<juce::String, juce::String> defaults { { "presetLocation", defaultLocation }, { "openglonoff", "0" },
                                                              { "window_width", "838" }, { "window_height", "301" },
                                                              { "basecolor", "ff59bed2" } };
        EXPECT_EQ (readSettings(), defaults);

        // The next instance reads this, normalises what it must, and writes it back on close.
        juce::XmlElement stored ("PROPERTIES");
        const std::map<juce::String, juce::String> written { { "presetLocation", "not/absolute" }, { "openglonoff", "1" },
                                                             { "window_width", "838" }, { "window_height", "400" },
                                                             { "basecolor", "ff112233" } };
        for (const auto& [key, value] : written)
        {
            auto* entry = stored.createNewChildElement ("VALUE");
            entry->setAttribute ("name", key);
            entry->setAttribute ("val", value);
        }
        ASSERT_TRUE (stored.writeTo (settingsFile()));

        auto second = loadModule (format);
        unload (second);

        const std::map<juce::String, juce::String> reread { { "presetLocation", defaultLocation }, { "openglonoff", "1" },
                                                            { "window_width", "838" }, { "window_height", "301" },
                                                            { "basecolor", "ff112233" } };
        EXPECT_EQ (readSettings(), reread);
    }
}
