// The preset menu built from a folder tree, and stepping through its list.
#include <sys/stat.h>
#include <gtest/gtest.h>
#include "FileFailures.h"
#include "gui/VoPresetArchive.h"
#include "gui/VoPresetNavigation.h"

namespace
{
    using FileFailures::ScopedFolder;
    // Presets are the files that match this pattern. Loud.ZIP is listed, so the match ignores
    // case.
    const juce::String wildcard ("*.zip");

    /** Creates empty files and folders (paths ending in "/") under root. */
    void make (const juce::File& root, std::initializer_list<const char*> paths)
    {
        // Each literal is converted to a juce::String so its trailing slash can be tested.
        for (const juce::String path : paths)
        {
            const auto f = root.getChildFile (path);
            if (path.endsWithChar ('/'))
                f.createDirectory();
            else
                f.create();
        }
    }

    void link (const juce::File& root, const char* linkPath, const juce::File& target)
    {
        // Creates the link at linkPath pointing to target without replacing an existing file, and
        // stops the test if that fails.
        ASSERT_TRUE (target.createSymbolicLink (root.getChildFile (linkPath), false));
    }

    /** One line per menu item: sub-menus as "[name]" followed by their items indented,
        items as "id text", ticked ones marked "*". */
    void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        // The iterator walks one level only; sub-menus are walked by the recursive call with a
        // deeper indent.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
            {
                lines.add (indent + "[" + item.text + "]");
                describe (*item.subMenu, lines, indent + "  ");
            }
            else
            {
                lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : ""));
            }
        }
    }

    struct Built
    {
        juce::StringArray lines, paths;
    };

    Built build (const juce::File& location, const juce::String& currentPath = {})
    {
        Built built;
        juce::PopupMenu menu;
        // fillMenu fills the menu and the path list together. paths[i] belongs to menu id i + 1,
        // as the expected lines show: id 1 is Bass/x.zip.
        VoPresetNavigation::fillMenu (menu, built.paths, VoPresetTree::scan (location, wildcard), currentPath);
        describe (menu, built.lines);
        return built;
    }

    juce::StringArray relative (const juce::StringArray& paths, const juce::File& root)
    {
        juce::StringArray result;
        for (const auto& p : paths)
            result.add (juce::File (p).getRelativePathFrom (root));
        return result;
    }
}

TEST (PresetTree, SubFoldersComeFirstThenTheLocationsOwnPresets)
{
    ScopedFolder temp;
    const auto& root = temp.folder;
    make (root, { "b.zip", "A.zip", "Bass/x.zip" });

    const auto built = build (root);
    // Sub folders come first, then the root's presets sorted ignoring case, A before b, and the
    // ids number the items in that order.
    EXPECT_EQ (built.lines, juce::StringArray ({ "[Bass]", "  1 x", "2 A", "3 b" }));
    EXPECT_EQ (relative (built.paths, root), juce::StringArray ({ "Bass/x.zip", "A.zip", "b.zip" }));
}

TEST (PresetTree, HiddenEmptyNestedAndOtherFiles)
{
    ScopedFolder temp;
    const auto& root = temp.folder;
    make (root, { ".hidden.zip", "notes.txt", "Loud.ZIP", "folder.zip/",
                  "bass/.secret.zip", "bass/Sub.zip", "bass/deep/y.zip", "bass/deep/deeper/",
                  ".Hidden/z.zip", ".Hidden/Inner/w.zip", "Empty/", "keys/readme.txt" });

    const auto built = build (root);
    // The expected lines show that a .zip name starting with a dot is dropped at the root but kept
    // inside bass, and the .Hidden folder is left out. Deeper levels appear as further sub-menus
    // at the top level after their parent. Empty folders and a folder named folder.zip still get a
    // sub-menu. Only .zip files count, so notes.txt and readme.txt are missing.
    EXPECT_EQ (built.lines, juce::StringArray ({
        "[bass]", "  1 .secret", "  2 Sub",
        "[deep]", "  3 y",
        "[deeper]",
        "[Empty]",
        "[folder.zip]",
        "[keys]",
        "4 Loud" }));
}

