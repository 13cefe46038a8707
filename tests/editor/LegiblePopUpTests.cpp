#include "editor/AnimateOptions.h"
#include "editor/LibraryBrowser.h"
#include "editor/PresetBrowser.h"
#include "editor/RandomOptions.h"
#include "editor/ReknobOptions.h"
#include "editor/RepatchOptions.h"
#include "engine/PatchFiles.h"
#include "support/CallOutFixture.h"
#include "support/DisplayStandIn.h"
#include "support/PopupMenus.h"
#include "support/PrintRecorder.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// A pop-up as the player meets it on the screen.
struct Shown
{
    juce::Component* holder = nullptr; // what holds the text
    juce::Component* window = nullptr; // the window on the screen it lies in
    std::function<void()> letGo;       // what the player still holds, let go before it closes
};

// The editor on a laptop's display, in the Blueprint finish, with a patch in the library. Its
// pop-ups open one at a time; each is read, then closed.
struct LegiblePopUps : CallOutFixture
{
    // The X pointer, moved for the tooltip, goes back to the corner of the whole screen at the end.
    struct PointerBackInTheCorner
    {
        ~PointerBackInTheCorner()
        {
            const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
            juce::Desktop::setMousePosition (area.getBottomRight() - juce::Point<int> (1, 1));
        }
    } pointerBackInTheCorner;
    DisplayStandIn laptop { 1366, 768 };

    void SetUp() override
    {
        CallOutFixture::SetUp();
        setTheme (4);
        state().setProperty ("theme", 4, nullptr);
        const auto patch = getPatchesFolder().getChildFile ("My Patches/Night Drive.k500v");
        patch.getParentDirectory().createDirectory();
        processor->createStateXml()->writeTo (patch);
    }

    juce::Rectangle<int> display() const
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    // Opens the editor with the zoom, or with none stored, as the first opening does.
    void openAt (std::optional<double> zoom)
    {
        close();
        if (zoom)
            state().setProperty ("zoom", *zoom, nullptr);
        else
            state().removeProperty ("zoom", nullptr);
        openFocused();
    }

    template <typename Type>
    Shown callOut (void (VexlorEditor::*show)())
    {
        (editor.get()->*show)();
        auto& shown = this->shown<Type>();
        return { &shown, box(), {} };
    }

    Shown menu (const std::function<void()>& open)
    {
        open();
        auto* menuWindow = menus::waitForMenu();
        return { menuWindow, menuWindow, {} };
    }

    // Every pop-up that holds text, each opened as the player opens it.
    std::vector<std::pair<juce::String, std::function<Shown()>>> popUps()
    {
        auto* osc = panelOf ("osc1");
        return {
            { "THEME menu", [this] { return menu ([this] { editor->showThemeMenu(); }); } },
            { "module preset menu", [this, osc] { return menu ([this, osc] { editor->showModulePresetMenu ("osc1", "osc", osc); }); } },
            { "program slot menu", [this] { return menu ([this] { editor->showSlotMenu (0); }); } },
            { "panel menu", [this, osc] { return menu ([this, osc] { editor->showPanelContextMenu ("osc1", "WAVEFORM REACTOR", osc); }); } },
            { "mode box menu", [this, osc] { return menu ([this, osc] { find<juce::ComboBox> ({}, osc)->showPopup(); }); } },
            { "factory browser", [this] { return callOut<PresetBrowser> (&VexlorEditor::showPresetBrowser); } },
            { "library", [this] { return callOut<LibraryBrowser> (&VexlorEditor::showLibraryBrowser); } },
            { "library's delete menu", [this]
              {
                  auto& library = *callOut<LibraryBrowser> (&VexlorEditor::showLibraryBrowser).holder;
                  const auto file = LibraryBrowser::cellBounds (static_cast<LibraryBrowser&> (library).categories.indexOf ("My Patches"), 0);
                  return menu ([&] { mouse.rightClick (library, file.getCentre().toFloat()); });
              } },
            { "RANDOM options", [this] { return callOut<RandomOptions> (&VexlorEditor::showRandomOptions); } },
            { "REPATCH options", [this] { return callOut<RepatchOptions> (&VexlorEditor::showRepatchOptions); } },
            { "REKNOB options", [this] { return callOut<ReknobOptions> (&VexlorEditor::showReknobOptions); } },
            { "ANIMATE options", [this] { return callOut<AnimateOptions> (&VexlorEditor::showAnimateOptions); } },
            { "value bubble", [this]
              {
                  auto& knob = find<LabeledKnob> ([] (auto& k) { return k.paramId == "osc1.fine"; })->slider;
                  const auto centre = knob.getLocalBounds().getCentre().toFloat();
                  mouse.press (knob, centre);
                  auto* bubble = find<juce::BubbleComponent>();
                  // Its shadow paints the bubble as a picture, where no text can be read apart.
                  if (bubble != nullptr)
                      bubble->setComponentEffect (nullptr);
                  return Shown { bubble, bubble, [this, &knob, centre] { mouse.release (knob, centre); } };
              } },
            { "tooltip", [this]
              {
                  // JUCE waits for a tip where the X pointer rests, as well as the mouse the window is sent.
                  auto& quickSave = button ("QUICK SAVE");
                  const auto centre = quickSave.getLocalBounds().getCentre();
                  juce::Desktop::setMousePosition (quickSave.localPointToGlobal (centre));
                  mouse.move (quickSave, centre.toFloat());
                  juce::TooltipWindow* tip = nullptr;
                  pumpUntil ([&tip, this] { return (tip = find<juce::TooltipWindow> ([] (auto& t) { return t.isVisible(); })) != nullptr; });
                  return Shown { tip, tip, [this] { juce::Desktop::setMousePosition (display().getBottomRight()); } };
              } },
            { "preset save dialog", [this]
              {
                  editor->askSavePreset ("osc1", "osc");
                  return Shown { editor->getSavePresetDialog(), editor->getSavePresetDialog(), {} };
              } },
        };
    }

