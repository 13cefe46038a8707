#pragma once

#include "generators/GlobalSettings.h"
#include "support/EditorFixture.h"
#include "support/PanelChecks.h"
#include "support/TemporaryHome.h"

namespace vexlor::test
{
// An editor on the processor's own patch in a temporary home, whose global settings are a file
// there, with helpers to reach what the editor shows in its call-out boxes.
struct CallOutFixture : EditorFixture
{
    TemporaryHome temporaryHome;
    juce::File settingsFile = temporaryHome.home.getChildFile (".config/VEXLOR/VEXLOR.settings");
    std::unique_ptr<juce::PropertiesFile> settings;

    void SetUp() override
    {
        EditorFixture::SetUp();
        openSettings();
        state().setProperty ("opened", true, nullptr);
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
        useGlobalSettings (nullptr);
    }

    // Opens the editor in a window that has the keyboard focus, as the window a player clicks in
    // has: a call-out box closes itself while its program is not the active one.
    VexlorEditor& openFocused()
    {
        auto& e = open();
        auto* peer = e.getPeer();
        pumpUntil ([peer]
        {
            peer->grabFocus();
            return juce::Process::isForegroundProcess();
        }, 2000);
        return e;
    }

    // Types into the component as the keyboard would, after giving it the focus.
    static void type (juce::Component& target, const juce::String& text)
    {
        target.grabKeyboardFocus();
        for (auto character : text)
            target.getPeer()->handleKeyPress (juce::KeyPress (character, {}, character));
    }

    static void press (juce::Component& target, juce::KeyPress key)
    {
        target.grabKeyboardFocus();
        target.getPeer()->handleKeyPress (key);
    }

    // Opens the settings file again, as a restart of the program would.
    void openSettings()
    {
        useGlobalSettings (nullptr);
        juce::PropertiesFile::Options options;
        options.applicationName = "VEXLOR";
        settings = std::make_unique<juce::PropertiesFile> (settingsFile, options);
        useGlobalSettings (settings.get());
    }

    // Depth-first below the component, or everywhere on the screen: the call-out boxes open there,
    // beside the editor's window.
    template <typename Type>
    Type* find (std::function<bool (Type&)> accept = {}, juce::Component* from = nullptr)
    {
        if (from != nullptr)
            return EditorFixture::find<Type> (accept, from);

        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* onScreen = desktop.getComponent (i);
            if (auto* typed = dynamic_cast<Type*> (onScreen); typed != nullptr && (! accept || accept (*typed)))
                return typed;
            if (auto* below = EditorFixture::find<Type> (accept, onScreen))
                return below;
        }
        return nullptr;
    }

    // What the open call-out box shows, once it is on screen.
    template <typename Shown>
    Shown& shown()
    {
        Shown* found = nullptr;
        pumpUntil ([&] { return (found = find<Shown>()) != nullptr && found->isShowing(); }, 2000);
        if (found == nullptr)
            throw std::runtime_error ("no call-out shows that");
        return *found;
    }

    // Whether the box that showed it has closed.
    template <typename Shown>
    bool closes()
    {
        return pumpUntil ([&] { return find<Shown>() == nullptr; }, 2000);
    }

    juce::CallOutBox* box() { return find<juce::CallOutBox>(); }

    // The pop-up menu on screen, or null.
    static juce::Component* openMenu()
    {
        juce::Component* menu = nullptr;
        pumpUntil ([&] { return (menu = juce::Component::getCurrentlyModalComponent()) != nullptr
                                          && dynamic_cast<juce::CallOutBox*> (menu) == nullptr; }, 2000);
        return dynamic_cast<juce::CallOutBox*> (menu) == nullptr ? menu : nullptr;
    }
};
} // namespace vexlor::test
