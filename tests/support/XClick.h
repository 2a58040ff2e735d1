#pragma once

// A real mouse click or key press through the display (the XTEST extension), for windows
// whose components live in another copy of the framework, such as a loaded module's editor.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace VoXClick
{
    /** Runs fake (display) with XTEST available; false without a display or XTEST. */
    template <typename Fake>
    bool withTest (Fake&& fake)
    {
        const char* name = std::getenv ("DISPLAY");
        Display* display = (name != nullptr && *name != 0) ? XOpenDisplay (name) : nullptr;

        if (display == nullptr)
            return false;

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        const bool available = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);

        if (available)
        {
            fake (display);
            XSync (display, False);
        }

        XCloseDisplay (display);
        return available;
    }

    /** Clicks the left button at a screen position. */
    inline bool clickAt (int screenX, int screenY)
    {
        return withTest ([&] (Display* display)
        {
            XTestFakeMotionEvent (display, -1, screenX, screenY, CurrentTime);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
        });
    }

    /** Moves the pointer to a screen position and presses a key there (a keysym such as
        XK_Return); without a window manager the window under the pointer gets it. */
    inline bool pressKeyAt (int screenX, int screenY, unsigned long keysym)
    {
        return withTest ([&] (Display* display)
        {
            const auto code = XKeysymToKeycode (display, keysym);
            XTestFakeMotionEvent (display, -1, screenX, screenY, CurrentTime);
            XTestFakeKeyEvent (display, code, True, CurrentTime);
            XTestFakeKeyEvent (display, code, False, CurrentTime);
        });
    }
}
