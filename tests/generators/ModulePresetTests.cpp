/*
 * Checks module presets, both the factory lists and the user files, and the lookup that names the
 * preset a module's knobs match. Settings pair a suffix with a plain value, and a module key put
 * before the suffix gives the parameter ID. They are applied with setModuleParameterValues, and
 * getModuleParameterValues collects them again for writing to a text file in the type's folder.
 * presetNameFor reports the first match, or Custom if there is none.
 */
#include "GeneratorFixture.h"
#include "engine/ModuleKeys.h"
#include "generators/ModulePresets.h"
#include "support/TemporaryHome.h"

using namespace vexlor;

namespace
{
struct ModulePresets : test::GeneratorFixture
{
    // Members are built in the order they are declared, so this must stay above oscFolder, whose
    // path is looked up once the temporary home is in place.
    test::TemporaryHome temporaryHome;
    juce::File oscFolder = getModulePresetFolder ("osc");

    // Bypasses writeModulePreset, so a test can use file names and contents that function would
    // not produce. The ASSERT ends this helper but not the calling test, which carries on with the
    // failure recorded.
    void writeFile (const juce::String& fileName, const juce::String& text)
    {
        oscFolder.createDirectory();
        ASSERT_TRUE (oscFolder.getChildFile (fileName).replaceWithText (text));
    }

    // Every knob of the module somewhere it would not be by default.
    void scramble (const juce::String& key, int seed)
    {
        juce::Random random (seed);
        for (const auto& [suffix, v] : processor->getModuleParameterValues (key))
            processor->getParameterState().getParameter (key + suffix)->setValueNotifyingHost (random.nextFloat());
    }
};
} // namespace

TEST_F (ModulePresets, seventeenTypesCarryNinetySevenFactoryPresets)
{
    int lists = 0, presets = 0;
    for (const auto& pool : modulePools)
        if (const auto count = (int) modulePresets (pool.typeCode).size(); count > 0)
        {
            ++lists;
            presets += count;
        }
    EXPECT_EQ (lists, 17);
    EXPECT_EQ (presets, 97);

    ASSERT_EQ (modulePresets ("osc").size(), 8u);
    EXPECT_EQ (modulePresets ("osc").front().name, "Pure Sine");
    for (auto* none : { "midi", "out", "prg", "loop", "OSC", "" })
        EXPECT_TRUE (modulePresets (none).empty()) << none;
}

TEST_F (ModulePresets, everyFactoryPresetAppliesAndReadsBackAsItsOwnName)
{
    for (const auto& pool : modulePools)
    {
        const auto key = pool.instanceName (1);
        for (const auto& preset : modulePresets (pool.typeCode))
        {
            // Scrambling keeps knobs set by the preset before from helping this one match. Seeding
            // from the name gives a preset the same start on each run.
            scramble (key, preset.name.hashCode());
            processor->setModuleParameterValues (key, preset.settings);
            // The lookup stops at the first match, so this also fails when an earlier preset of
            // the type fits the same knobs.
            EXPECT_EQ (presetNameFor (*processor, key, pool.typeCode), preset.name) << key;

            for (const auto& [suffix, v] : preset.settings)
                ASSERT_NE (processor->getParameterState().getParameter (key + suffix), nullptr) << preset.name << " " << suffix;
        }
    }
}

TEST_F (ModulePresets, aModuleMatchesWithinOneThousandthOfEachKnobsSpan)
{
    const auto& softFold = modulePresets ("osc")[1];
    ASSERT_EQ (softFold.name, "Soft Fold");
    processor->setModuleParameterValues ("osc1", softFold.settings);

    // The values lie 0.009 and 0.011 either side of 3, and the limit falls between them: a
    // thousandth of a span of 10 is 0.01.
    const std::pair<float, const char*> cases[] = { { 3.009f, "Soft Fold" }, { 2.991f, "Soft Fold" }, { 3.011f, "Custom" }, { 2.989f, "Custom" } };
    for (const auto& [timbre, shown] : cases)
    {
        setParameter ("osc1.timbre", timbre);
        EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), shown) << timbre;
    }

    EXPECT_FALSE (processor->matchesModulePreset ("osc1", {})) << "an empty preset matches nothing";
    EXPECT_FALSE (processor->matchesModulePreset ("osc1", { { ".nosuch", 0.0f } }));
    // Simply joined, "osc1" and "2.timbre" name an existing knob, and the value given is that
    // knob's own, so a lookup by ID alone would match.
    EXPECT_FALSE (processor->matchesModulePreset ("osc1", { { "2.timbre", value ("osc12.timbre") } })) << "osc12's knob is not osc1's";
}

TEST_F (ModulePresets, aUserPresetFileHoldsOneSixDecimalLinePerKnobInParameterOrder)
{
    setParameter ("lpgA1.level", 4.5f);
    setParameter ("lpgA3.mode", 2.0f);
    ASSERT_TRUE (writeModulePreset ("lpg", "Half: Gate", processor->getModuleParameterValues ("lpgA")));

    const auto file = getModulePresetFolder ("lpg").getChildFile ("Half Gate.txt");
    ASSERT_TRUE (file.existsAsFile()) << "the colon is dropped from the file name";
    EXPECT_TRUE (file.isAChildOf (temporaryHome.home));

    juce::MemoryBlock bytes;
    // Raw bytes are compared so that line ends count: CR LF between lines and none after the last.
    // Knobs not set above are written too.
    file.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), "1.level=4.500000\r\n1.mode=1.000000\r\n2.level=0.000000\r\n2.mode=1.000000\r\n"
                                 "3.level=0.000000\r\n3.mode=2.000000\r\n4.level=0.000000\r\n4.mode=1.000000");

    EXPECT_EQ (listModulePresets ("lpg"), juce::StringArray ({ "Half Gate" }));
    EXPECT_EQ (readModulePreset ("lpg", "Half Gate"), processor->getModuleParameterValues ("lpgA"));
    EXPECT_TRUE (readModulePreset ("lpg", "Half: Gate").empty()) << "only the stored name names the file";

    ASSERT_TRUE (writeModulePreset ("osc", "Negative", { { ".transpose", -12.0f }, { ".timbre", 0.15f } }));
    EXPECT_EQ (oscFolder.getChildFile ("Negative.txt").loadFileAsString(), ".transpose=-12.000000\r\n.timbre=0.150000");
    ASSERT_TRUE (writeModulePreset ("osc", "Nothing", {}));
    EXPECT_EQ (oscFolder.getChildFile ("Nothing.txt").getSize(), 0);
}

