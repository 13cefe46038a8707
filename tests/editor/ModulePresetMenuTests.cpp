/*
 * These tests cover the preset menu of a module panel: applying, saving, deleting, copying,
 * pasting and resetting a module's knobs, and the name shown on its preset button. Each test sets
 * knobs or preset files up first, opens the editor, clicks the preset button and chooses a row.
 * The results are read back from the parameters, the preset folder, the clipboard and the name the
 * panel holds. Menus, dialogs and warnings answer through the message loop, so the tests wait or
 * pump messages before they look.
 */
#include "generators/ModulePresets.h"
#include "support/PopupMenus.h"
#include "support/TemporaryHome.h"
#include <sys/stat.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// Two oscillators, a warp core and modules without presets, with the preset files in a temporary
// home.
struct ModulePresetMenu : menus::EditorMenuFixture
{
    // A member, so the temporary home is in place before SetUp runs and lasts until the test is
    // over.
    TemporaryHome home;

    void SetUp() override
    {
        EditorMenuFixture::SetUp();
        // Set before any test opens an editor. Two modules of one type let a paste or a poll be
        // tried on a second oscillator, and twsA gives one of another type.
        processor->setCabinetLayout ({ { "midi", 0 }, { "osc1", 1 }, { "osc2", 2 }, { "twsA", 3 }, { "out", 5 }, { "loopA", 6 } });
    }

    juce::Component& openPresetMenuOf (const juce::String& key)
    {
        auto& panel = *panelOf (key);
        // The preset button is an area the panel reports and not a child component, so the click
        // goes to the panel itself at the centre of that area. The panel must exist and have such
        // a button.
        return menuOpenedBy ([&] { mouse.click (panel, panel.getPresetButtonBounds().getCentre().toFloat()); });
    }

    ModuleSettings knobsOf (const juce::String& key) { return processor->getModuleParameterValues (key); }

    // Moves every knob of the module to a random position. A fixed seed gives the same positions
    // on each run.
    void scramble (const juce::String& key, int seed)
    {
        juce::Random random (seed);
        // setValueNotifyingHost takes a normalised value from 0 to 1, which is the range nextFloat
        // draws from, so no knob needs its own range here.
        for (const auto& [suffix, v] : knobsOf (key))
            processor->getParameterState().getParameter (key + suffix)->setValueNotifyingHost (random.nextFloat());
    }

    // Returns a reference into the list of presets. An unknown name throws, so a renamed preset
    // fails by name and not as a wrong knob value.
    static const ModulePreset& factoryPreset (const juce::String& type, const juce::String& name)
    {
        for (auto& preset : modulePresets (type))
            if (preset.name == name)
                return preset;
        throw std::runtime_error (("no preset " + name).toStdString());
    }

    void expectKnobsAt (const juce::String& key, const ModuleSettings& settings)
    {
        // Only the knobs named in the settings are checked, so a preset that lists three knobs
        // says nothing here about the others.
        for (const auto& [suffix, value] : settings)
            EXPECT_NEAR (parameter (key + suffix), value, 0.001f) << key << suffix;
    }

    juce::String buttonOf (const juce::String& key) { return panelOf (key)->presetName; }

    juce::AlertWindow& saveDialogFrom (juce::Component& menu)
    {
        menus::choose (mouse, menu, "Save these settings...");
        // The dialog opens some time after the row was chosen. The result of the wait is not used,
        // because the null check below reports a timeout.
        pumpUntil ([this] { return editor->getSavePresetDialog() != nullptr; });
        auto* dialog = editor->getSavePresetDialog();
        if (dialog == nullptr)
            throw std::runtime_error ("no save dialog");
        pumpMessages (50);
        return *dialog;
    }

    void clickButton (juce::AlertWindow& dialog, const juce::String& name)
    {
        // Buttons are found by their component name among the direct children, and the first match
        // is clicked. A missing button is recorded as a failure but does not stop the test.
        for (auto* child : dialog.getChildren())
            if (child->getName() == name)
                return mouse.click (*child, child->getLocalBounds().getCentre().toFloat());
        ADD_FAILURE() << "the dialog has no button " << name;
    }

