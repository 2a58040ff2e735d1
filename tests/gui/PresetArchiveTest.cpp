// Preset archives: the bytes written, what survives a failed write, what a hostile file does.
#include <gtest/gtest.h>
#include "FileFailures.h"
#include "gui/VoPresetArchive.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;
    using FileFailures::ScopedFolder;

    /** A processor whose 52 parameters all differ from their defaults. */
    void scramble (Processor& p, int seed)
    {
        // Seeding the generator makes each seed give the same values on every run, so two
        // processors scrambled with one seed match and different seeds give different documents.
        juce::Random random (seed);

        for (int i = 0; i < Processor::numParameters; ++i)
            p.setParameterNormalised (i, random.nextFloat());
    }

    // Reads the normalised values in index order, so two results compare with == value by value
    // and an exact match means the document kept every float without rounding.
    std::vector<float> valuesOf (Processor& p)
    {
        std::vector<float> values;

        for (int i = 0; i < Processor::numParameters; ++i)
            values.push_back (p.getParameterNormalised (i));

        return values;
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // Gives the first entry's content after decompression, that is, the document text itself
    // rather than the deflated bytes on disk.
    juce::MemoryBlock entryOf (const juce::File& archive)
    {
        juce::ZipFile zip (archive);
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
        juce::MemoryBlock data;
        in->readIntoMemoryBlock (data);
        return data;
    }

    /** A well-formed archive holding `content` as its one entry. */
    juce::MemoryBlock archiveHolding (const juce::MemoryBlock& content, int compression = 1)
    {
        juce::ZipFile::Builder builder;
        // The entry is always named x.vopreset with a zero time; level 1 deflates and level 0
        // stores the bytes uncompressed, which the refusal cases use to cover both.
        builder.addEntry (new juce::MemoryInputStream (content, true), compression, "x.vopreset", juce::Time());
        juce::MemoryOutputStream out;
        // The null argument means no progress is reported.
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock validDocumentEntry()
    {
        Processor p;
        // The exact bytes a write puts into an entry for a default processor, used as a
        // well-formed document the damaged cases start from.
        return VoPresetArchive::createEntryContent (*p.createStateXml());
    }

    void putLittleEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
    {
        // Byte i takes bits 8i to 8i+7, so 0x7fffffff is written as ff ff ff 7f.
        for (size_t i = 0; i < 4; ++i)
            block[offset + i] = (char) ((value >> (8 * i)) & 0xff);
    }

    /** Rewrites the first entry's declared uncompressed size in its local header and in
        the central directory (found through the end record, the archive's last 22 bytes). */
    juce::MemoryBlock withDeclaredSize (juce::MemoryBlock archive, juce::uint32 size)
    {
        const auto* bytes = static_cast<const char*> (archive.getData());
        // Bytes 16 to 19 of the end record give the central directory's offset; this only holds
        // while the archive has no comment, so that the end record is exactly the last 22 bytes.
        const auto directory = juce::ByteOrder::littleEndianInt (bytes + archive.getSize() - 22 + 16);
        // Offset 22 of the local header, which starts at byte 0, is the uncompressed size.
        putLittleEndian (archive, 22, size);
        // In a central directory entry the uncompressed size sits at offset 24.
        putLittleEndian (archive, directory + 24, size);
        return archive;
    }

    /** An archive holding the document of a processor scrambled with the seed. */
    juce::File writeScrambled (Processor& p, const juce::File& folder, const juce::String& name, int seed)
    {
        scramble (p, seed);
        const auto archive = folder.getChildFile (name + ".zip");
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a helper that returns a value.
        EXPECT_TRUE (VoPresetArchive::write (archive, name + ".vopreset", *p.createStateXml()).wasOk());
        return archive;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        // Sorting makes the result independent of the order the file system lists files in;
        // "Lead.vopreset" comes before "Lead.zip" because 'v' sorts before 'z'.
        names.sort (false);
        return names;
    }
}

TEST (PresetArchive, HoldsOneDeflatedEntryWithTheDocumentAsAnXmlFile)
{
    ScopedFolder temp;
    Processor p;
    const auto archive = writeScrambled (p, temp.folder, "Lead", 1);

    juce::ZipFile zip (archive);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "Lead.vopreset");

    // Method 8 (deflate) in the local header.
    const auto bytes = bytesOf (archive);
    // The compression method is the two bytes at offset 8 of the first local header.
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (static_cast<const char*> (bytes.getData()) + 8), 8);

    const auto entry = entryOf (archive);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (entry.getData()), (int) entry.getSize());
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VERAZIVAZED pluginVersion=\"1.00000000000000000000\""));
    EXPECT_TRUE (text.endsWith ("/>\r\n"));
    // Once every CR LF pair is removed, any CR or LF that is left was a bare line end.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

    // Wrapped at 60: a new line, indented under the tag, once a line has passed 60 characters.
    juce::StringArray lines;
    lines.addLines (text);
    EXPECT_EQ (lines.size(), 30) << text;
    EXPECT_TRUE (lines[2].endsWith (" presetName=\"Preset\" lastPresetFolder=\"\"")) << lines[2];
    // The 13 spaces match the width of "<VERAZIVAZED " (1 + 11 + 1 characters), so wrapped
    // attributes line up under the first one.
    EXPECT_TRUE (lines[3].startsWith ("             filt_mode=\"")) << lines[3];
    EXPECT_EQ (entry, VoPresetArchive::createEntryContent (*p.createStateXml()));
}

