#pragma once

#include <juce_core/juce_core.h>

/** A preset on disk: a ZIP archive holding one entry, the state document written as an
    XML file ("<name>.vopreset": a declaration naming UTF-8, the element wrapped at 60
    characters, CR LF line ends), deflated at level 1.

    Writing never leaves a damaged or half-written archive behind: the archive is built in
    memory, written to a hidden temporary file beside the target and renamed over it only
    once every byte is on disk. A failure leaves the old archive as it was.

    Reading treats the file as hostile: it reads only a regular file, and at most
    maxArchiveBytes of it, refuses anything that is not a ZIP archive and an entry that
    declares or inflates to more than maxEntryBytes, and passes the text through the state
    document's checks for untrusted text. Nothing in an archive ever names a path on disk. */
class VoPresetArchive
{
public:
    /** A state document is a few kilobytes; anything above this is not one. */
    static constexpr int maxEntryBytes = 1 << 20;

    /** The whole archive is read into memory, so it is bounded too. */
    static constexpr int maxArchiveBytes = 2 * maxEntryBytes;

    static constexpr int compressionLevel = 1;

    /** The longest file name, in UTF-8 bytes, that the file systems take. */
    static constexpr int maxFileNameBytes = 255;

    /** The extension of the entry ("<preset name>.vopreset"). */
    static constexpr const char* entryExtension = ".vopreset";

    /** The entry's content: the document as an XML file. */
    static juce::MemoryBlock createEntryContent (const juce::XmlElement& document);

    /** Writes `archive` holding one entry named entryName with the document, replacing an
        existing archive only when the new one is complete. Fails, changing nothing, when
        the archive's name is longer than maxFileNameBytes, the folder is missing or not
        writable, the target is a folder or a read-only file, or a write fails (a full
        disk). */
    static juce::Result write (const juce::File& archive, const juce::String& entryName,
                               const juce::XmlElement& document);

    /** The outer element of the archive's first entry, or nothing when the file cannot be
        read, is not a ZIP archive, has no entry, its entry is too large, damaged or not
        UTF-8, or the text is refused or malformed. The tag is not checked here. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& archive);

    /** True for a regular file or a link to one. Only these are presets: opening a FIFO
        waits for a writer, and a device may never end. */
    static bool isRegularFile (const juce::File& file);

private:
    static juce::Result replaceFileWith (const juce::File& target, const juce::MemoryBlock& bytes);
    static bool readBounded (juce::InputStream& in, juce::MemoryBlock& dest, int maxBytes);
    static bool readRegularFile (const juce::File& file, juce::MemoryBlock& dest, int maxBytes);
};