    static juce::StringArray savedFiles (const juce::String& type)
    {
        juce::StringArray names;
        // Looks only at files directly in the folder, and a folder that does not exist gives an
        // empty list. The order is that of the file system, so the callers expect at most one
        // name.
        for (auto& file : getModulePresetFolder (type).findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());
        return names;
    }
};
} // namespace

TEST_F (ModulePresetMenu, onlyTypesWithFactoryPresetsGetAPresetButton)
{
    auto& e = openFocused();
    juce::StringArray seen;
    for (auto& entry : e.getModuleEntries())
    {
        // One module stands for its type, so a second oscillator is not tried again.
        if (seen.contains (entry.type))
            continue;
        seen.add (entry.type);

        // Creates the panel if need be, so types that are not in the case are checked as well.
        auto* panel = e.createPanelForModule (*e.findEntry (entry.key));
        ASSERT_NE (panel, nullptr) << entry.key;
        EXPECT_EQ ((bool) panel->onPresetButton, ! modulePresets (entry.type).empty()) << entry.type;
    }
    // Guards the loop: a shortened module list would otherwise pass with fewer types tried.
    EXPECT_EQ (seen.size(), 20);
    // Without a preset button the area is empty, so there is nothing to click.
    for (auto* none : { "midi", "out", "loopA" })
        EXPECT_TRUE (panelOf (none)->getPresetButtonBounds().isEmpty()) << none;
}

TEST_F (ModulePresetMenu, opensUnderTheButtonWithTheFactoryPresetsAndTheMatchTicked)
{
    // The knobs are set to the preset directly and not through the menu, so the name and the tick
    // must come from comparing values.
    processor->setModuleParameterValues ("osc1", factoryPreset ("osc", "Bell").settings);
    auto& e = openFocused();
    e.refreshPresetNames();
    EXPECT_EQ (buttonOf ("osc1"), "Bell");

    auto& menu = openPresetMenuOf ("osc1");
    juce::StringArray expected { "OSC1  PRESETS" };
    for (auto& preset : modulePresets ("osc"))
        expected.add (preset.name);
    expected.addArray ({ "Save these settings...", "Copy settings", "Paste settings", "Reset this module" });
    EXPECT_EQ (menus::textsOf (menu), expected) << "no YOURS and no Delete without user presets";
    // Exactly one tick also shows that no other factory preset matches the same knobs.
    EXPECT_EQ (menus::tickedIn (menu), juce::StringArray ({ "Bell" }));
    EXPECT_FALSE (menus::rowOf (menu, "OSC1  PRESETS").choosable);

    // The button's area is in the panel's coordinates and the menu's in the screen's, so one of
    // them has to be converted before they are compared.
    const auto button = panelOf ("osc1")->localAreaToGlobal (panelOf ("osc1")->getPresetButtonBounds());
    const auto shown = menu.getScreenBounds();
    EXPECT_NEAR (shown.getY(), button.getBottom(), 3) << "the menu hangs from the preset button";
    EXPECT_TRUE (shown.getHorizontalRange().intersects (button.getHorizontalRange()));
    saveSnapshot (menu, "menu-module-presets");
}

TEST_F (ModulePresetMenu, aFactoryPresetSetsItsKnobsAndTheButtonNamesItAtOnceOutsideTheHistory)
{
    // Moves the knobs away first, so finding them at the preset's values proves that the choice
    // set them.
    scramble ("osc1", 7);
    openFocused();

    menus::choose (mouse, openPresetMenuOf ("osc1"), "Deep Fold");
    expectKnobsAt ("osc1", factoryPreset ("osc", "Deep Fold").settings);
    // Read without a refresh or a timer tick in between, so the choice itself has to update the
    // name.
    EXPECT_EQ (buttonOf ("osc1"), "Deep Fold");
    EXPECT_EQ (processor->getUndoHistory().size(), 0);
}

