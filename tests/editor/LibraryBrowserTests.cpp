#include "editor/LibraryBrowser.h"
#include "engine/PatchFiles.h"
#include "generators/PatchLibrary.h"
#include "support/CallOutFixture.h"
#include "support/Keyboard.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
struct LibraryBrowsing : CallOutFixture
{
    juce::File patches = getPatchesFolder();

    void SetUp() override
    {
        CallOutFixture::SetUp();
        // Everything these tests write stays in the temporary home.
        ASSERT_TRUE (patches.isAChildOf (temporaryHome.home)) << patches.getFullPathName();
    }

    LibraryBrowser& openBrowser()
    {
        if (editor == nullptr)
            openFocused();
        editor->showLibraryBrowser();
        return shown<LibraryBrowser>();
    }

    // A patch file of the running state with the given root attributes, straight into a category.
    juce::File writePatch (const juce::String& category, const juce::String& name,
                           std::initializer_list<std::pair<const char*, juce::var>> attributes = {})
    {
        auto xml = processor->createStateXml();
        for (const auto& [key, value] : attributes)
            xml->setAttribute (key, value.toString());
        const auto file = patches.getChildFile (category).getChildFile (name + ".k500v");
        file.getParentDirectory().createDirectory();
        xml->writeTo (file);
        return file;
    }

    juce::Array<juce::File> savedPatches() const
    {
        return patches.findChildFiles (juce::File::findFiles, true, "*.k500v");
    }

    static juce::Point<float> cellCentre (int column, int row)
    {
        return LibraryBrowser::cellBounds (column, row).getCentre().toFloat();
    }

    // The hint line as the browser would draw it with the pointer here.
    static juce::String hintAt (LibraryBrowser& browser, Mouse& mouse, juce::Point<float> at)
    {
        mouse.move (browser, at.translated (1.0f, 0.0f)); // arriving, then resting on the spot
        mouse.move (browser, at);
        browser.createComponentSnapshot (browser.getLocalBounds());
        return browser.hoverText;
    }

    // Replaces the name field's text as the keyboard does: select all, then type.
    static void retype (LibraryBrowser& browser, const juce::String& text)
    {
        press (browser.nameEditor, juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        press (browser.nameEditor, juce::KeyPress (juce::KeyPress::deleteKey));
        type (browser.nameEditor, text);
    }

    // The item texts of the pop-up menu on screen.
    static juce::StringArray menuItems (juce::Component& menu)
    {
        juce::StringArray items;
        for (auto* child : menu.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                items.add (handler->getTitle());
            items.addArray (menuItems (*child));
        }
        return items;
    }

    int column (const juce::String& category) { return find<LibraryBrowser>()->categories.indexOf (category); }

    // After a refused save: the box is still open with the name as typed and nothing is saved.
    // Then the box is closed.
    void expectKeptThenClose (LibraryBrowser& browser, const juce::String& name)
    {
        EXPECT_EQ (find<LibraryBrowser>(), &browser) << "the box stays open";
        EXPECT_EQ (browser.nameEditor.getText(), name);
        EXPECT_TRUE (savedPatches().isEmpty());
        box()->dismiss();
        ASSERT_TRUE (closes<LibraryBrowser>());
    }
};
} // namespace

