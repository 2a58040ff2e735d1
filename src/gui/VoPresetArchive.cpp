#include "VoPresetArchive.h"
#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "processor/VoStateText.h"

namespace
{
    /** A file whose write permissions are all cleared was marked read-only by its owner;
        renaming over it would succeed, so it is checked here (also when running as root,
        whom the framework's access check always lets write). */
    bool isMarkedReadOnly (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
                && ((info.st_mode & 0222) == 0 || ! file.hasWriteAccess());
    }

    /** Reads until `read` gives 0 (the end) or a negative count (an error), taking in at
        most maxBytes; false on an error or when there is more. */
    template <typename Read>
    bool readAllBounded (Read&& read, juce::MemoryBlock& dest, int maxBytes)
    {
        juce::MemoryOutputStream out (dest, false);
        char buffer[8192];

        for (;;)
        {
            const auto got = (juce::int64) read (buffer, (int) sizeof (buffer));

            if (got <= 0)
                return got == 0;

            if ((juce::int64) out.getDataSize() + got > maxBytes)
                return false;

            out.write (buffer, (size_t) got);
        }
    }
}

juce::MemoryBlock VoPresetArchive::createEntryContent (const juce::XmlElement& document)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    juce::MemoryOutputStream out;
    document.writeTo (out, format);
    return out.getMemoryBlock();
}

juce::Result VoPresetArchive::write (const juce::File& archive, const juce::String& entryName,
                                     const juce::XmlElement& document)
{
    const auto content = createEntryContent (document);

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (content, false), compressionLevel,
                      entryName, juce::Time::getCurrentTime());

    juce::MemoryOutputStream zipped;

    if (! builder.writeToStream (zipped, nullptr))
        return juce::Result::fail ("The preset archive could not be built.");

    return replaceFileWith (archive, zipped.getMemoryBlock());
}

juce::Result VoPresetArchive::replaceFileWith (const juce::File& target, const juce::MemoryBlock& bytes)
{
    const auto folder = target.getParentDirectory();

    // Checked first: the system's own error would only say that some name was too long.
    if ((int) target.getFileName().getNumBytesAsUTF8() > maxFileNameBytes)
        return juce::Result::fail ("The name " + target.getFileName() + " is too long for a file (at most "
                                   + juce::String (maxFileNameBytes) + " bytes); choose a shorter preset name.");

    if (! folder.isDirectory())
        return juce::Result::fail ("The folder " + folder.getFullPathName() + " does not exist.");

    if (target.isDirectory())
        return juce::Result::fail (target.getFullPathName() + " is a folder.");

    if (target.existsAsFile() && isMarkedReadOnly (target))
        return juce::Result::fail (target.getFullPathName() + " is read-only.");

    // Hidden and without the archive's extension, so that a leftover after a crash is
    // never listed as a preset, and short whatever the preset's name. The random part
    // keeps two savers apart.
    const auto temporary = folder.getChildFile (".vopreset-"
                                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                + ".tmp");
    juce::Result result = juce::Result::ok();

    {
        juce::FileOutputStream out (temporary, 16384);

        if (out.failedToOpen())
            return juce::Result::fail ("The folder " + folder.getFullPathName() + " is not writable ("
                                       + out.getStatus().getErrorMessage() + ").");

        out.write (bytes.getData(), bytes.getSize());
        out.flush();
        result = out.getStatus();
    }

    // The stream reports no short write (a full disk), so the size on disk decides.
    if (result.wasOk() && temporary.getSize() != (juce::int64) bytes.getSize())
        result = juce::Result::fail ("Not every byte could be written (is the disk full?).");

    if (result.wasOk())
    {
        // rename() replaces the target in one step: it is either the old or the new file.
        std::error_code error;
        std::filesystem::rename (temporary.getFullPathName().toStdString(),
                                 target.getFullPathName().toStdString(), error);

        if (! error)
            return result;

        result = juce::Result::fail (juce::String (error.message()));
    }

    temporary.deleteFile();
    return juce::Result::fail ("Could not write " + target.getFullPathName() + ": " + result.getErrorMessage());
}

bool VoPresetArchive::readBounded (juce::InputStream& in, juce::MemoryBlock& dest, int maxBytes)
{
    // A stream that fails reads as ended; the archive's own checks then refuse it.
    return readAllBounded ([&in] (char* buffer, int size) { return juce::jmax (0, in.read (buffer, size)); },
                           dest, maxBytes);
}

bool VoPresetArchive::isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool VoPresetArchive::readRegularFile (const juce::File& file, juce::MemoryBlock& dest, int maxBytes)
{
    // Opened without waiting and checked on the open file itself: a FIFO put in the
    // file's place after any earlier check must not block the editor.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};
    const bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
                    && readAllBounded ([fd] (char* buffer, int size)
                                       {
                                           auto got = ::read (fd, buffer, (size_t) size);
                                           while (got < 0 && errno == EINTR)
                                               got = ::read (fd, buffer, (size_t) size);
                                           return got;
                                       },
                                       dest, maxBytes);

    ::close (fd);
    return ok;
}

std::unique_ptr<juce::XmlElement> VoPresetArchive::read (const juce::File& archive)
{
    juce::MemoryBlock data;

    if (! readRegularFile (archive, data, maxArchiveBytes))
        return {};

    // A ZIP archive opens with a local file header.
    if (data.getSize() < 4 || juce::ByteOrder::littleEndianInt (data.getData()) != 0x04034b50)
        return {};

    juce::ZipFile zip (new juce::MemoryInputStream (data, false), true);
    const auto* entry = zip.getEntry (0);

    if (entry == nullptr || entry->uncompressedSize > maxEntryBytes)
        return {};

    juce::MemoryBlock text;
    {
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));

        // The declared size may lie: inflating stops at the bound, and a shorter or longer
        // result than declared means a damaged archive.
        if (in == nullptr || ! readBounded (*in, text, maxEntryBytes)
             || (juce::int64) text.getSize() != entry->uncompressedSize)
            return {};
    }

    const auto* chars = static_cast<const char*> (text.getData());

    if (! juce::CharPointer_UTF8::isValidString (chars, (int) text.getSize()))
        return {};

    return VoStateText::parseText (juce::String::fromUTF8 (chars, (int) text.getSize()));
}
