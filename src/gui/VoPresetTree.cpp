/*
 * Scans a preset location into a VoPresetTree: the location's own archives first, then every
 * reachable sub-folder, collected depth-first and sorted by path, each with its archives. One
 * budget of maxPresets counts down across all archivesIn calls, so folders late in the order get
 * fewer or none once it is spent. Folders are told apart by device and inode, which stops
 * symbolic-link loops.
 */
#include "VoPresetTree.h"
#include "VoPresetArchive.h"
#include <algorithm>
#include <sys/stat.h>

namespace
{
    /** What a folder is on disk, whatever path led to it. */
    struct FolderId
    {
        dev_t device {};
        ino_t inode {};
        bool operator== (const FolderId& other) const noexcept { return device == other.device && inode == other.inode; }
    };

    // False when stat fails, such as on a dangling link; the folder is then skipped, or for the
    // location the tree stays empty.
    bool identify (const juce::File& folder, FolderId& id)
    {
        struct stat info {};

        if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        id = { info.st_dev, info.st_ino };
        return true;
    }

    void sortByPathIgnoringCase (juce::Array<juce::File>& files)
    {
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });
    }

    /** The folder's own archives, at most `budget` of them; the budget shrinks by as many. */
    juce::Array<juce::File> archivesIn (const juce::File& folder, const juce::String& wildcard,
                                        bool includeHidden, int& budget)
    {
        juce::Array<juce::File> found;
        const auto what = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", what))
        {
            // Checked before each entry, so a spent budget yields nothing and found never exceeds
            // budget; budget therefore never drops below zero.
            if (found.size() >= budget)
                break;

            const auto file = entry.getFile();

            // A dangling link, a FIFO, a socket or a device is reported as a file; none
            // is a preset.
            if (file.getFileName().matchesWildcard (wildcard, true) && VoPresetArchive::isRegularFile (file))
                found.add (file);
        }

        sortByPathIgnoringCase (found);
        budget -= found.size();
        return found;
    }

    void collectFolders (const juce::File& folder, int depth, std::vector<FolderId>& ancestors,
                         juce::Array<juce::File>& found)
    {
        // The location's children are level 1 and each recursion lists the next level, so folders
        // down to maxDepth levels below the location are found.
        if (depth > VoPresetTree::maxDepth)
            return;

        auto children = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");

        // Sorted first, so that the bound cuts the same folders every time.
        sortByPathIgnoringCase (children);

        for (const auto& child : children)
        {
            if (found.size() >= VoPresetTree::maxFolders)
                return;

            FolderId id;

            if (! identify (child, id) || std::find (ancestors.begin(), ancestors.end(), id) != ancestors.end())
                continue;

            found.add (child);
            // Pushed only while recursing into this child, so ancestors holds just the current
            // chain: a link back up is skipped, but two sibling links to one folder are both
            // listed.
            ancestors.push_back (id);
            collectFolders (child, depth + 1, ancestors, found);
            ancestors.pop_back();
        }
    }
}

VoPresetTree VoPresetTree::scan (const juce::File& location, const juce::String& wildcard)
{
    VoPresetTree tree;
    FolderId rootId;

    if (! location.isDirectory() || ! identify (location, rootId))
        return tree;

    int budget = maxPresets;
    tree.rootPresets = archivesIn (location, wildcard, false, budget);

    juce::Array<juce::File> folders;
    std::vector<FolderId> ancestors { rootId };
    collectFolders (location, 1, ancestors, folders);
    sortByPathIgnoringCase (folders);

    for (const auto& folder : folders)
        tree.subFolders.push_back ({ folder, archivesIn (folder, wildcard, true, budget) });

    return tree;
}