TEST_F (LibraryBrowsing, opensOnTheLibraryWithTheRunningPatchsNameAndMyPatchesChosen)
{
    state().setProperty ("patchName", "Amber Relay", nullptr);
    writePatch ("FX", "Klaxon Echo");
    writePatch ("FX", "air lock", { { "patchName", "Air Lock" }, { "patchIdea", "Drone bed" } });
    writePatch ("Spectral", "Prism Fog");

    auto& browser = openBrowser();
    EXPECT_EQ (browser.categories, juce::StringArray ({ "Atmospheric", "FX", "Melodic", "My Patches", "Rhythmic", "Sequences",
                                                       "Songlines", "Spectral" }));
    EXPECT_EQ (browser.getWidth(), 1372);
    EXPECT_EQ (browser.getHeight(), 292);
    EXPECT_EQ (browser.nameEditor.getText(), "Amber Relay");
    EXPECT_EQ (browser.categoryBox.getText(), "My Patches");
    EXPECT_TRUE (browser.lookToggle.getToggleState());
    EXPECT_TRUE (box()->isOnDesktop());

    // Files sorted by name ignoring case; empty columns say so.
    ASSERT_EQ (browser.files[1].size(), 2);
    EXPECT_EQ (browser.files[1][0].getFileNameWithoutExtension(), "air lock");
    EXPECT_EQ (hintAt (browser, mouse, { 4.0f, 70.0f }), "");

    const auto image = saveSnapshot (browser, "library-browser");
    const juce::Colour background (0xff1a1a1f);
    EXPECT_TRUE (hasColourNear (image, { 20, 73 }, juce::Colour (0xff6a6870), 4, 60)) << "(empty) under Atmospheric";
    EXPECT_EQ (image.getPixelAt (600, 34), juce::Colour (0xff2a2a31)) << "the divider";
    EXPECT_TRUE (hasColourNear (image, { 16, 49 }, currentTheme.accent, 4, 40)) << "a header";

    // The hovered cell lights and wears its LOAD badge; the hint line shows what the file holds.
    EXPECT_EQ (hintAt (browser, mouse, cellCentre (1, 0)), "Air Lock - Drone bed");
    const auto hovered = saveSnapshot (browser, "library-browser-hover");
    const auto cell = LibraryBrowser::cellBounds (1, 0);
    EXPECT_LE (colourDistance (hovered.getPixelAt (cell.getX() + 2, cell.getY() + 2),
                               background.overlaidWith (juce::Colours::white.withAlpha (0.1f))), 2);
    EXPECT_LE (colourDistance (hovered.getPixelAt (cell.getX() + 128, cell.getY() + 3), currentTheme.accent), 2);
    saveScreenSnapshot ("library-browser-open");
}

// A plain file where a folder of the library belongs keeps the folder from being made: the browser
// says which, where a player reads the hint, and without "My Patches" the category box opens on
// the first category.
TEST_F (LibraryBrowsing, aFolderThatIsAFileIsNamedAndTheCategoryBoxOpensOnTheFirstCategory)
{
    const juce::String myPatches = "My Patches";
    patches.createDirectory();
    patches.getChildFile (myPatches).replaceWithText ("not a folder");

    auto& browser = openBrowser();
    EXPECT_FALSE (browser.categories.contains (myPatches));
    EXPECT_EQ (browser.categoryBox.getSelectedId(), 1);
    EXPECT_EQ (browser.categoryBox.getText(), "Atmospheric");
    EXPECT_EQ (browser.problem, "The library's folders cannot be made: \"My Patches\" is a file, not a folder.");
    EXPECT_EQ (hintAt (browser, mouse, { 4.0f, 70.0f }), "") << "the hint line says it while no patch is hovered";
    saveSnapshot (browser, "library-browser-my-patches-a-file");
    box()->dismiss();
    ASSERT_TRUE (closes<LibraryBrowser>());

    // Without "Patches" there is no category, and the first row says why.
    patches.deleteRecursively();
    patches.replaceWithText ("not a folder");
    auto& empty = openBrowser();
    EXPECT_TRUE (empty.categories.isEmpty());
    EXPECT_EQ (empty.problem, "The library's folders cannot be made: \"Patches\" is a file, not a folder.");
    const auto image = saveSnapshot (empty, "library-browser-patches-a-file");
    EXPECT_TRUE (hasColourNear (image, { 20, 73 }, juce::Colour (0xffd8d6d0), 4, 60)) << "the reason in the first row";
}

