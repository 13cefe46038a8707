/*
 * Checks the program's own settings when they share a settings file with the stand-alone wrapper
 * and when they have a file of their own. A test opens a settings object, hands it to the program,
 * uses the getter or setter, and takes it back before the object goes away. Everything happens in
 * a temporary home, so the player's real settings stay out of it.
 */
#include "generators/GlobalSettings.h"
#include "support/TemporaryHome.h"
#include <gtest/gtest.h>

using namespace vexlor;

namespace
{
// A settings file in a temporary home, opened the way the stand-alone wrapper opens its own.
struct GlobalSettings : ::testing::Test
{
    // Must stay above the file, whose path is made from it.
    test::TemporaryHome temporaryHome;
    juce::File file = temporaryHome.home.getChildFile (".config/VEXLOR.settings");

    // Each call reads the file afresh into a new object, which is how the tests stand in for a
    // restart.
    std::unique_ptr<juce::PropertiesFile> open() const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "VEXLOR";
        return std::make_unique<juce::PropertiesFile> (file, options);
    }

    ~GlobalSettings() override { useGlobalSettings (nullptr); }
};
} // namespace

TEST_F (GlobalSettings, loadWithSavedLookIsOnUnlessAReadableFileSaysOtherwise)
{
    struct Case
    {
        const char* what;
        // Without a value there is no file at all, which is not the same as a file that cannot be
        // read.
        std::optional<const char*> content;
        bool expected;
    };
    const Case cases[] = {
        { "no file", std::nullopt, true },
        { "not a settings file", "\x01\x02 garbage", true },
        { "no such key", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"windowX\" val=\"3\"/></PROPERTIES>", true },
        { "stored off", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"loadWithSavedLook\" val=\"0\"/></PROPERTIES>", false },
    };

    for (const auto& c : cases)
    {
        file.deleteFile();
        if (c.content)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText (*c.content));
        }

        // Opened only now, because the object reads the file when it is made.
        const auto settings = open();
        useGlobalSettings (settings.get());
        EXPECT_EQ (getLoadWithSavedLook(), c.expected) << c.what;
        // Taken back before the settings object ends with this round of the loop.
        useGlobalSettings (nullptr);
    }
}

// One settings object holds both the wrapper's keys and the program's: turning the look off is on
// disk at once, keeps the wrapper's audio and MIDI setup, and is still off after a restart.
TEST_F (GlobalSettings, theChoiceIsSavedAtOnceBesideTheWrappersOwnKeys)
{
    {
        // The check on disk has to come while this object lives: a PropertiesFile saves pending
        // changes when it is destroyed, which would hide a choice not saved at once.
        const auto wrapperSettings = open();
        juce::XmlElement audioSetup ("DEVICESETUP");
        audioSetup.setAttribute ("deviceType", "ALSA");
        audioSetup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keystation");
        wrapperSettings->setValue ("audioSetup", &audioSetup);
        wrapperSettings->setValue ("filterState", "c3RhdGU=");

        useGlobalSettings (wrapperSettings.get());
        setLoadWithSavedLook (false);

        // Not waiting for the wrapper's next save: the file already holds everything.
        const auto onDisk = juce::parseXML (file);
        ASSERT_NE (onDisk, nullptr);
        const auto text = onDisk->toString();
        EXPECT_TRUE (text.contains ("name=\"loadWithSavedLook\" val=\"0\"")) << text;
        EXPECT_TRUE (text.contains ("Keystation"));
        EXPECT_TRUE (text.contains ("c3RhdGU="));
        useGlobalSettings (nullptr);
    }

    const auto restarted = open();
    useGlobalSettings (restarted.get());
    EXPECT_FALSE (getLoadWithSavedLook());
    EXPECT_EQ (restarted->getXmlValue ("audioSetup")->getChildByName ("MIDIINPUT")->getStringAttribute ("name"), "Keystation");
    EXPECT_EQ (restarted->getValue ("filterState"), "c3RhdGU=");

    setLoadWithSavedLook (true);
    // Read through a new object with a default of false, so a choice that never reached the disk
    // fails here.
    EXPECT_TRUE (open()->getBoolValue ("loadWithSavedLook", false));
}

TEST_F (GlobalSettings, withoutTheWrapperTheProgramKeepsAFileOfItsOwnBesideTheWrappers)
{
    // No settings object has been handed over here, so the program has to find a place for its own
    // file.
    const auto own = createGlobalSettingsFile();
    EXPECT_TRUE (own->getFile().isAChildOf (temporaryHome.home));
    EXPECT_EQ (own->getFile().getFileName(), "VEXLOR.settings");
    EXPECT_NE (own->getFile(), file) << "never a second writer on the wrapper's file";
}
