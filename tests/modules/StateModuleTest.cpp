// The state and the settings file through the built modules, loaded as a host loads them.
#include "ModuleStateSupport.h"
#include "MessageLoop.h"

#include <thread>

namespace
{
    using namespace ModuleState;

    juce::File settingsFile()
    {
        // The settings file under the user's home; the settings test deletes its directory before
        // each format.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/VO-Plugins/VO-Zuvad_ariv.ini");
    }

    std::map<juce::String, juce::String> readSettings()
    {
        std::map<juce::String, juce::String> values;
        // A missing or unreadable file leaves the map empty, and a name given twice keeps its last
        // value.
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
            // The module must expose exactly numParameters parameters before the state is
            // compared.
            ASSERT_EQ (source->getParameters().size(), numParameters);

            editEveryValue (*source);

            juce::MemoryBlock saved;
            source->getStateInformation (saved);
            // The bank is taken out of the state in the source's format, and the XML document out
            // of the bank.
            const auto bank = bankOf (saved, from);
            const auto document = documentIn (bank);
            ASSERT_NE (document, nullptr);
            ASSERT_EQ (document->getTagName(), "VERAZIVAZED");

            std::vector<float> expected;
            for (int i = 0; i < numParameters; ++i)
                expected.push_back (editedValue (i));
            // The saved document must hold the edited values in index order.
            EXPECT_EQ (documentValues (*document), expected);

            auto restored = loadModule (to);
            ASSERT_NE (restored, nullptr);
            // The same bank is put into the form the target format's host hands over.
            const auto hostState = hostStateFor (bank, to);
            restored->setStateInformation (hostState.getData(), (int) hostState.getSize());

            EXPECT_TRUE (sameValues (hostValues (*restored), expected));

            // The restored instance's own save must give the same values again.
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
        // Index 48 set to 0 changes the limiter switch, whose restore changes the latency checked
        // below.
        const std::map<int, float> edits { { 5, 0.3f }, { 16, 1.0f }, { 37, 1.0f }, { 38, 0.8f }, { 48, 0.0f } };
        for (const auto& [index, value] : edits)
            source->getParameters()[index]->setValueNotifyingHost (value);

        // A block and 100 message-loop turns before saving let the edits settle.
        processABlock (*source);
        VoPluginHost::pumpMessages (100);

        juce::MemoryBlock saved;
        source->getStateInformation (saved);
        const auto expected = hostValues (*source);

        auto restored = loadModule (format);
        ASSERT_NE (restored, nullptr);
        // The restored instance also processes a block and pumps messages before its latency is
        // read as the baseline.
        processABlock (*restored);
        VoPluginHost::pumpMessages (20);
        const auto latencyBefore = restored->getLatencySamples();

        // The host's thread restores while its message thread keeps running.
        std::vector<float> readAtOnce;
        // Atomic because the host thread writes it while this thread polls it.
        std::atomic<bool> done { false };
        std::thread hostThread ([&]
        {
            restored->setStateInformation (saved.getData(), (int) saved.getSize());
            readAtOnce = hostValues (*restored);
            done = true;
        });
        // This thread keeps the message loop turning while the other one restores, so work the
        // module posts to its message thread can run during the restore.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return done.load(); }));
        hostThread.join();

        // The values read straight after setStateInformation returns on the host thread must
        // already be the saved ones.
        EXPECT_TRUE (sameValues (readAtOnce, expected));

        // The restored limiter switch changes the latency, which the module reports from
        // its message thread after the next block: once the host has that, the module's
        // message thread has had its turn after the restore.
        {
            HostSideNotifications notifications (*restored);
            processABlock (*restored);
            // Blocks keep being processed while waiting, since the module reports the latency
            // after a block.
            EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return restored->getLatencySamples() != latencyBefore; },
                                                 [&] { processABlock (*restored); }));
            // Runs what is still queued, so a notification posted late is counted too.
            MessageLoop::runPendingMessages();

            EXPECT_EQ (notifications.count.load(), 0);
            EXPECT_TRUE (sameValues (hostValues (*restored), expected));
        }

        unload (restored);
        unload (source);
    }
}

namespace
{
    /** A value for the parameter that differs from v, on a step of every stepped one. */
    float otherThan (float v) { return v > 0.5f ? 0.0f : 1.0f; }

    struct RestoreCase
    {
        const char* name;
        std::map<int, float> changes;   // made between the save and the restore
    };

