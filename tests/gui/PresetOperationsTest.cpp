// Save, save as, load, stepping and the preset folder, with the dialogs answered by the test.
#include <gtest/gtest.h>
#include "FileFailures.h"
#include "gui/VoMainMenuHandler.h"
#include "gui/VoPresetArchive.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;
    using FileFailures::ScopedFolder;

    /** The handler with its dialogs answered from a script; every question is recorded. */
    struct ScriptedHandler : VoMainMenuHandler
    {
        using VoMainMenuHandler::VoMainMenuHandler;

        // The answers the two choosers hand back. Tests set juce::File() to play a cancelled
        // chooser, and the expectations show that a cancel leaves the preset state as it was.
        juce::File fileToChoose, folderToChoose;
        // When false, askToOverwrite still records the question but never calls onConfirmed, which
        // plays a user pressing Cancel.
        bool confirm = true;

        // Every start file given to either chooser, and every archive named by an overwrite
        // question, in call order. Tests compare whole arrays, so one extra question fails them.
        juce::Array<juce::File> chooserStarts, overwriteQuestions;
        // Messages passed to showSaveFailure are collected instead of shown, so tests can count
        // them and search their text.
        juce::StringArray failures;

        // Answers at once: onChosen runs before savePreset returns, so each test can check files
        // and state right after the call without pumping a message loop.
        void askPresetFileToSave (const juce::File& start, std::function<void (const juce::File&)> onChosen) override
        {
            chooserStarts.add (start);
            onChosen (fileToChoose);
        }

        // Records the start folder, then answers with folderToChoose, in the same synchronous way
        // as the file chooser.
        void askPresetFolder (const juce::File& start, std::function<void (const juce::File&)> onChosen) override
        {
            chooserStarts.add (start);
            onChosen (folderToChoose);
        }

        void askToOverwrite (const juce::File& archive, std::function<void()> onConfirmed) override
        {
            overwriteQuestions.add (archive);
            if (confirm)
                onConfirmed();
        }

        void showSaveFailure (const juce::String& message) override { failures.add (message); }
    };

    struct PresetOperations : testing::Test
    {
        // Points the processor at a presets folder inside the temporary folder. Tests that need
        // the folder call createDirectory, and the fresh-install test asserts it does not exist
        // yet.
        PresetOperations()
        {
            processor.setPresetLocation (location.getFullPathName());
        }

        // Sets every parameter from a Random seeded with seed, so one seed repeats its values and
        // different seeds give states the tests can tell apart.
        void scramble (int seed)
        {
            juce::Random random (seed);
            for (int i = 0; i < Processor::numParameters; ++i)
                processor.setParameterNormalised (i, random.nextFloat());

            // Locks off: a loaded preset keeps a locked section.
            processor.setParameterNormalised (Processor::inLockIndex, 0.0f);
            processor.setParameterNormalised (Processor::outLockIndex, 0.0f);
        }

        // Normalised values of all parameters in index order, compared as a whole against values
        // read back from an archive.
        std::vector<float> values()
        {
            std::vector<float> v;
            for (int i = 0; i < Processor::numParameters; ++i)
                v.push_back (processor.getParameterNormalised (i));
            return v;
        }

        /** What a user sees of the current preset. */
        juce::StringArray current()
        {
            // Order matters: tests index [0] as the name and [1] as the current path, and the
            // third entry is the last save folder.
            return { processor.getPresetName(), processor.getCurrentPresetPath(), processor.getLastSaveFolder() };
        }

        // The raw bytes of a file, used to prove that an archive stayed byte for byte the same
        // after a cancelled or failed save.
        juce::MemoryBlock bytesOf (const juce::File& f)
        {
            juce::MemoryBlock data;
            f.loadFileAsData (data);
            return data;
        }

        /** The archive's entry name and the document's values, read back independently. */
        std::pair<juce::String, std::vector<float>> contentOf (const juce::File& archive)
        {
            // Reads the zip directly as well as through VoPresetArchive::read. Anything but
            // exactly one entry, or a document that does not read, gives an empty pair, which then
            // fails the comparison instead of crashing.
            juce::ZipFile zip (archive);
            auto document = VoPresetArchive::read (archive);
            if (zip.getNumEntries() != 1 || document == nullptr)
                return {};

            // A separate Processor turns the document back into values. The fixture's processor is
            // left untouched, and the result reflects only what the archive holds.
            Processor other;
            other.applyStateFromXml (document.get());
            std::vector<float> v;
            for (int i = 0; i < Processor::numParameters; ++i)
                v.push_back (other.getParameterNormalised (i));
            return { zip.getEntry (0)->filename, v };
        }

        // Menu ids are 1-based positions in the handler's path list, so a path missing from the
        // list gives indexOf -1 and id 0. rebuildPresetMenu must have run for the list to hold
        // anything.
        int idOf (const juce::File& archive)
        {
            return handler.getPresetPaths().indexOf (archive.getFullPathName()) + 1;
        }

        // Members are built in declaration order. temp must come before location, which is derived
        // from its folder, and processor and owner must come before handler, which is constructed
        // from both.
        ScopedFolder temp;
        const juce::File location = temp.folder.getChildFile ("presets");
        Processor processor;
        juce::Component owner;
        ScriptedHandler handler { owner, processor };
    };
}

