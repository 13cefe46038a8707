/*
 * Checks saving the running patch to disk in one step: a random name is drawn, made legal, given a
 * number if it is taken, and written as an XML file in the My Patches folder. The name then
 * becomes the running patch's patchName, but only if the file was written. Everything happens
 * under a temporary home, and seeded generators make the drawn names predictable.
 */
#include "engine/PatchFiles.h"
#include "generators/PatchIdeas.h"
#include "support/ProcessorFixture.h"
#include "support/TemporaryHome.h"

using namespace vexlor;

namespace
{
struct QuickSave : test::ProcessorFixture
{
    // This must be declared before patches: members are initialised in order of declaration, and
    // getPatchesFolder() has to find the temporary home already in place.
    test::TemporaryHome temporaryHome;
    juce::File patches = getPatchesFolder();
    juce::File myPatches = patches.getChildFile ("My Patches");

    juce::String patchName() { return processor->getParameterState().state.getProperty ("patchName").toString(); }
};

// Predicts the name savePatch will pick. It only works while savePatch makes the name from the
// generator's first draws, so any draw added before that breaks the tests that use it.
juce::String nameDrawnBy (juce::int64 seed)
{
    juce::Random random (seed);
    return makeRandomPatchName (random);
}
} // namespace

TEST_F (QuickSave, thePatchesFolderLivesInTheUsersDocuments)
{
    EXPECT_TRUE (patches.isAChildOf (temporaryHome.home)) << patches.getFullPathName();
    EXPECT_EQ (patches.getFileName(), "Patches");
    EXPECT_EQ (patches.getParentDirectory().getFileName(), "KZTA 500-V");
}

TEST_F (QuickSave, writesTheRunningPatchAsADocumentUnderARandomName)
{
    // The knob is moved after loading, so the saved file must hold the running state and not
    // merely point to factory patch 19.
    processor->loadFactoryPatch (19);
    setParameter ("osc1.timbre", 7.5f);

    juce::Random random (42);
    const auto file = processor->savePatch (random, patches);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), myPatches);
    EXPECT_EQ (file.getFileName(), nameDrawnBy (42) + ".k500v");
    EXPECT_EQ (patchName(), nameDrawnBy (42));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Taking out every CR LF pair must leave no line feed, so a single bare one anywhere fails.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    EXPECT_EQ (xml->getStringAttribute ("patchName"), patchName());
    EXPECT_EQ (xml->getIntAttribute ("preset"), 19);

    // The file is a whole patch: loading it elsewhere brings back the tweak and the cables.
    VexlorProcessor other;
    ASSERT_TRUE (other.applyStateXml (*xml));
    EXPECT_NEAR (other.getParameterState().getRawParameterValue ("osc1.timbre")->load(), 7.5f, 1.0e-5f);
    EXPECT_EQ (other.createCableSnapshot(), processor->createCableSnapshot());
}

// Three generators with one seed draw the same name. The number starts at 2, follows the name
// without a space, and goes into patchName as well as the file name, so the two always agree here.
TEST_F (QuickSave, neverOverwritesAPatchOfTheSameName)
{
    juce::Random first (7), second (7), third (7);
    const auto a = processor->savePatch (first, patches);
    const auto b = processor->savePatch (second, patches);
    const auto c = processor->savePatch (third, patches);

    const auto name = nameDrawnBy (7);
    EXPECT_EQ (a.getFileName(), name + ".k500v");
    EXPECT_EQ (b.getFileName(), name + "2.k500v");
    EXPECT_EQ (c.getFileName(), name + "3.k500v");
    EXPECT_EQ (patchName(), name + "3");
    EXPECT_EQ (juce::parseXML (a)->getStringAttribute ("patchName"), name) << "the first file is untouched";
    EXPECT_EQ (juce::parseXML (b)->getStringAttribute ("patchName"), name + "2");
}

TEST_F (QuickSave, aFolderThatCannotBeMadeFailsAndKeepsThePatchName)
{
    processor->getParameterState().state.setProperty ("patchName", "Kept", nullptr);

    // A plain file where "My Patches" should be: root can write anywhere, but not make that folder.
    patches.createDirectory();
    ASSERT_TRUE (myPatches.replaceWithText ("in the way"));

    juce::Random random (1);
    // Failure is reported as an empty juce::File. The name is checked afterwards because the new
    // one must not be set before the write has succeeded.
    EXPECT_EQ (processor->savePatch (random, patches), juce::File());
    EXPECT_EQ (patchName(), "Kept");
    EXPECT_EQ (myPatches.loadFileAsString(), "in the way");

    EXPECT_EQ (processor->savePatch (random, juce::File()), juce::File()) << "no folder at all";
    EXPECT_EQ (patchName(), "Kept");
}

TEST_F (QuickSave, namesFromOutsideAreMadeLegalOrRefused)
{
    struct Case
    {
        const char* name;
        const char* legal;
    };
    // Separators, reserved characters and control characters vanish without a replacement, and
    // dots and spaces are trimmed from both ends. So ../../escape shrinks to ....escape and then
    // to escape, while names made only of dots, spaces or slashes have nothing left.
    const Case cases[] = {
        { "Velvet Pendulum", "Velvet Pendulum" },
        { "../../escape", "escape" },
        { "a/b\\c", "abc" },
        { "  Spaced out  ", "Spaced out" },
        { ".hidden", "hidden" },
        { "ends with dots...", "ends with dots" },
        { "what? <no>: \"quoted\"", "what no quoted" },
        { "line\nbreak\ttab", "linebreaktab" },
        { "..", "" },
        { " . . ", "" },
        { "", "" },
        { "//", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (legalPatchFileName (c.name), c.legal) << c.name;

    EXPECT_LE (legalPatchFileName (juce::String::repeatedString ("x", 400)).length(), 128);

    juce::XmlElement xml ("PARAMS");
    // A name that comes out empty is refused before anything is written, and the caller gets an
    // empty juce::File.
    EXPECT_EQ (writePatchFile (patches, "..", xml), juce::File());
    EXPECT_EQ (writePatchFile (patches, "  ", xml), juce::File());
    EXPECT_FALSE (patches.getChildFile ("My Patches").getChildFile ("..k500v").exists());

    const auto escaped = writePatchFile (patches, "../../escape", xml);
    EXPECT_EQ (escaped, myPatches.getChildFile ("escape.k500v")) << "stays inside My Patches";
    // writePatchFile changes the element it is given: patchName receives the legal name and not
    // the one passed in.
    EXPECT_EQ (xml.getStringAttribute ("patchName"), "escape");
}
