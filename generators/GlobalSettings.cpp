#include "generators/GlobalSettings.h"
#include "engine/OutsideFiles.h"
#include "engine/OutsideNumbers.h"
#include "engine/StateXml.h"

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

// Whether JUCE's readers can read every number an element and those inside it hold: the wrapper
// reads its window position and the audio set-up's rates and sizes with them.
bool numbersWithinJuceReach (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! outside::isWithinJuceReach (element.getAttributeValue (i)))
            return false;

    for (auto* child : element.getChildIterator())
        if (! numbersWithinJuceReach (*child))
            return false;
    return true;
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

bool isReadableSettingsText (const juce::String& text)
{
    // The settings hold a saved state (base64, a third larger than the state, which is about
    // 1.2 MB at most) and a few short keys: the state's bounds fit them too.
    const auto xml = stateXml::parseText (text);
    if (xml == nullptr || ! numbersWithinJuceReach (*xml))
        return false;

    // A value that holds XML is parsed again when it is read (the wrapper's audio set-up) and
    // when the file is saved, so it must stay within the same bounds, and so must its numbers.
    for (auto* value : xml->getChildIterator())
    {
        const auto& stored = value->getStringAttribute ("val");
        if (! stored.containsChar ('<'))
            continue;
        if (! stateXml::staysWithinBounds (stored.toRawUTF8()))
            return false;
        if (const auto inner = juce::parseXML (stored); inner != nullptr && ! numbersWithinJuceReach (*inner))
            return false;
    }

    return true;
}

juce::File setAsideUnreadableSettings (const juce::File& file)
{
    if (! file.exists())
        return {};

    if (juce::String text; outside::readTextFile (file, stateXml::maxStateBytes, text).wasOk() && isReadableSettingsText (text))
        return {};

    const auto aside = file.getSiblingFile (file.getFileName() + ".bad").getNonexistentSibling (false);
    return file.moveFileTo (aside) ? aside : juce::File();
}

juce::PropertiesFile::Options standaloneSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VEXLOR";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
   #endif
    return options;
}

std::unique_ptr<juce::PropertiesFile> createGlobalSettingsFile()
{
    auto options = standaloneSettingsOptions();
    options.filenameSuffix = "settings";
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config/VEXLOR";
   #else
    options.folderName = "VEXLOR";
   #endif
    setAsideUnreadableSettings (options.getDefaultFile());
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
    const auto& settings = getGlobalSettings();
    return ! settings.containsKey ("loadWithSavedLook") || outside::storedBool (settings.getValue ("loadWithSavedLook"));
}

void setLoadWithSavedLook (bool withSavedLook)
{
    auto& settings = getGlobalSettings();
    settings.setValue ("loadWithSavedLook", withSavedLook);

    if (auto* file = dynamic_cast<juce::PropertiesFile*> (&settings))
        file->saveIfNeeded();
}
} // namespace vexlor
