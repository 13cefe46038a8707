#pragma once

#include "editor/VexlorEditor.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

namespace vexlor::test
{
// An editor on a processor, shown in a real window. The processor's state can be prepared before
// open() builds the editor; the theme, cable colours and held knobs are process-wide, so every test
// starts from the first finish and an empty set and leaves them so.
struct EditorFixture : ::testing::Test
{
    std::unique_ptr<VexlorProcessor> processor = std::make_unique<VexlorProcessor>();
    std::unique_ptr<VexlorEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<juce::DocumentWindow> resizableWindow;
    Mouse mouse;

    // The processor is marked as opened before, so the editor opens on the default patch instead
    // of rolling the first opening's random one; tests of the first opening remove the mark.
    void SetUp() override
    {
        resetProcessWideState();
        state().setProperty ("opened", true, nullptr);
    }

    void TearDown() override
    {
        close();
        resetProcessWideState();
    }

    static void resetProcessWideState()
    {
        setTheme (0);
        setCableWay (0);
        resetHeldKnobs (true, {});
        heldKnobsListener = nullptr;
    }

    VexlorEditor& open()
    {
        editor = std::make_unique<VexlorEditor> (*processor);
        window = std::make_unique<TestWindow> (*editor);
        editor->addComponentListener (&windowFollowsEditor);
        return *editor;
    }

    // The editor as the stand-alone application shows it: the content of a resizable window that
    // draws its own title bar and border around it and resizes to fit it, centred on the display.
    VexlorEditor& openInResizableWindow()
    {
        editor = std::make_unique<VexlorEditor> (*processor);
        resizableWindow = std::make_unique<juce::DocumentWindow> (
            "VEXLOR", juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton);
        resizableWindow->setResizable (true, false);
        resizableWindow->setContentNonOwned (editor.get(), true);
        resizableWindow->centreWithSize (resizableWindow->getWidth(), resizableWindow->getHeight());
        resizableWindow->addToDesktop();
        resizableWindow->setVisible (true);
        pumpMessages (20);
        return *editor;
    }

    void close()
    {
        if (editor != nullptr)
            editor->removeComponentListener (&windowFollowsEditor);
        if (resizableWindow != nullptr)
            resizableWindow->clearContentComponent();
        resizableWindow.reset();
        window.reset();
        editor.reset();
    }

    // The editor resizes itself with every zoom and cabinet change; its window follows, as the
    // stand-alone window does, so that every part of it can be clicked.
    struct WindowFollowsEditor : juce::ComponentListener
    {
        EditorFixture& fixture;
        explicit WindowFollowsEditor (EditorFixture& f) : fixture (f) {}

        void componentMovedOrResized (juce::Component& editor, bool, bool wasResized) override
        {
            if (wasResized && fixture.window != nullptr)
                fixture.window->getWindow().setSize (editor.getWidth(), editor.getHeight());
        }
    } windowFollowsEditor { *this };

    juce::ValueTree state() { return processor->getParameterState().state; }

    float parameter (const juce::String& id)
    {
        auto* p = processor->getParameterState().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Depth-first search below the editor's content for a component of the type that passes the test.
    template <typename Type>
    Type* find (std::function<bool (Type&)> accept = {}, juce::Component* from = nullptr)
    {
        for (auto* child : (from != nullptr ? from : &editor->getContent())->getChildren())
        {
            if (auto* typed = dynamic_cast<Type*> (child))
                if (! accept || accept (*typed))
                    return typed;
            if (auto* below = find<Type> (accept, child))
                return below;
        }
        return nullptr;
    }

    juce::TextButton& button (const juce::String& text)
    {
        auto* found = find<juce::TextButton> ([&] (auto& b) { return b.getButtonText() == text; });
        if (found == nullptr)
            throw std::runtime_error (("no button " + text).toStdString());
        return *found;
    }

    // A button of the toolbar, which lies on the content itself (panels have buttons of their own).
    juce::TextButton& toolbarButton (const juce::String& text)
    {
        for (auto* child : editor->getContent().getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return *b;
        throw std::runtime_error (("no toolbar button " + text).toStdString());
    }

    LabeledKnob* knob (const juce::String& paramId)
    {
        return find<LabeledKnob> ([&] (auto& k) { return k.paramId == paramId; });
    }

    // Drags the knob upwards from its centre by the given number of its own pixels.
    void turnUp (LabeledKnob& k, float pixels)
    {
        const auto centre = k.slider.getLocalBounds().getCentre().toFloat();
        mouse.dragFromTo (k.slider, centre, centre.translated (0.0f, -pixels));
    }

    PanelBase* panelOf (const juce::String& key)
    {
        for (auto& entry : editor->getModuleEntries())
            if (entry.key == key)
                return entry.panel.get();
        return nullptr;
    }

    // The faces shown in the bays: module panels and blank panels directly under the content.
    juce::Array<juce::Rectangle<int>> shownFaces()
    {
        juce::Array<juce::Rectangle<int>> faces;
        for (auto* child : editor->getContent().getChildren())
            if (dynamic_cast<PanelBase*> (child) != nullptr && child->isVisible())
                faces.add (child->getBounds());
        return faces;
    }

    // The number of bays the shown faces cover.
    int shownBays()
    {
        int bays = 0;
        for (auto& face : shownFaces())
            bays += face.getWidth() / 300;
        return bays;
    }
};
} // namespace vexlor::test
