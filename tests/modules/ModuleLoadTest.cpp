/*
 * Checks the built modules as a host sees them: their identity, program names, the 52 parameters
 * against VoSkein_ParamTable, latency alignment, over-long VST2 blocks, and VST3 and VST2 output
 * matching for one sine. Each test loads a fresh instance with loadBuilt, giving a sample rate and
 * the largest block it announces. The parameterised tests run once per format from bothFormats,
 * and the rest name their formats directly.
 */
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
#include "ModuleTestSupport.h"
#include "processor/VoSkein_ParamTable.h"

using namespace ModuleTest;

// Parameterised by module format; the INSTANTIATE_TEST_SUITE_P that follows the tests runs each
// TEST_P once for VST3 and once for VST2.
class BuiltModule : public testing::TestWithParam<Format> {};

TEST_P (BuiltModule, IntroducesItselfAsTheStereoEffect)
{
    auto plugin = loadBuilt (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (plugin->getName(), "VO-Zuvad_ariv");
    EXPECT_EQ (description.manufacturerName, "VO-Plugins");
    // Only the prefix is fixed, so any version string that starts with it passes.
    EXPECT_TRUE (description.version.startsWith ("1.0.1")) << description.version;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    if (GetParam() == Format::vst2)
        EXPECT_EQ (description.deprecatedUid, (int) 0x566f3330);   // 'Vo30'
}

TEST (BuiltModules, TheVst3ProgramListsOnlyEntryCarriesThePresetName)
{
    // The framework's VST3 host shows programs only when there are several, so the
    // module's program list is asked directly, as a VST3 host asks it.
    auto plugin = loadBuilt (Format::vst3, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    auto* component = VoPluginHost::vst3ComponentOf (*plugin);
    ASSERT_NE (component, nullptr);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    // The VST3 queryInterface returns a counted reference on success, which the release at the end
    // of the test gives back.
    component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units));
    ASSERT_NE (units, nullptr);

    // Zero-initialised, so list.id is defined even when getProgramListInfo fails.
    Steinberg::Vst::ProgramListInfo list {};
    EXPECT_EQ (units->getProgramListCount(), 1);
    EXPECT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    EXPECT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    // String128 holds UTF-16, so its characters are reinterpreted as JUCE's UTF-16 type before
    // comparing.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Preset");
    units->release();
}

TEST (BuiltModules, TheVst2ProgramCarriesThePresetName)
{
    auto plugin = loadBuilt (Format::vst2, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getProgramName (0), "Preset");
}

