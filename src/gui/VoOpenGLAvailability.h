#pragma once

#include <juce_opengl/juce_opengl.h>

/** Whether the editor's OpenGL renderer can work on the display the editor is shown on.

    The framework's OpenGL context on X11 creates its window from a frame-buffer
    configuration of the display's GLX extension and then its context on that; where there
    is no configuration (no GLX extension, as on some remote and virtual displays, or none
    for the pixel format) or the server refuses the context (as one reached over ssh -X
    refuses indirect ones), the X server's error ends the host. So the editor asks here
    first and attaches the context only when this says yes. */
namespace VoOpenGLAvailability
{
    /** True when the X display has the GLX extension, a configuration with a visual for
        the pixel format, and a context made on that configuration as the framework makes
        it can be created and made current without an X error; false without a display.
        Message thread. */
    bool onThisDisplay (const juce::OpenGLPixelFormat& format = {});

    /** What the main menu's OpenGL item says where OpenGL cannot be used. */
    inline constexpr const char* unavailableText = "Use OpenGL (not available on this display)";
}