TEST (PresetTree, TicksTheCurrentPresetIgnoringCase)
{
    ScopedFolder temp;
    const auto& root = temp.folder;
    make (root, { "Lead.zip", "Pad.zip", "Bass/Lead.zip" });

    const auto current = root.getChildFile ("Bass/Lead.zip").getFullPathName();
    // Only the Bass preset is ticked, also when the path differs in case, and a path not in the
    // tree ticks nothing.
    EXPECT_EQ (build (root, current).lines, juce::StringArray ({ "[Bass]", "  1 Lead *", "2 Lead", "3 Pad" }));
    EXPECT_EQ (build (root, current.toUpperCase()).lines, juce::StringArray ({ "[Bass]", "  1 Lead *", "2 Lead", "3 Pad" }));
    EXPECT_EQ (build (root, root.getChildFile ("Gone.zip").getFullPathName()).lines,
               juce::StringArray ({ "[Bass]", "  1 Lead", "2 Lead", "3 Pad" }));
}

TEST (PresetTree, FollowsLinksButNeverRoundALoop)
{
    ScopedFolder temp;
    const auto root = temp.folder.getChildFile ("presets");
    const auto elsewhere = temp.folder.getChildFile ("elsewhere");
    make (root, { "a/p.zip", "a/b/q.zip" });
    make (elsewhere, { "shared/s.zip" });

    link (root, "a/b/up", root.getChildFile ("a"));   // back to an ancestor
    link (root, "a/self", root.getChildFile ("a"));   // to its own folder
    link (root, "a/root", root);                       // to the location itself
    link (root, "linked", elsewhere);                  // a folder outside, no loop
    link (root, "ghost.zip", root.getChildFile ("missing.zip"));

    // Each folder appears once: the links back to a, to a itself and to the root add no sub-menus.
    // The link to elsewhere gives linked plus its shared folder, and the dangling ghost.zip is not
    // listed.
    EXPECT_EQ (build (root).lines, juce::StringArray ({
        "[a]", "  1 p",
        "[b]", "  2 q",
        "[linked]",
        "[shared]", "  3 s" }));
}

TEST (PresetTree, OnlyRegularFilesAreListedAndLoaded)
{
    ScopedFolder temp;
    const auto& root = temp.folder;
    make (root, { "Real.zip", "Bass/" });
    link (root, "Bass/Linked.zip", root.getChildFile ("Real.zip"));

    // Opening a FIFO waits for a writer that never comes.
    for (const auto* fifo : { "x.zip", "Bass/y.zip" })
        ASSERT_EQ (mkfifo (root.getChildFile (fifo).getFullPathName().toRawUTF8(), 0600), 0) << fifo;

    // A linked file counts as regular and is listed as Linked, while both FIFOs are left out.
    // Reading a FIFO returns nullptr instead of waiting, and a device node is not a regular file.
    EXPECT_EQ (build (root).lines, juce::StringArray ({ "[Bass]", "  1 Linked", "2 Real" }));
    EXPECT_EQ (VoPresetArchive::read (root.getChildFile ("x.zip")), nullptr);
    EXPECT_FALSE (VoPresetArchive::isRegularFile (juce::File ("/dev/zero")));
}