TEST_F (ModulePresets, readingToleratesBlanksAndSkipsWhatIsNoSetting)
{
    writeFile ("Loose.txt", "  .timbre  =  4.5  \r\n"
                            "no equals sign\r"
                            "\n"
                            ".sym=6.5xyz\n"
                            ".order=abc\n"
                            ".fine=nan\n"
                            ".modindex=inf\r\n"
                            "=7\n"
                            ".modfreq = -inf");

    // Blanks around suffix and value are trimmed, and a line without an equals sign is dropped.
    // Numbers are read as far as they go, so 6.5xyz gives 6.5 and abc gives 0, but nan and the
    // infinities are dropped. A missing suffix is kept as an empty one.
    const ModuleSettings expected { { ".timbre", 4.5f }, { ".sym", 6.5f }, { ".order", 0.0f }, { "", 7.0f } };
    EXPECT_EQ (readModulePreset ("osc", "Loose"), expected);
    EXPECT_TRUE (readModulePreset ("osc", "Missing").empty());
    EXPECT_TRUE (readModulePreset ("flt", "Loose").empty()) << "each type has its own folder";

    // What is not a number never reaches a knob.
    const float fine = value ("osc1.fine");
    processor->setModuleParameterValues ("osc1", readModulePreset ("osc", "Loose"));
    EXPECT_EQ (value ("osc1.fine"), fine);
    EXPECT_NEAR (value ("osc1.timbre"), 4.5f, 1.0e-5f);
}

TEST_F (ModulePresets, namesThatLeaveNoFileNameAreRefused)
{
    // Nothing is left of these names once blanks and characters barred from file names are gone,
    // so writing reports failure and creates no file.
    for (auto* name : { "", "   ", "???", "::", "/" })
        EXPECT_FALSE (writeModulePreset ("osc", name, { { ".timbre", 1.0f } })) << "'" << name << "'";
    EXPECT_TRUE (listModulePresets ("osc").isEmpty());
    EXPECT_FALSE (oscFolder.getChildFile (".txt").exists());
}

TEST_F (ModulePresets, aListedPresetIsReadAndDeletedThroughTheFileThatWasListed)
{
    // Made elsewhere: a name that is not a legal file name on every system, next to its legal form.
    writeFile ("Bright?.txt", ".timbre=9");
    writeFile ("Bright.txt", ".timbre=1");
    ASSERT_EQ (listModulePresets ("osc"), juce::StringArray ({ "Bright", "Bright?" }));

    // If reading cleaned the name as writing does, it would open Bright.txt and return 1 instead
    // of 9.
    EXPECT_EQ (readModulePreset ("osc", "Bright?"), (ModuleSettings { { ".timbre", 9.0f } }));

    EXPECT_TRUE (deleteModulePreset ("osc", "Bright?"));
    EXPECT_EQ (listModulePresets ("osc"), juce::StringArray ({ "Bright" }));
    EXPECT_FALSE (deleteModulePreset ("osc", "Bright?"));
    // Taken as a path, this would lead back to the existing Bright.txt, so the refusal does not
    // come from a missing file.
    EXPECT_FALSE (deleteModulePreset ("osc", "../osc/Bright")) << "a path is no preset name";
    EXPECT_TRUE (oscFolder.getChildFile ("Bright.txt").existsAsFile());
}

TEST_F (ModulePresets, theFirstMatchWinsFactoryBeforeUserAndUsersInNaturalOrder)
{
    EXPECT_TRUE (listModulePresets ("osc").isEmpty()) << "no folder yet";

    for (auto* name : { "Take 10", "take 2", "Other" })
        writeFile (juce::String (name) + ".txt", ".fine=0.25");
    writeFile ("Notes.md", ".fine=0.25");
    // Natural order ignores case and compares digits as numbers; plain character order would put
    // Take 10 before take 2. Notes.md is left out for its extension.
    EXPECT_EQ (listModulePresets ("osc"), juce::StringArray ({ "Other", "take 2", "Take 10" }));

    setParameter ("osc1.fine", 0.25f);
    EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "Other");
    ASSERT_TRUE (deleteModulePreset ("osc", "Other"));
    EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "take 2") << "2 before 10";

    // The defaults with Bell's settings match Bell, even as a user preset of the same knobs.
    processor->setModuleParameterValues ("osc1", modulePresets ("osc")[4].settings);
    // Bell2 is saved from the live knobs and so matches as well; Bell wins by being tried first,
    // not by being the sole match.
    ASSERT_TRUE (writeModulePreset ("osc", "Bell2", processor->getModuleParameterValues ("osc1")));
    EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "Bell");

    setParameter ("osc1.fine", -0.5f);
    setParameter ("osc1.timbre", 8.0f);
    EXPECT_EQ (presetNameFor (*processor, "osc1", "osc"), "Custom");
}
