#pragma once

// Tests that draw through X11 need a display; without one they skip instead of failing
// inside the framework's windowing code.
#include <cstdlib>
#include <gtest/gtest.h>
#include <X11/Xlib.h>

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
