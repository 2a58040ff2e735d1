/*
 * Opens the X display named by DISPLAY once, closes it at once, and keeps whether that worked for
 * every later call.
 */
#include "DisplayCheck.h"

#include <cstdlib>
#include <X11/Xlib.h>

namespace VoDisplay
{
    bool available()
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
