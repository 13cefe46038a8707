#include "generators/GlobalSettings.h"

#if JucePlugin_Build_Standalone
 #include <juce_audio_plugin_client/juce_audio_plugin_client.h>
 #include <juce_audio_utils/juce_audio_utils.h>
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace vexlor
{
namespace
{
juce::PropertySet* chosenSettings = nullptr;

bool runsAsStandalone()
{
   #if JucePlugin_Build_Standalone
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
   #else
    return false;
   #endif
}

juce::PropertySet* wrapperSettings()
{
   #if JucePlugin_Build_Standalone
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        return holder->settings.get();
   #endif
    return nullptr;
}
} // namespace

std::unique_ptr<juce::PropertiesFile> createGlobalSettingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VEXLOR";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config/VEXLOR";
   #else
    options.folderName = "VEXLOR";
   #endif
    return std::make_unique<juce::PropertiesFile> (options);
}

void useGlobalSettings (juce::PropertySet* settings)
{
    chosenSettings = settings;
}

juce::PropertySet& getGlobalSettings()
{
    if (chosenSettings != nullptr)
        return *chosenSettings;

    if (auto* settings = wrapperSettings())
        return *settings;

    // Inside the stand-alone application a file of our own could be the wrapper's file under a
    // second writer; until the wrapper's window exists the settings are kept in memory only.
    if (runsAsStandalone())
    {
        static juce::PropertySet untilTheWindowExists;
        return untilTheWindowExists;
    }

    static const auto ownFile = createGlobalSettingsFile();
    return *ownFile;
}

bool getLoadWithSavedLook()
{
    return getGlobalSettings().getBoolValue ("loadWithSavedLook", true);
}

void setLoadWithSavedLook (bool withSavedLook)
{
    auto& settings = getGlobalSettings();
    settings.setValue ("loadWithSavedLook", withSavedLook);

    if (auto* file = dynamic_cast<juce::PropertiesFile*> (&settings))
        file->saveIfNeeded();
}
} // namespace vexlor
