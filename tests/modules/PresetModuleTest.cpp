// Presets between the built modules: an archive written from one module's state loads in
// the other with the same 52 values, and back; through the host's state, and through the
// other module's own editor (its next-preset arrow clicked on the display).
#include "ModuleStateSupport.h"
#include "EditorSpots.h"
#include "FileFailures.h"
#include "gui/VoPresetArchive.h"

// Xlib's macros must come after the framework's headers.
#include "DisplayCheck.h"
#include "ModuleWindow.h"
#include "XClick.h"

using namespace ModuleState;

namespace
{
    /** The module's document, saved as a preset archive named after the module. */
    juce::File saveAsPreset (juce::AudioPluginInstance& plugin, Format format, const juce::File& folder)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto document = documentIn (bankOf (state, format));
        const auto archive = folder.getChildFile (juce::String ("From ") + nameOf (format) + ".zip");

        if (document == nullptr || ! VoPresetArchive::write (archive, archive.getFileNameWithoutExtension() + ".vopreset", *document))
            return {};

        return archive;
    }

    /** Gives the module the archive's document, in the module's own bank layout. */
    bool loadPreset (juce::AudioPluginInstance& plugin, Format format, const juce::File& archive)
    {
        const auto document = VoPresetArchive::read (archive);

        if (document == nullptr)
            return false;

        juce::MemoryBlock own;
        plugin.getStateInformation (own);
        const auto hostState = hostStateFor (bankWithDocument (bankOf (own, format), *document), format);
        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
        return true;
    }

    /** The settings file that a module reads when it starts, naming the preset folder. */
    void usePresetFolder (const juce::File& folder)
    {
        const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getChildFile (".config/VO-Plugins/VO-Zuvad_ariv.ini");
        juce::XmlElement stored ("PROPERTIES");
        auto* entry = stored.createNewChildElement ("VALUE");
        entry->setAttribute ("name", "presetLocation");
        entry->setAttribute ("val", folder.getFullPathName());
        settings.getParentDirectory().createDirectory();
        ASSERT_TRUE (stored.writeTo (settings));
    }

    /** The module's current document, as it would save it for the host. */
    std::unique_ptr<juce::XmlElement> currentDocument (juce::AudioPluginInstance& plugin, Format format)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return documentIn (bankOf (state, format));
    }

    using ModuleWindow::pumpUntil;

    /** The plug-in's editor in a host window at the default size, on screen. */
    std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& plugin)
    {
        auto window = ModuleWindow::show (plugin);

        if (window != nullptr && (window->getWidth() != EditorSpots::defaultWidth || window->getHeight() != EditorSpots::defaultHeight))
        {
            ADD_FAILURE() << "the editor is not at the default size";
            ModuleWindow::close (window);
            return {};
        }

        VoPluginHost::pumpMessages (200);
        return window;
    }

    /** Acts (a click or a key press) until done() holds, as a user would after an action
        that went unnoticed: just after a window opens, the plug-in's view can still be
        settling and miss one. A missed action changes nothing. */
    bool repeatUntil (const std::function<bool()>& act, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 5 && ! done(); ++attempt)
        {
            if (! act())
                return false;

            for (int waited = 0; waited < 1000 && ! done(); waited += 10)
                VoPluginHost::pumpMessages (10);
        }

        return done();
    }

    bool clickUntil (juce::Point<int> spot, const std::function<bool()>& done)
    {
        return repeatUntil ([spot] { return VoXClick::clickAt (spot.x, spot.y); }, done);
    }
}

TEST (PresetModule, APresetSavedInTheVst3ModuleLoadsInTheVst2ModuleAndBack)
{
    FileFailures::ScopedFolder presets;
    std::vector<float> expected;

    for (int i = 0; i < numParameters; ++i)
        expected.push_back (editedValue (i));

    auto vst3 = loadModule (Format::vst3);
    ASSERT_NE (vst3, nullptr);

    for (int i = 0; i < numParameters; ++i)
        vst3->getParameters()[i]->setValueNotifyingHost (expected[(size_t) i]);

    processABlock (*vst3);
    VoPluginHost::pumpMessages (100);
    auto archive = saveAsPreset (*vst3, Format::vst3, presets.folder);
    unload (vst3);

    // Each module loads the other's preset and saves its own.
    for (const auto format : { Format::vst2, Format::vst3 })
    {
        SCOPED_TRACE (juce::String ("loading ") + archive.getFileName() + " in " + nameOf (format));
        ASSERT_TRUE (archive.existsAsFile());

        auto plugin = loadModule (format);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (loadPreset (*plugin, format, archive));
        EXPECT_TRUE (sameValues (hostValues (*plugin), expected));

        archive = saveAsPreset (*plugin, format, presets.folder);
        unload (plugin);
    }
}