TEST (PresetArchive, LoadsBackTheSame52Values)
{
    ScopedFolder temp;
    Processor saved;
    scramble (saved, 2);
    // The name needs XML escaping for &, quotes and <, and a UTF-8 round trip for é.
    saved.setPresetName ("Round & \"trip\" <é>");
    const auto archive = temp.folder.getChildFile ("Round.zip");
    ASSERT_TRUE (VoPresetArchive::write (archive, "Round.vopreset", *saved.createStateXml()).wasOk());

    auto document = VoPresetArchive::read (archive);
    ASSERT_NE (document, nullptr);

    Processor loaded;
    loaded.applyStateFromXml (document.get());
    // Exact equality: reading back must not lose even the last bit of a float.
    EXPECT_EQ (valuesOf (loaded), valuesOf (saved));
    EXPECT_EQ (loaded.getPresetName(), saved.getPresetName());
}

TEST (PresetArchive, ReplacesAnOldArchiveAndLeavesNothingElseBehind)
{
    ScopedFolder temp;
    const auto archive = temp.folder.getChildFile ("Lead.zip");
    const auto usersOwn = temp.folder.getChildFile ("Lead.vopreset");
    // The old archive is not even a zip, so write must replace it without reading it.
    archive.replaceWithText ("old");
    // A file named like the entry shows that write neither extracts to nor stages in that name.
    usersOwn.replaceWithText ("the user's own file");

    Processor p;
    ASSERT_TRUE (VoPresetArchive::write (archive, "Lead.vopreset", *p.createStateXml()).wasOk());

    EXPECT_NE (VoPresetArchive::read (archive), nullptr);
    EXPECT_EQ (usersOwn.loadFileAsString(), "the user's own file");
    // Exactly these two names, so any temporary file a write used must be gone.
    EXPECT_EQ (namesIn (temp.folder), juce::StringArray ({ "Lead.vopreset", "Lead.zip" }));
}

TEST (PresetArchive, AFailedWriteKeepsTheOldArchiveByteForByte)
{
    ScopedFolder temp;
    Processor p;
    const auto archive = writeScrambled (p, temp.folder, "Keep", 3);
    const auto before = bytesOf (archive);

    scramble (p, 4);
    const auto document = p.createStateXml();
    // Each failure must report an error, leave the old bytes, and leave no other file behind.
    const auto expectUnchanged = [&] (const char* what, juce::Result result)
    {
        EXPECT_TRUE (result.failed()) << what;
        EXPECT_FALSE (result.getErrorMessage().isEmpty()) << what;
        EXPECT_EQ (bytesOf (archive), before) << what;
        EXPECT_EQ (namesIn (temp.folder), juce::StringArray ({ "Keep.zip" })) << what << ": nothing left behind";
    };

    {
        // A full disk: the archive is about 1.3 kB, so 200 bytes cut it short.
        FileFailures::ScopedFileSizeLimit full (200);
        expectUnchanged ("full disk", VoPresetArchive::write (archive, "Keep.vopreset", *document));
    }

    // Checked inside the permissions scope, the archive itself now refuses to be opened for
    // writing.
    archive.setReadOnly (true);
    {
        FileFailures::ScopedPermissionsBind permissions;
        expectUnchanged ("read-only archive", VoPresetArchive::write (archive, "Keep.vopreset", *document));
    }
    // Writable again, so the later cases fail only for the reason they set up.
    archive.setReadOnly (false);

    temp.folder.setReadOnly (true);
    {
        FileFailures::ScopedPermissionsBind permissions;

        // Where the folder still accepts new files, the case cannot be tested and is reported as a
        // failure instead of passing unchecked.
        if (FileFailures::ScopedPermissionsBind::folderRefusesWrites (temp.folder))
            expectUnchanged ("read-only folder", VoPresetArchive::write (archive, "Keep.vopreset", *document));
        else
            ADD_FAILURE() << "a read-only folder still takes new files here";
    }
    temp.folder.setReadOnly (false);

    // The parent folder does not exist.
    EXPECT_TRUE (VoPresetArchive::write (temp.folder.getChildFile ("gone/Keep.zip"), "Keep.vopreset", *document).failed());
    // The target is a folder, not a file.
    EXPECT_TRUE (VoPresetArchive::write (temp.folder, "Keep.vopreset", *document).failed());
}

