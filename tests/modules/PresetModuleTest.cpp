// Presets between the built modules: an archive written from one module's state loads in
// the other with the same 52 values, and back.
#include "ModuleStateSupport.h"
#include "FileFailures.h"
#include "gui/VoPresetArchive.h"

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
        EXPECT_TRUE (waitForValues (*plugin, expected));

        archive = saveAsPreset (*plugin, format, presets.folder);
        unload (plugin);
    }
}
