#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone && JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP

 #include "editor/VexlorEditor.h"
 #include "generators/GlobalSettings.h"
 #include <juce_audio_plugin_client/juce_audio_plugin_client.h>
 #include <juce_audio_utils/juce_audio_utils.h>
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The stand-alone application: JUCE's own stand-alone application in every respect, but for the
// settings file, which is checked before the wrapper opens it. JUCE's reader would hang on a pipe
// and overflow its stack on deeply nested XML before any of the program's code runs, on every
// start; such a file is moved aside and the program starts with its defaults.
class VexlorStandaloneApp : public juce::JUCEApplication
{
public:
    VexlorStandaloneApp()
    {
        const auto options = vexlor::standaloneSettingsOptions();
        appProperties.setStorageParameters (options);
        settingsFile = options.getDefaultFile();
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        vexlor::setAsideUnreadableSettings (settingsFile);

       #ifdef JucePlugin_PreferredChannelConfigurations
        juce::StandalonePluginHolder::PluginInOuts channels[] = { JucePlugin_PreferredChannelConfigurations };
        const juce::Array<juce::StandalonePluginHolder::PluginInOuts> channelConfigurations (channels, juce::numElementsInArray (channels));
       #else
        const juce::Array<juce::StandalonePluginHolder::PluginInOuts> channelConfigurations;
       #endif

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(), false, juce::String(), nullptr, channelConfigurations);

       #if JUCE_STANDALONE_FILTER_WINDOW_USE_KIOSK_MODE
        juce::Desktop::getInstance().setKioskModeComponent (mainWindow.get(), false);
       #endif

        mainWindow->setVisible (true);

        // The wrapper places its window (in the middle of the display, or where it was last) before
        // the window takes its border: a window as high as the display reached past its bottom.
        if (auto* editor = dynamic_cast<VexlorEditor*> (mainWindow->getAudioProcessor()->getActiveEditor()))
            editor->keepWindowOnItsDisplay();
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // A modal box still open is closed first; the quit is asked again once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    juce::ApplicationProperties appProperties;
    juce::File settingsFile;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};

START_JUCE_APPLICATION (VexlorStandaloneApp)

#endif
