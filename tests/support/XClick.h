#pragma once

// A real mouse click through the display (the XTEST extension), for windows whose
// components live in another copy of the framework, such as a loaded module's editor.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace VoXClick
{
    /** Clicks the left button at a screen position; false without a display or XTEST. */
    inline bool clickAt (int screenX, int screenY)
    {
        const char* name = std::getenv ("DISPLAY");
        Display* display = (name != nullptr && *name != 0) ? XOpenDisplay (name) : nullptr;

        if (display == nullptr)
            return false;

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        const bool available = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);

        if (available)
        {
            XTestFakeMotionEvent (display, -1, screenX, screenY, CurrentTime);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            XSync (display, False);
        }

        XCloseDisplay (display);
        return available;
    }
}
