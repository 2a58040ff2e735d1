#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace VoPluginHost
{
    /** A loaded VST3 plug-in's editor view driven through the VST3 view interface itself,
        as a host that embeds the view in its own window does. JUCE's hosting window asks
        the view's size constraint before every resize; a host whose window frame is
        dragged may give the view any size (onSize) without asking, which this one can.

        The view comes from a second edit controller of the module, connected to the
        instance's component, so the instance must have no editor of its own open. */
    class Vst3ViewHost
    {
    public:
        /** Opens the view in the parent's window (which must be on the desktop); isOpen()
            tells whether that worked. */
        Vst3ViewHost (juce::AudioPluginInstance& instance, const juce::String& bundlePath, juce::Component& parent);
        ~Vst3ViewHost();

        bool isOpen() const;

        /** The size the view reports (getSize). */
        juce::Point<int> getViewSize() const;

        /** Gives the view a size without asking it first (onSize). */
        void setViewSize (int width, int height);

        /** The sizes the view has asked the host for (resizeView). */
        std::vector<juce::Point<int>> getRequestedSizes() const;

        /** A host that keeps its own size answers a view's request without resizing;
            otherwise it gives the view the size it asked for. */
        void setKeepsItsSize (bool keeps);

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;
    };
}