TEST_F (PresetOperations, SaveAsWritesTheArchiveThenTakesItsNameAndPath)
{
    location.createDirectory();
    scramble (1);
    // The trailing "*" is not part of the suggested file: the first chooser is expected to start
    // at location/Old.
    processor.setPresetName ("Old*");

    // Worked cases: a typed ".vopreset" is dropped before ".zip" is added, but a typed ".zip" is
    // kept, giving Keys.zip.zip holding Keys.zip.vopreset under the name Keys.zip. A typed sub
    // path creates its folders, yet the entry and the name use only its last part, Bass.
    const struct { const char* typed; const char* archive; const char* entry; const char* name; } cases[] = {
        { "Lead",           "Lead.zip",     "Lead.vopreset",     "Lead" },
        { "Pad.vopreset",   "Pad.zip",      "Pad.vopreset",      "Pad" },
        { "Keys.zip",       "Keys.zip.zip", "Keys.zip.vopreset", "Keys.zip" },
        { "Sub/Deep/Bass",  "Sub/Deep/Bass.zip", "Bass.vopreset", "Bass" },
    };

    for (const auto& c : cases)
    {
        handler.fileToChoose = location.getChildFile (c.typed);
        handler.savePreset (true);

        const auto archive = location.getChildFile (c.archive);
        // The archive must hold one entry with the expected name and exactly the processor's
        // current values, read back through a fresh Processor.
        EXPECT_EQ (contentOf (archive), std::make_pair (juce::String (c.entry), values())) << c.typed;
        // After each save the name comes from the file, the current path is the archive, and the
        // last save folder is its parent; for the Bass case that folder is location/Sub/Deep.
        EXPECT_EQ (current(), juce::StringArray (juce::Array<juce::String> { c.name, archive.getFullPathName(), archive.getParentDirectory().getFullPathName() })) << c.typed;
    }

    EXPECT_TRUE (handler.overwriteQuestions.isEmpty());
    EXPECT_TRUE (handler.failures.isEmpty());
    // The search is recursive: the .vopreset document exists only as a zip entry, not as a
    // separate file in the location or its sub folders.
    EXPECT_EQ (location.findChildFiles (juce::File::findFiles, true, "*.vopreset").size(), 0) << "no entry file on disk";

    // The first chooser opens in the preset location, later ones in the last save folder,
    // each offering the current preset's name; cancelling changes nothing.
    const auto state = current();
    handler.fileToChoose = juce::File();
    handler.savePreset (true);
    EXPECT_EQ (current(), state);
    EXPECT_EQ (handler.chooserStarts.getFirst(), location.getChildFile ("Old"));
    // The Bass case left the last save folder at Sub/Deep and the name Bass, so the cancelled
    // chooser started at location/Sub/Deep/Bass.
    EXPECT_EQ (handler.chooserStarts.getLast(), location.getChildFile ("Sub/Deep/Bass"));
}

