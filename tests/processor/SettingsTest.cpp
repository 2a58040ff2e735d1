/*
 * Checks the per-user settings the processor keeps: the preset location, the OpenGL flag, the
 * window size and the base colour, held in an XML properties file under the user's config folder.
 * Each test starts with that folder deleted. writeSettings plants a file before a processor is
 * built, and readSettings reads what processors leave behind. A processor reads the file when it
 * is constructed and writes it when destroyed or on saveSettings, so scoping blocks decide when
 * each write happens.
 */
#include <map>
#include <thread>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;

    juce::File home()          { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
    // The tests act on the real file in the user's home and delete its folder before each one.
    juce::File settingsFile()  { return home().getChildFile (".config/VO-Plugins/VO-Zuvad_ariv.ini"); }

    void writeSettings (const std::map<juce::String, juce::String>& values)
    {
        // A PROPERTIES root with one VALUE child per key, holding the key in name and the value in
        // val, which is the shape readSettings parses.
        juce::XmlElement xml ("PROPERTIES");
        for (const auto& [key, value] : values)
        {
            auto* entry = xml.createNewChildElement ("VALUE");
            entry->setAttribute ("name", key);
            entry->setAttribute ("val", value);
        }

        // A fatal assertion inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (xml.writeTo (settingsFile()));
    }

    std::map<juce::String, juce::String> readSettings()
    {
        std::map<juce::String, juce::String> values;
        // A missing or unparsable file yields an empty map.
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* entry : xml->getChildIterator())
                values[entry->getStringAttribute ("name")] = entry->getStringAttribute ("val");
        return values;
    }

    /** Every test starts without a settings file. */
    struct Settings : public ::testing::Test
    {
        // deleteRecursively removes the whole folder, along with anything else left in it.
        void SetUp() override { settingsFile().getParentDirectory().deleteRecursively(); }
    };
}

TEST_F (Settings, WithoutAFileAProcessorStartsWithTheDefaults)
{
    Processor p;

    EXPECT_EQ (p.getPresetLocation(), home().getChildFile ("Documents/VO-Plugins/VO-Zuvad_ariv").getFullPathName());
    EXPECT_FALSE (p.openGLEnabled);
    EXPECT_EQ (p.getWindowSize(), std::make_pair (838, 301));
    EXPECT_EQ (p.getBaseColourString(), "ff59bed2");
    EXPECT_EQ (p.getPresetName(), "Preset");
    EXPECT_EQ (p.getCurrentPresetPath(), "");
    EXPECT_EQ (p.stateTag, "VERAZIVAZED");
}

TEST_F (Settings, ClosingWritesTheFiveKeysIntoTheUsersConfigFolder)
{
    {
        Processor p;
    }

    const std::map<juce::String, juce::String> expected {
        { "presetLocation", home().getChildFile ("Documents/VO-Plugins/VO-Zuvad_ariv").getFullPathName() },
        { "openglonoff", "0" }, { "window_width", "838" }, { "window_height", "301" }, { "basecolor", "ff59bed2" }
    };

    EXPECT_EQ (readSettings(), expected);
    // The file goes only under the config folder, and no folder is created straight under home.
    EXPECT_FALSE (home().getChildFile ("VO-Plugins").exists());
}

TEST_F (Settings, AStoredHeightCountsOnlyTogetherWithAWidthOtherThanTheDefault)
{
    struct Case { const char* width; const char* height; std::pair<int, int> expected; };
    // 838 is the default width, so its stored height is ignored. 900 takes 400. A zero or negative
    // width puts both back to 838 by 301.
    const Case cases[] { { "838", "400", { 838, 301 } },
                         { "900", "400", { 900, 400 } },
                         { "0", "400", { 838, 301 } },
                         { "-5", "400", { 838, 301 } } };

    for (const auto& c : cases)
    {
        writeSettings ({ { "window_width", c.width }, { "window_height", c.height } });
        Processor p;
        EXPECT_EQ (p.getWindowSize(), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F (Settings, SettingTheSameWidthKeepsTheStoredHeight)
{
    Processor p;
    p.setWindowSize (838, 500);
    // At the default width of 838 the height 500 is not taken, so it stays 301.
    EXPECT_EQ (p.getWindowSize(), std::make_pair (838, 301));

    p.setWindowSize (1000, 360);
    EXPECT_EQ (p.getWindowSize(), std::make_pair (1000, 360));
}

TEST_F (Settings, MarkingModifiedAppendsOneStarUnlessTheNameHoldsOne)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "Preset", "Preset*" }, { "Bass*", "Bass*" }, { "A*B", "A*B" }, { "", "*" }, { "*", "*" }
    };

    Processor p;
    for (const auto& [name, expected] : cases)
    {
        p.setPresetName (name);
        p.markPresetModified();
        p.markPresetModified();
        EXPECT_EQ (p.getPresetName(), expected) << name;
        // On the message thread the Value carries the new name at once.
        EXPECT_EQ (p.getPresetNameValue().toString(), expected) << name;
    }
}

