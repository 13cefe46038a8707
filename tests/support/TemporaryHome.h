#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace vexlor::test
{
// Points HOME and the XDG folders at a fresh folder for the length of a test, so the documents
// folder, the settings and everything saved under them live in a temporary tree; restores the
// environment afterwards.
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
        point ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents"));
    }

    ~TemporaryHome()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->second)
                setenv (it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv (it->first.c_str());
        }
        home.deleteRecursively();
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;

    void point (const char* name, const juce::File& location)
    {
        const char* old = std::getenv (name);
        saved.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        setenv (name, location.getFullPathName().toRawUTF8(), 1);
    }
};
} // namespace vexlor::test
