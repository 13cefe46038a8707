#include "engine/OutsideFiles.h"
#include "generators/GlobalSettings.h"
#include "generators/ModulePresets.h"
#include "generators/ModuleText.h"
#include "generators/Morpher.h"
#include "generators/ProgramSlots.h"
#include "support/LibraryFixture.h"
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexlor;

namespace
{
// Files and texts as a hostile user, another program on the desktop or a damaged disk leave them,
// met by every reader and writer of the player's files: the lists that offer them (the preset
// menu's, the library's, the slot menu's), the presets the preset buttons read twice a second, the
// patch library's hints and loads, a program slot, pasted text, the settings file and the saves.
struct HostileFiles : test::LibraryFixture
{
    juce::File oscPresets = getModulePresetFolder ("osc");
    juce::File myPatches = patches.getChildFile ("My Patches");
    juce::File settingsFile = createGlobalSettingsFile()->getFile();

    // The player's own work, which no case may touch: the knobs, a preset and a patch of theirs.
    juce::File keptPreset = oscPresets.getChildFile ("Keep.txt");
    juce::File keptPatch = patches.getChildFile ("Melodic/Keep.k500v");

    void SetUp() override
    {
        setParameter ("osc1.timbre", 6.5f);
        ASSERT_TRUE (writeModulePreset ("osc", "Keep", processor->getModuleParameterValues ("osc2")));
        ASSERT_TRUE (saveRunningPatch (*processor, "Melodic", "Keep"));
    }

    juce::String playersWork() { return stateText (*processor) + keptPreset.loadFileAsString() + keptPatch.loadFileAsString(); }

    static juce::File pipe (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
        return file;
    }

    static juce::File linkToADevice (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));
        return file;
    }

    // A file of the given size whose bytes after the text are a hole: no disk space is used.
    static juce::File ofSize (const juce::File& file, const juce::String& text, juce::int64 bytes)
    {
        EXPECT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText (text));
        EXPECT_EQ (truncate (file.getFullPathName().toRawUTF8(), bytes), 0);
        return file;
    }

    static juce::File withBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        EXPECT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Every reader of a preset file: the list (which offers only what a read would not refuse by
    // kind and size), the name the button shows, and the preset applied to osc1, refused with the
    // reason the player is told.
    void readPreset (const juce::String& name, const juce::String& reason, bool listed = false)
    {
        EXPECT_EQ (listModulePresets ("osc").contains (name), listed) << name;
        ModuleSettings knobs;
        EXPECT_EQ (readModulePreset ("osc", name, knobs).getErrorMessage(), reason) << name;
        EXPECT_TRUE (knobs.empty()) << name;
        EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "Custom");
        processor->setModuleParameterValues ("osc1", readModulePreset ("osc", name));
    }

    // Every reader of a library patch file: the library's and the slot menu's lists, the hint,
    // reading, loading, and a program slot given the file, which says so once and empties itself.
    void readPatch (const juce::File& file, const juce::String& reason, bool listed = false)
    {
        const auto name = file.getFileNameWithoutExtension();
        EXPECT_EQ (listPatchFiles (file.getParentDirectory().getFileName()).contains (file), listed) << name;
        EXPECT_EQ (buildSlotMenu (0).libraryFiles.contains (file), listed) << name;
        EXPECT_EQ (readPatchFileRoot (file), nullptr) << name;
        std::unique_ptr<juce::XmlElement> xml;
        EXPECT_EQ (readPatchFile (file, xml).getErrorMessage(), reason) << name;
        EXPECT_EQ (xml, nullptr) << name;
        EXPECT_EQ (loadLibraryPatch (*processor, file, {}).getErrorMessage(), reason) << name;

        auto& morpher = processor->getMorpher();
        storeProgramSlot (*processor, 7, "l:" + file.getFullPathName());
        morpher.loadSlot (7);
        EXPECT_EQ (morpher.unreadSlots, juce::StringArray ("Slot 8 holds \"" + name + "\", which could not be read: " + reason
                                                           + ". It rolls a fresh patch on its next visit."));
        EXPECT_EQ (state()[programSlotKey (7)].toString(), "");
        morpher.unreadSlots.clear();
        state().removeProperty (programSlotKey (7), nullptr);
    }

    // Opens the settings as the program does, after the check: true when the file was moved aside,
    // holding the given bytes when it is a regular file, and the settings read as their defaults.
    bool settingsSetAside (std::optional<juce::MemoryBlock> bytes)
    {
        const auto aside = setAsideUnreadableSettings (settingsFile);
        juce::MemoryBlock kept;
        const bool keptAsItWas = bytes ? aside.loadFileAsData (kept) && kept == *bytes : aside.exists() || aside.isSymbolicLink();
        const bool defaults = createGlobalSettingsFile()->getAllProperties().size() == 0;
        aside.deleteFile();
        return aside == settingsFile.getSiblingFile ("VEXLOR.settings.bad") && keptAsItWas && defaults && ! settingsFile.exists();
    }
};

juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// The bytes of a literal as they stand, for bytes that are no UTF-8.
template <size_t length>
juce::MemoryBlock rawBytes (const char (&text)[length]) { return { text, length - 1 }; }

juce::String settingsText (const juce::String& values) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values + "</PROPERTIES>"; }
} // namespace

// One row per kind of hostile input. Each returns (a pipe opened for reading would never return),
// crashes nothing, changes nothing the player made, and where a save was refused, says why.
TEST_F (HostileFiles, everyReaderAndWriterRefusesThemCleanly)
{
    const auto emoji = juce::String::repeatedString (juce::String::charToString (0x1f3b9), 100);
    const juce::String dots = "a name of dots alone names no file";

    struct Case
    {
        const char* what;
        std::function<juce::StringArray()> meet; // what each refused save said
        juce::StringArray said {};
    };
    // A file that is no regular file, made in the place of a preset, a patch and the settings.
    const auto inEveryPlace = [&] (const std::function<juce::File (const juce::File&)>& make, const juce::String& name)
    {
        readPreset (make (oscPresets.getChildFile (name + ".txt")).getFileNameWithoutExtension(), "it is not a plain file");
        readPatch (make (myPatches.getChildFile (name + ".k500v")), "it is not a plain file");
        make (settingsFile);
        EXPECT_TRUE (settingsSetAside (std::nullopt)) << "the settings";
        return juce::StringArray();
    };
    const Case cases[] = {
        { "a pipe", [&] { return inEveryPlace (pipe, "My Bass"); } },
        { "a link to a device", [&] { return inEveryPlace (linkToADevice, "Zero"); } },
        { "a huge file", [&]
          {
              readPreset (ofSize (oscPresets.getChildFile ("Huge.txt"), ".timbre=1", 115 << 20).getFileNameWithoutExtension(),
                          "it is larger than 64 KB");
              readPatch (ofSize (myPatches.getChildFile ("Huge.k500v"), "<PARAMS patchIdea='x'/>", 200 << 20), "it is larger than 8 MB");
              return juce::StringArray();
          } },
        { "a long line", [&]
          {
              // Within the preset's bound, and far beyond it on the clipboard.
              withBytes (oscPresets.getChildFile ("Long.txt"), bytesOf (juce::String::repeatedString ("y", 60000) + "=1"));
              EXPECT_TRUE (readModulePreset ("osc", "Long").size() == 1);
              EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "Custom");
              const auto text = "kzta-module:osc\n" + juce::String::repeatedString ("x", 1 << 20) + "=1";
              EXPECT_TRUE (pasteModuleText (*processor, "osc1", text)) << "module text that names no knob";
              return juce::StringArray();
          } },
        { "bytes that are no UTF-8", [&]
          {
              const auto clipboard = juce::String::fromUTF8 ("kzta-module:osc\n\xF9", 17); // as JUCE's X11 clipboard makes it
              EXPECT_FALSE (isModuleTextFor (clipboard, "osc"));
              EXPECT_FALSE (pasteModuleText (*processor, "osc1", clipboard));
              // Only a read finds such bytes: the lists offer the files, and choosing one says why.
              const auto notText = "it holds bytes that are not text";
              readPreset (withBytes (oscPresets.getChildFile ("Broken.txt"), rawBytes (".timbre=3\r\n.sym=\xF9")).getFileNameWithoutExtension(),
                          notText, true);
              readPatch (withBytes (myPatches.getChildFile ("Broken.k500v"), rawBytes ("<PARAMS\xF9/>")), notText, true);
              const auto badSettings = rawBytes ("<PROPERTIES><VALUE name=\"x\" val=\"\xF9\"/></PROPERTIES>");
              withBytes (settingsFile, badSettings);
              EXPECT_TRUE (settingsSetAside (badSettings)) << "the settings";
              return juce::StringArray();
          } },
        { "the names \".\" and \"..\"", [&]
          {
              juce::StringArray said;
              for (auto* name : { ".", ".." })
                  said.addArray ({ writeModulePreset ("osc", name, { { ".timbre", 2.0f } }).getErrorMessage(),
                                   saveRunningPatch (*processor, "My Patches", name).getErrorMessage() });
              withBytes (oscPresets.getChildFile ("..txt"), bytesOf (".timbre=2")); // left by an earlier version
              EXPECT_EQ (listModulePresets ("osc").indexOf ("."), -1) << "a name no reader takes is not offered";
              return said;
          }, { dots, dots, dots, dots } },
        { "reads that are interrupted or broken off", [&]
          {
              // As on a network home: reads interrupted before they get a byte, reads that get a few
              // bytes at a time, and one that stops as if the file ended. Good files read whole.
              const auto expected = readModulePreset ("osc", "Keep");
              std::unique_ptr<juce::XmlElement> patch;
              const auto good = bytesOf (settingsText ("<VALUE name=\"loadWithSavedLook\" val=\"0\"/>"));
              withBytes (settingsFile, good);

              static int reads;
              reads = 0;
              outside::systemRead = [] (int descriptor, void* into, size_t bytes) -> ssize_t
              {
                  if (++reads % 3 == 1)
                  {
                      errno = EINTR;
                      return -1;
                  }
                  return reads == 5 ? 0 : ::read (descriptor, into, std::min (bytes, (size_t) 7));
              };
              EXPECT_TRUE (readModulePreset ("osc", "Keep") == expected);
              EXPECT_EQ (readPatchFile (keptPatch, patch).getErrorMessage(), "");
              EXPECT_TRUE (patch != nullptr && patch->isEquivalentTo (juce::parseXML (keptPatch).get(), false));
              EXPECT_EQ (setAsideUnreadableSettings (settingsFile), juce::File()) << "a good settings file stays";
              EXPECT_FALSE (createGlobalSettingsFile()->getBoolValue ("loadWithSavedLook", true));

              // A file whose reads never reach its end is judged, and says why.
              outside::systemRead = [] (int, void*, size_t) -> ssize_t { return 0; };
              ModuleSettings knobs;
              const auto said = readModulePreset ("osc", "Keep", knobs).getErrorMessage();
              outside::systemRead = ::read;
              settingsFile.deleteFile();
              return juce::StringArray (said);
          }, { "it could not be read to its end" } },
        { "nested settings", [&]
          {
              // Deep in the file, and deep in a value that is read as XML again.
              const auto deep = juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000);
              const auto deepValue = "<VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 300000) + "\"/>";
              for (const auto& text : { settingsText (deep), settingsText (deepValue) })
              {
                  const auto bytes = bytesOf (text);
                  withBytes (settingsFile, bytes);
                  EXPECT_TRUE (settingsSetAside (bytes));
              }
              return juce::StringArray();
          } },
        { "an oversized patch", [&]
          {
              const auto patch = processor->createStateXml()->toString();
              readPatch (ofSize (myPatches.getChildFile ("Large.k500v"), patch, (8 << 20) + 1), "it is larger than 8 MB");
              return juce::StringArray();
          } },
        { "an unwritable folder or name", [&]
          {
              // Root writes anywhere, but no folder where a file is in the way.
              withBytes (getModulePresetFolder ("env"), bytesOf ("in the way"));
              myPatches.deleteRecursively();
              withBytes (myPatches, bytesOf ("in the way"));
              return juce::StringArray { writeModulePreset ("env", "Pluck", { { "1.decay", 0.2f } }).getErrorMessage(),
                                         saveRunningPatch (*processor, "My Patches", "Deep Space").getErrorMessage(),
                                         writeModulePreset ("osc", emoji, { { ".timbre", 2.0f } }).getErrorMessage(),
                                         saveRunningPatch (*processor, "FX", emoji).getErrorMessage() };
          }, { "\"env\" is a file, not a folder", "\"My Patches\" is a file, not a folder", "File name too long", "File name too long" } },
        { "the library's own folders as files", [&]
          {
              // Both roots are moved aside for the row, and back after it.
              const auto presetsRoot = oscPresets.getParentDirectory();
              const auto presetsAside = presetsRoot.getSiblingFile ("presets aside"), patchesAside = patches.getSiblingFile ("patches aside");
              EXPECT_TRUE (presetsRoot.moveFileTo (presetsAside) && patches.moveFileTo (patchesAside));
              withBytes (presetsRoot, bytesOf ("in the way"));
              withBytes (patches, bytesOf ("in the way"));

              EXPECT_TRUE (listModulePresets ("osc").isEmpty());
              EXPECT_TRUE (patchFolders().isEmpty());
              const juce::StringArray said { writeModulePreset ("osc", "Bell", { { ".timbre", 2.0f } }).getErrorMessage(),
                                             saveRunningPatch (*processor, "", "Cannot Save Me").getErrorMessage(),
                                             ensurePatchFolders().getErrorMessage() };

              EXPECT_TRUE (presetsRoot.deleteFile() && patches.deleteFile());
              EXPECT_TRUE (presetsAside.moveFileTo (presetsRoot) && patchesAside.moveFileTo (patches));
              return said;
          }, { "\"Module Presets\" is a file, not a folder", "\"Patches\" is a file, not a folder", "\"Patches\" is a file, not a folder" } },
    };

    // A readable settings file stays where it is, as it was.
    const auto good = bytesOf (settingsText ("<VALUE name=\"audioSetup\"><DEVICESETUP/></VALUE><VALUE name=\"loadWithSavedLook\" val=\"0\"/>"));
    withBytes (settingsFile, good);
    EXPECT_EQ (setAsideUnreadableSettings (settingsFile), juce::File());
    EXPECT_FALSE (createGlobalSettingsFile()->getBoolValue ("loadWithSavedLook", true));
    settingsFile.deleteFile();

    const auto before = playersWork();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.meet(), c.said) << "each refused save says why";
        EXPECT_EQ (playersWork(), before);
        EXPECT_EQ (processor->getUndoHistory().size(), 0);
    }

    for (auto* refused : { ".txt", "...txt" })
        EXPECT_FALSE (oscPresets.getChildFile (refused).exists()) << refused;
    EXPECT_FALSE (getModulePresetFolder ("env").isDirectory());
}

