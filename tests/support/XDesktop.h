#pragma once

// A bare virtual display has no window manager, so the atoms that the framework looks
// up only if they already exist (window-manager protocols, window types and states) are
// missing, and putting a window on the desktop fails with BadAtom. They are interned
// here, on a connection kept open, before the framework opens its own connection (it
// reads them once, when it first connects). Also: a second X client that owns or reads
// the clipboard, for tests of copy and paste through the real X selection.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <X11/Xutil.h>

namespace VoXDesktop
{
    inline Display* openDisplay()
    {
        const char* name = std::getenv ("DISPLAY");
        return (name != nullptr && *name != 0) ? XOpenDisplay (name) : nullptr;
    }

    inline bool internWindowManagerAtoms()
    {
        static Display* keeper = openDisplay();

        if (keeper == nullptr)
            return false;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                                  "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_PID", "XdndAware", "XdndTypeList", "XdndActionList" })
            XInternAtom (keeper, name, False);

        XSync (keeper, False);
        return true;
    }

    /** Runs before main, so before the framework's first connection. */
    inline const bool atomsInterned = internWindowManagerAtoms();

    /** Another X client owning the CLIPBOARD selection with the given content, answering
        requests on its own thread until it goes. `answer` false: it owns the selection
        but never answers (a hung owner). */
    class ClipboardOwner
    {
    public:
        explicit ClipboardOwner (std::string contentToServe, bool answer = true)
            : content (std::move (contentToServe)), answers (answer)
        {
            display = openDisplay();
            if (display == nullptr)
                return;

            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
            clipboard = XInternAtom (display, "CLIPBOARD", False);
            utf8 = XInternAtom (display, "UTF8_STRING", False);
            XSetSelectionOwner (display, clipboard, window, CurrentTime);
            XSetSelectionOwner (display, XA_PRIMARY, window, CurrentTime);
            XSync (display, False);
            server = std::thread ([this] { serve(); });
        }

        ~ClipboardOwner()
        {
            running = false;
            if (server.joinable())
                server.join();
            if (display != nullptr)
            {
                XDestroyWindow (display, window);
                XCloseDisplay (display);
            }
        }

        bool ownsSelection() const { return display != nullptr; }

    private:
        void serve()
        {
            while (running)
            {
                while (XPending (display) > 0)
                {
                    XEvent event;
                    XNextEvent (display, &event);

                    if (event.type == SelectionRequest && answers)
                        reply (event.xselectionrequest);
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        void reply (const XSelectionRequestEvent& request)
        {
            XSelectionEvent notify {};
            notify.type = SelectionNotify;
            notify.requestor = request.requestor;
            notify.selection = request.selection;
            notify.target = request.target;
            notify.time = request.time;
            notify.property = None;

            if (request.target == utf8 || request.target == XA_STRING)
            {
                XChangeProperty (display, request.requestor, request.property, request.target, 8, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (content.data()), (int) content.size());
                notify.property = request.property;
            }

            XSendEvent (display, request.requestor, False, 0, reinterpret_cast<XEvent*> (&notify));
            XFlush (display);
        }

        std::string content;
        bool answers;
        Display* display = nullptr;
        Window window = 0;
        Atom clipboard = 0, utf8 = 0;
        std::atomic<bool> running { true };
        std::thread server;
    };

    /** Reads the CLIPBOARD selection as UTF-8 text as another X client would; `pump`
        runs between polls so that an owner in this process can answer (and send its
        pending requests first). Empty when nobody answers with text. */
    template <typename Pump>
    std::string readClipboard (Pump pump)
    {
        auto* display = openDisplay();
        if (display == nullptr)
            return {};

        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        const auto clipboard = XInternAtom (display, "CLIPBOARD", False);
        const auto utf8 = XInternAtom (display, "UTF8_STRING", False);
        const auto property = XInternAtom (display, "VO_TEST_SEL", False);
        std::string result;

        for (int attempt = 0; attempt < 20 && result.empty(); ++attempt)
        {
            pump();
            XConvertSelection (display, clipboard, utf8, property, window, CurrentTime);
            XFlush (display);

            for (int i = 0; i < 200; ++i)
            {
                XEvent event;
                if (XCheckTypedWindowEvent (display, window, SelectionNotify, &event))
                {
                    if (event.xselection.property != None)
                    {
                        Atom type;
                        int format;
                        unsigned long count, after;
                        unsigned char* data = nullptr;

                        if (XGetWindowProperty (display, window, property, 0, 1 << 22, False, AnyPropertyType,
                                                &type, &format, &count, &after, &data) == Success && data != nullptr)
                        {
                            result.assign (reinterpret_cast<const char*> (data), count);
                            XFree (data);
                        }
                    }
                    break;
                }

                pump();
            }
        }

        XDestroyWindow (display, window);
        XCloseDisplay (display);
        return result;
    }

    /** The pixels a window shows on the screen (its child windows included), as 0xRRGGBB
        rows; empty when it cannot be read. */
    inline std::vector<unsigned long> grabWindow (unsigned long window, int width, int height)
    {
        std::vector<unsigned long> pixels;
        auto* display = openDisplay();
        if (display == nullptr)
            return pixels;

        if (auto* image = XGetImage (display, (Window) window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            pixels.reserve ((size_t) (width * height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.push_back (XGetPixel (image, x, y) & 0xffffffUL);

            XDestroyImage (image);
        }

        XCloseDisplay (display);
        return pixels;
    }

    /** Calls use (display, children, count) with a window's child windows on a connection of
        its own; returns false when there is no display or the query fails. */
    template <typename Use>
    bool withChildren (unsigned long window, Use&& use)
    {
        auto* display = openDisplay();
        if (display == nullptr)
            return false;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        const auto ok = XQueryTree (display, (Window) window, &root, &parent, &children, &count) != 0;

        if (ok)
            use (display, children, count);

        if (children != nullptr)
            XFree (children);

        XCloseDisplay (display);
        return ok;
    }

    /** How many child windows a window has (the OpenGL renderer adds one). */
    inline int childWindowCount (unsigned long window)
    {
        int result = -1;
        withChildren (window, [&] (Display*, Window*, unsigned int count) { result = (int) count; });
        return result;
    }

    /** The size of a window's first child window (a plug-in's view inside its host's
        window), or (0, 0) when there is none. */
    inline std::pair<int, int> firstChildSize (unsigned long window)
    {
        std::pair<int, int> size { 0, 0 };
        withChildren (window, [&] (Display* display, Window* children, unsigned int count)
        {
            XWindowAttributes attributes {};
            if (count > 0 && XGetWindowAttributes (display, children[0], &attributes) != 0)
                size = { attributes.width, attributes.height };
        });
        return size;
    }

    /** Resizes a window's first child window (a plug-in's view inside its host's window)
        as a VST2 host on X does; false when there is none. */
    inline bool resizeFirstChild (unsigned long window, unsigned int width, unsigned int height)
    {
        bool resized = false;
        withChildren (window, [&] (Display* display, Window* children, unsigned int count)
        {
            if (count == 0)
                return;

            XResizeWindow (display, children[0], width, height);
            XSync (display, False);
            resized = true;
        });
        return resized;
    }

    /** The innermost window down a window's first children: a plug-in's own window
        inside the windows its host embeds it in; the window itself when it has none. */
    inline unsigned long innermostFirstChild (unsigned long window)
    {
        for (int depth = 0; depth < 8; ++depth)
        {
            unsigned long child = 0;
            withChildren (window, [&] (Display*, Window* children, unsigned int count)
            {
                if (count > 0)
                    child = children[0];
            });

            if (child == 0)
                break;

            window = child;
        }

        return window;
    }

    /** A window's size, (0, 0) when it cannot be read. */
    inline std::pair<int, int> windowSize (unsigned long window)
    {
        std::pair<int, int> size { 0, 0 };
        if (auto* display = openDisplay())
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, (Window) window, &attributes) != 0)
                size = { attributes.width, attributes.height };
            XCloseDisplay (display);
        }
        return size;
    }

    /** Resizes a window from outside, as a host resizes the window it embeds a plug-in's
        view in without asking the plug-in. */
    inline void resizeWindow (unsigned long window, unsigned int width, unsigned int height)
    {
        if (auto* display = openDisplay())
        {
            XResizeWindow (display, (Window) window, width, height);
            XSync (display, False);
            XCloseDisplay (display);
        }
    }

    /** True when this process can have the framework's OpenGL on the display: it has the
        GLX extension, and the process does not ask for indirect contexts only
        (LIBGL_ALWAYS_INDIRECT), which an X server refuses unless started to allow them (as
        one reached over ssh -X, and the display ctest starts for that case). */
    inline bool offersOpenGL()
    {
        if (const char* indirectOnly = std::getenv ("LIBGL_ALWAYS_INDIRECT"))
            for (const char* on : { "1", "true", "y", "yes" })
                if (std::strcmp (indirectOnly, on) == 0)
                    return false;

        auto* display = openDisplay();
        int opcode = 0, firstEvent = 0, firstError = 0;
        const bool has = display != nullptr && XQueryExtension (display, "GLX", &opcode, &firstEvent, &firstError);

        if (display != nullptr)
            XCloseDisplay (display);

        return has;
    }

    /** From the first call on, an X error on any connection of this process (a loaded
        module's among them) is counted instead of ending the process. */
    inline std::atomic<int>& countedXErrors()
    {
        static std::atomic<int> count { 0 };
        static const auto installed = XSetErrorHandler ([] (Display*, XErrorEvent*) -> int
        {
            ++count;
            return 0;
        });

        (void) installed;
        return count;
    }

    /** The process's X error handler as it stands (Xlib's own default one where none was set). */
    inline XErrorHandler currentErrorHandler()
    {
        const auto current = XSetErrorHandler (nullptr);
        XSetErrorHandler (current);
        return current;
    }

    /** A plug-in module carries its own copy of the framework, which puts Xlib's default
        error handler back (one that ends the process) when its windowing goes; the host's
        queued drawing into the plug-in's window, which the plug-in has just destroyed on its
        own connection, then reports BadWindow. A host closing a plug-in's editor calls this
        first: errors about windows that are gone are ignored, any other still ends the run. */
    inline void ignoreErrorsFromClosedWindows()
    {
        static XErrorHandler previous = nullptr;

        const auto handler = [] (Display* display, XErrorEvent* error) -> int
        {
            if (error->error_code == BadWindow || error->error_code == BadDrawable)
                return 0;

            return previous != nullptr ? previous (display, error) : 0;
        };

        const auto old = XSetErrorHandler (+handler);
        if (old != +handler)
            previous = old;
    }
}
