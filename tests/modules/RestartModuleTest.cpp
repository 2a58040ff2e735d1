// A host's stop and restart through the built VST3 and VST2 modules: nothing of the audio
// played before comes out afterwards, a render after a restart repeats exactly, and it is
// the render of an instance that has long been running at those settings.
#include "ModuleTestSupport.h"

namespace
{
    using VoPluginHost::Format;

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    // Index 0 is the mode switch, 21 the RESO resonance and 48 the limiter.
    constexpr int resoModeIndex = 0, resoResonanceIndex = 21, limiterIndex = 48;

    /** A parameter at a normalised value. */
    struct Setting { int index; float value; };
    using Settings = std::vector<Setting>;

    void apply (juce::AudioPluginInstance& plugin, const Settings& settings)
    {
        for (const auto& s : settings)
            ModuleTest::setParameter (plugin, s.index, s.value);
    }

    /** The RESO mode ringing, the limiter holding its envelope down. */
    const Settings ringing { { resoModeIndex, 1.0f }, { resoResonanceIndex, 0.9f }, { limiterIndex, 1.0f } };

    /** How a host stops and starts the plug-in again. */
    enum class Restart { hostReset, reactivateSameSettings, reactivateOtherSettings };

    struct RestartCase { Format format; Restart restart; };

    // The names are indexed by the Restart value, so their order must match the enum's.
    std::ostream& operator<< (std::ostream& os, const RestartCase& c)
    {
        static const char* names[] { "host reset", "release and prepare, same settings", "release and prepare, other settings" };
        return os << ModuleTest::formatName (c.format) << ", " << names[(int) c.restart];
    }

    /** The block size the host plays with after the restart. */
    int blockAfter (Restart r) { return r == Restart::reactivateOtherSettings ? 256 : blockSize; }
    // Only reactivateOtherSettings changes anything: 48000 Hz becomes 44100 Hz and 512-sample
    // blocks become 256.
    double rateAfter (Restart r) { return r == Restart::reactivateOtherSettings ? 44100.0 : rate; }

    void reactivate (juce::AudioPluginInstance& plugin, double newRate, int newBlockSize)
    {
        // The layout, rate and block size are set between releaseResources and prepareToPlay, so
        // the plug-in is prepared at the new rate and block size.
        plugin.releaseResources();
        plugin.setPlayConfigDetails (2, 2, newRate, newBlockSize);
        plugin.prepareToPlay (newRate, newBlockSize);
    }

    void restart (juce::AudioPluginInstance& plugin, Restart r)
    {
        // The hosting classes' reset: VST3 setProcessing(false), setActive(false),
        // setActive(true), setProcessing(true); VST2 effMainsChanged off and on.
        if (r == Restart::hostReset)
            plugin.reset();
        else
            reactivate (plugin, rateAfter (r), blockAfter (r));
    }

    /** Loud audio at the given settings, which leaves every stage with something in it. */
    VoPluginHost::Instance loadAndPlayLoud (Format format, const Settings& settings = ringing)
    {
        // Settings are applied before one second of full-scale noise, so that noise plays through
        // them.
        auto plugin = ModuleTest::loadBuilt (format, rate, blockSize);

        if (plugin != nullptr)
        {
            apply (*plugin, settings);
            auto loud = ModuleTest::whiteNoise (rate, 1.0, 1.0f);
            VoPluginHost::processOffline (*plugin, loud, { blockSize });
        }

        return plugin;
    }

    class RestartModule : public testing::TestWithParam<RestartCase> {};
}

TEST_P (RestartModule, SilenceFollowsARestartFromTheFirstSample)
{
    const auto& c = GetParam();
    auto plugin = loadAndPlayLoud (c.format);
    ASSERT_NE (plugin, nullptr);

    restart (*plugin, c.restart);

    // A quarter second at the rate after the restart: 12000 samples, or 11025 at 44100 Hz.
    juce::AudioBuffer<float> silence (2, (int) (rateAfter (c.restart) / 4));
    silence.clear();
    VoPluginHost::processOffline (*plugin, silence, { blockAfter (c.restart) });

    // Exact zero: any trace of the loud noise left in a stage fails at its first sample.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < silence.getNumSamples(); ++i)
            ASSERT_EQ (silence.getSample (ch, i), 0.0f) << c << ": channel " << ch << ", sample " << i;
}

TEST_P (RestartModule, TwoRendersAfterARestartAreIdentical)
{
    const auto& c = GetParam();
    auto plugin = loadAndPlayLoud (c.format);
    ASSERT_NE (plugin, nullptr);

    // Half a second of a 220 Hz sine at 0.8, at the rate the host plays with after the restart.
    const auto input = ModuleTest::sine (rateAfter (c.restart), 220.0, 0.5, 0.8f);
    juce::AudioBuffer<float> renders[2];

    for (auto& render : renders)
    {
        // Other settings each time: back to the first ones between the renders.
        if (c.restart == Restart::reactivateOtherSettings)
            reactivate (*plugin, rate, blockSize);

        restart (*plugin, c.restart);
        render.makeCopyOf (input);
        VoPluginHost::processOffline (*plugin, render, { blockAfter (c.restart) });
    }

    // The two renders must match bit for bit.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (renders[1].getSample (ch, i), renders[0].getSample (ch, i)) << c << ": channel " << ch << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (BothModules, RestartModule,
                          testing::Values (RestartCase { Format::vst3, Restart::hostReset },
                                           RestartCase { Format::vst3, Restart::reactivateSameSettings },
                                           RestartCase { Format::vst3, Restart::reactivateOtherSettings },
                                           RestartCase { Format::vst2, Restart::hostReset },
                                           RestartCase { Format::vst2, Restart::reactivateSameSettings },
                                           RestartCase { Format::vst2, Restart::reactivateOtherSettings }));