TEST_F (LibraryBrowsing, savesTheRunningPatchUnderTheTypedNameIntoTheChosenCategory)
{
    state().setProperty ("patchName", "Amber Relay", nullptr);
    state().setProperty ("patchIdea", "Drone bed", nullptr);

    auto& browser = openBrowser();
    retype (browser, "  Deep Space  ");
    mouse.click (browser.saveButton, browser.saveButton.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (closes<LibraryBrowser>());

    const auto saved = patches.getChildFile ("My Patches/Deep Space.k500v");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (savedPatches().size(), 1);

    // The library save leaves the running patch's name alone, so the file carries the old one.
    EXPECT_EQ (state()["patchName"].toString(), "Amber Relay");
    EXPECT_EQ (juce::parseXML (saved)->getStringAttribute ("patchName"), "Amber Relay");

    // Two categories up from "My Patches" is "FX"; Return in the name field saves as well, and a
    // second save under the same name replaces the first.
    double lastMaster = 0.0;
    for (auto knob : { 0.25f, 0.75f })
    {
        processor->getParameterState().getParameter ("out.master")->setValueNotifyingHost (knob);
        lastMaster = parameter ("out.master");
        auto& again = openBrowser();
        press (again.categoryBox, juce::KeyPress (juce::KeyPress::upKey));
        press (again.categoryBox, juce::KeyPress (juce::KeyPress::upKey));
        EXPECT_EQ (again.categoryBox.getText(), "FX");
        retype (again, "Deep Space");
        press (again.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (closes<LibraryBrowser>());
    }

    const auto fx = patches.getChildFile ("FX/Deep Space.k500v");
    ASSERT_TRUE (fx.existsAsFile());
    EXPECT_EQ (savedPatches().size(), 2);

    const auto xml = juce::parseXML (fx);
    ASSERT_NE (xml, nullptr);
    double storedMaster = -1.0;
    for (auto* p : xml->getChildWithTagNameIterator ("PARAM"))
        if (p->getStringAttribute ("id") == "out.master")
            storedMaster = p->getDoubleAttribute ("value");
    EXPECT_NEAR (storedMaster, lastMaster, 1.0e-4) << "the second save";
}

// A blank name saves nothing and says nothing. A name that leaves no file name says which name is
// refused and why. Either way the box stays open with the name as typed.
TEST_F (LibraryBrowsing, aNameThatLeavesNothingForAFileWritesNothingKeepsTheBoxOpenAndSaysWhyUnlessItIsBlank)
{
    const juce::String dots = "a name of dots alone names no file",
                       characters = "file names cannot hold / \\ : * ? \" < > | or control characters, and the name holds nothing else";
    const std::pair<const char*, juce::String> cases[] = { { "", {} }, { "     ", {} }, { "???", characters }, { " .. ", dots }, { "/:*", characters } };
    for (const auto& [name, reason] : cases)
    {
        SCOPED_TRACE ("\"" + juce::String (name) + "\"");
        auto& browser = openBrowser();
        retype (browser, name);
        mouse.click (browser.saveButton, browser.saveButton.getLocalBounds().getCentre().toFloat());
        if (reason.isNotEmpty())
        {
            auto* warning = warningNamed ("Patch could not be saved");
            ASSERT_NE (warning, nullptr);
            EXPECT_TRUE (warning->getDescription().endsWith ("VEXLOR could not write \"" + juce::String (name).trim() + "\" to My Patches: "
                                                              + reason + ". Your current patch is still open."))
                << warning->getDescription();
            warning->exitModalState (0);
        }
        pumpMessages (50);
        expectKeptThenClose (browser, name);
    }
}

// A save that cannot write (no folder can be made where a file is in the way, even for root; a
// name too long for the file system) says why, naming the category it tried, as a failed quick
// save does, and keeps the box and the name as typed, so the player can change them and save again.
TEST_F (LibraryBrowsing, aSaveThatFailsSaysWhyAndKeepsTheBoxAndTheName)
{
    const auto inTheWay = [this] (const juce::File& folder)
    {
        ensurePatchFolders();
        folder.deleteRecursively();
        return folder.replaceWithText ("in the way");
    };
    const auto emoji = juce::String::repeatedString (juce::String::charToString (0x1f3b9), 100);
    struct Case
    {
        juce::File fileInTheWay;
        juce::String category, name, said;
    };
    const Case cases[] = {
        { patches.getChildFile ("My Patches"), "My Patches", "Deep Space", "to My Patches: \"My Patches\" is a file, not a folder." },
        { patches.getChildFile ("My Patches"), "FX", emoji, "to FX: File name too long." },
        { patches, "", "Cannot Save Me", "to My Patches: \"Patches\" is a file, not a folder." }, // no category to choose
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category);
        ASSERT_TRUE (inTheWay (c.fileInTheWay));
        auto& browser = openBrowser();
        browser.categoryBox.setText (c.category, juce::dontSendNotification);
        retype (browser, c.name);
        mouse.click (browser.saveButton, browser.saveButton.getLocalBounds().getCentre().toFloat());

        auto* warning = warningNamed ("Patch could not be saved");
        ASSERT_NE (warning, nullptr);
        const auto said = warning->getDescription();
        EXPECT_TRUE (said.endsWith ("could not write \"" + c.name + "\" " + c.said + " Your current patch is still open.")) << said;
        saveSnapshot (*warning, "library-save-failed");
        warning->exitModalState (0);
        pumpMessages (50);
        expectKeptThenClose (browser, c.name);
        c.fileInTheWay.deleteFile();
    }
}

// While the name field has the focus, the keys it uses are its own, the editor's shortcuts do not
// fire from it, and Escape closes the box, as it closes every other call-out.
TEST_F (LibraryBrowsing, theNameFieldKeepsItsKeysAndEscapeClosesTheBox)
{
    openInResizableWindow();
    ASSERT_TRUE (keyboard::focusWindowOf (*editor));
    auto& browser = openBrowser();
    retype (browser, "Deep");

    for (const auto& key : { juce::KeyPress ('f', juce::ModifierKeys::ctrlModifier, 0), juce::KeyPress (juce::KeyPress::F11Key) })
    {
        SCOPED_TRACE (key.getTextDescription());
        press (browser.nameEditor, key);
        pumpMessages (100);
        EXPECT_FALSE (resizableWindow->isFullScreen());
        EXPECT_EQ (find<LibraryBrowser>(), &browser) << "the box stays open";
    }
    type (browser.nameEditor, " Space");
    EXPECT_EQ (browser.nameEditor.getText(), "Deep Space");

    press (browser.nameEditor, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (closes<LibraryBrowser>());
    EXPECT_TRUE (savedPatches().isEmpty());

    // Away from the field the key is the editor's again.
    press (*editor, juce::KeyPress ('f', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (resizableWindow->isFullScreen());
}

TEST_F (LibraryBrowsing, aClickLoadsThePatchAsOneUndoableStepWithOrWithoutItsSavedLook)
{
    state().setProperty ("theme", 7, nullptr);
    state().setProperty ("cableway", 3, nullptr);
    state().setProperty ("patchIdea", "", nullptr);
    const auto file = writePatch ("Melodic", "Glass Harp");
    state().setProperty ("patchName", "Before", nullptr);

    for (bool withLook : { true, false })
    {
        SCOPED_TRACE (withLook ? "with its look" : "with the look on screen");
        close();
        resetProcessWideState();
        state().setProperty ("theme", 0, nullptr);
        state().setProperty ("cableway", 0, nullptr);

        auto& browser = openBrowser();
        if (browser.lookToggle.getToggleState() != withLook)
            mouse.click (browser.lookToggle, { 8.0f, 11.0f });
        ASSERT_EQ (getLoadWithSavedLook(), withLook);

        const auto before = processor->createStateXml()->toString();
        mouse.click (browser, cellCentre (column ("Melodic"), 0));
        EXPECT_TRUE (closes<LibraryBrowser>());

        EXPECT_EQ (state()["patchName"].toString(), "Glass Harp");
        EXPECT_EQ (state()["patchIdea"].toString(), "Melodic") << "a patch without an idea takes its category";
        EXPECT_EQ (currentThemeIndex, withLook ? 7 : 0);
        EXPECT_EQ (currentCableWay, withLook ? 3 : 0);
        EXPECT_EQ ((int) state()["theme"], withLook ? 7 : 0);
        EXPECT_EQ ((int) state()["cableway"], withLook ? 3 : 0);
        EXPECT_EQ (editor->getContent().getLookAndFeel().findColour (juce::TextButton::buttonColourId),
                   juce::Colour (themeTable[withLook ? 7u : 0u].faceTop).brighter (0.1f).darker (0.04f));

        ASSERT_TRUE (processor->stepHistory (-1));
        EXPECT_EQ (processor->createStateXml()->toString(), before);
    }
}

// The library offers only files that a read would not refuse by their kind and size. One that a
// read still refuses when it is chosen (what it holds, or that it went meanwhile) loads nothing,
// closes the box and says why.
TEST_F (LibraryBrowsing, onlyReadableFilesAreOfferedAndOneThatStillFailsSaysWhy)
{
    const auto fx = patches.getChildFile ("FX");
    fx.createDirectory();
    ASSERT_EQ (mkfifo (fx.getChildFile ("A pipe.k500v").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (fx.getChildFile ("A device.k500v"), true));
    ASSERT_TRUE (fx.getChildFile ("A giant.k500v").replaceWithText ("<PARAMS/>"));
    ASSERT_EQ (truncate (fx.getChildFile ("A giant.k500v").getFullPathName().toRawUTF8(), (8 << 20) + 1), 0);

    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "Broken", "it holds no patch that VEXLOR can read" },
        { "Bytes", "it holds bytes that are not text" },
        { "Gone", "it is not there" },
    };
    fx.getChildFile ("Broken.k500v").replaceWithText ("<PARAMS patchIdea=\"half");
    const char notText[] = "<PARAMS patchName=\"\xF9\"/>";
    fx.getChildFile ("Bytes.k500v").replaceWithData (notText, sizeof (notText) - 1);
    writePatch ("FX", "Gone");

    openFocused();
    const auto before = processor->createStateXml()->toString();
    const auto history = processor->getUndoHistory().size();
    for (int row = 0; row < (int) std::size (cases); ++row)
    {
        SCOPED_TRACE (cases[row].name);
        auto& browser = openBrowser();
        const auto& offered = browser.files[(size_t) column ("FX")];
        ASSERT_EQ (offered.size(), 3);
        EXPECT_EQ (offered[row].getFileNameWithoutExtension(), cases[row].name);

        if (juce::String (cases[row].name) == "Gone")
            fx.getChildFile ("Gone.k500v").deleteFile();
        mouse.click (browser, cellCentre (column ("FX"), row));
        EXPECT_TRUE (closes<LibraryBrowser>());

        auto* warning = warningNamed ("Patch could not be loaded");
        ASSERT_NE (warning, nullptr);
        EXPECT_TRUE (warning->getDescription().endsWith (juce::String ("VEXLOR could not read \"") + cases[row].name + "\" in FX: "
                                                          + cases[row].reason + ". Your current patch is still open."))
            << warning->getDescription();
        if (row == 0)
            saveSnapshot (*warning, "library-load-failed");
        warning->exitModalState (0);
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });

        EXPECT_EQ (processor->createStateXml()->toString(), before);
        EXPECT_EQ (processor->getUndoHistory().size(), history);
    }
}

TEST_F (LibraryBrowsing, theHintReadsOnlyTheStartOfAFileAndFallsBackToItsDate)
{
    const auto date = juce::Time (2023, 2, 5, 14, 30);
    const auto withDate = [date] (juce::File f)
    {
        f.setLastModificationTime (date);
        return f;
    };

    // The names sort in the order of the cases.
    struct Case
    {
        const char* what;
        juce::File file;
        juce::String hint;
    };
    const auto fx = patches.getChildFile ("FX");
    fx.createDirectory();
    const auto rawFile = [&] (const char* name, const char* text)
    {
        fx.getChildFile (name).replaceWithText (text);
        return withDate (fx.getChildFile (name));
    };
    state().removeProperty ("patchName", nullptr);
    state().removeProperty ("patchIdea", nullptr);

    std::vector<Case> cases;
    cases.push_back ({ "a quick save", writePatch ("FX", "a", { { "patchName", "Amber Relay" }, { "patchIdea", "Drone bed  -  sparse" } }),
                       "Amber Relay - Drone bed  -  sparse" });
    cases.push_back ({ "an idea without a name", writePatch ("FX", "b", { { "patchIdea", "reknobbed" } }), "reknobbed" });
    cases.push_back ({ "a patch without an idea", withDate (writePatch ("FX", "c", { { "patchName", "Lone" } })), "saved 5 Mar 2023" });

    // The root's start tag is all the hint needs: what follows it is never read, even when it
    // would not parse.
    cases.push_back ({ "a start tag followed by garbage",
                       rawFile ("d.k500v", "<?xml version=\"1.0\"?>\r\n<!-- a > comment -->\r\n<PARAMS patchIdea=\"a > b\" patchName='Q'>\r\n<PARAM id="),
                       "Q - a > b" });
    cases.push_back ({ "a file of another program", rawFile ("e.k500v", "not a patch at all"), "saved 5 Mar 2023" });

    // A pipe never ends: no reader opens it, and the library does not offer it.
    ASSERT_EQ (mkfifo (fx.getChildFile ("f.k500v").getFullPathName().toRawUTF8(), 0600), 0);

    auto& browser = openBrowser();
    const auto fxColumn = column ("FX");
    ASSERT_EQ (browser.files[(size_t) fxColumn].size(), (int) cases.size());

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        ASSERT_EQ (browser.files[(size_t) fxColumn][(int) i], cases[i].file);
        EXPECT_EQ (hintAt (browser, mouse, cellCentre (fxColumn, (int) i)), cases[i].hint);
    }

    // Away from the files the hint line explains the browser again.
    EXPECT_EQ (hintAt (browser, mouse, { 300.0f, 20.0f }), "");
}

