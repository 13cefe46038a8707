#include "editor/AnimateOptions.h"
#include "editor/LibraryBrowser.h"
#include "editor/PresetBrowser.h"
#include "editor/RandomOptions.h"
#include "editor/ReknobOptions.h"
#include "editor/RepatchOptions.h"
#include "engine/PatchFiles.h"
#include "panels/ContactPlatePanel.h"
#include "panels/FlightComputerPanel.h"
#include "panels/VectorFieldPanel.h"
#include "support/EditorFixture.h"
#include "support/EveryModuleType.h"
#include "support/TemporaryHome.h"
#include "support/TextContrast.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
const auto& rounds = everyModuleTypeRounds;

// A pop-up menu's rows as its window paints them with the look-and-feel: the background, a section
// header, a row, a ticked row and the row under the pointer.
struct MenuRows : juce::Component
{
    MenuRows() { setSize (220, 88); }

    void paint (juce::Graphics& g) override
    {
        auto& look = getLookAndFeel();
        const juce::PopupMenu::Options options;
        juce::PopupMenu::Item row ("Blueprint"), ticked ("Aurora"), pointed ("Neon");
        ticked.isTicked = true;
        look.drawPopupMenuBackgroundWithOptions (g, getWidth(), getHeight(), options);
        look.drawPopupMenuSectionHeaderWithOptions (g, { 0, 0, getWidth(), 22 }, "PANEL FINISH", options);
        look.drawPopupMenuItemWithOptions (g, { 0, 22, getWidth(), 22 }, false, row, options);
        look.drawPopupMenuItemWithOptions (g, { 0, 44, getWidth(), 22 }, false, ticked, options);
        look.drawPopupMenuItemWithOptions (g, { 0, 66, getWidth(), 22 }, true, pointed, options);
    }
};

// The pop-ups that hold text, each in the state that paints the most on the finish's colours: the
// current program marked and a cell under the pointer, a library file under the pointer with its
// LOAD badge, the four dice call-outs and a menu's rows. They share the program's look-and-feel.
struct PopUps : juce::Component
{
    explicit PopUps (VexlorProcessor& processor)
        : presets (3, {}),
          library ({}, {}, "Patch", true, {}),
          random (processor),
          repatch (processor),
          reknob (processor),
          animate (processor, {}, {}, {})
    {
        setLookAndFeel (&lookAndFeel);
        const char* names[] = { "factory browser", "library", "RANDOM options", "REPATCH options", "REKNOB options",
                                "ANIMATE options", "menu" };
        for (size_t i = 0; i < all().size(); ++i)
            all()[i]->setName (names[i]);
        presets.hover = PresetBrowser::cellBounds (1, 1).getCentre();
        library.hover = LibraryBrowser::cellBounds (library.categories.indexOf ("My Patches"), 0).getCentre();
        for (auto* shown : all())
            addAndMakeVisible (shown);
    }

    ~PopUps() override { setLookAndFeel (nullptr); }

    std::vector<juce::Component*> all() { return { &presets, &library, &random, &repatch, &reknob, &animate, &menu }; }

    void showFinish()
    {
        lookAndFeel.applyThemeColours();
        sendLookAndFeelChange();
    }

    VexlorLookAndFeel lookAndFeel;
    PresetBrowser presets;
    LibraryBrowser library;
    RandomOptions random;
    RepatchOptions repatch;
    ReknobOptions reknob;
    AnimateOptions animate;
    MenuRows menu;
};

// Whether the text lies on a control that is switched off: its dimmed text is so on purpose.
bool onADisabledControl (juce::Component& root, juce::Rectangle<int> area)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible() || ! child->getBounds().contains (area.getCentre()))
            continue;
        if (! child->isEnabled())
            return true;
        if (onADisabledControl (*child, area.translated (-child->getX(), -child->getY())))
            return true;
    }
    return false;
}

struct ReadableText : EditorFixture
{
    TemporaryHome temporaryHome;
    juce::String finishName;

    void SetUp() override
    {
        EditorFixture::SetUp();
        auto patch = getPatchesFolder().getChildFile ("My Patches/Night Drive.k500v");
        patch.getParentDirectory().createDirectory();
        processor->createStateXml()->writeTo (patch);
    }

    void showFinish (int finish)
    {
        editor->applyFinish (finish);
        finishName = themeTable[(size_t) finish].name;
    }

    // Every text the component paints in the area (all of it when empty) reads at 3:1 or better.
    void expectReadable (juce::Component& component, const juce::String& place, juce::Rectangle<int> area = {})
    {
        const auto texts = paintedTexts (component, area);
        EXPECT_FALSE (texts.empty()) << place << " shows no text";
        for (const auto& text : texts)
        {
            if (onADisabledControl (component, text.area))
                continue;
            EXPECT_GE (text.contrast, 3.0f) << finishName << ", " << place << ": " << text.describe();
        }
    }