TEST_F (PresetOperations, SaveAsOnAFreshInstallStartsInsideThePresetLocationAndTheMenuListsThePreset)
{
    ASSERT_FALSE (location.exists());
    processor.setPresetName ("init*");

    handler.fileToChoose = juce::File();
    // Even a cancelled chooser is expected to leave the location created, so the start file
    // location/init lies inside an existing folder.
    handler.savePreset (true);
    ASSERT_EQ (handler.chooserStarts.size(), 1);
    EXPECT_EQ (handler.chooserStarts[0], location.getChildFile ("init"));
    EXPECT_TRUE (location.isDirectory()) << "the chooser must start inside the folder, not in its parent";

    // The user types a name into the chooser that opened there.
    handler.fileToChoose = handler.chooserStarts[0].getSiblingFile ("Fresh One");
    handler.savePreset (true);
    const auto archive = location.getChildFile ("Fresh One.zip");
    EXPECT_TRUE (archive.existsAsFile());

    // Rebuilding from the processor's own location and path must list exactly the new archive.
    handler.rebuildPresetMenu (processor.getPresetLocation(), processor.getCurrentPresetPath());
    EXPECT_EQ (handler.getPresetPaths(), juce::StringArray (archive.getFullPathName()));

    // Save now overwrites it instead of asking for a name.
    handler.chooserStarts.clear();
    // The current path lies inside the location, so Save skips the chooser and goes straight to
    // the overwrite question naming that archive.
    handler.savePreset (false);
    EXPECT_TRUE (handler.chooserStarts.isEmpty());
    EXPECT_EQ (handler.overwriteQuestions, juce::Array<juce::File> ({ archive }));

    // A last save folder that has gone sends the chooser back to the preset location.
    processor.setLastSaveFolder (temp.folder.getChildFile ("gone").getFullPathName());
    processor.setPresetName ("Fresh One*");
    handler.fileToChoose = juce::File();
    handler.savePreset (true);
    EXPECT_EQ (handler.chooserStarts.getLast(), location.getChildFile ("Fresh One"));
    EXPECT_FALSE (temp.folder.getChildFile ("gone").exists());
    EXPECT_TRUE (handler.failures.isEmpty());
}

