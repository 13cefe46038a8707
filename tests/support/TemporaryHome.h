#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::test
{
// Points HOME and the XDG folders at a fresh folder for the length of a test, so the documents
// folder and everything saved under it live in a temporary tree; restores them afterwards.
struct TemporaryHome
{
    juce::TemporaryFile folder { "", juce::TemporaryFile::useHiddenFile };
    juce::File home = folder.getFile();

    TemporaryHome()
    {
        home.createDirectory();
        point ("HOME", home);
        point ("XDG_CONFIG_HOME", home.getChildFile (".config"));
        point ("XDG_DATA_HOME", home.getChildFile (".local/share"));
        point ("XDG_CACHE_HOME", home.getChildFile (".cache"));
    }

    ~TemporaryHome()
    {
        for (auto it = previous.rbegin(); it != previous.rend(); ++it)
        {
            if (it->second)
                setenv (it->first, it->second->c_str(), 1);
            else
                unsetenv (it->first);
        }
        home.deleteRecursively();
    }

private:
    void point (const char* variable, const juce::File& value)
    {
        const char* old = std::getenv (variable);
        previous.emplace_back (variable, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        setenv (variable, value.getFullPathName().toRawUTF8(), 1);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> previous;
};
} // namespace vexlor::test
