#pragma once

// Tests that draw through X11 need a display; without one they skip instead of failing
// inside the framework's windowing code.
#include <cstdlib>
#include <gtest/gtest.h>

// The two Xlib calls, declared as Xlib declares them, so that Xlib's macros (KeyPress,
// None, ...) stay out of every test that only asks whether a display is there.
extern "C"
{
    struct _XDisplay;
    _XDisplay* XOpenDisplay (const char*);
    int XCloseDisplay (_XDisplay*);
}

namespace VoDisplay
{
    /** True when an X display named by DISPLAY can be opened. */
    inline bool available()
    {
        static const bool open = []
        {
            const char* name = std::getenv ("DISPLAY");
            if (name == nullptr || *name == 0)
                return false;

            if (auto* display = XOpenDisplay (name))
            {
                XCloseDisplay (display);
                return true;
            }

            return false;
        }();

        return open;
    }
}

/** Skips the current test, with the reason, when no display is there. */
#define VO_REQUIRE_DISPLAY() \
    do { if (! VoDisplay::available()) GTEST_SKIP() << "no X display (DISPLAY unset or not reachable); run under Xvfb"; } while (false)
