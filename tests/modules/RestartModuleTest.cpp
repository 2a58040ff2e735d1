// A host's stop and restart through the built VST3 and VST2 modules: nothing of the audio
// played before comes out afterwards, and a render after a restart repeats exactly.
#include "ModuleTestSupport.h"

namespace
{
    using VoPluginHost::Format;

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int resoModeIndex = 0, resoResonanceIndex = 21, limiterIndex = 48;

    /** How a host stops and starts the plug-in again. */
    enum class Restart { hostReset, reactivateSameSettings, reactivateOtherSettings };

    struct RestartCase { Format format; Restart restart; };

    std::ostream& operator<< (std::ostream& os, const RestartCase& c)
    {
        static const char* names[] { "host reset", "release and prepare, same settings", "release and prepare, other settings" };
        return os << ModuleTest::formatName (c.format) << ", " << names[(int) c.restart];
    }

    /** The block size the host plays with after the restart. */
    int blockAfter (Restart r) { return r == Restart::reactivateOtherSettings ? 256 : blockSize; }
    double rateAfter (Restart r) { return r == Restart::reactivateOtherSettings ? 44100.0 : rate; }

    void reactivate (juce::AudioPluginInstance& plugin, double newRate, int newBlockSize)
    {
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

    /** Loud audio that leaves every stage with something in it: the RESO mode rings, the
        limiter holds its envelope down. */
    VoPluginHost::Instance loadAndPlayLoud (Format format)
    {
        auto plugin = ModuleTest::loadBuilt (format, rate, blockSize);

        if (plugin != nullptr)
        {
            ModuleTest::setParameter (*plugin, resoModeIndex, 1.0f);
            ModuleTest::setParameter (*plugin, resoResonanceIndex, 0.9f);
            ModuleTest::setParameter (*plugin, limiterIndex, 1.0f);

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

    juce::AudioBuffer<float> silence (2, (int) (rateAfter (c.restart) / 4));
    silence.clear();
    VoPluginHost::processOffline (*plugin, silence, { blockAfter (c.restart) });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < silence.getNumSamples(); ++i)
            ASSERT_EQ (silence.getSample (ch, i), 0.0f) << c << ": channel " << ch << ", sample " << i;
}

TEST_P (RestartModule, TwoRendersAfterARestartAreIdentical)
{
    const auto& c = GetParam();
    auto plugin = loadAndPlayLoud (c.format);
    ASSERT_NE (plugin, nullptr);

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