    // The panels of the cabinet in the states that paint on the finish's colours: a touch pad held
    // (as the mouse would hold it, without holding the test's mouse), the quad panner's sources
    // apart, the program computer's first slot lit as it is while none is loaded.
    void showPanelsPlaying()
    {
        if (auto* plate = dynamic_cast<ContactPlatePanel*> (panelOf ("kbd")))
        {
            plate->touchAt (plate->getLocalBounds().getCentre().withY (232).toFloat(), true);
            EXPECT_GE (plate->getTouchedPad(), 0);
        }
        if (auto* field = dynamic_cast<VectorFieldPanel*> (panelOf ("rtrA")))
            for (size_t i = 0; i < field->sources.size(); ++i)
                field->sources[i] = { 0.6f, (i % 2 == 0 ? -0.6f : 0.6f), (i < 2 ? 0.6f : -0.6f) };
    }
};
} // namespace

TEST_F (ReadableText, everyTextOnAFinishsColourReadsInEveryFinish)
{
    state().setProperty ("sysOpen", true, nullptr);
    open();
    PopUps popUps (*processor);

    // The drop hint of a cable in hand, over the cabinet.
    auto& overlay = editor->getCableOverlay();
    overlay.hintShown = true;
    overlay.hintBox = { 400.0f, 200.0f, 110.0f, 24.0f };
    overlay.hintLabel = "OSC1 FREQ";

    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        showPanelsPlaying();
        for (int finish = 0; finish < numThemes; ++finish)
        {
            showFinish (finish);
            for (const auto& [key, bay] : layout)
                expectReadable (*panelOf (key), key);
            if (&layout != &rounds[0])
                continue;

            auto& content = editor->getContent();
            expectReadable (content, "toolbar and case", { 0, 0, content.getWidth(), 36 });
            expectReadable (content, "module shelf", { 0, 36, editor->cabinetLeft(), 900 });
            expectReadable (*find<FlightComputerPanel>(), "program computer");
            expectReadable (overlay, "drop hint", overlay.hintBox.getSmallestIntegerContainer());

            popUps.showFinish();
            for (auto* shown : popUps.all())
                expectReadable (*shown, shown->getName());

            // A knob's value bubble, while the knob is held.
            auto& knob = find<LabeledKnob> ([] (auto& k) { return k.paramId == "osc1.fine"; })->slider;
            mouse.press (knob, knob.getLocalBounds().getCentre().toFloat());
            juce::BubbleComponent* bubble = nullptr;
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents() && bubble == nullptr; ++i)
                bubble = dynamic_cast<juce::BubbleComponent*> (juce::Desktop::getInstance().getComponent (i));
            if (bubble != nullptr)
            {
                // Its drop shadow paints the bubble as a picture, where no text can be told apart;
                // the shadow lies outside the body the text sits on.
                bubble->setComponentEffect (nullptr);
                expectReadable (*bubble, "value bubble");
            }
            else
                ADD_FAILURE() << "no value bubble while a knob is held";
            mouse.release (knob, knob.getLocalBounds().getCentre().toFloat());
        }
    }

    // With the drawer closed the case prints its name down the drawer's edge.
    auto& modules = button ("MODULES");
    mouse.click (modules, modules.getLocalBounds().getCentre().toFloat());
    ASSERT_LT (editor->getContent().drawerEdge, 60) << "the drawer closed";
    for (int finish = 0; finish < numThemes; ++finish)
    {
        showFinish (finish);
        expectReadable (editor->getContent(), "closed drawer", { 0, 36, editor->cabinetLeft(), 400 });
    }
}

TEST_F (ReadableText, theTextsOnDriftingColoursReadAcrossTheAuroraDrift)
{
    state().setProperty ("sysOpen", true, nullptr);
    open();
    processor->setCabinetLayout (rounds[0]);
    showPanelsPlaying();
    PopUps popUps (*processor);
    showFinish (auroraThemeIndex);
    popUps.showFinish();

    // The accent and the detail colour drift; what is drawn on them, or in them, follows.
    constexpr int ticksPerCycle = 720, samples = 12;
    for (int tick = 0; tick < ticksPerCycle; ++tick)
    {
        stepAurora();
        if (tick % (ticksPerCycle / samples) != 0)
            continue;

        finishName = "Aurora at tick " + juce::String (tick);
        expectReadable (popUps.presets, "factory browser");
        expectReadable (popUps.library, "library");
        expectReadable (popUps.random, "RANDOM options");
        expectReadable (*find<FlightComputerPanel>(), "program computer");
        for (const auto* key : { "kbd", "rtrA", "osc1" })
            expectReadable (*panelOf (key), key);
    }
}
