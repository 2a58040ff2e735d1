// The framework's own X11 connection and its Xlib entry points (it loads Xlib at run
// time), with the GLX calls it links, so that the answer is about the very display the
// editor's window is on.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "gui/VoOpenGLAvailability.h"

#include <GL/glx.h>

#include <atomic>

namespace
{
    // A display can offer GLX and its configurations and still refuse the context (an X
    // server reached over ssh -X refuses the indirect contexts a remote client gets); the
    // host's X error handler, Xlib's default one by default, would end the host. So the
    // trial runs under a handler that notes the errors of the framework's connection and
    // hands any other connection's on to the handler it replaced.
    std::atomic<::Display*> trialDisplay { nullptr };
    std::atomic<XErrorHandler> handlerBeforeTrial { nullptr };
    std::atomic<bool> trialFailed { false };

    int noteTrialError (::Display* display, XErrorEvent* event)
    {
        if (display == trialDisplay.load())
        {
            trialFailed = true;
            return 0;
        }

        const auto previous = handlerBeforeTrial.load();
        return previous != nullptr ? previous (display, event) : 0;
    }

    class ScopedTrialErrors
    {
    public:
        explicit ScopedTrialErrors (::Display* d) : display (d)
        {
            // Errors of requests sent before the trial are not the trial's.
            x->xSync (display, False);
            trialFailed = false;
            trialDisplay = display;
            handlerBeforeTrial = x->xSetErrorHandler (noteTrialError);
        }

        ~ScopedTrialErrors()
        {
            x->xSync (display, False);
            x->xSetErrorHandler (handlerBeforeTrial.load());
            trialDisplay = nullptr;
        }

        /** Waits for the server's answers to what was sent so far; true when none was an error. */
        bool succeeded()
        {
            x->xSync (display, False);
            return ! trialFailed;
        }

    private:
        ::Display* display;
        juce::X11Symbols* x = juce::X11Symbols::getInstance();
    };

    GLXFBConfig* chooseConfigs (::Display* display, const juce::OpenGLPixelFormat& format, bool withSampling, int& count)
    {
        // The attributes the framework's context chooses its configuration with, first
        // with its multisampling ones (off, as the editor leaves it), then without (the
        // None in their place ends the list there).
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
            withSampling ? GLX_SAMPLE_BUFFERS : static_cast<int> (None), 0,
            GLX_SAMPLES,          format.multisamplingLevel,
            None
        };

        count = 0;
        return glXChooseFBConfig (display, juce::X11Symbols::getInstance()->xDefaultScreen (display), attributes, &count);
    }

    /** Creates, makes current and destroys a context as the framework's does, on a small
        unmapped window of the configuration's visual; the thread's current context is put
        back afterwards. */
    bool contextWorks (::Display* display, GLXFBConfig config, const XVisualInfo& visual)
    {
        auto* x = juce::X11Symbols::getInstance();
        ScopedTrialErrors errors (display);

        const auto context = glXCreateNewContext (display, config, GLX_RGBA_TYPE, nullptr, True);

        if (context == nullptr || ! errors.succeeded())
        {
            if (context != nullptr)
                glXDestroyContext (display, context);

            return false;
        }

        const auto root = x->xRootWindow (display, visual.screen);
        const auto colourMap = x->xCreateColormap (display, root, visual.visual, AllocNone);

        XSetWindowAttributes attributes {};
        attributes.colormap = colourMap;
        const auto window = x->xCreateWindow (display, root, 0, 0, 1, 1, 0, visual.depth, InputOutput,
                                              visual.visual, CWBorderPixel | CWColormap, &attributes);

        auto* previousDisplay = glXGetCurrentDisplay();
        const auto previousContext = glXGetCurrentContext();
        const auto previousDraw = glXGetCurrentDrawable();
        const auto previousRead = glXGetCurrentReadDrawable();

        const auto madeCurrent = errors.succeeded() && glXMakeCurrent (display, window, context) == True;

        if (previousContext != nullptr)
            glXMakeContextCurrent (previousDisplay, previousDraw, previousRead, previousContext);
        else
            glXMakeCurrent (display, None, nullptr);

        glXDestroyContext (display, context);
        x->xDestroyWindow (display, window);
        x->xFreeColormap (display, colourMap);

        return madeCurrent && errors.succeeded();
    }
}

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

    int count = 0;
    auto* configs = chooseConfigs (display, format, true, count);

    if (configs == nullptr || count == 0)
    {
        if (configs != nullptr)
            x->xFree (configs);

        configs = chooseConfigs (display, format, false, count);
    }

    if (configs == nullptr)
        return false;

    // The framework takes the first configuration and its visual without checking them.
    auto* visual = count > 0 ? glXGetVisualFromFBConfig (display, configs[0]) : nullptr;
    const auto usable = visual != nullptr && contextWorks (display, configs[0], *visual);

    if (visual != nullptr)
        x->xFree (visual);

    x->xFree (configs);
    return usable;
}
