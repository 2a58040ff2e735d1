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
    const auto fromVst3 = saveAsPreset (*vst3, Format::vst3, presets.folder);
    ASSERT_TRUE (fromVst3.existsAsFile());
    unload (vst3);

    auto vst2 = loadModule (Format::vst2);
    ASSERT_NE (vst2, nullptr);
    ASSERT_TRUE (loadPreset (*vst2, Format::vst2, fromVst3));
    EXPECT_TRUE (waitForValues (*vst2, expected)) << "VST3 preset in the VST2 module";

    const auto fromVst2 = saveAsPreset (*vst2, Format::vst2, presets.folder);
    ASSERT_TRUE (fromVst2.existsAsFile());
    unload (vst2);

    auto back = loadModule (Format::vst3);
    ASSERT_NE (back, nullptr);
    ASSERT_TRUE (loadPreset (*back, Format::vst3, fromVst2));
    EXPECT_TRUE (waitForValues (*back, expected)) << "VST2 preset back in the VST3 module";
    unload (back);
}
