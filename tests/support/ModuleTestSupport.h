/*
 * Helpers for gtest suites that load the built plug-in modules through VoPluginHost and feed them
 * audio. loadBuilt loads a module, records a non-fatal failure if loading fails, and prepares it
 * for stereo at the given rate and block size. Tests then set parameters by index and check output
 * with allFinite. sine and whiteNoise build two-channel input buffers, and bothFormats with
 * formatParamName run a TEST_P suite once per format.
 */
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include "VoPluginHost.h"

/** Helpers for tests that load the built VST3 and VST2 modules. */
namespace ModuleTest
{
    using VoPluginHost::Format;

    inline const char* formatName (Format f) { return f == Format::vst3 ? "VST3" : "VST2"; }

    /** Runs the message loop until the condition holds, for five seconds at most. */
    inline bool pumpUntil (const std::function<bool()>& condition)
    {
        /* Polls every 10 ms, so at most 500 pumps before giving up. */
        for (int waited = 0; waited < 5000 && ! condition(); waited += 10)
            VoPluginHost::pumpMessages (10);
        /* The condition is checked once more so that one which turned true on the last pump still
           passes. */
        return condition();
    }

    inline VoPluginHost::Instance loadBuilt (Format format, double rate, int blockSize)
    {
        juce::String error;
        auto plugin = VoPluginHost::load (VoPluginHost::builtModulePath (format), format, rate, blockSize, error);
        /* A non-fatal expectation, so the test goes on with a null instance and callers must check
           it. */
        EXPECT_NE (plugin, nullptr) << formatName (format) << ": " << error;

        if (plugin != nullptr)
        {
            /* Two inputs and two outputs are set before prepareToPlay so the plug-in prepares with
               that layout. */
            plugin->setPlayConfigDetails (2, 2, rate, blockSize);
            plugin->prepareToPlay (rate, blockSize);
        }

        return plugin;
    }

    inline void setParameter (juce::AudioPluginInstance& plugin, int index, float normalised)
    {
        /* The index must be below the parameter count, and the value is normalised to 0..1. */
        plugin.getParameters()[index]->setValueNotifyingHost (normalised);
    }

    inline bool allFinite (const juce::AudioBuffer<float>& audio)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (ch, i)))
                    return false;
        return true;
    }

    inline juce::AudioBuffer<float> sine (double rate, double frequency, double seconds, float amplitude)
    {
        /* Truncates, so 48000 Hz for 0.5 s gives 24000 samples. */
        const auto n = (int) (rate * seconds);
        juce::AudioBuffer<float> audio (2, n);
        for (int i = 0; i < n; ++i)
        {
            const auto s = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
            audio.setSample (0, i, s);
            audio.setSample (1, i, s);
        }
        return audio;
    }

    inline juce::AudioBuffer<float> whiteNoise (double rate, double seconds, float amplitude, juce::int64 seed = 7)
    {
        const auto n = (int) (rate * seconds);
        /* The fixed default seed gives the same noise each run, with samples in [-amplitude,
           amplitude). */
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                audio.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
        return audio;
    }

    /** Both formats, for TEST_P suites that run the same test on each module. */
    inline auto bothFormats() { return testing::Values (Format::vst3, Format::vst2); }

    inline std::string formatParamName (const testing::TestParamInfo<Format>& info)
    {
        /* Test cases are named by format, such as "VST3". */
        return formatName (info.param);
    }
}