TEST_F (ModulePresetMenu, theKnobsSavedUnderATypedNameAreOfferedUnderYoursWhileTheFactoryNameStillWins)
{
    // The knobs stay at Bell while they are saved as Bell2, so afterwards both presets match and
    // the test can see which name is preferred.
    processor->setModuleParameterValues ("osc1", factoryPreset ("osc", "Bell").settings);
    auto& e = openFocused();

    auto& dialog = saveDialogFrom (openPresetMenuOf ("osc1"));
    EXPECT_EQ (dialog.getName(), "Save OSC1 settings");
    EXPECT_TRUE (dialog.getDescription().endsWith (". Name this preset. It will be offered on every OSC you rack."))
        << dialog.getDescription(); // the window's accessible text: title, ". ", message
    ASSERT_NE (dialog.getTextEditor ("name"), nullptr);
    EXPECT_TRUE (dialog.getTextEditor ("name")->isEmpty());
    EXPECT_TRUE (dialog.isCurrentlyModal());

    keyboard::type (dialog, "Bell2");
    saveSnapshot (dialog, "dialog-save-module-preset");
    keyboard::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return e.getSavePresetDialog() == nullptr; })) << "Save closes the box";

    EXPECT_EQ (savedFiles ("osc"), juce::StringArray ({ "Bell2.txt" }));
    // The file is read back and compared with the whole set of knobs, so a knob left out of the
    // save would show.
    EXPECT_TRUE (readModulePreset ("osc", "Bell2") == knobsOf ("osc1"));
    EXPECT_EQ (buttonOf ("osc1"), "Bell") << "a factory preset's name wins";

    auto& menu = openPresetMenuOf ("osc1");
    const auto texts = menus::textsOf (menu);
    // The header is row 0 and n factory presets fill rows 1 to n, which puts YOURS at row n + 1.
    EXPECT_EQ (texts.indexOf ("YOURS"), 1 + (int) modulePresets ("osc").size()) << "after the factory presets";
    EXPECT_EQ (texts[texts.indexOf ("YOURS") + 1], "Bell2");
    EXPECT_EQ (menus::tickedIn (menu), juce::StringArray ({ "Bell" }));
    EXPECT_FALSE (texts.contains ("Delete \"Bell\"")) << "a factory match is not the user's to delete";
    saveSnapshot (menu, "menu-module-presets-yours");
}

// A blank name keeps the box open, ready for a name. A name that leaves no file name says which
// name is refused and why, and keeps the box and the name as typed. Nothing is written.
TEST_F (ModulePresetMenu, aNameThatLeavesNoFileNameKeepsTheBoxOpenWritesNothingAndSaysWhyUnlessItIsBlank)
{
    auto& e = openFocused();
    const juce::String dots = "a name of dots alone names no file",
                       characters = "file names cannot hold / \\ : * ? \" < > | or control characters, and the name holds nothing else";
    // An empty reason marks a blank name, for which no warning is expected. The others pair what
    // is typed with the reason the warning has to give.
    const std::pair<const char*, juce::String> cases[] = { { "", {} },      { "   ", {} },  { "?*:", characters },
                                                           { " / ", characters }, { ".", dots }, { " .. ", dots } };
    for (const auto& [typed, reason] : cases)
    {
        SCOPED_TRACE (juce::String ("'") + typed + "'");
        auto& dialog = saveDialogFrom (openPresetMenuOf ("osc1"));
        keyboard::type (dialog, typed);

        // By Return, then by a click on Save.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (attempt == 0)
                keyboard::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
            else
                clickButton (dialog, "Save");

            if (reason.isNotEmpty())
            {
                auto* warning = warningNamed ("Preset could not be saved");
                ASSERT_NE (warning, nullptr);
                // The warning quotes the name without its outer spaces, so typing \" / \" is
                // reported as \"/\".
                EXPECT_TRUE (warning->getDescription().endsWith ("VEXLOR could not write \"" + juce::String (typed).trim() + "\" to "
                                                                  + getModulePresetFolder ("osc").getFullPathName() + ": " + reason + "."))
                    << warning->getDescription();
                // The warning is modal above the save dialog and has to go before the dialog can
                // take input again.
                warning->exitModalState (0);
            }
            pumpMessages (50);
            EXPECT_EQ (e.getSavePresetDialog(), &dialog) << "the box stays open";
            EXPECT_TRUE (dialog.isCurrentlyModal());
            // The field keeps the text exactly as typed, outer spaces included, although the
            // warning quotes it trimmed.
            EXPECT_EQ (dialog.getTextEditor ("name")->getText(), typed);
        }
        if (reason.isEmpty())
        {
            EXPECT_TRUE (dialog.getTextEditor ("name")->hasKeyboardFocus (false)) << "ready for a name";
        }

        // Closes the dialog so that the next name starts from a new one with an empty field.
        keyboard::press (dialog, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (pumpUntil ([&] { return e.getSavePresetDialog() == nullptr; })) << "Escape closes it";
        EXPECT_TRUE (savedFiles ("osc").isEmpty());
    }
}

