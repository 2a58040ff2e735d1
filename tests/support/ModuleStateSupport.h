#pragma once

// A plug-in's state as the built modules hand it to a host and take it back: the VST2 bank
// inside either module's saved state, and the plug-in's own document inside the bank.
#include <atomic>
#include <map>
#include <gtest/gtest.h>
#include "VoPluginHost.h"

namespace ModuleState
{
    using VoPluginHost::Format;
    constexpr int numParameters = 52;
    constexpr int fxbChunkOffset = 160;   // CcnK bank header (156 bytes) and the chunk size

    inline VoPluginHost::Instance loadModule (Format format)
    {
        juce::String error;
        auto plugin = VoPluginHost::load (VoPluginHost::builtModulePath (format), format, 48000.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;

        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 512);

        return plugin;
    }

    /** Closes an instance now (the host's unloader lets its pending reports arrive first). */
    inline void unload (VoPluginHost::Instance& plugin)
    {
        plugin.reset();
    }

    inline const char* nameOf (Format format) { return format == Format::vst3 ? "VST3" : "VST2"; }

    inline void writeBigEndian (juce::MemoryOutputStream& out, const char* magic) { out.write (magic, 4); }
    inline void writeBigEndian (juce::MemoryOutputStream& out, int value)         { out.writeIntBigEndian (value); }

    /** The component state inside a VST3 host's saved state, as the module wrote it. */
    inline juce::MemoryBlock componentOf (const juce::MemoryBlock& hostState)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock component;

