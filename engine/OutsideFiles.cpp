#include "engine/OutsideFiles.h"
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

#if ! JUCE_WINDOWS
std::optional<juce::MemoryBlock> readFileStart (const juce::File& file, size_t largest, size_t bytesToRead)
{
    // Opening can be an action of its own for a device, so its kind is known first; then the file
    // is opened without waiting for a writer and checked again, in case another took its place.
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat before {};
    if (file == juce::File() || ::stat (path, &before) != 0 || ! S_ISREG (before.st_mode) || (juce::uint64) before.st_size > largest)
        return std::nullopt;

    const int descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;

    struct stat opened {};
    std::optional<juce::MemoryBlock> bytes;
    if (::fstat (descriptor, &opened) == 0 && S_ISREG (opened.st_mode) && opened.st_dev == before.st_dev
        && opened.st_ino == before.st_ino && (juce::uint64) opened.st_size <= largest)
    {
        // A file that grows meanwhile is read as far as it was when it was checked.
        const auto wanted = std::min ((size_t) opened.st_size, bytesToRead);
        juce::MemoryBlock block (wanted);
        size_t done = 0;
        while (done < wanted)
        {
            const auto got = ::read (descriptor, static_cast<char*> (block.getData()) + done, wanted - done);
            if (got <= 0)
                break;
            done += (size_t) got;
        }

        block.setSize (done);
        bytes = std::move (block);
    }

    ::close (descriptor);
    return bytes;
}
#else
std::optional<juce::MemoryBlock> readFileStart (const juce::File& file, size_t largest, size_t bytesToRead)
{
    if (! file.existsAsFile() || (juce::uint64) file.getSize() > largest)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock block;
    in.readIntoMemoryBlock (block, (ssize_t) std::min ((size_t) file.getSize(), bytesToRead));
    return block;
}
#endif

std::optional<juce::String> readTextFile (const juce::File& file, size_t largest)
{
    const auto bytes = readFileStart (file, largest, largest);
    if (! bytes)
        return std::nullopt;

    return textFromUtf8 (bytes->getData(), bytes->getSize());
}

juce::Result writeFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write)
{
    if (file == juce::File())
        return juce::Result::fail ("no file name");

    // The system would only say that the file exists.
    const auto folder = file.getParentDirectory();
    if (folder.existsAsFile())
        return juce::Result::fail ("\"" + folder.getFileName() + "\" is a file, not a folder");
    if (const auto made = folder.createDirectory(); made.failed())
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
