/*
 * Tests the patch library on disk: listing category folders and their files, saving the running
 * patch, and loading one back as an undoable action. The library fixture supplies a temporary
 * home, so the tests write real files and read them again. A load takes the patch's name from the
 * file and may hand the saved look to the screen through a set of callbacks, which FakeLook stands
 * in for. Names, categories and files that do not belong in the library must be refused with the
 * running state and the undo history left alone.
 */
#include "support/LibraryFixture.h"
#include <sys/stat.h>

using namespace vexlor;

namespace
{
struct Library : test::LibraryFixture
{
    // Saves the running patch from the library and gives the file it wrote.
    juce::File saveRunning (const juce::String& category, const juce::String& name)
    {
        // The path is worked out anew by libraryPatchFile and not reported by the save, so a test
        // that reads the file also checks that both agree on the place.
        const auto saved = saveRunningPatch (*processor, category, name);
        EXPECT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        return libraryPatchFile (category, name);
    }
};

juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileName());
    return names;
}

// Parameter values by id, taken out of the state.
std::map<juce::String, double> takeParameterValues (juce::XmlElement& state)
{
    // Removes the PARAM elements once they are read, so what is left can be compared exactly while
    // the values get a tolerance.
    std::map<juce::String, double> values;
    for (auto* child : state.getChildWithTagNameIterator ("PARAM"))
        values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
    state.deleteAllChildElementsWithTagName ("PARAM");
    return values;
}

// Parameter values come back within float precision of their normalised value; everything else
// is the same to the letter.
void expectSameState (juce::XmlElement loaded, juce::XmlElement saved)
{
    // Not const, as operator[] adds an id that was not loaded with the value 0, which then shows
    // as a difference from a saved value that is not near 0.
    auto loadedValues = takeParameterValues (loaded);
    const auto savedValues = takeParameterValues (saved);

    ASSERT_EQ (loadedValues.size(), savedValues.size());
    // The tolerance follows the size of the value, so 880 may be off by about 0.009 and 0 by
    // 0.00001.
    for (const auto& [id, value] : savedValues)
        EXPECT_NEAR (loadedValues[id], value, 1.0e-5 * (1.0 + std::abs (value))) << id;

    EXPECT_TRUE (loaded.isEquivalentTo (&saved, true)) << "everything else is the saved state";
}

// A look on screen that records what the loader asks of it. Finishes clamp to 0..16 as the
// look-and-feel does.
struct FakeLook
{
    // The look on screen at the start; a load that leaves the look alone records these two numbers
    // in the state.
    int finish = 2, cableSet = 1;
    juce::StringArray calls;

    ScreenLook look()
    {
        // The callbacks hold this object's address, so it must outlive the load they are passed
        // to. Each setter logs the number as asked for and only then clamps it: a finish of 40 is
        // logged as 40 and kept as 16.
        return { [this] { return finish; },
                 [this] { return cableSet; },
                 [this] (int t) { calls.add ("finish " + juce::String (t)); finish = juce::jlimit (0, 16, t); },
                 [this] (int w) { calls.add ("cables " + juce::String (w)); cableSet = juce::jlimit (0, 6, w); } };
    }
};
} // namespace

TEST_F (Library, categoriesAreTheStandardFoldersAndTheUsersOwnSortedIgnoringCase)
{
    EXPECT_EQ (patchFolders(), juce::StringArray ({ "Atmospheric", "FX", "Melodic", "My Patches", "Rhythmic",
                                                    "Sequences", "Songlines", "Spectral" }));

    // A sort that minds case would put alpha behind all the capitals.
    patches.getChildFile ("Zeta").createDirectory();
    patches.getChildFile ("alpha").createDirectory();
    patches.getChildFile ("stray file.k500v").replaceWithText ("not a folder");

    const auto folders = patchFolders();
    EXPECT_EQ (folders[0], "alpha");
    EXPECT_EQ (folders[folders.size() - 1], "Zeta");
    EXPECT_FALSE (folders.contains ("stray file.k500v"));
}

TEST_F (Library, listsOnlyPatchFilesByNameIgnoringCaseAndCreatesNothing)
{
    ensurePatchFolders();
    for (auto* name : { "b.k500v", "A.k500v", "a2.k500v", "notes.txt" })
        patches.getChildFile ("Melodic").getChildFile (name).replaceWithText ("<PARAMS/>");
    // A folder with a patch's extension must not be listed as a patch.
    patches.getChildFile ("Melodic").getChildFile ("sub.k500v").createDirectory();

    EXPECT_EQ (namesOf (listPatchFiles ("Melodic")), juce::StringArray ({ "A.k500v", "a2.k500v", "b.k500v" }));

    // A category folder deleted meanwhile lists as empty and stays deleted.
    ASSERT_TRUE (patches.getChildFile ("FX").deleteRecursively());
    EXPECT_TRUE (listPatchFiles ("FX").isEmpty());
    // Two dots would lead to the folder above the library, so they count as no category.
    EXPECT_TRUE (listPatchFiles ("..").isEmpty());
    EXPECT_FALSE (patches.getChildFile ("FX").exists());
}

