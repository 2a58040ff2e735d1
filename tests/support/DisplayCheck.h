#pragma once

// Tests that draw through X11 need a display; without one they skip instead of failing
// inside the framework's windowing code. The X11 headers stay in DisplayCheck.cpp: their
// macros (KeyPress, None, ...) clash with the framework's names.
#include <gtest/gtest.h>

namespace VoDisplay
{
    /** True when an X display named by DISPLAY can be opened. */
    bool available();
}

/** Skips the current test, with the reason, when no display is there. */
#define VO_REQUIRE_DISPLAY() \
    do { if (! VoDisplay::available()) GTEST_SKIP() << "no X display (DISPLAY unset or not reachable); run under Xvfb"; } while (false)
