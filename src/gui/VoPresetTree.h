#pragma once

#include <vector>
#include <juce_core/juce_core.h>

/** The preset archives under a preset location, in the preset menu's order: every
    sub-folder at any depth (hidden folders and their contents left out), sorted by full
    path ignoring case, each with its own archives (hidden ones included), then the
    location's own archives (hidden ones left out); archives sorted by full path ignoring
    case and matched by the wildcard ignoring case. Only regular files (or links to them)
    are archives.

    The tree is the user's folder and may hold anything: symbolic links are followed but
    never into a folder that is one of their own ancestors, sub-folders are read to
    maxDepth levels, and at most maxFolders sub-folders and maxPresets archives are listed
    (the location's own archives are counted first, so a huge sub-tree cannot hide them). */
struct VoPresetTree
{
    struct Folder
    {
        juce::File folder;
        juce::Array<juce::File> presets;
    };

    std::vector<Folder> subFolders;
    juce::Array<juce::File> rootPresets;

    static constexpr int maxDepth = 16;
    static constexpr int maxFolders = 1000;
    static constexpr int maxPresets = 5000;

    /** An empty tree when the location is not a folder. */
    static VoPresetTree scan (const juce::File& location, const juce::String& wildcard);
};