// Numbers with exponents of any length, through every door a number comes in by: pasted module
// text, a module preset, a library patch file and a host's state. Each reads as the plain number it
// stands for reads through the same door: a magnitude beyond any double as "inf" (which the door
// refuses as no setting, or leaves the knob at its default), one below the least as 0.
TEST_F (HostileFiles, aNumberReadsAsItsSizeSaysWhateverItsExponent)
{
    auto* timbre = processor->getParameterState().getParameter ("osc1.timbre");
    const auto timbreThrough = [&] (const juce::String& door, const juce::String& number)
    {
        setParameter ("osc1.timbre", 6.5f);
        if (door == "pasted text")
        {
            EXPECT_TRUE (pasteModuleText (*processor, "osc1", "kzta-module:osc\n.timbre=" + number));
        }
        else if (door == "a module preset")
        {
            withBytes (oscPresets.getChildFile ("Number.txt"), bytesOf (".sym=5\r\n.timbre=" + number));
            processor->setModuleParameterValues ("osc1", readModulePreset ("osc", "Number"));
        }
        else
        {
            auto xml = processor->createStateXml();
            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == "osc1.timbre")
                    child->setAttribute ("value", number);

            if (door == "a patch file")
            {
                const auto file = myPatches.getChildFile ("Number.k500v");
                EXPECT_TRUE (xml->writeTo (file));
                EXPECT_TRUE (loadLibraryPatch (*processor, file, {}));
            }
            else
            {
                juce::MemoryBlock blob;
                juce::AudioProcessor::copyXmlToBinary (*xml, blob);
                processor->setStateInformation (blob.getData(), (int) blob.getSize());
            }
        }
        return timbre->convertFrom0to1 (timbre->getValue());
    };

    const std::pair<const char*, const char*> numbers[] = {
        { "1e2147483648", "inf" },   { "1e4294967297", "inf" },       { "1e99999999999", "inf" },
        { "-1e4294967297", "-inf" }, { "1e-99999999999", "0" },       { "-1e-4294967290", "0" },
        { "4.5", "4.5" },            { "45e-1", "4.5" },              { "0.000000000000000000045e20", "4.5" },
        { "7.25e0000000000000000000000000000001", "72.5" }, { "1e400", "inf" }, { "0e99999999999", "0" },
    };
    for (auto* door : { "pasted text", "a module preset", "a patch file", "a host state" })
    {
        std::map<juce::String, float> plainReadings;
        for (const auto& [number, plain] : numbers)
        {
            if (plainReadings.count (plain) == 0)
                plainReadings[plain] = timbreThrough (door, plain);
            EXPECT_EQ (timbreThrough (door, number), plainReadings[plain]) << door << ": " << number << " as " << plain;
        }
        EXPECT_EQ (timbreThrough (door, "inf"), door == juce::String ("pasted text") || door == juce::String ("a module preset") ? 6.5f : 2.5f)
            << door << ": infinity is no setting";
        EXPECT_EQ (timbreThrough (door, "4.5"), 4.5f) << door;
        EXPECT_EQ (timbreThrough (door, "1e-99999999999"), 0.0f) << door;
    }
}
