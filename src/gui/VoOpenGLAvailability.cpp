// The framework's own X11 connection and its Xlib entry points (it loads Xlib at run
// time), with the GLX calls it links, so that the answer is about the very display the
// editor's window is on.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "gui/VoOpenGLAvailability.h"

#include <GL/glx.h>

bool VoOpenGLAvailability::onThisDisplay (const juce::OpenGLPixelFormat& format)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x = juce::X11Symbols::getInstance();

    // Without the extension no GLX request may be sent at all.
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (! x->xQueryExtension (display, "GLX", &opcode, &firstEvent, &firstError))
        return false;

    // The attributes the framework's context chooses its configuration with; it retries
    // without its multisampling ones, so these alone decide whether it finds one.
    const int attributes[] = {
        GLX_RENDER_TYPE,      GLX_RGBA_BIT,
        GLX_DOUBLEBUFFER,     True,
        GLX_RED_SIZE,         format.redBits,
        GLX_GREEN_SIZE,       format.greenBits,
        GLX_BLUE_SIZE,        format.blueBits,
        GLX_ALPHA_SIZE,       format.alphaBits,
        GLX_DEPTH_SIZE,       format.depthBufferBits,
        GLX_STENCIL_SIZE,     format.stencilBufferBits,
        GLX_ACCUM_RED_SIZE,   format.accumulationBufferRedBits,
        GLX_ACCUM_GREEN_SIZE, format.accumulationBufferGreenBits,
        GLX_ACCUM_BLUE_SIZE,  format.accumulationBufferBlueBits,
        GLX_ACCUM_ALPHA_SIZE, format.accumulationBufferAlphaBits,
        None
    };

    int count = 0;
    auto* configs = glXChooseFBConfig (display, x->xDefaultScreen (display), attributes, &count);

    if (configs == nullptr)
        return false;

    // The framework takes the first configuration's visual without checking it.
    auto* visual = count > 0 ? glXGetVisualFromFBConfig (display, configs[0]) : nullptr;
    const auto usable = visual != nullptr;

    if (visual != nullptr)
        x->xFree (visual);

    x->xFree (configs);
    return usable;
}