TEST_P (BuiltModule, ShowsTheFiftyTwoParametersWithNamesAndDefaults)
{
    auto plugin = loadBuilt (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    VoSkein_ParamTable table;
    const auto& parameters = plugin->getParameters();
    // The loop pairs parameters[i] with table row i, so the module's parameter order must match
    // the table's.
    ASSERT_EQ (parameters.size(), 52);

    for (int i = 0; i < 52; ++i)
    {
        SCOPED_TRACE (table.ids[i]);
        EXPECT_TRUE (table.displayNames[i].startsWith (parameters[i]->getName (8)));   // VST2 names may be cut short
        if (GetParam() == Format::vst3)
            EXPECT_EQ (parameters[i]->getName (100), table.displayNames[i]);

        if (GetParam() == Format::vst3)   // VST2 has no notion of a default value
            EXPECT_NEAR (parameters[i]->getDefaultValue(), table.getDefaultValue (i) / table.getRangeEnd (i), 1.0e-6f);
        EXPECT_NEAR (parameters[i]->getValue(), table.getDefaultValue (i) / table.getRangeEnd (i), 1.0e-6f);
        EXPECT_TRUE (parameters[i]->getText (parameters[i]->getValue(), 32).isNotEmpty());

        if (GetParam() == Format::vst3 && table.isStepped (i))
            EXPECT_EQ (parameters[i]->getNumSteps(), (int) table.getRangeEnd (i) + 1);
    }
}

TEST_P (BuiltModule, DelaysTheDryPathByExactlyTheLatencyItReports)
{
    auto plugin = loadBuilt (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    setParameter (*plugin, 1, 0.0f);    // "filt_dw": dry only
    setParameter (*plugin, 48, 0.0f);   // "out_lim" off

    juce::AudioBuffer<float> audio (2, 48000);
    audio.clear();
    // A second of silence, processed only so the later impulse arrives after the start-up ramps.
    VoPluginHost::processOffline (*plugin, audio, { 256 });   // past the fade-in and level ramps

    // The plug-in reports its latency from its message thread, so on a busy machine the
    // host hears it a while later: first with the limiter's look-ahead (1 ms, 48 samples
    // here), then without it.
    constexpr int lookAhead = 48;
    EXPECT_TRUE (pumpUntil ([&] { const auto l = plugin->getLatencySamples(); return l > 0 && l < lookAhead; }))
        << plugin->getLatencySamples();

    audio.clear();
    // One impulse at sample 1000 on both channels; everything else is silent.
    audio.setSample (0, 1000, 0.5f);
    audio.setSample (1, 1000, 0.5f);
    VoPluginHost::processOffline (*plugin, audio, { 256 });

    const auto latency = plugin->getLatencySamples();
    int peakAt = -1;
    // Finds the first left-channel sample above 0.01; if none is found, peakAt stays -1 and the
    // check below fails.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, i)) > 0.01f)
        {
            peakAt = i;
            break;
        }

    // With a reported latency of 20 samples, the impulse must come out at sample 1020.
    EXPECT_EQ (peakAt, 1000 + latency) << "reported latency " << latency;
}

TEST (BuiltModules, TheVst2ModuleTakesBlocksLongerThanAnnounced)
{
    // A VST2 host may exceed the block size it announced; VST3 forbids it, and the
    // framework's VST3 wrapper itself relies on that, so only the VST2 module is asked.
    auto plugin = loadBuilt (Format::vst2, 48000.0, 256);
    ASSERT_NE (plugin, nullptr);

    auto audio = sine (48000.0, 440.0, 2.0, 0.5f);
    // Every block after the first exceeds the 256 announced at load.
    VoPluginHost::processOffline (*plugin, audio, { 1024, 3000, 256 });

    EXPECT_TRUE (allFinite (audio));
    // The second half must still carry signal, so output must not have gone silent after the long
    // blocks.
    EXPECT_GT (audio.getRMSLevel (0, audio.getNumSamples() / 2, audio.getNumSamples() / 2), 0.1f);
}

INSTANTIATE_TEST_SUITE_P (Formats, BuiltModule, bothFormats(), formatParamName);

namespace
{
    // One playback setting: the sample rate, the block sizes handed to processOffline, and
    // maxBlock, the largest block announced to loadBuilt.
    struct SineRun
    {
        double rate;
        std::vector<int> blockSizes;
        int maxBlock;
    };

    juce::AudioBuffer<float> runSine (Format format, const SineRun& run)
    {
        auto plugin = loadBuilt (format, run.rate, run.maxBlock);
        // A failed load returns an empty buffer, which the caller's check on the sample count
        // turns into a failure.
        if (plugin == nullptr)
            return {};

        auto audio = sine (run.rate, 440.0, 0.5, 0.5f);
        VoPluginHost::processOffline (*plugin, audio, run.blockSizes);
        return audio;
    }
}

TEST (BuiltModules, PlayASineAtEveryRateAndBlockPatternAlikeAndWithinBounds)
{
    // Mixes single samples, odd sizes and the 4096 maximum, so block boundaries fall at many
    // different offsets.
    const std::vector<int> varying { 1, 7, 512, 64, 4096, 3, 1000, 128 };
    const std::vector<SineRun> runs {
        { 44100.0, { 1 }, 1 },      { 44100.0, { 4096 }, 4096 }, { 44100.0, varying, 4096 },
        { 48000.0, { 64 }, 64 },    { 48000.0, varying, 4096 },
        { 96000.0, { 512 }, 512 },  { 96000.0, varying, 4096 },
    };

    for (const auto& run : runs)
    {
        SCOPED_TRACE (juce::String (run.rate) + " Hz, first block " + juce::String (run.blockSizes.front()));
        const auto vst3 = runSine (Format::vst3, run);
        const auto vst2 = runSine (Format::vst2, run);
        ASSERT_GT (vst3.getNumSamples(), 0);
        // Both runs use the same half-second sine, so their lengths can differ only if a run
        // failed.
        ASSERT_EQ (vst3.getNumSamples(), vst2.getNumSamples());

        EXPECT_TRUE (allFinite (vst3));
        EXPECT_LE (vst3.getMagnitude (0, vst3.getNumSamples()), 5.0f);
        // The start-up fade counts blocks, so with 4096-sample blocks it is still rising here.
        EXPECT_GT (vst3.getRMSLevel (0, vst3.getNumSamples() / 2, vst3.getNumSamples() / 2), 0.005f);

        float largestDifference = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < vst3.getNumSamples(); ++i)
                largestDifference = juce::jmax (largestDifference, std::abs (vst3.getSample (ch, i) - vst2.getSample (ch, i)));

        // Sample by sample on both channels, the two formats must agree within 1e-6 for every rate
        // and block pattern.
        EXPECT_LT (largestDifference, 1.0e-6f);
    }
}