TEST_F (Settings, WhatOneInstanceWritesOnCloseTheNextReadsAndALaterCloseOverwrites)
{
    const auto ownFolder = home().getChildFile ("MyPresets").getFullPathName();

    {
        Processor first;
        first.setWindowSize (1000, 360);
        first.openGLEnabled = true;
        first.setBaseColourString ("ff112233");
        first.setPresetLocation (ownFolder);
    }

    {
        Processor second;
        EXPECT_EQ (second.getWindowSize(), std::make_pair (1000, 360));
        EXPECT_TRUE (second.openGLEnabled);
        EXPECT_EQ (second.getBaseColourString(), "ff112233");
        EXPECT_EQ (second.getPresetLocation(), ownFolder);

        second.setWindowSize (1200, 430);
        second.setBaseColourString ("ff445566");
    }

    // The second instance's close overwrote the size and colour the first had written.
    EXPECT_EQ (readSettings()["window_width"], "1200");
    EXPECT_EQ (readSettings()["window_height"], "430");
    EXPECT_EQ (readSettings()["basecolor"], "ff445566");
}

TEST_F (Settings, APresetLocationFromTheFileCountsOnlyAsAnAbsoluteFolderPath)
{
    const auto defaultLocation = home().getChildFile ("Documents/VO-Plugins/VO-Zuvad_ariv").getFullPathName();
    const auto existingFolder = home().getChildFile ("Presets");
    const auto existingFile = home().getChildFile ("notes.txt");
    ASSERT_TRUE (existingFolder.createDirectory());
    ASSERT_TRUE (existingFile.replaceWithText ("x"));

    const std::vector<std::pair<juce::String, juce::String>> cases {
        { existingFolder.getFullPathName(), existingFolder.getFullPathName() },
        { "/mnt/unplugged/Presets", "/mnt/unplugged/Presets" },   // absent now, but still the user's choice
        { existingFile.getFullPathName(), defaultLocation },
        { "Presets", defaultLocation },
        { "", defaultLocation },
        { existingFolder.getFullPathName() + "/../..", defaultLocation }
    };

    for (const auto& [stored, expected] : cases)
    {
        writeSettings ({ { "presetLocation", stored } });
        Processor p;
        EXPECT_EQ (p.getPresetLocation(), expected) << stored;
    }
}

TEST_F (Settings, APresetNameSetOnAnotherThreadReachesTheValueOnTheMessageThread)
{
    Processor p;
    std::thread host ([&] { p.setPresetName ("Far"); });
    host.join();

    EXPECT_EQ (p.getPresetName(), "Far");
    // The name reads "Far" at once, but the Value keeps the old name until the message loop runs.
    EXPECT_EQ (p.getPresetNameValue().toString(), "Preset");

    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.getPresetNameValue().toString() == "Far"; }));
}

TEST_F (Settings, ANameWrittenIntoTheValueIsTheNameOtherThreadsRead)
{
    Processor p;
    // Assigning the Value updates the name directly, so getPresetName sees it without waiting.
    p.getPresetNameValue() = "Direct";
    EXPECT_EQ (p.getPresetName(), "Direct");

    MessageLoop::runPendingMessages();   // the Value tells its listeners asynchronously
    juce::String seenElsewhere;
    std::thread host ([&] { seenElsewhere = p.getPresetName(); });
    host.join();
    EXPECT_EQ (seenElsewhere, "Direct");
}

TEST_F (Settings, AnInstanceWritesBackOnlyTheKeysItChangedAndTheLastToCloseWinsThose)
{
    const auto oldFolder = home().getChildFile ("Old").getFullPathName();
    const auto newFolder = home().getChildFile ("New").getFullPathName();
    writeSettings ({ { "presetLocation", oldFolder }, { "openglonoff", "0" }, { "window_width", "900" },
                     { "window_height", "400" }, { "basecolor", "ff000000" } });

    // Two instances in one host share the file; each read it when it started.
    auto first = std::make_unique<Processor>();
    auto second = std::make_unique<Processor>();

    first->setPresetLocation (newFolder);
    first->setWindowSize (1000, 360);
    first->saveSettings();   // the editor's save after a resize

    second->setBaseColourString ("ff445566");
    second->setWindowSize (1100, 390);
    second->saveSettings();
    // second saved last but never changed the folder, so its save kept first's newFolder rather
    // than writing back the oldFolder it had read.
    EXPECT_EQ (readSettings()["presetLocation"], newFolder) << "the second never changed the folder";

    second.reset();
    first->openGLEnabled = true;
    // Trace of the final file: second closes first and writes its colour and 1100 by 390. first
    // closes last and writes its folder, 1000 by 360 and openglonoff 1. second's colour stays,
    // because first never changed it.
    first.reset();

    const std::map<juce::String, juce::String> expected {
        { "presetLocation", newFolder }, { "openglonoff", "1" }, { "window_width", "1000" },
        { "window_height", "360" }, { "basecolor", "ff445566" }
    };
    EXPECT_EQ (readSettings(), expected);
}
