#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "gui/VoPresetTree.h"

/** The preset menu built from a preset tree, and stepping through its list.

    Preset id n always names entry n - 1 of the list of archive paths that the menu was
    built with; ids run from 1 in menu order. */
struct VoPresetNavigation
{
    /** Adds one sub-menu per sub-folder (named after the folder, also when empty), then the
        location's own archives, each item named after its archive without extension, and
        appends each archive's full path to presetPaths. In each folder the first archive
        whose full path equals currentPath, ignoring case, is ticked. */
    static void fillMenu (juce::PopupMenu& menu, juce::StringArray& presetPaths,
                          const VoPresetTree& tree, const juce::String& currentPath);

    /** The preset id one step forward or backward with wrap-around, or 0 when the list is
        empty. The position is the first entry equal to currentPath (case-sensitive) or,
        when there is none, the kept position; a kept position outside the list (the list
        has changed) counts as none. The new position is stored in position. */
    static int step (const juce::StringArray& presetPaths, const juce::String& currentPath,
                     int& position, bool forward);
};