// A preset that cannot be written (a file in the way of its folder, a name too long for the file
// system) says why, and the dialog stays open with the name as typed.
TEST_F (ModulePresetMenu, aSaveThatFailsSaysWhyAndKeepsTheDialogAndTheName)
{
    auto& e = openFocused();
    // The parent folder must exist before a file can be put where the preset folder belongs.
    getModulePresetFolder ("osc").getParentDirectory().createDirectory();
    // With a plain file under this name the folder cannot be created, so the first save fails
    // whatever name is typed.
    ASSERT_TRUE (getModulePresetFolder ("osc").replaceWithText ("in the way"));
    // Each of the 100 characters takes 4 bytes in UTF-8, so the name is 400 bytes long, while
    // common file systems allow about 255.
    const auto emoji = juce::String::repeatedString (juce::String::charToString (0x1f3b9), 100);

    for (const auto& name : { juce::String ("Bell2"), emoji })
    {
        auto& dialog = saveDialogFrom (openPresetMenuOf ("osc1"));
        dialog.getTextEditor ("name")->setText (name);
        keyboard::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));

        auto* warning = warningNamed ("Preset could not be saved");
        ASSERT_NE (warning, nullptr);
        const auto said = warning->getDescription();
        EXPECT_TRUE (said.contains ("could not write \"" + name + "\" to " + getModulePresetFolder ("osc").getFullPathName() + ": ")) << said;
        saveSnapshot (*warning, "preset-save-failed");
        warning->exitModalState (0);
        pumpMessages (50);

        EXPECT_EQ (e.getSavePresetDialog(), &dialog) << "the dialog stays open";
        EXPECT_EQ (dialog.getTextEditor ("name")->getText(), name);
        keyboard::press (dialog, juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (pumpUntil ([&] { return e.getSavePresetDialog() == nullptr; }));
        // Removes the file that stood in the folder's place, so the second pass fails because of
        // its long name alone.
        getModulePresetFolder ("osc").deleteFile();
    }
    EXPECT_TRUE (listModulePresets ("osc").isEmpty());
}

