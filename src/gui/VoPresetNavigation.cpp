/*
 * Builds the preset popup menu from a scanned tree and steps through the flat list of archive
 * paths it was built with. Every item's id is taken from presetPaths as that path is appended, so
 * step can turn the current path back into a neighbouring id.
 */
#include "VoPresetNavigation.h"

namespace
{
    void addItems (juce::PopupMenu& menu, juce::StringArray& presetPaths,
                   const juce::Array<juce::File>& presets, const juce::String& currentPath)
    {
        bool ticked = false;

        for (const auto& file : presets)
        {
            const auto path = file.getFullPathName();
            // The flag is local to each addItems call, so each folder can show one tick, and only
            // its first case-insensitive match gets it.
            const bool tick = ! ticked && path.equalsIgnoreCase (currentPath);
            ticked = ticked || tick;

            menu.addItem (presetPaths.size() + 1, file.getFileNameWithoutExtension(), true, tick);
            presetPaths.add (path);
        }
    }
}

void VoPresetNavigation::fillMenu (juce::PopupMenu& menu, juce::StringArray& presetPaths,
                                   const VoPresetTree& tree, const juce::String& currentPath)
{
    for (const auto& folder : tree.subFolders)
    {
        juce::PopupMenu subMenu;
        addItems (subMenu, presetPaths, folder.presets, currentPath);
        menu.addSubMenu (folder.folder.getFileName(), subMenu, true);
    }

    addItems (menu, presetPaths, tree.rootPresets, currentPath);
}

int VoPresetNavigation::step (const juce::StringArray& presetPaths, const juce::String& currentPath,
                              int& position, bool forward)
{
    const auto count = presetPaths.size();

    if (count == 0)
        return 0;

    const auto found = presetPaths.indexOf (currentPath, false);

    // A position of -1 means none: a forward step then lands on entry 0 (id 1), a backward step on
    // count - 1 (id count).
    if (found >= 0)
        position = found;
    else if (position < -1 || position >= count)
        position = -1;

    if (forward)
        position = position + 1 >= count ? 0 : position + 1;
    else
        position = position - 1 < 0 ? count - 1 : position - 1;

    return position + 1;
}
