#pragma once

#include <juce_opengl/juce_opengl.h>

/** Whether the editor's OpenGL renderer can work on the display the editor is shown on.

    The framework's OpenGL context on X11 creates its window from a frame-buffer
    configuration of the display's GLX extension; where there is none (no GLX extension,
    as on some remote and virtual displays, or no configuration for the pixel format) it
    goes on with no window and the X server's error ends the host. So the editor asks
    here first and attaches the context only when this says yes. */
namespace VoOpenGLAvailability
{
    /** True when the X display has the GLX extension and a configuration with a visual
        for the pixel format, as the framework's context asks for it; false without a
        display. Message thread. */
    bool onThisDisplay (const juce::OpenGLPixelFormat& format = {});

    /** What the main menu's OpenGL item says where OpenGL cannot be used. */
    inline constexpr const char* unavailableText = "Use OpenGL (not available on this display)";
}