TEST (PresetTree, DepthFoldersAndPresetsAreBounded)
{
    ScopedFolder temp;
    const auto& root = temp.folder;

    auto deep = root;
    // Builds a chain maxDepth + 4 levels deep, one folder per level, named d01, d02 and so on.
    for (int level = 1; level <= VoPresetTree::maxDepth + 4; ++level)
        deep = deep.getChildFile ("d" + juce::String (level).paddedLeft ('0', 2));
    deep.createDirectory();

    auto tree = VoPresetTree::scan (root, wildcard);
    // The scan stops at maxDepth levels, each level adding one sub folder entry, and the last
    // entry is the folder at level maxDepth.
    ASSERT_EQ ((int) tree.subFolders.size(), VoPresetTree::maxDepth);
    EXPECT_EQ (tree.subFolders.back().folder.getFileName(), "d" + juce::String (VoPresetTree::maxDepth));

    // A sub-tree with more presets than the bound does not hide the location's own.
    const auto crowded = root.getChildFile ("crowded");
    crowded.createDirectory();
    // Creates maxPresets + 1 presets in one folder, one more than the bound for the whole tree.
    for (int i = 0; i <= VoPresetTree::maxPresets; ++i)
        crowded.getChildFile ("p" + juce::String (i) + ".zip").create();
    make (root, { "Mine.zip" });

    tree = VoPresetTree::scan (root, wildcard);
    ASSERT_EQ (tree.rootPresets.size(), 1);
    int listed = tree.rootPresets.size();
    for (const auto& folder : tree.subFolders)
        listed += folder.presets.size();
    // The root's own preset survives, and the total is exactly maxPresets: the root's one plus
    // maxPresets - 1 from crowded.
    EXPECT_EQ (listed, VoPresetTree::maxPresets);

    // maxFolders + 5 more folders push the total well past the bound, and the scan keeps exactly
    // maxFolders sub folder entries.
    for (int i = 0; i < VoPresetTree::maxFolders + 5; ++i)
        root.getChildFile ("many/f" + juce::String (i)).createDirectory();
    EXPECT_EQ ((int) VoPresetTree::scan (root, wildcard).subFolders.size(), VoPresetTree::maxFolders);
}

TEST (PresetTree, AMissingLocationListsNothing)
{
    ScopedFolder temp;
    make (temp.folder, { "file.zip" });

    // A missing folder, a plain file and a default File each give an empty path list.
    for (const auto& location : { temp.folder.getChildFile ("missing"), temp.folder.getChildFile ("file.zip"), juce::File() })
        EXPECT_TRUE (build (location).paths.isEmpty()) << location.getFullPathName();
}

TEST (PresetStepping, WrapsRoundAndFollowsTheCaseRules)
{
    // Menu order: id 1 is /p/Bass/x.zip, id 2 is /p/A.zip and id 3 is /p/b.zip.
    const juce::StringArray paths { "/p/Bass/x.zip", "/p/A.zip", "/p/b.zip" };

    // Worked cases: /p/A.zip is found at index 1, so forward gives index 2, id 3. /p/a.zip differs
    // in case and is not found, so the kept position 2 counts and forward wraps to index 0, id 1.
    const struct
    {
        const char* current;
        // The kept 0-based position from an earlier step; -1 means none.
        int positionBefore;
        bool forward;
        int expectedId;
        const char* why;
    } cases[] = {
        { "/p/A.zip",       -1, true,  3, "next" },
        { "/p/A.zip",       -1, false, 1, "previous" },
        { "/p/b.zip",        0, true,  1, "forward from the last gives the first" },
        { "/p/Bass/x.zip",   2, false, 3, "backward from the first gives the last" },
        { "/p/gone.zip",    -1, true,  1, "unknown path, no step yet: forward gives the first" },
        { "/p/gone.zip",    -1, false, 3, "unknown path, no step yet: backward gives the last" },
        { "/p/a.zip",        2, true,  1, "a path differing in case is not found: the kept position counts" },
        { "/p/a.zip",        0, true,  2, "kept position, forward" },
        { "/p/gone.zip",     7, false, 3, "a kept position past a shrunken list counts as none" },
        { "/p/gone.zip",     7, true,  1, "a kept position past a shrunken list counts as none" },
        { "/p/gone.zip",   -50, false, 3, "a corrupt kept position counts as none" },
    };

    for (const auto& c : cases)
    {
        int position = c.positionBefore;
        // step returns a 1-based id and writes the new 0-based position back, so in every case
        // here position ends at id - 1.
        const auto id = VoPresetNavigation::step (paths, c.current, position, c.forward);
        EXPECT_EQ (id, c.expectedId) << c.why;
        EXPECT_EQ (position, id - 1) << c.why;
    }

    int position = 5;
    // An empty list gives 0, whatever the kept position.
    EXPECT_EQ (VoPresetNavigation::step ({}, "/p/A.zip", position, true), 0);
}
