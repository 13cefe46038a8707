#include "engine/OutsideFiles.h"
#include <cerrno>
#include <cstring>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace vexlor::outside
{
bool isValidUtf8 (const char* bytes, size_t length)
{
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, length)))
        length = (size_t) (zero - bytes);

    return length <= (size_t) std::numeric_limits<int>::max() && juce::CharPointer_UTF8::isValidString (bytes, (int) length);
}

bool isValidText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return isValidUtf8 (raw, std::strlen (raw));
}

std::optional<juce::String> textFromUtf8 (const void* bytes, size_t length)
{
    const auto* text = static_cast<const char*> (bytes);
    if (length == 0)
        return juce::String();
    if (! isValidUtf8 (text, length))
        return std::nullopt;

    return juce::String::fromUTF8 (text, (int) ::strnlen (text, length));
}

namespace
{
// A bound in the player's words: "64 KB", "8 MB".
juce::String sizeInWords (size_t bytes)
{
    return bytes >= (1 << 20) ? juce::String ((juce::int64) (bytes >> 20)) + " MB" : juce::String ((juce::int64) (bytes >> 10)) + " KB";
}

juce::Result tooLarge (size_t largest)
{
    return juce::Result::fail ("it is larger than " + sizeInWords (largest));
}
} // namespace

#if ! JUCE_WINDOWS
ssize_t (*systemRead) (int, void*, size_t) = ::read;

namespace
{
juce::Result checkKindAndSize (const struct stat& status, size_t largest)
{
    if (S_ISDIR (status.st_mode))
        return juce::Result::fail ("it is a folder");
    if (! S_ISREG (status.st_mode))
        return juce::Result::fail ("it is not a plain file");
    if ((juce::uint64) status.st_size > largest)
        return tooLarge (largest);
    return juce::Result::ok();
}

juce::Result checkPath (const char* path, size_t largest, struct stat& status)
{
    if (::stat (path, &status) != 0)
        return juce::Result::fail (errno == ENOENT ? "it is not there" : "it cannot be reached (" + juce::String (std::strerror (errno)) + ")");
    return checkKindAndSize (status, largest);
}

// Reads up to `wanted` bytes from the descriptor, through reads the system interrupted (but not
// through endless interruptions); how many it got before the file ended or a read failed.
size_t readUpTo (int descriptor, char* into, size_t wanted)
{
    size_t done = 0;
    for (int interruptionsInARow = 0; done < wanted;)
    {
        const auto got = systemRead (descriptor, into + done, wanted - done);
        if (got > 0)
        {
            done += (size_t) got;
            interruptionsInARow = 0;
        }
        else if (! (got < 0 && (errno == EINTR || errno == EAGAIN) && ++interruptionsInARow < 100))
        {
            break;
        }
    }
    return done;
}

juce::Result readBytes (const juce::File& file, size_t largest, size_t bytesToRead, juce::MemoryBlock& bytes)
{
    if (file == juce::File())
        return juce::Result::fail ("it is not there");

    // Opening can be an action of its own for a device, so its kind is known first; then the file
    // is opened without waiting for a writer and checked again, in case another took its place. A
    // read that stops short of the size the open file had is tried afresh: a network home can break
    // a read off, and a file being replaced can change its size under it.
    const auto* path = file.getFullPathName().toRawUTF8();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        struct stat before {};
        if (const auto checked = checkPath (path, largest, before); checked.failed())
            return checked;

        const int descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return juce::Result::fail ("it cannot be opened (" + juce::String (std::strerror (errno)) + ")");

        struct stat opened {};
        auto checked = ::fstat (descriptor, &opened) == 0 ? checkKindAndSize (opened, largest) : juce::Result::fail ("it cannot be opened");
        if (checked.wasOk() && (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino))
            checked = juce::Result::fail ("it was replaced while it was opened");

        size_t wanted = 0, done = 0;
        if (checked.wasOk())
        {
            wanted = std::min ((size_t) opened.st_size, bytesToRead);
            bytes.setSize (wanted);
            done = readUpTo (descriptor, static_cast<char*> (bytes.getData()), wanted);
        }
        ::close (descriptor);

        if (checked.failed())
            return checked;
        if (done == wanted)
            return juce::Result::ok();
    }

    bytes.reset();
    return juce::Result::fail ("it could not be read to its end");
}
} // namespace

juce::Result checkFileToRead (const juce::File& file, size_t largest)
{
    struct stat status {};
    return file == juce::File() ? juce::Result::fail ("it is not there") : checkPath (file.getFullPathName().toRawUTF8(), largest, status);
}
#else
juce::Result checkFileToRead (const juce::File& file, size_t largest)
{
    if (file.isDirectory())
        return juce::Result::fail ("it is a folder");
    if (! file.existsAsFile())
        return juce::Result::fail ("it is not there");
    if ((juce::uint64) file.getSize() > largest)
        return tooLarge (largest);
    return juce::Result::ok();
}

namespace
{
juce::Result readBytes (const juce::File& file, size_t largest, size_t bytesToRead, juce::MemoryBlock& bytes)
{
    if (const auto checked = checkFileToRead (file, largest); checked.failed())
        return checked;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return juce::Result::fail ("it cannot be opened");

    const auto wanted = std::min ((size_t) file.getSize(), bytesToRead);
    bytes.reset();
    if ((size_t) in.readIntoMemoryBlock (bytes, (ssize_t) wanted) != wanted)
        return juce::Result::fail ("it could not be read to its end");
    return juce::Result::ok();
}
} // namespace
#endif

std::optional<juce::MemoryBlock> readFileStart (const juce::File& file, size_t largest, size_t bytesToRead)
{
    juce::MemoryBlock bytes;
    if (readBytes (file, largest, bytesToRead, bytes).failed())
        return std::nullopt;
    return bytes;
}

juce::Result readTextFile (const juce::File& file, size_t largest, juce::String& text)
{
    juce::MemoryBlock bytes;
    if (const auto read = readBytes (file, largest, largest, bytes); read.failed())
        return read;

    const auto decoded = textFromUtf8 (bytes.getData(), bytes.getSize());
    if (! decoded)
        return juce::Result::fail ("it holds bytes that are not text");

    text = *decoded;
    return juce::Result::ok();
}

juce::Result makeFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return juce::Result::fail ("no folder name");

    // The system would only say that a file exists: the first thing on the way that is there must
    // be a folder.
    for (auto above = folder; ! above.isRoot(); above = above.getParentDirectory())
        if (above.exists() || above.isSymbolicLink())
        {
            if (! above.isDirectory())
                return juce::Result::fail ("\"" + above.getFileName() + "\" is a file, not a folder");
            break;
        }

    return folder.createDirectory();
}

juce::Result writeFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write)
{
    if (file == juce::File())
        return juce::Result::fail ("no file name");

    if (const auto made = makeFolder (file.getParentDirectory()); made.failed())
        return made;

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return out.getStatus();

        write (out);
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    // One attempt: JUCE's own replacement tries five times with pauses before it gives up.
    if (! temporary.getFile().replaceFileIn (file))
        return juce::Result::fail (file.isDirectory() ? "a folder has that name" : "the file could not be replaced");

    return juce::Result::ok();
}
} // namespace vexlor::outside
