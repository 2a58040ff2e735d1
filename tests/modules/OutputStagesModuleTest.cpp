// The equaliser, amp/pan stage and limiter through the built VST3 and VST2 modules, as a host
// sees them: the latency the limiter adds and the ceiling it keeps.
#include <gtest/gtest.h>
#include "VoPluginHost.h"

namespace
{
    using VoPluginHost::Format;

    constexpr int eqOnIndex = 37, firstEqIndex = 38, lastEqIndex = 43;
    constexpr int inLevelIndex = 45, outLevelIndex = 47, limiterIndex = 48;
    constexpr int blockSize = 512;

    // -0.1 dB, plus the limiter's worst overshoot of 1 / 0.99.
    const float ceiling = std::pow (10.0f, -0.1f / 20.0f) / 0.99f;

    struct ModuleCase { Format format; double rate; };

    std::ostream& operator<< (std::ostream& os, const ModuleCase& c)
    {
        return os << (c.format == Format::vst3 ? "VST3" : "VST2") << " @" << c.rate;
    }

    VoPluginHost::Instance open (const ModuleCase& c, int block = blockSize)
    {
        juce::String error;
        auto plugin = VoPluginHost::load (VoPluginHost::builtModulePath (c.format), c.format, c.rate, block, error);

        if (plugin != nullptr)
        {
            plugin->setPlayConfigDetails (2, 2, c.rate, block);
            plugin->prepareToPlay (c.rate, block);
        }

        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    void set (juce::AudioPluginInstance& plugin, int index, float normalised)
    {
        plugin.getParameters()[index]->setValueNotifyingHost (normalised);
    }

    /** Runs a few blocks of silence so parameter changes arrive, then lets the processor's
        timer report the latency. */
    int settledLatency (juce::AudioPluginInstance& plugin, int block = blockSize)
    {
        for (int round = 0; round < 3; ++round)
        {
            juce::AudioBuffer<float> silence (2, block);
            silence.clear();
            VoPluginHost::processOffline (plugin, silence, { block });
            VoPluginHost::pumpMessages (50);
        }

        return plugin.getLatencySamples();
    }

    juce::AudioBuffer<float> noise (int numSamples, float amplitude, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (2, numSamples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
        return audio;
    }

    class OutputStagesModule : public ::testing::TestWithParam<ModuleCase> {};
}

TEST_P (OutputStagesModule, LimiterAddsOneMillisecondOfLookAheadToTheReportedLatency)
{
    const auto& c = GetParam();
    auto plugin = open (c);
    ASSERT_NE (plugin, nullptr);

    const auto lookAhead = (int) ((float) c.rate * 0.001f);

    set (*plugin, limiterIndex, 0.0f);
    const auto withoutLimiter = settledLatency (*plugin);

    set (*plugin, limiterIndex, 1.0f);
    EXPECT_EQ (settledLatency (*plugin), withoutLimiter + lookAhead);

    set (*plugin, limiterIndex, 0.0f);
    EXPECT_EQ (settledLatency (*plugin), withoutLimiter);
}

TEST_P (OutputStagesModule, LimiterDelaysTheSignalByTheLatencyItAdds)
{
    // The same quiet noise through two fresh instances, limiter off and on: below the threshold
    // the limiter only delays, so the outputs match once shifted by the added latency.
    const auto& c = GetParam();
    constexpr int smallBlock = 64;   // the start-up fade and level glides then end within the first half second
    juce::AudioBuffer<float> outputs[2];
    int latencies[2] {};

    for (int limiterOn = 0; limiterOn < 2; ++limiterOn)
    {
        auto plugin = open (c, smallBlock);
        ASSERT_NE (plugin, nullptr);
        set (*plugin, limiterIndex, (float) limiterOn);

        outputs[limiterOn] = noise ((int) c.rate, 0.1f, 99);
        VoPluginHost::processOffline (*plugin, outputs[limiterOn], { smallBlock });
        latencies[limiterOn] = settledLatency (*plugin, smallBlock);
    }

    const auto shift = latencies[1] - latencies[0];
    ASSERT_GT (shift, 0);

    const auto length = outputs[0].getNumSamples();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = length / 2; i < length - shift; ++i)
            ASSERT_NEAR (outputs[1].getSample (ch, i + shift), outputs[0].getSample (ch, i), 1.0e-6f)
                << "channel " << ch << ", sample " << i;
}

TEST_P (OutputStagesModule, LoudSignalThroughTheWholeChainStaysFiniteUnderTheLimiterCeiling)
{
    const auto& c = GetParam();
    auto plugin = open (c);
    ASSERT_NE (plugin, nullptr);

    // Every gain on the way at its top: +12 dB in, +12 dB on each band, +12 dB out.
    set (*plugin, eqOnIndex, 1.0f);
    for (int index = firstEqIndex; index <= lastEqIndex; ++index)
        set (*plugin, index, 1.0f);
    set (*plugin, inLevelIndex, 1.0f);
    set (*plugin, outLevelIndex, 1.0f);
    set (*plugin, limiterIndex, 1.0f);

    auto audio = noise ((int) c.rate * 2, 1.0f, 5);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, audio.getSample (0, i) * 0.5f + 0.9f * (float) std::sin (0.05 * i));

    VoPluginHost::processOffline (*plugin, audio, { blockSize, 100, 1 });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << "channel " << ch << ", sample " << i;

    const auto levels = VoPluginHost::measure (audio);
    EXPECT_LE (levels.peak, ceiling);
    EXPECT_GT (levels.peak, 0.9f);   // the chain is loud: the limiter really works
}

TEST_P (OutputStagesModule, BypassedAnImpulseComesOutExactlyAtTheReportedLatency)
{
    constexpr int bypassIndex = 49;
    const auto& c = GetParam();

    for (const auto limiterOn : { true, false })
    {
        SCOPED_TRACE (limiterOn ? "limiter on" : "limiter off");
        auto plugin = open (c);
        ASSERT_NE (plugin, nullptr);

        set (*plugin, limiterIndex, limiterOn ? 1.0f : 0.0f);
        set (*plugin, bypassIndex, 1.0f);
        const auto latency = settledLatency (*plugin);
        EXPECT_GT (latency, 0);

        // Past the fade-in (one step a block, 3 ms worth of steps) and the bypass ramp.
        juce::AudioBuffer<float> audio (2, ((int) (c.rate * 0.003) + 30) * blockSize);
        audio.clear();
        VoPluginHost::processOffline (*plugin, audio, { blockSize });

        constexpr int impulseAt = 1000;
        audio.clear();
        audio.setSample (0, impulseAt, 0.5f);
        audio.setSample (1, impulseAt, -0.25f);
        VoPluginHost::processOffline (*plugin, audio, { blockSize });

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto atImpulse = i == impulseAt + latency;
            ASSERT_EQ (audio.getSample (0, i), atImpulse ? 0.5f : 0.0f) << "sample " << i << ", latency " << latency;
            ASSERT_EQ (audio.getSample (1, i), atImpulse ? -0.25f : 0.0f) << "sample " << i << ", latency " << latency;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, OutputStagesModule, ::testing::Values (
    ModuleCase { Format::vst3, 44100.0 }, ModuleCase { Format::vst3, 48000.0 }, ModuleCase { Format::vst3, 96000.0 },
    ModuleCase { Format::vst2, 44100.0 }, ModuleCase { Format::vst2, 48000.0 }, ModuleCase { Format::vst2, 96000.0 }));