// The name field keeps the keys it uses: the editor's full-screen keys do not fire from it.
TEST_F (ModulePresetMenu, cancelAndEscapeWriteNothingEvenWithAGoodName)
{
    // The full-screen keys need a window that can go full screen, so this test does not use the
    // plain opening.
    auto& e = openInResizableWindow();
    ASSERT_TRUE (keyboard::focusWindowOf (e));
    for (const bool byMouse : { true, false })
    {
        auto& dialog = saveDialogFrom (openPresetMenuOf ("osc1"));
        keyboard::type (dialog, "Kee");
        // Pressed halfway through the name. A key that reached the editor would change the window,
        // and one that typed a character would break the word Keeper.
        for (const auto& key : { juce::KeyPress ('f', juce::ModifierKeys::ctrlModifier, 0), juce::KeyPress (juce::KeyPress::F11Key) })
            keyboard::press (dialog, key);
        keyboard::type (dialog, "per");
        EXPECT_FALSE (resizableWindow->isFullScreen());
        EXPECT_EQ (dialog.getTextEditor ("name")->getText(), "Keeper");
        if (byMouse)
            clickButton (dialog, "Cancel");
        else
            keyboard::press (dialog, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (pumpUntil ([&] { return e.getSavePresetDialog() == nullptr; }));
        EXPECT_TRUE (savedFiles ("osc").isEmpty());
    }
}

TEST_F (ModulePresetMenu, aMatchingUserPresetIsTickedAppliedAndDeletedThroughTheMenu)
{
    writeModulePreset ("osc", "Warm", { { ".timbre", 4.5f }, { ".sym", 2.0f }, { ".transpose", 7.0f } });
    writeModulePreset ("osc", "Other", { { ".timbre", 9.0f } });
    // Puts the knobs somewhere else, so that Warm matches only once it has been chosen.
    scramble ("osc1", 3);
    auto& e = openFocused();

    menus::choose (mouse, openPresetMenuOf ("osc1"), "Warm");
    expectKnobsAt ("osc1", { { ".timbre", 4.5f }, { ".sym", 2.0f }, { ".transpose", 7.0f } });
    EXPECT_EQ (buttonOf ("osc1"), "Warm");

    auto& menu = openPresetMenuOf ("osc1");
    const auto texts = menus::textsOf (menu);
    // Other was written after Warm but is listed before it, so the order is by name and not by
    // time of writing.
    EXPECT_EQ (texts[texts.indexOf ("YOURS") + 1], "Other") << "natural order";
    EXPECT_EQ (texts[texts.indexOf ("YOURS") + 2], "Warm");
    EXPECT_EQ (menus::tickedIn (menu), juce::StringArray ({ "Warm" }));
    saveSnapshot (menu, "menu-module-presets-delete");

    // The row names the preset that matches the knobs, so Warm had to be applied before it could
    // be deleted.
    menus::choose (mouse, menu, "Delete \"Warm\"");
    EXPECT_EQ (savedFiles ("osc"), juce::StringArray ({ "Other.txt" }));
    // The knobs have not moved. Only the file is gone, and with it the name they matched.
    EXPECT_EQ (buttonOf ("osc1"), "Custom") << "the button falls back at once";
    e.refreshPresetNames();

    const auto after = menus::textsOf (openPresetMenuOf ("osc1"));
    EXPECT_FALSE (after.contains ("Warm"));
    EXPECT_FALSE (after.contains ("Delete \"Warm\""));
    // The menu opened above is still on screen, so waiting for a menu returns that one and no
    // second click is needed.
    EXPECT_TRUE (menus::tickedIn (*menus::waitForMenu()).isEmpty());
}

// YOURS offers only the preset files a read would not refuse by their kind and size. One that a
// read still refuses when it is chosen (bytes that are no text) changes no knob and says why.
TEST_F (ModulePresetMenu, yoursOffersOnlyReadablePresetsAndOneThatStillFailsSaysWhy)
{
    writeModulePreset ("osc", "Warm", { { ".timbre", 4.5f } });
    const auto folder = getModulePresetFolder ("osc");
    // Opening a pipe for reading can block until something writes to it, so a menu that tried to
    // read this entry could hang.
    ASSERT_EQ (mkfifo (folder.getChildFile ("A pipe.txt").getFullPathName().toRawUTF8(), 0600), 0);
    // Each line is 11 bytes with its line ending, so 8000 of them make 88,000 bytes. The content
    // is well formed, and only the size can be the reason to leave it out.
    ASSERT_TRUE (folder.getChildFile ("A giant.txt").replaceWithText (juce::String::repeatedString (".timbre=1\r\n", 8000)));
    // The byte F9 is not valid in UTF-8. The line before it is good, so a load that applied lines
    // as it read them would move the timbre knob.
    const char notText[] = ".timbre=3\r\n.sym=\xF9";
    // One byte less than the array, to keep the terminating zero out of the file.
    ASSERT_TRUE (folder.getChildFile ("Bytes.txt").replaceWithData (notText, sizeof (notText) - 1));
    scramble ("osc1", 5);
    const auto before = knobsOf ("osc1");
    openFocused();

    auto& menu = openPresetMenuOf ("osc1");
    const auto texts = menus::textsOf (menu);
    EXPECT_EQ (texts.indexOf ("Bytes"), texts.indexOf ("YOURS") + 1);
    EXPECT_EQ (texts.indexOf ("Warm"), texts.indexOf ("YOURS") + 2);
    EXPECT_FALSE (texts.contains ("A pipe") || texts.contains ("A giant"));

    menus::choose (mouse, menu, "Bytes");
    auto* warning = warningNamed ("Preset could not be loaded");
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (warning->getDescription().endsWith ("VEXLOR could not read \"Bytes\" from " + folder.getFullPathName()
                                                      + ": it holds bytes that are not text."))
        << warning->getDescription();
    saveSnapshot (*warning, "preset-load-failed");
    warning->exitModalState (0);
    // The comparison covers every knob, including the one named in the file's readable first line.
    EXPECT_TRUE (knobsOf ("osc1") == before);
}

TEST_F (ModulePresetMenu, copiedSettingsPasteOntoAnotherModuleOfTheTypeThroughTheSystemClipboard)
{
    scramble ("osc1", 11);
    scramble ("twsA", 12);
    openFocused();
    // Puts known text on the clipboard, so the disabled row does not depend on what an earlier
    // program or test left there.
    juce::SystemClipboard::copyTextToClipboard ("something else");

    auto& first = openPresetMenuOf ("osc1");
    EXPECT_FALSE (menus::rowOf (first, "Paste settings").choosable) << "other text is no module text";
    menus::choose (mouse, first, "Copy settings");
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (copied.startsWith ("kzta-module:osc\n.")) << copied;

    EXPECT_FALSE (menus::rowOf (openPresetMenuOf ("twsA"), "Paste settings").choosable) << "a warp core takes no oscillator";
    // The warp core's menu was opened only to look at its row, and it must be gone before the next
    // panel is clicked.
    menus::dismissAll();

    auto& second = openPresetMenuOf ("osc2");
    EXPECT_TRUE (menus::rowOf (second, "Paste settings").choosable);
    menus::choose (mouse, second, "Paste settings");
    // Copying and pasting leave osc1 as it was, so its present knobs are still the values that
    // were copied.
    expectKnobsAt ("osc2", knobsOf ("osc1")); // to the six decimals of the text
    EXPECT_EQ (processor->getUndoHistory().size(), 0);

    // The type's first line alone is no module text.
    juce::SystemClipboard::copyTextToClipboard ("kzta-module:osc");
    EXPECT_FALSE (menus::rowOf (openPresetMenuOf ("osc2"), "Paste settings").choosable);
}

TEST_F (ModulePresetMenu, resetSetsEveryKnobToItsDefaultAndTheButtonToWhatTheDefaultsMatch)
{
    // Taken before the scramble, while the module still stands at its defaults. The name is
    // computed and not written out, since the defaults may or may not match a preset.
    const auto defaultName = presetNameFor (*processor, "osc1", "osc");
    scramble ("osc1", 5);
    openFocused();

    menus::choose (mouse, openPresetMenuOf ("osc1"), "Reset this module");
    for (const auto& [suffix, value] : knobsOf ("osc1"))
    {
        auto* p = processor->getParameterState().getParameter ("osc1" + suffix);
        // Both sides are normalised values, so the comparison holds whatever range a knob has.
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << suffix;
    }
    EXPECT_EQ (buttonOf ("osc1"), defaultName);
}

TEST_F (ModulePresetMenu, thePollKeepsTheShownPanelsNamesCurrentAndLeavesHiddenOnesAlone)
{
    auto& e = openFocused();
    processor->removeCabinetModule ("osc2");
    // Remembered after the removal has hidden the panel, as the name that must stay.
    const auto hiddenName = buttonOf ("osc2");

    const auto& bell = factoryPreset ("osc", "Bell").settings;
    processor->setModuleParameterValues ("osc1", bell);
    // The removed module's knobs can still be set. Both oscillators now match Bell, so only their
    // being shown or hidden can make the names differ.
    processor->setModuleParameterValues ("osc2", bell);
    // The timer callback is called directly, which makes the number of ticks exact and needs no
    // waiting.
    for (int tick = 0; tick < 15; ++tick)
        e.timerCallback();

    EXPECT_EQ (buttonOf ("osc1"), "Bell") << "within fifteen ticks";
    EXPECT_EQ (buttonOf ("osc2"), hiddenName);
}

TEST_F (ModulePresetMenu, anEditorClosedUnderItsSaveDialogTakesTheDialogAlongAndNothingIsWritten)
{
    openFocused();
    auto& dialog = saveDialogFrom (openPresetMenuOf ("osc1"));
    keyboard::type (dialog, "Orphan");
    // A SafePointer turns null when its component is deleted. The plain reference must not be used
    // after close().
    const juce::Component::SafePointer<juce::Component> dialogWindow (&dialog);

    close();
    // Lets a late answer from the dialog arrive, so a file written after the close would be found
    // below.
    pumpMessages (200);

    EXPECT_EQ (dialogWindow, nullptr);
    // A dialog that went without ending its modal state would block input to everything opened
    // later.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (savedFiles ("osc").isEmpty());
}
