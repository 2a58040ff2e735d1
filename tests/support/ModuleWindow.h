#pragma once

// A built module's editor in a host window on the display, as a host opens and closes it.
// Include after the framework's headers (Xlib's macros).

#include "ModuleTestSupport.h"
#include "XDesktop.h"

#include <functional>
#include <memory>

namespace ModuleWindow
{
    using ModuleTest::pumpUntil;

    /** The plug-in's editor in a host window at (20, 20), once it is on screen; empty (a
        failure noted) when the plug-in gives none. */
    inline std::unique_ptr<juce::AudioProcessorEditor> show (juce::AudioPluginInstance& plugin)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin.createEditorIfNeeded());

        if (window == nullptr)
        {
            ADD_FAILURE() << "the plug-in gave no editor";
            return {};
        }

        window->setTopLeftPosition (20, 20);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return window->isShowing(); }));
        return window;
    }

    /** As a host closes it: the plug-in's view goes before the window that holds it, and X
        errors about the windows already gone are not the test's. */
    inline void close (std::unique_ptr<juce::AudioProcessorEditor>& window)
    {
        VoXDesktop::ignoreErrorsFromClosedWindows();
        window.reset();
        VoXDesktop::ignoreErrorsFromClosedWindows();
        VoPluginHost::pumpMessages (20);
    }
}