TEST_F (PresetOperations, ANameThatFitsAFileSavesAndALongerOneSaysWhy)
{
    location.createDirectory();

    // ".zip" after 251 bytes is the longest file name; the temporary file must fit too.
    const auto longest = juce::String::repeatedString ("n", 251);
    handler.fileToChoose = location.getChildFile (longest);
    handler.savePreset (true);
    EXPECT_TRUE (handler.failures.isEmpty()) << handler.failures.joinIntoString ("\n");
    EXPECT_EQ (contentOf (location.getChildFile (longest + ".zip")).first, longest + ".vopreset");

    // This name is one character longer, just past the longest one. The failure must say the name
    // is too long rather than blame the folder.
    handler.fileToChoose = location.getChildFile (longest + "n");
    handler.savePreset (true);
    ASSERT_EQ (handler.failures.size(), 1);
    EXPECT_TRUE (handler.failures[0].contains ("too long")) << handler.failures[0];
    EXPECT_FALSE (handler.failures[0].contains ("folder")) << handler.failures[0];
    // The name stays the one from the earlier successful save. The single file in the location is
    // that earlier archive, so no temporary file remains.
    EXPECT_EQ (processor.getPresetName(), longest);
    EXPECT_EQ (location.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "nothing left behind";
}

TEST_F (PresetOperations, SaveAsAsksBeforeReplacingAnArchive)
{
    location.createDirectory();
    const auto archive = location.getChildFile ("Lead.zip");
    scramble (2);
    handler.fileToChoose = location.getChildFile ("Lead");
    handler.savePreset (true);
    // The bytes and values of the first save, used to show that the refused overwrite kept them
    // and the confirmed one replaced them.
    const auto before = bytesOf (archive);
    const auto savedValues = values();
    ASSERT_TRUE (handler.overwriteQuestions.isEmpty());

    scramble (3);
    processor.setPresetName ("Other*");
    // The name and path are set so the refused save can be shown to leave them exactly as they
    // were.
    processor.setCurrentPresetPath ({});
    handler.confirm = false;
    handler.savePreset (true);

    EXPECT_EQ (handler.overwriteQuestions, juce::Array<juce::File> ({ archive }));
    // Cancel: the archive bytes, the starred name and the empty path all stay as they were.
    EXPECT_EQ (bytesOf (archive), before);
    EXPECT_EQ (current()[0], "Other*");
    EXPECT_EQ (current()[1], "");

    handler.confirm = true;
    handler.savePreset (true);
    // Confirmed: the archive now holds the scramble (3) values, which differ from the first
    // save's, and it becomes the current path.
    EXPECT_EQ (contentOf (archive).second, values());
    EXPECT_NE (contentOf (archive).second, savedValues);
    EXPECT_EQ (current()[1], archive.getFullPathName());
}

TEST_F (PresetOperations, SaveOverwritesOnlyAnArchiveInsideThePresetLocation)
{
    const auto archive = location.getChildFile ("Bass/Lead.zip");
    handler.fileToChoose = location.getChildFile ("Bass/Lead");
    // Save as creates the location and its Bass sub folder on the way, since neither exists before
    // this call.
    handler.savePreset (true);
    handler.chooserStarts.clear();

    // Cancelled: nothing changes.
    scramble (4);
    processor.setPresetName ("Lead*");
    const auto before = bytesOf (archive);
    handler.confirm = false;
    // Save without a name: the current path from the save as above lies inside the location, so
    // the overwrite question is asked, and when refused it changes nothing.
    handler.savePreset (false);
    EXPECT_EQ (handler.overwriteQuestions, juce::Array<juce::File> ({ archive })) << "the question names the file";
    EXPECT_EQ (bytesOf (archive), before);
    EXPECT_EQ (processor.getPresetName(), "Lead*");

    // Confirmed: written in place under its own name; path and last save folder kept.
    handler.confirm = true;
    // A last save folder set elsewhere checks that an in-place save keeps it.
    processor.setLastSaveFolder ("/elsewhere");
    handler.savePreset (false);
    EXPECT_EQ (contentOf (archive), std::make_pair (juce::String ("Lead.vopreset"), values()));
    // "Lead*" becomes "Lead" because the name is taken from the file.
    EXPECT_EQ (current(), juce::StringArray (juce::Array<juce::String> { "Lead", archive.getFullPathName(), "/elsewhere" }));
    EXPECT_TRUE (handler.chooserStarts.isEmpty());

    // A current path that is not an archive of the preset tree (a pasted or restored state
    // can carry any path) is never written: Save asks for a name instead.
    ScopedFolder outside;
    const auto foreign = outside.folder.getChildFile ("Foreign.zip");
    foreign.replaceWithText ("not ours");

    // Four rejected paths: a zip outside the location, a .vopreset file inside it, a path that
    // leaves and re-enters the location through ".." without being normalised, and an empty one.
    // Each must open one chooser and ask no overwrite question.
    for (const auto& path : { foreign.getFullPathName(), location.getChildFile ("Bass/Lead.vopreset").getFullPathName(),
                              location.getFullPathName() + "/../presets/Bass/Lead.zip", juce::String() })
    {
        handler.chooserStarts.clear();
        handler.overwriteQuestions.clear();
        handler.fileToChoose = juce::File();
        processor.setCurrentPresetPath (path);
        handler.savePreset (false);
        EXPECT_EQ (handler.chooserStarts.size(), 1) << path;
        EXPECT_TRUE (handler.overwriteQuestions.isEmpty()) << path;
    }

    // The foreign file's text shows it was never written.
    EXPECT_EQ (foreign.loadFileAsString(), "not ours");
}

TEST_F (PresetOperations, AFailedSaveChangesNothingAndSaysSo)
{
    const auto archive = location.getChildFile ("Keep.zip");
    handler.fileToChoose = location.getChildFile ("Keep");
    handler.savePreset (true);
    const auto before = bytesOf (archive);
    scramble (5);
    processor.setPresetName ("Keep*");
    processor.setLastSaveFolder ("/last");
    // Snapshot of name, path and last save folder, which every failed save must leave as they
    // were.
    const auto state = current();

    location.setReadOnly (true);
    {
        FileFailures::ScopedPermissionsBind permissions;
        // Guards the test itself: unless the folder really refuses writes, the saves below would
        // succeed and the failure count would mean nothing.
        ASSERT_TRUE (FileFailures::ScopedPermissionsBind::folderRefusesWrites (location));

        // Three saves against the refused folder: an overwrite of Keep.zip, a save as to a new
        // archive, and a save as over Keep.zip, which confirm (still true) lets through to the
        // write.
        handler.savePreset (false);   // overwrite
        handler.fileToChoose = location.getChildFile ("New");
        handler.savePreset (true);    // save as a new archive
        handler.fileToChoose = location.getChildFile ("Keep");
        handler.savePreset (true);    // save as over the old one
    }
    location.setReadOnly (false);

    {
        // With the folder writable again, a ScopedFileSizeLimit of 200 makes a fourth save, an
        // overwrite, fail.
        FileFailures::ScopedFileSizeLimit full (200);
        handler.savePreset (false);
    }

    // Three refusals plus the size-limited save give four messages, and each must name the
    // location's path.
    EXPECT_EQ (handler.failures.size(), 4);
    for (const auto& message : handler.failures)
        EXPECT_TRUE (message.contains (location.getFullPathName())) << message;

    EXPECT_EQ (bytesOf (archive), before);
    EXPECT_EQ (current(), state);
    // Only Keep.zip remains, so no failed attempt leaves a new archive or a temporary file behind.
    EXPECT_EQ (location.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "nothing left behind";
}

TEST_F (PresetOperations, LoadingAppliesTheArchiveAndMakesItCurrent)
{
    location.createDirectory();
    scramble (6);
    handler.fileToChoose = location.getChildFile ("Lead");
    handler.savePreset (true);
    const auto saved = values();
    const auto archive = location.getChildFile ("Lead.zip");

    scramble (7);
    processor.setPresetName ("Else");
    processor.setCurrentPresetPath ({});
    // The menu is built with no current path, then idOf picks Lead.zip's id for loadPreset.
    handler.rebuildPresetMenu (location.getFullPathName(), {});
    handler.loadPreset (idOf (archive));

    EXPECT_EQ (values(), saved);
    // Loading takes the name from the file and makes the archive the current path.
    EXPECT_EQ (processor.getPresetName(), "Lead");
    EXPECT_EQ (processor.getCurrentPresetPath(), archive.getFullPathName());
}

TEST_F (PresetOperations, AFailedLoadLeavesTheCurrentPresetAsItWas)
{
    location.createDirectory();
    Processor other;
    auto wrongTag = other.createStateXml();
    wrongTag->setTagName ("verazivazed");
    // A valid archive whose root element has a different tag name. Writing it must succeed, so
    // that the load below fails only on the tag.
    ASSERT_TRUE (VoPresetArchive::write (location.getChildFile ("WrongTag.zip"), "WrongTag.vopreset", *wrongTag).wasOk());

    juce::ZipFile::Builder noEntries;
    juce::MemoryOutputStream empty;
    // A zip with no entries at all.
    noEntries.writeToStream (empty, nullptr);
    location.getChildFile ("Empty.zip").replaceWithData (empty.getData(), empty.getDataSize());
    // A plain text file whose name ends in .zip.
    location.getChildFile ("Text.zip").replaceWithText ("<VERAZIVAZED presetName=\"x\"/>");
    location.getChildFile ("Gone.zip").create();
    location.getChildFile ("Folder.zip").create();

    // Folder.zip and Gone.zip are still plain files here, so they get ids. Afterwards one becomes
    // a directory and the other disappears, so the list is out of date at load time.
    handler.rebuildPresetMenu (location.getFullPathName(), {});
    const auto folderId = idOf (location.getChildFile ("Folder.zip"));
    const auto goneId = idOf (location.getChildFile ("Gone.zip"));
    // Guards that the file later replaced by a folder was really listed.
    ASSERT_GT (folderId, 0);
    location.getChildFile ("Folder.zip").deleteFile();
    location.getChildFile ("Folder.zip").createDirectory();
    location.getChildFile ("Gone.zip").deleteFile();

    scramble (8);
    processor.setPresetName ("Mine*");
    // Mine.zip is never created; the path only forms part of the state that must survive each
    // failed load.
    processor.setCurrentPresetPath (location.getChildFile ("Mine.zip").getFullPathName());
    const auto before = values();
    const auto state = current();

    // Ids 0 and -1 lie below the 1-based range, and size() + 1 lies just past its end.
    for (const auto id : { idOf (location.getChildFile ("WrongTag.zip")), idOf (location.getChildFile ("Empty.zip")),
                           idOf (location.getChildFile ("Text.zip")), folderId, goneId, 0, -1, handler.getPresetPaths().size() + 1 })
    {
        handler.loadPreset (id);
        EXPECT_EQ (values(), before) << id;
        EXPECT_EQ (current(), state) << id;
    }
}

TEST_F (PresetOperations, SteppingLoadsTheNeighbourAndSurvivesAChangedList)
{
    location.createDirectory();
    for (const auto* name : { "A", "B", "C" })
    {
        handler.fileToChoose = location.getChildFile (name);
        // After these saves C.zip is the current preset.
        handler.savePreset (true);
    }

    const auto loc = location.getFullPathName();
    const auto step = [&] (VoMainMenuHandler::PresetStep direction)
    {
        // stepPreset gives the neighbour's id and loadPreset makes it current, so each step starts
        // from the preset the previous step loaded.
        const auto id = handler.stepPreset (direction, processor.getCurrentPresetPath(), loc);
        handler.loadPreset (id);
        return processor.getPresetName();
    };

    using Step = VoMainMenuHandler::PresetStep;
    EXPECT_EQ (step (Step::forward), "A");    // after C, round to the first
    EXPECT_EQ (step (Step::backward), "C");
    // Going backward from C lands on B, which sits at index 1 of A, B, C.
    EXPECT_EQ (step (Step::backward), "B");

    // The current preset vanishes and the list shrinks under the kept position.
    location.getChildFile ("B.zip").deleteFile();
    location.getChildFile ("C.zip").deleteFile();
    // Only A is left, so the only valid answer is id 1, and the kept index follows it to 0.
    EXPECT_EQ (handler.stepPreset (Step::backward, processor.getCurrentPresetPath(), loc), 1);
    EXPECT_EQ (handler.getCurrentPresetIndex(), 0);

    // An empty current path, an empty location and a location that does not exist each give 0; the
    // failed-load test shows that id 0 changes nothing.
    EXPECT_EQ (handler.stepPreset (Step::forward, {}, loc), 0) << "no current preset";
    EXPECT_EQ (handler.stepPreset (Step::forward, processor.getCurrentPresetPath(), {}), 0) << "no location";
    EXPECT_EQ (handler.stepPreset (Step::forward, processor.getCurrentPresetPath(), temp.folder.getChildFile ("missing").getFullPathName()), 0);
}

TEST_F (PresetOperations, ThePresetFolderIsChosenFromTheParentOfTheCurrentOne)
{
    const auto chosen = temp.folder.getChildFile ("mine");
    chosen.createDirectory();

    handler.folderToChoose = juce::File();
    // Cancelled: the location stays temp/presets.
    handler.choosePresetFolder();
    EXPECT_EQ (processor.getPresetLocation(), location.getFullPathName()) << "cancelled";

    handler.folderToChoose = chosen;
    handler.choosePresetFolder();
    EXPECT_EQ (processor.getPresetLocation(), chosen.getFullPathName());
    // Both choosers start at temp.folder, the parent of temp/presets, because the cancel left the
    // location where it was.
    EXPECT_EQ (handler.chooserStarts, juce::Array<juce::File> ({ temp.folder, temp.folder }));
}