    void closeAll()
    {
        menus::dismissAll();
        if (auto* dialog = editor->getSavePresetDialog())
            dialog->exitModalState (0);
        while (auto* b = box())
        {
            b->dismiss();
            pumpUntil ([b, this] { return box() != b; }, 2000);
        }
        pumpMessages (20);
    }

    // The height of the smallest text the pop-up shows, in the screen's pixels: the fonts it paints
    // with, times how much larger the screen shows it than its own pixels.
    static float smallestText (juce::Component& holder)
    {
        PrintRecorder printing;
        {
            juce::Graphics g (printing);
            holder.paintEntireComponent (g, true);
        }
        auto smallest = std::numeric_limits<float>::max();
        for (const auto& text : printing.texts())
            if (text.ownBox < 0) // a section caption's area takes in its tab
                smallest = std::min (smallest, text.area.getHeight());

        const auto onScreen = holder.localAreaToGlobal (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
        return smallest * onScreen.getHeight() / 100.0f;
    }

    // Opens every pop-up in turn and notes its smallest text; each must lie wholly on the display.
    // With a snapshot name, the screen is kept with the THEME menu, the factory browser and the
    // library open, a file of the library under the pointer.
    std::map<juce::String, float> readEveryPopUp (const juce::String& when, const juce::String& snapshot = {})
    {
        std::map<juce::String, float> sizes;
        for (auto& [name, open] : popUps())
        {
            SCOPED_TRACE (name + " " + when);
            const auto shown = open();
            if (shown.holder == nullptr)
            {
                ADD_FAILURE() << "it did not open";
                closeAll();
                continue;
            }
            sizes[name] = smallestText (*shown.holder);
            EXPECT_TRUE (display().contains (shown.window->getScreenBounds()))
                << shown.window->getScreenBounds().toString() << " leaves the display";

            if (snapshot.isNotEmpty() && (name == "THEME menu" || name == "factory browser" || name == "library"))
            {
                if (auto* library = dynamic_cast<LibraryBrowser*> (shown.holder))
                {
                    const auto file = LibraryBrowser::cellBounds (library->categories.indexOf ("My Patches"), 0).getCentre().toFloat();
                    mouse.move (*library, file.translated (1.0f, 0.0f));
                    mouse.move (*library, file);
                }
                pumpMessages (50);
                saveScreenSnapshot (snapshot + "-" + name.replace (" ", "-").replace ("'", "").toLowerCase(), display());
            }

            if (shown.letGo)
                shown.letGo();
            closeAll();
        }
        return sizes;
    }
};
} // namespace

TEST_F (LegiblePopUps, theirTextIsNeverSmallerThanAtZoomOneAndTheyStayOnTheDisplay)
{
    openAt (1.0);
    const auto atZoomOne = readEveryPopUp ("at zoom 1");

    // The first opening fits the cabinet to the display, far below 1, and keeps that zoom.
    openAt (std::nullopt);
    const auto fit = editor->getZoom();
    EXPECT_GT (fit, 0.25);
    EXPECT_LT (fit, 0.6);
    const auto atFit = readEveryPopUp ("at the fit zoom", "popups-1366x768");
    EXPECT_DOUBLE_EQ (editor->getZoom(), fit);

    openAt (0.25);
    const auto atQuarter = readEveryPopUp ("at zoom 0.25");

    for (const auto& [name, size] : atZoomOne)
    {
        SCOPED_TRACE (name);
        EXPECT_GE (size, 7.5f) << "text at zoom 1";
        for (const auto& [when, sizes] : { std::pair { "at the fit zoom", &atFit }, std::pair { "at zoom 0.25", &atQuarter } })
        {
            const auto found = sizes->find (name);
            ASSERT_NE (found, sizes->end());
            EXPECT_GE (found->second, size - 0.01f) << when << " the text is " << found->second << " px, at zoom 1 " << size << " px";
        }
    }
}