        if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr
             || ! component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText()))
            return {};

        return component;
    }

    /** The VST2 bank (CcnK, FBCh) inside a host's saved state. The VST3 module stores the
        same bank behind a "VstW" header, as a VST3 plug-in that replaces its VST2 form does. */
    inline juce::MemoryBlock bankOf (const juce::MemoryBlock& hostState, Format format)
    {
        if (format == Format::vst2)
            return hostState;

        const auto component = componentOf (hostState);

        if (component.getSize() < 16 || component.toString().substring (0, 4) != "VstW")
        {
            ADD_FAILURE() << "no VST2-compatible component state";
            return {};
        }

        return juce::MemoryBlock (static_cast<const char*> (component.getData()) + 16, component.getSize() - 16);
    }

    /** A VST3 host state whose component state is the given bytes, as they reach the
        module's setState. */
    inline juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& component)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return hostState;
    }

    /** A host state for the given module that holds the bank. */
    inline juce::MemoryBlock hostStateFor (const juce::MemoryBlock& bank, Format format)
    {
        if (format == Format::vst2)
        {
            // The VST3 form writes a version-2 bank; the framework's VST2 host reads only
            // version 1, whose chunk bank is laid out the same.
            auto converted = bank;
            if (converted.getSize() > 16)
                static_cast<juce::uint32*> (converted.getData())[3] = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) 1);
            return converted;
        }

        juce::MemoryBlock component;
        {
            juce::MemoryOutputStream out (component, false);
            writeBigEndian (out, "VstW");
            writeBigEndian (out, 8);
            writeBigEndian (out, 1);
            writeBigEndian (out, 0);
            out.write (bank.getData(), bank.getSize());
        }

        return hostStateWithComponent (component);
    }

    /** The same bank with its chunk replaced by the given bytes. */
    inline juce::MemoryBlock bankWithChunk (const juce::MemoryBlock& bank, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock result (bank.getData(), (size_t) fxbChunkOffset - 4);
        juce::MemoryOutputStream out (result, true);
        out.writeIntBigEndian ((int) chunk.getSize());
        out << chunk;
        out.flush();

        // The bank's own byte count (after its first 8 bytes) at offset 4.
        const auto byteSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) (result.getSize() - 8));
        result.copyFrom (&byteSize, 4, 4);
        return result;
    }

    /** The same bank with its chunk replaced by the document in the binary XML form. */
    inline juce::MemoryBlock bankWithDocument (const juce::MemoryBlock& bank, const juce::XmlElement& document)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        return bankWithChunk (bank, chunk);
    }

    /** The plug-in's own document inside a bank: its chunk is the binary XML form. */
    inline std::unique_ptr<juce::XmlElement> documentIn (const juce::MemoryBlock& bank)
    {
        if (bank.getSize() <= (size_t) fxbChunkOffset)
            return {};

        const auto* chunk = static_cast<const char*> (bank.getData()) + fxbChunkOffset;
        return juce::AudioProcessor::getXmlFromBinary (chunk, (int) bank.getSize() - fxbChunkOffset);
    }

    inline std::vector<float> documentValues (const juce::XmlElement& document)
    {
        std::vector<float> values;
        for (int i = 3; i < document.getNumAttributes(); ++i)
            values.push_back ((float) document.getAttributeValue (i).getDoubleValue());
        return values;
    }

    inline std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;
        for (auto* parameter : plugin.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    /** A value for every parameter away from its default, on a step where it has steps. */
    inline float editedValue (int index)
    {
        static const std::map<int, int> stepsOf { { 0, 1 }, { 4, 1 }, { 9, 2 }, { 10, 7 }, { 12, 26 }, { 13, 1 },
                                                  { 16, 2 }, { 25, 1 }, { 27, 7 }, { 29, 26 }, { 30, 1 }, { 37, 1 },
                                                  { 44, 1 }, { 46, 1 }, { 48, 1 }, { 49, 1 } };

        if (const auto it = stepsOf.find (index); it != stepsOf.end())
            return (float) ((index * 5 + 1) % (it->second + 1)) / (float) it->second;

        return 0.05f + 0.9f * (float) ((index * 37) % numParameters) / (float) numParameters;
    }

    inline void processABlock (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        VoPluginHost::processOffline (plugin, audio, { 512 });
    }

    /** The bytes a module saves as its state, exactly as its plug-in hands them to the host:
        the VST3 component state, or the VST2 chunk. */
    inline juce::MemoryBlock ownPayload (juce::AudioPluginInstance& plugin, Format format)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        return format == Format::vst3 ? componentOf (saved)
                                      : juce::MemoryBlock (static_cast<const char*> (saved.getData()) + fxbChunkOffset,
                                                           saved.getSize() - (size_t) fxbChunkOffset);
    }

    /** Every value edited away from its default by the host, and taken up by a block. */
    inline void editEveryValue (juce::AudioPluginInstance& plugin)
    {
        for (int i = 0; i < numParameters; ++i)
            plugin.getParameters()[i]->setValueNotifyingHost (editedValue (i));

        processABlock (plugin);
        VoPluginHost::pumpMessages (100);
    }

    /** The payload of a module whose every value was edited away from its default. */
    inline juce::MemoryBlock editedPayload (Format format)
    {
        auto source = loadModule (format);
        if (source == nullptr)
            return {};

        editEveryValue (*source);
        auto payload = ownPayload (*source, format);
        unload (source);
        return payload;
    }

    inline bool sameValues (const std::vector<float>& values, const std::vector<float>& expected)
    {
        return std::equal (values.begin(), values.end(), expected.begin(), expected.end(),
                           [] (float a, float b) { return std::abs (a - b) < 1.0e-6f; });
    }

    /** Counts the value and gesture notifications a host's parameters receive. */
    struct HostSideNotifications : public juce::AudioProcessorParameter::Listener
    {
        explicit HostSideNotifications (juce::AudioPluginInstance& p) : plugin (p)
        {
            for (auto* parameter : plugin.getParameters())
                parameter->addListener (this);
        }

        ~HostSideNotifications() override
        {
            for (auto* parameter : plugin.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int, float) override       { ++count; }
        void parameterGestureChanged (int, bool) override      { ++count; }

        juce::AudioPluginInstance& plugin;
        std::atomic<int> count { 0 };
    };

}