TEST (PresetModule, APresetSavedFromEitherModuleLoadsThroughTheOthersEditor)
{
    VO_REQUIRE_DISPLAY();
    FileFailures::ScopedFolder presets;
    usePresetFolder (presets.folder);

    std::vector<float> expected;
    for (int i = 0; i < numParameters; ++i)
        expected.push_back (editedValue (i));

    for (const auto [from, to] : { std::pair (Format::vst3, Format::vst2), std::pair (Format::vst2, Format::vst3) })
    {
        SCOPED_TRACE (juce::String (nameOf (from)) + " preset in the " + nameOf (to) + " editor");
        presets.folder.deleteRecursively();
        presets.folder.createDirectory();

        auto source = loadModule (from);
        ASSERT_NE (source, nullptr);
        for (int i = 0; i < numParameters; ++i)
            source->getParameters()[i]->setValueNotifyingHost (expected[(size_t) i]);
        processABlock (*source);
        VoPluginHost::pumpMessages (100);
        const auto saved = saveAsPreset (*source, from, presets.folder);
        ASSERT_TRUE (saved.existsAsFile());
        unload (source);

        // The other module starts at its defaults, its current preset another archive that
        // sorts after the saved one, so the next preset is the saved one.
        auto plugin = loadModule (to);
        ASSERT_NE (plugin, nullptr);
        auto defaults = currentDocument (*plugin, to);
        ASSERT_NE (defaults, nullptr);
        const auto current = presets.folder.getChildFile ("Z Defaults.zip");
        defaults->setAttribute ("lastPresetFolder", current.getFullPathName());
        ASSERT_TRUE (VoPresetArchive::write (current, "Z Defaults.vopreset", *defaults).wasOk());
        ASSERT_TRUE (loadPreset (*plugin, to, current));
        ASSERT_TRUE (pumpUntil ([&] { auto d = currentDocument (*plugin, to);
                                      return d != nullptr && d->getStringAttribute ("lastPresetFolder") == current.getFullPathName(); }));
        ASSERT_NE (documentValues (*currentDocument (*plugin, to)), expected);

        // A preset from the editor is the user's load: the output section, locked here by
        // the host, keeps its values (a host's restore would set them).
        plugin->getParameters()[46]->setValueNotifyingHost (1.0f);
        plugin->getParameters()[47]->setValueNotifyingHost (0.3f);
        processABlock (*plugin);
        auto expectedHere = expected;
        const auto before = hostValues (*plugin);
        std::copy (before.begin() + 46, before.begin() + 50, expectedHere.begin() + 46);
        ASSERT_NE (expectedHere, expected);

        auto window = showEditor (*plugin);
        ASSERT_NE (window, nullptr);

        const auto spot = window->getScreenPosition() + juce::Point<int> (EditorSpots::nextPresetX, EditorSpots::nextPresetY);
        const auto stillCurrent = [&] { auto d = currentDocument (*plugin, to);
                                        return d != nullptr && d->getStringAttribute ("lastPresetFolder") == current.getFullPathName(); };

        EXPECT_TRUE (clickUntil (spot, [&] { return ! stillCurrent(); })) << "no XTEST on this display, or no click landed";

        EXPECT_TRUE (pumpUntil ([&] { auto d = currentDocument (*plugin, to);
                                      return d != nullptr && documentValues (*d) == expectedHere; }));
        EXPECT_EQ (currentDocument (*plugin, to)->getStringAttribute ("lastPresetFolder"), saved.getFullPathName());

        ModuleWindow::close (window);
        unload (plugin);
    }
}

TEST (PresetModule, SaveAsOnAFreshInstallLandsInThePresetFolderAndIsListed)
{
    VO_REQUIRE_DISPLAY();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto makersFolder = home.getChildFile ("Documents/VO-Plugins");
    const auto location = makersFolder.getChildFile ("VO-Zuvad_ariv");
    const auto archive = location.getChildFile ("Preset.zip");
    constexpr int probe = 1;

    for (const auto format : { Format::vst3, Format::vst2 })
    {
        SCOPED_TRACE (nameOf (format));

        // A fresh install: no settings and no preset folder (the maker's folder may be
        // there for another of its plug-ins).
        home.getChildFile (".config/VO-Plugins").deleteRecursively();
        makersFolder.deleteRecursively();
        ASSERT_TRUE (makersFolder.createDirectory());

        auto plugin = loadModule (format);
        ASSERT_NE (plugin, nullptr);
        plugin->getParameters()[probe]->setValueNotifyingHost (editedValue (probe));
        processABlock (*plugin);
        VoPluginHost::pumpMessages (100);

        auto window = showEditor (*plugin);
        ASSERT_NE (window, nullptr);
        const auto origin = window->getScreenPosition();

        // The user clicks "Save As": the chooser opens inside the preset folder, made for it.
        ASSERT_TRUE (clickUntil (origin + juce::Point<int> (EditorSpots::saveAsX, EditorSpots::saveAsY),
                                 [&] { return location.isDirectory(); }));

        // The framework's own chooser (no desktop chooser here) opens in the middle of the
        // screen, offering the preset's name; the user presses Return.
        const auto middle = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getCentre();
        EXPECT_TRUE (repeatUntil ([middle] { return VoXClick::pressKeyAt (middle.x, middle.y, XK_Return); },
                                  [&] { return archive.existsAsFile(); }));
        EXPECT_EQ (makersFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 2)
            << "nothing beside the preset folder and its archive";
        EXPECT_TRUE (pumpUntil ([&] { auto d = currentDocument (*plugin, format);
                                      return d != nullptr && d->getStringAttribute ("lastPresetFolder") == archive.getFullPathName(); }));

        // It is listed: the next-preset arrow steps through the list the preset menu
        // shows, and loads it back.
        plugin->getParameters()[probe]->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (clickUntil (origin + juce::Point<int> (EditorSpots::nextPresetX, EditorSpots::nextPresetY),
                                 [&] { return std::abs (hostValues (*plugin)[probe] - editedValue (probe)) < 1.0e-6f; }));

        ModuleWindow::close (window);
        unload (plugin);
    }

    makersFolder.deleteRecursively();
}