TEST_F (LibraryBrowsing, aColumnOfFiftyFilesShowsItsFirstFortyAndOnlyThoseReact)
{
    for (int i = 1; i <= 50; ++i)
        writePatch ("My Patches", "Take " + juce::String (i).paddedLeft ('0', 2));

    auto& browser = openBrowser();
    EXPECT_EQ (browser.rows, 40);
    EXPECT_EQ (browser.getHeight(), 40 * 18 + 76);

    const auto mine = column ("My Patches");
    const auto history = processor->getUndoHistory().size();
    mouse.click (browser, { cellCentre (mine, 39).x, 64.0f + 40 * 18 + 6 });
    pumpMessages (50);
    EXPECT_NE (find<LibraryBrowser>(), nullptr);
    EXPECT_EQ (processor->getUndoHistory().size(), history);

    mouse.click (browser, cellCentre (mine, 39));
    EXPECT_TRUE (closes<LibraryBrowser>());
    EXPECT_EQ (state()["patchName"].toString(), "Take 40");
}

TEST_F (LibraryBrowsing, aRightClickOffersToMoveThePatchToTheRecycleBin)
{
    for (auto name : { "Alpha", "Beta", "Gamma" })
        writePatch ("FX", name);
    writePatch ("Spectral", "Only");

    auto& browser = openBrowser();
    const auto size = browser.getBounds();
    const auto fxColumn = column ("FX");

    mouse.rightClick (browser, cellCentre (fxColumn, 1));
    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menuItems (*menu), juce::StringArray ({ "Delete \"Beta\"" }));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return browser.files[(size_t) fxColumn].size() == 2; }));

    EXPECT_FALSE (patches.getChildFile ("FX/Beta.k500v").exists());
    EXPECT_TRUE (temporaryHome.home.getChildFile (".local/share/Trash/files/Beta.k500v").existsAsFile()) << "in the recycle bin";
    EXPECT_EQ (browser.files[(size_t) fxColumn][1].getFileName(), "Gamma.k500v");
    EXPECT_EQ (find<LibraryBrowser>(), &browser) << "the box stays open";
    EXPECT_EQ (browser.getBounds(), size);
    EXPECT_EQ (browser.rows, 12);

    // The last file of a column: the column says it is empty.
    const auto spectral = column ("Spectral");
    mouse.rightClick (browser, cellCentre (spectral, 0));
    menu = openMenu();
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return browser.files[(size_t) spectral].isEmpty(); }));
    const auto image = saveSnapshot (browser, "library-browser-after-delete");
    EXPECT_TRUE (hasColourNear (image, { 14 + 170 * spectral + 6, 73 }, juce::Colour (0xff6a6870), 4, 60));

    // A file that went away meanwhile is left alone and the lists are read again.
    mouse.rightClick (browser, cellCentre (fxColumn, 0));
    menu = openMenu();
    ASSERT_NE (menu, nullptr);
    patches.getChildFile ("FX/Alpha.k500v").deleteFile();
    writePatch ("FX", "Delta");
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return browser.files[(size_t) fxColumn].size() == 2
                                                  && browser.files[(size_t) fxColumn][0].getFileName() == "Delta.k500v"; }));
    EXPECT_FALSE (temporaryHome.home.getChildFile (".local/share/Trash/files/Alpha.k500v").exists());
}