TEST_F (Library, savesTheRunningPatchUnderATrimmedLegalNameAndReplacesItsNamesake)
{
    state().setProperty ("patchName", "Earlier Name", nullptr);
    setParameter ("osc1.timbre", 2.0f);

    // An empty category stands for My Patches, and the blanks around the name are dropped.
    const auto file = saveRunning ("", "  Deep Space  ");
    EXPECT_EQ (file, patches.getChildFile ("My Patches").getChildFile ("Deep Space.k500v"));
    EXPECT_EQ (state()["patchName"].toString(), "Earlier Name") << "a library save does not rename the patch";
    // The file is called Deep Space but still holds the earlier name inside; the two agree only
    // after a load, which takes the file's name.
    EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("patchName"), "Earlier Name");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // A new value makes the second save different from the first, so the check further down can
    // tell which of them the file holds.
    setParameter ("osc1.timbre", 9.0f);
    EXPECT_EQ (saveRunning (" Melodic ", "Deep Space"), patches.getChildFile ("Melodic").getChildFile ("Deep Space.k500v"));
    EXPECT_EQ (saveRunning ("", "Deep Space"), file);
    EXPECT_EQ (listPatchFiles ("My Patches").size(), 1) << "no numbering";
    EXPECT_TRUE (juce::parseXML (file)->toString().contains ("osc1.timbre\" value=\"9.0\"")) << "the second state";

    // The slash, the colon and the question mark are removed and not replaced. A slash left in
    // would name a folder.
    EXPECT_EQ (saveRunning ("Melodic", "AC/DC: Live?").getFileName(), "ACDC Live.k500v");
    EXPECT_TRUE (patches.getChildFile ("Melodic/ACDC Live.k500v").existsAsFile());
}

TEST_F (Library, refusesNamesAndCategoriesThatMakeNoFileInTheLibrary)
{
    // Each of these has nothing usable left once blanks and characters not allowed in a file name
    // are gone, or is a folder reference.
    for (auto* name : { "", "   ", "???", "..", "/:*" })
    {
        EXPECT_TRUE (saveRunningPatch (*processor, "My Patches", name).failed()) << name;
    }
    EXPECT_TRUE (listPatchFiles ("My Patches").isEmpty());

    for (auto* category : { "..", "../..", "Melodic/../../Outside", "a/b" })
    {
        EXPECT_TRUE (saveRunningPatch (*processor, category, "Escape").failed()) << category;
    }
    // Searches the whole temporary home and not just the library, so a file written one or more
    // folders too high is found as well.
    EXPECT_EQ (temporaryHome.home.findChildFiles (juce::File::findFiles, true, "Escape.k500v").size(), 0);
}

TEST_F (Library, loadingAPatchBringsBackTheSavedStateNamedAfterItsFile)
{
    setParameter ("osc3.coarse", 880.0f);
    // Cable, added module, loop recording and properties are each stored in a different way, and
    // the comparison covers them all.
    ASSERT_TRUE (processor->connectCable ({ index ("souA"), 3, index ("osc2"), 1 }));
    processor->addCabinetModule ("loopB", 20);
    std::vector<LoopEvent> recording { { 0, 0.2f, true }, { 48000, 0.2f, false } };
    processor->loopers.module[1]->replaceEvents (recording);
    state().setProperty ("patchName", "Stored Name", nullptr);
    // The double blanks must come back as they were written.
    state().setProperty ("patchIdea", "Drone  -  sparse", nullptr);
    state().setProperty ("prgSlot2", "f:7", nullptr);

    const auto file = saveRunning ("Atmospheric", "Hollow Comet");
    auto saved = juce::parseXML (file);

    // A second processor with another patch loaded, so nothing of the saved state is there before
    // the load.
    VexlorProcessor other;
    other.loadFactoryPatch (40);
    const auto beforeLoad = stateText (other);

    ASSERT_TRUE (loadLibraryPatch (other, file, {}));

    auto loaded = other.createStateXml();
    EXPECT_EQ (loaded->getStringAttribute ("patchName"), "Hollow Comet");
    EXPECT_EQ (loaded->getStringAttribute ("patchIdea"), "Drone  -  sparse");
    // The name is the one attribute meant to differ, Stored Name in the file against Hollow Comet
    // after the load, so it is checked above and dropped here.
    loaded->removeAttribute ("patchName");
    saved->removeAttribute ("patchName");
    expectSameState (*loaded, *saved);

    // One undoable action: a step back returns the patch that was there before.
    EXPECT_EQ (other.getUndoHistory().size(), 2);
    ASSERT_TRUE (other.stepHistory (-1));
    EXPECT_EQ (stateText (other), beforeLoad);
}

TEST_F (Library, aPatchWithoutAnIdeaTakesItsCategoryAndAlwaysTheFilesName)
{
    // The name inside the file must lose against the file's own name.
    state().setProperty ("patchName", "Name Inside", nullptr);
    state().removeProperty ("patchIdea", nullptr);
    const auto file = writePatch ("Rhythmic", "Name Outside");

    ASSERT_TRUE (loadLibraryPatch (*processor, file, {}));
    EXPECT_EQ (state()["patchName"].toString(), "Name Outside");
    EXPECT_EQ (state()["patchIdea"].toString(), "Rhythmic");
}