TEST (PresetArchive, RefusesWhatIsNotAWholePresetArchive)
{
    ScopedFolder temp;
    const auto entry = validDocumentEntry();
    const auto good = archiveHolding (entry);

    // One byte past the entry bound.
    juce::MemoryBlock huge (VoPresetArchive::maxEntryBytes + 1);
    huge.fillWith (' ');

    juce::MemoryBlock tooBigFile (VoPresetArchive::maxArchiveBytes + 1);
    // Starts with the good archive's bytes, so its size is what is refused.
    tooBigFile.copyFrom (good.getData(), 0, good.getSize());

    // Dropping 30 bytes removes the 22-byte end record and part of the directory.
    juce::MemoryBlock truncated (good.getData(), good.getSize() - 30);
    // Past the 30-byte local header and the 10-byte name "x.vopreset", the data starts at byte 40,
    // so 60 cuts 20 bytes into the deflated data.
    juce::MemoryBlock cutInEntry (good.getData(), 60);

    juce::MemoryBlock latin1 (entry);
    // 0xe9 followed by an ASCII byte is not a valid UTF-8 sequence.
    static_cast<char*> (latin1.getData())[100] = (char) 0xe9;

    // The entity refers to itself, so expanding it would never end.
    const juce::String entityBomb = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"&a;\">]><VERAZIVAZED presetName=\"&a;\"/>";

    const struct { const char* what; juce::MemoryBlock bytes; } cases[] = {
        { "empty file", {} },
        { "text named .zip", juce::MemoryBlock ("just some text", 14) },
        { "archive cut before its directory", truncated },
        { "archive cut inside the entry", cutInEntry },
        { "entry declaring 2 GiB", withDeclaredSize (good, 0x7fffffffu) },
        { "entry declaring less than it inflates to", withDeclaredSize (archiveHolding (huge), 100) },
        { "entry declaring more than it inflates to", withDeclaredSize (good, (juce::uint32) entry.getSize() + 1) },
        { "entry above the bound", archiveHolding (huge) },
        { "stored entry above the bound", archiveHolding (huge, 0) },
        { "file above the bound", tooBigFile },
        { "entry not UTF-8", archiveHolding (latin1) },
        { "entry with entities", archiveHolding (juce::MemoryBlock (entityBomb.toRawUTF8(), entityBomb.getNumBytesAsUTF8())) },
        { "empty entry", archiveHolding ({}) },
    };

    // One file name, replaced each time, so only the bytes differ between cases.
    for (const auto& c : cases)
    {
        const auto file = temp.folder.getChildFile ("case.zip");
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        EXPECT_EQ (VoPresetArchive::read (file), nullptr) << c.what;
    }

    // The same machinery reads the untouched archive, stored or deflated.
    for (const auto& bytes : { good, archiveHolding (entry, 0) })
    {
        // The untouched builder output, stored and deflated, reads back, so each refusal above
        // comes from its own damage.
        const auto file = temp.folder.getChildFile ("good.zip");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        EXPECT_NE (VoPresetArchive::read (file), nullptr);
    }

    // A missing file and a folder give null as well.
    EXPECT_EQ (VoPresetArchive::read (temp.folder.getChildFile ("missing.zip")), nullptr);
    EXPECT_EQ (VoPresetArchive::read (temp.folder), nullptr);
}