namespace
{
    // The indices of the controls the cases below move.
    constexpr int svfModeIndex = 2, svfDriveIndex = 3, svfCutoffIndex = 5, svfResonanceIndex = 7, svfOffsetIndex = 8,
                  resoBand1Index = 17, resoBand3Index = 19, resoSpreadIndex = 22, resoEnvelopeDepthIndex = 24,
                  resoDriveOnIndex = 25, resoDriveIndex = 26, resoEnvelopeGainIndex = 34, dryWetIndex = 1,
                  ampIndex = 35, panIndex = 36, eqOnIndex = 37, eqLowGainIndex = 38, eqMidFrequencyIndex = 41,
                  inputLevelIndex = 45, outputLevelIndex = 47;

    /** The settings the loud audio plays with, and those the host sets just before it restarts. */
    struct WarmCase { const char* name; Settings played, atRestart; };

    // played goes in before the loud noise; atRestart is set after it, just before the restart, so
    // the restart must take those values up at once.
    const WarmCase warmCases[] {
        { "SVF defaults", {}, {} },
        { "SVF cutoff half-way", { { svfCutoffIndex, 0.5f } }, {} },
        { "RESO, envelope depth 1", { { resoModeIndex, 1.0f }, { resoEnvelopeDepthIndex, 1.0f } }, {} },
        { "SVF and output controls moved just before the restart", {},
          { { svfCutoffIndex, 0.6f }, { svfResonanceIndex, 0.7f }, { svfModeIndex, 0.3f }, { svfDriveIndex, 0.5f },
            { svfOffsetIndex, 0.8f }, { dryWetIndex, 0.6f }, { ampIndex, 0.5f }, { panIndex, 0.2f },
            { eqOnIndex, 1.0f }, { eqLowGainIndex, 0.9f }, { eqMidFrequencyIndex, 0.3f },
            { inputLevelIndex, 0.3f }, { outputLevelIndex, 0.6f } } },
        { "RESO controls moved just before the restart", { { resoModeIndex, 1.0f } },
          { { resoBand1Index, 0.3f }, { resoBand3Index, 0.8f }, { resoResonanceIndex, 0.6f }, { resoSpreadIndex, 0.7f },
            { resoEnvelopeDepthIndex, 0.9f }, { resoEnvelopeGainIndex, 1.0f }, { resoDriveOnIndex, 1.0f },
            { resoDriveIndex, 0.4f } } },
    };

    /** Largest difference between two renders, in dBFS, with the channel and sample where it is. */
    std::string largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, float& largest)
    {
        // Only a strictly larger difference replaces the current one, so the earliest sample of
        // the largest difference is reported; with no difference at all it reports channel 0,
        // sample 0.
        largest = 0.0f;
        int where = 0, channel = 0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (const auto d = std::abs (a.getSample (ch, i) - b.getSample (ch, i)); ! (d <= largest))
                {
                    largest = d;
                    where = i;
                    channel = ch;
                }

        // One decimal place, with a zero difference shown as -200 dBFS.
        return juce::String (juce::Decibels::gainToDecibels (largest, -200.0f), 1).toStdString()
             + " dBFS at channel " + std::to_string (channel) + ", sample " + std::to_string (where);
    }

    class RestartToSteadyState : public testing::TestWithParam<RestartCase> {};
}

TEST_P (RestartToSteadyState, ARenderRightAfterARestartIsThatOfAnInstanceLongRunningAtItsSettings)
{
    const auto& c = GetParam();
    // Half a second of full-scale noise, seed 11, given to both instances.
    const auto input = ModuleTest::whiteNoise (rate, 0.5, 1.0f, 11);

    for (const auto& w : warmCases)
    {
        // Long past its start-up on silence: fade (144 blocks), level ramps and cutoff glides all ended.
        auto steady = ModuleTest::loadBuilt (c.format, rate, blockSize);
        auto restarted = loadAndPlayLoud (c.format, w.played);
        ASSERT_NE (steady, nullptr);
        ASSERT_NE (restarted, nullptr);

        // The steady instance gets both lists before its two seconds of silence, so it ends at the
        // same final settings as the restarted one.
        apply (*steady, w.played);
        apply (*steady, w.atRestart);
        juce::AudioBuffer<float> silence (2, (int) (2 * rate));
        silence.clear();
        VoPluginHost::processOffline (*steady, silence, { blockSize });

        apply (*restarted, w.atRestart);
        restart (*restarted, c.restart);

        juce::AudioBuffer<float> renders[2];
        // Non-owning pointers; steady and restarted own the instances.
        juce::AudioPluginInstance* instances[] { steady.get(), restarted.get() };

        for (int k = 0; k < 2; ++k)
        {
            renders[k].makeCopyOf (input);
            VoPluginHost::processOffline (*instances[k], renders[k], { blockSize });
        }

        float largest = 0.0f;
        const auto where = largestDifference (renders[1], renders[0], largest);
        // The renders must agree to within 1e-4, -80 dBFS.
        EXPECT_LT (largest, 1.0e-4f) << c << ", " << w.name << ": " << where;
    }
}

// Host reset and reactivation at the same rate and block size, for both modules.
INSTANTIATE_TEST_SUITE_P (BothModules, RestartToSteadyState,
                          testing::Values (RestartCase { Format::vst3, Restart::hostReset },
                                           RestartCase { Format::vst3, Restart::reactivateSameSettings },
                                           RestartCase { Format::vst2, Restart::hostReset },
                                           RestartCase { Format::vst2, Restart::reactivateSameSettings }));
