// libFuzzer harness for the settings file: whatever it holds, the check the application makes
// before the stand-alone wrapper opens it either sets it aside or leaves a file that the wrapper
// reads as it does at start (its state, its audio set-up), that the program reads its own key from,
// and that saves again. Each input is written as the settings file of a temporary folder.

#include "bench/FuzzSupport.h"
#include "generators/GlobalSettings.h"

using namespace vexlor;

namespace
{
juce::String settingsText (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

// A settings file as the wrapper writes it, and the hostile shapes: nesting deep in the file and
// deep inside a value that holds XML, the binary and compressed forms JUCE's reader also takes,
// bytes that are not UTF-8, an audio set-up that is no XML, numbers beyond JUCE's readers.
fuzz::Seeds seeds()
{
    juce::MemoryBlock state;
    fuzz::processor().getStateInformation (state);
    const auto audioSetup = "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Out\">"
                            "<MIDIINPUT name=\"Keys\" identifier=\"keys-1\"/></DEVICESETUP></VALUE>\n";
    const auto written = settingsText (audioSetup + juce::String ("<VALUE name=\"filterState\" val=\"") + state.toBase64Encoding()
                                       + "\"/>\n<VALUE name=\"loadWithSavedLook\" val=\"0\"/>\n<VALUE name=\"windowX\" val=\"10\"/>\n");

    return {
        { "written", fuzz::bytesOf (written) },
        { "nested", fuzz::bytesOf (settingsText (juce::String::repeatedString ("<a>", 20000) + juce::String::repeatedString ("</a>", 20000))) },
        { "nested-in-a-value", fuzz::bytesOf (settingsText ("<VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 20000) + "\"/>")) },
        { "binary", fuzz::rawBytes ("PROP\x02\x00\x00\x00\x03\x00\x00\x00key") },
        { "compressed", fuzz::rawBytes ("CPRP\x1f\x8b\x08\x00") },
        { "invalid-utf8", fuzz::rawBytes ("<PROPERTIES><VALUE name=\"loadWithSavedLook\" val=\"\xF9\"/></PROPERTIES>") },
        { "audio-setup-no-xml", fuzz::bytesOf (settingsText ("<VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP\"/>")) },
        { "long-exponents", fuzz::bytesOf (settingsText ("<VALUE name=\"audioSetup\"><DEVICESETUP audioDeviceRate=\"1e2147483648\" "
                                                         "audioDeviceBufferSize=\"512\"/></VALUE>\n<VALUE name=\"windowX\" val=\"-2147483648\"/>\n"
                                                         "<VALUE name=\"loadWithSavedLook\" val=\"1e99999999999\"/>\n")) },
    };
}

juce::File settingsFolder()
{
    static const auto folder = juce::File::createTempFile ("settings");
    return folder;
}
} // namespace

KZTA_FUZZ_SEEDS (seeds)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    settingsFolder().deleteRecursively();
    settingsFolder().createDirectory();
    const auto file = settingsFolder().getChildFile ("VEXLOR.settings");
    if (! file.replaceWithData (data, size))
        return 0;

    setAsideUnreadableSettings (file);

    // What the wrapper reads at start, its numbers with JUCE's own readers, and the program's own
    // key, read and saved as the toggle does.
    juce::PropertiesFile settings (file, standaloneSettingsOptions());
    if (const auto audioSetup = settings.getXmlValue ("audioSetup"))
    {
        audioSetup->getIntAttribute ("audioDeviceBufferSize");
        audioSetup->getDoubleAttribute ("audioDeviceRate");
    }
    settings.getIntValue ("windowX");
    settings.getIntValue ("windowY");
    settings.getBoolValue ("shouldMuteInput", true);
    juce::MemoryBlock state;
    if (state.fromBase64Encoding (settings.getValue ("filterState")) && state.getSize() > 0)
        fuzz::processor().setStateInformation (state.getData(), (int) state.getSize());

    useGlobalSettings (&settings);
    setLoadWithSavedLook (! getLoadWithSavedLook());
    useGlobalSettings (nullptr);

    fuzz::expectFinitePlaying();
    return 0;
}