TEST_F (Library, theSavedLookIsTakenOnlyWhenAskedForAndWhenTheFileRecordsAFinish)
{
    struct Case
    {
        const char* what;
        bool withSavedLook;
        std::optional<int> theme, cableWay;
        juce::StringArray calls;
        // What the state must hold after the load, with -1 for a property that is not there.
        int stateTheme, stateCableWay;
    };
    // A clamped finish is recorded as the screen took it, 40 becoming 16. The cable colours are
    // recorded as read, so 9 stays 9 although the screen limits its own to 6.
    const Case cases[] = {
        { "the look on screen stays and is recorded", false, 9, 4, {}, 2, 1 },
        { "the file's look", true, 9, 4, { "finish 9", "cables 4" }, 9, 4 },
        { "a finish clamped, cable colours as read", true, 40, 9, { "finish 40", "cables 9" }, 16, 9 },
        { "a finish alone keeps the cable colours", true, 5, std::nullopt, { "finish 5" }, 5, -1 },
        { "cable colours without a finish change nothing", true, std::nullopt, 4, {}, -1, 4 },
    };

    for (const auto& c : cases)
    {
        setLoadWithSavedLook (c.withSavedLook);
        // The previous case's load left its look in the state. It has to go before the file is
        // written, or it would be saved along with this case.
        state().removeProperty ("theme", nullptr);
        state().removeProperty ("cableway", nullptr);
        if (c.theme)
            state().setProperty ("theme", *c.theme, nullptr);
        if (c.cableWay)
            state().setProperty ("cableway", *c.cableWay, nullptr);
        const auto file = writePatch ("FX", "Look");

        FakeLook screen;
        loadLibraryPatch (*processor, file, screen.look());

        EXPECT_EQ (screen.calls, c.calls) << c.what;
        EXPECT_EQ ((int) state().getProperty ("theme", -1), c.stateTheme) << c.what;
        EXPECT_EQ ((int) state().getProperty ("cableway", -1), c.stateCableWay) << c.what;
    }
}

// Files the library must not take: each is refused before anything changes, and the undo history
// is not touched.
TEST_F (Library, filesThatAreNotLibraryPatchesAreRefusedAndChangeNothing)
{
    const auto good = writePatch ("My Patches", "Good");
    const auto myPatches = patches.getChildFile ("My Patches");
    const auto outside = temporaryHome.home.getChildFile ("outside.k500v");
    // The copy is as good a patch as the original, so only its place can be what refuses it.
    ASSERT_TRUE (good.copyFileTo (outside));

    const auto withText = [&] (const char* name, const juce::String& text)
    {
        const auto file = myPatches.getChildFile (name);
        file.replaceWithText (text);
        return file;
    };

    // Neither the pipe nor the device may be read: the first would wait for a writer and the
    // second has no end.
    const auto pipe = myPatches.getChildFile ("pipe.k500v");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto device = myPatches.getChildFile ("zero.k500v");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    const auto folder = myPatches.getChildFile ("folder.k500v");
    folder.createDirectory();

    const juce::File climbingOut (myPatches.getFullPathName() + "/../../../../outside.k500v");
    // Makes sure that the path really leads to a file, so that the refusal below is not just a
    // file not found.
    ASSERT_TRUE (climbingOut.existsAsFile());

    // The nested case opens 100000 elements and closes none, which a parser that calls itself for
    // each level could answer by running out of stack. The file good.xml has the same content as
    // the good patch and differs only in its extension.
    const std::pair<const char*, juce::File> cases[] = {
        { "not XML", withText ("text.k500v", "this is not XML") },
        { "empty", withText ("empty.k500v", "") },
        { "another root", withText ("svg.k500v", "<svg><PARAMS/></svg>") },
        { "a near miss of a root", withText ("params.k500v", "<params/>") },
        { "deep nesting", withText ("deep.k500v", juce::String::repeatedString ("<PARAMS>", 100000)) },
        { "a pipe", pipe },
        { "a device", device },
        { "a folder", folder },
        { "another extension", withText ("good.xml", good.loadFileAsString()) },
        { "outside the library", outside },
        { "climbing out of the library", climbingOut },
        { "missing", myPatches.getChildFile ("gone.k500v") },
        { "no file at all", juce::File() },
    };

    // Moves the running state away from the one saved as Good, so an unwanted load of that patch
    // or a copy of it would show.
    setParameter ("osc1.coarse", 500.0f);
    const auto before = stateText (*processor);

    for (const auto& [what, file] : cases)
    {
        EXPECT_FALSE (loadLibraryPatch (*processor, file, {})) << what;
        EXPECT_EQ (stateText (*processor), before) << what;
        EXPECT_EQ (processor->getUndoHistory().size(), 0) << what;
    }

    // Shows that the refusals come from the files themselves and not from a loader that turns
    // everything down.
    EXPECT_TRUE (loadLibraryPatch (*processor, good, {})) << "the same library takes a real patch";
}
