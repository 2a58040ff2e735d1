#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>

/** Loads a plug-in module through JUCE's hosting classes, as a DAW does, and runs
    audio through it offline. */
namespace VoPluginHost
{
    enum class Format { vst3, vst2 };

    juce::String builtModulePath (Format format);

    /** The shared library inside a VST3 bundle, for a host that opens the module itself. */
    juce::File vst3LibraryOf (const juce::File& bundle);

    /** Deletes a hosted instance between two turns of the message loop: the framework's
        VST3 host delivers a plug-in's latency and parameter reports later on the message
        thread, and a report left for a deleted instance crashes the host. */
    struct Unloader
    {
        void operator() (juce::AudioPluginInstance* instance) const;
    };

    using Instance = std::unique_ptr<juce::AudioPluginInstance, Unloader>;

    /** The VST3 component behind a hosted VST3 instance (nullptr for any other format), for
        the calls a host makes that the framework's classes do not offer. */
    Steinberg::Vst::IComponent* vst3ComponentOf (juce::AudioPluginInstance& instance);

    /** Loads the module's first plug-in; empty with an error text on failure. */
    Instance load (const juce::String& modulePath, Format format,
                   double sampleRate, int blockSize, juce::String& error);

    /** A play head the offline host gives the plug-in: tempo, position and transport. */
    struct OfflinePlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;

        double bpm = 120.0;
        double sampleRate = 44100.0;
        juce::int64 samplePosition = 0;
        bool playing = false;
        bool hasPosition = true;
    };

    /** Processes `audio` in place in blocks of the given sizes (cycled), advancing the
        play head if one is given. */
    void processOffline (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio,
                         const std::vector<int>& blockSizes, OfflinePlayHead* playHead = nullptr);

    /** Pumps the message loop for a while, so timers and async updates run. */
    void pumpMessages (int milliseconds);

    struct Levels { float peak = 0.0f, rms = 0.0f; };
    Levels measure (const juce::AudioBuffer<float>& audio);
}
