/*
 * Loads a plug-in module through JUCE's VST3 or VST hosting format and returns it as an Instance,
 * a unique_ptr whose Unloader turns the message loop before and after the delete. processOffline
 * then feeds a buffer through the instance's processBlock in place, cutting it into cycled block
 * sizes and moving an OfflinePlayHead on by each block. vst3ComponentOf reaches the VST3 component
 * behind an instance, and measure reduces a buffer to one peak and one RMS figure across all
 * channels.
 */
#include "VoPluginHost.h"

namespace VoPluginHost
{
juce::String builtModulePath (Format format)
{
    // Any format other than vst3 gets the VST2 path.
    return format == Format::vst3 ? VO_BUILT_VST3_PATH : VO_BUILT_VST2_PATH;
}

void Unloader::operator() (juce::AudioPluginInstance* instance) const
{
    pumpMessages (20);
    delete instance;
    pumpMessages (20);
}

Instance load (const juce::String& modulePath, Format format,
               double sampleRate, int blockSize, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;

    if (format == Format::vst3)
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
    else
        pluginFormat = std::make_unique<juce::VSTPluginFormat>();

    juce::OwnedArray<juce::PluginDescription> found;
    // Every plug-in type in the module is listed, but only the first one is created.
    pluginFormat->findAllTypesForFile (found, modulePath);

    if (found.isEmpty())
    {
        error = "no plug-in found in " + modulePath;
        return {};
    }

    // The standard unique_ptr is released into Instance so that the Unloader, not a plain delete,
    // ends the plug-in's life.
    Instance instance (pluginFormat->createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error).release());

    // The format can return null without filling the error, so a caller that gets no instance
    // always gets a message.
    if (instance == nullptr && error.isEmpty())
        error = "the module did not create a plug-in";

    return instance;
}

juce::File vst3LibraryOf (const juce::File& bundle)
{
    // Linux x86_64 bundle layout: "Foo.vst3" gives "Foo.vst3/Contents/x86_64-linux/Foo.so".
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

Steinberg::Vst::IComponent* vst3ComponentOf (juce::AudioPluginInstance& instance)
{
    struct ComponentOf : public juce::ExtensionsVisitor
    {
        // getExtensions calls this only for a VST3 instance, so any other format leaves component
        // at nullptr.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    instance.getExtensions (visitor);
    return visitor.component;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OfflinePlayHead::getPosition() const
{
    if (! hasPosition)
        return {};

    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    // Quarter notes are seconds times bpm / 60: 88200 samples at 44100 Hz and 120 bpm give 2 s and
    // a PPQ position of 4.0.
    info.setPpqPosition ((double) samplePosition / sampleRate * bpm / 60.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

void processOffline (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio,
                     const std::vector<int>& blockSizes, OfflinePlayHead* playHead)
{
    juce::MidiBuffer midi;
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const auto total = audio.getNumSamples();
    size_t sizeIndex = 0;

    // A null play head is passed on as well, so the plug-in gets none.
    plugin.setPlayHead (playHead);

    for (int start = 0; start < total;)
    {
        // Sizes cycle and the last block is cut short: {64, 100} over 300 samples gives 64, 100,
        // 64, 72.
        const auto n = juce::jmin (blockSizes[sizeIndex++ % blockSizes.size()], total - start);
        // The view points into audio's own channel data at offset start, so the plug-in writes its
        // output in place; it gets no more channels than the buffer has.
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), juce::jmin (channels, audio.getNumChannels()), start, n);
        plugin.processBlock (view, midi);
        start += n;

        // A stopped transport keeps reporting the same position on every block.
        if (playHead != nullptr && playHead->playing)
            playHead->samplePosition += n;
    }
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

Levels measure (const juce::AudioBuffer<float>& audio)
{
    Levels levels;
    double sumSquares = 0.0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        levels.peak = juce::jmax (levels.peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
        const auto rms = audio.getRMSLevel (ch, 0, audio.getNumSamples());
        // Channels combine as the root of their mean squares: RMS 0.3 and 0.4 give sqrt ((0.09 +
        // 0.16) / 2), about 0.354.
        sumSquares += (double) rms * rms;
    }

    // A buffer with no channels leaves both levels at 0.
    if (audio.getNumChannels() > 0)
        levels.rms = (float) std::sqrt (sumSquares / audio.getNumChannels());

    return levels;
}
}