    /** What a host's undo, compare or revert does between its save and its restore: one
        parameter changed (each of the 52 in turn, the locks among them), or a lock turned
        off together with the section it held. */
    std::vector<RestoreCase> restoreCases (const std::vector<float>& saved)
    {
        std::vector<RestoreCase> cases;

        // One case for each parameter, followed by the two lock cases.
        for (int i = 0; i < numParameters; ++i)
            cases.push_back ({ "one parameter", { { i, otherThan (saved[(size_t) i]) } } });

        // Index 44 is the input lock and 45 the input level; the output lock at 46 is switched off
        // together with 47 to 49.
        cases.push_back ({ "input lock off with its level", { { 44, 0.0f }, { 45, otherThan (saved[45]) } } });
        cases.push_back ({ "output lock off with its section", { { 46, 0.0f }, { 47, otherThan (saved[47]) },
                                                                 { 48, otherThan (saved[48]) }, { 49, otherThan (saved[49]) } } });
        return cases;
    }

    class HostRestoreModule : public testing::TestWithParam<Format> {};
}

TEST_P (HostRestoreModule, GivesBackEveryValueAndTheSameBytesLocksIncluded)
{
    const auto format = GetParam();

    // A state with both locks on and every value edited, and the defaults with both off.
    for (const bool edited : { true, false })
    {
        SCOPED_TRACE (edited ? "edited state, locks on" : "default state, locks off");

        auto plugin = loadModule (format);
        ASSERT_NE (plugin, nullptr);

        if (edited)
            editEveryValue (*plugin);

        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        const auto savedValues = hostValues (*plugin);
        // The edited state must have both locks on and the default one both off.
        ASSERT_EQ (savedValues[44] > 0.5f, edited);
        ASSERT_EQ (savedValues[46] > 0.5f, edited);

        // The host's project was restored first; the restores below are its later ones.
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());

        for (const auto& c : restoreCases (savedValues))
        {
            // Names the first index in the case's changes.
            SCOPED_TRACE (juce::String (c.name) + ", from index " + juce::String (c.changes.begin()->first));

            for (const auto& [index, value] : c.changes)
                plugin->getParameters()[index]->setValueNotifyingHost (value);

            // The same saved bytes are restored after each case's changes.
            plugin->setStateInformation (saved.getData(), (int) saved.getSize());

            EXPECT_TRUE (sameValues (hostValues (*plugin), savedValues));

            juce::MemoryBlock savedAgain;
            plugin->getStateInformation (savedAgain);
            // Compares the saved states byte for byte.
            EXPECT_TRUE (savedAgain == saved) << "the state read back differs from the one restored";
        }

        unload (plugin);
    }
}

INSTANTIATE_TEST_SUITE_P (BothModules, HostRestoreModule, testing::Values (Format::vst3, Format::vst2),
                          [] (const testing::TestParamInfo<Format>& info) { return std::string (nameOf (info.param)); });

TEST (StateModule, SettingsAreWrittenOnCloseAndReadByTheNextInstance)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The preset location the module is expected to write by default.
    const auto defaultLocation = home.getChildFile ("Documents/VO-Plugins/VO-Zuvad_ariv").getFullPathName();

    for (const auto format : { Format::vst3, Format::vst2 })
    {
        SCOPED_TRACE (nameOf (format));
        // Removing the directory lets the first instance start with no settings file.
        settingsFile().getParentDirectory().deleteRecursively();

        auto first = loadModule (format);
        // Loading and unloading alone makes the module write its settings on close.
        unload (first);

        const std::map<juce::String, juce::String> defaults { { "presetLocation", defaultLocation }, { "openglonoff", "0" },
                                                              { "window_width", "838" }, { "window_height", "301" },
                                                              { "basecolor", "ff59bed2" } };
        EXPECT_EQ (readSettings(), defaults);

        // The next instance reads this, normalises what it must, and writes it back on close.
        juce::XmlElement stored ("PROPERTIES");
        // A relative preset location and a height of 400 next to values that should be kept.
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

        // The relative location comes back as the default and the height as 301, while the OpenGL
        // switch and colour keep what was written.
        const std::map<juce::String, juce::String> reread { { "presetLocation", defaultLocation }, { "openglonoff", "1" },
                                                            { "window_width", "838" }, { "window_height", "301" },
                                                            { "basecolor", "ff112233" } };
        EXPECT_EQ (readSettings(), reread);
    }
}
