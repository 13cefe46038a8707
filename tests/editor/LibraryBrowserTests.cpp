#include "editor/LibraryBrowser.h"
#include "engine/PatchFiles.h"
#include "generators/PatchLibrary.h"
#include "support/CallOutFixture.h"
#include <sys/stat.h>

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

TEST_F (LibraryBrowsing, withoutAMyPatchesFolderTheCategoryBoxOpensOnTheFirstCategory)
{
    // A plain file in its place keeps the folder from being made again.
    patches.createDirectory();
    patches.getChildFile ("My Patches").replaceWithText ("not a folder");

    auto& browser = openBrowser();
    EXPECT_FALSE (browser.categories.contains ("My Patches"));
    EXPECT_EQ (browser.categoryBox.getSelectedId(), 1);
    EXPECT_EQ (browser.categoryBox.getText(), "Atmospheric");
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

TEST_F (LibraryBrowsing, aNameThatLeavesNothingForAFileWritesNothingAndKeepsTheBoxOpen)
{
    for (auto name : { "", "     ", "???", " .. ", "/:*" })
    {
        SCOPED_TRACE ("\"" + juce::String (name) + "\"");
        auto& browser = openBrowser();
        retype (browser, name);
        mouse.click (browser.saveButton, browser.saveButton.getLocalBounds().getCentre().toFloat());
        press (browser.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (50);
        expectKeptThenClose (browser, name);
    }
}

// A save that cannot write (no folder can be made where a file is in the way, even for root; a
// name too long for the file system) says why, as a failed quick save does, and keeps the box and
// the name as typed, so the player can change them and save again.
TEST_F (LibraryBrowsing, aSaveThatFailsSaysWhyAndKeepsTheBoxAndTheName)
{
    ensurePatchFolders();
    patches.getChildFile ("My Patches").deleteRecursively();
    ASSERT_TRUE (patches.getChildFile ("My Patches").replaceWithText ("in the way"));
    const auto emoji = juce::String::repeatedString (juce::String::charToString (0x1f3b9), 100);

    for (const auto& [category, name] : { std::pair<juce::String, juce::String> { "My Patches", "Deep Space" }, { "FX", emoji } })
    {
        SCOPED_TRACE (category);
        auto& browser = openBrowser();
        browser.categoryBox.setText (category, juce::dontSendNotification);
        retype (browser, name);
        mouse.click (browser.saveButton, browser.saveButton.getLocalBounds().getCentre().toFloat());

        auto* warning = warningNamed ("Patch could not be saved");
        ASSERT_NE (warning, nullptr);
        const auto said = warning->getDescription();
        EXPECT_TRUE (said.contains ("could not write \"" + name + "\" to " + category + ": ")) << said;
        EXPECT_TRUE (said.endsWith (". Your current patch is still open.")) << said;
        saveSnapshot (*warning, "library-save-failed");
        warning->exitModalState (0);
        pumpMessages (50);
        expectKeptThenClose (browser, name);
    }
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

TEST_F (LibraryBrowsing, aFileThatIsNoPatchLoadsNothingButTheBoxCloses)
{
    const auto file = patches.getChildFile ("FX/Broken.k500v");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<PARAMS patchIdea=\"half");

    auto& browser = openBrowser();
    const auto before = processor->createStateXml()->toString();
    const auto history = processor->getUndoHistory().size();
    mouse.click (browser, cellCentre (column ("FX"), 0));
    EXPECT_TRUE (closes<LibraryBrowser>());
    EXPECT_EQ (processor->createStateXml()->toString(), before);
    EXPECT_EQ (processor->getUndoHistory().size(), history);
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

    // A pipe never ends: it is not opened.
    ASSERT_EQ (mkfifo (fx.getChildFile ("f.k500v").getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ "a pipe", fx.getChildFile ("f.k500v"), "saved " + fx.getChildFile ("f.k500v").getLastModificationTime().toString (true, false) });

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
