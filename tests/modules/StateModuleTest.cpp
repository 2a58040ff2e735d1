// The state and the settings file through the built modules, loaded as a host loads them.
#include "ModuleStateSupport.h"
#include "MessageLoop.h"

#include <thread>

namespace
{
    using namespace ModuleState;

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