TEST_F (LibraryBrowsing, theLookSwitchIsOnDiskAtOnceAndTheNextProgramStartOpensWithIt)
{
    auto& browser = openBrowser();
    ASSERT_TRUE (browser.lookToggle.getToggleState());
    mouse.click (browser.lookToggle, { 8.0f, 11.0f });

    const auto onDisk = juce::parseXML (settingsFile);
    ASSERT_NE (onDisk, nullptr);
    EXPECT_TRUE (onDisk->toString().contains ("name=\"loadWithSavedLook\" val=\"0\""));

    press (browser, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (closes<LibraryBrowser>());

    openSettings();
    EXPECT_FALSE (openBrowser().lookToggle.getToggleState());
}

TEST_F (LibraryBrowsing, aBrowserThatOutlivesItsEditorChangesNothing)
{
    const auto file = writePatch ("Melodic", "Glass Harp");
    auto& browser = openBrowser();
    const juce::Component::SafePointer<LibraryBrowser> stillThere (&browser);
    const auto before = processor->createStateXml()->toString();

    // The editor goes while its box is open: the box goes from the screen with it. Until its own
    // deletion comes round, what it shows may still be asked to load or save.
    close();
    EXPECT_TRUE (stillThere == nullptr || ! stillThere->isShowing()) << "the box closes with the editor";
    if (stillThere != nullptr)
    {
        stillThere->onLoad (file);
        stillThere->onSave ("FX", "Late");
    }
    EXPECT_EQ (processor->createStateXml()->toString(), before);
    EXPECT_FALSE (patches.getChildFile ("FX/Late.k500v").exists());
    EXPECT_TRUE (pumpUntil ([&] { return stillThere == nullptr; }));
}
