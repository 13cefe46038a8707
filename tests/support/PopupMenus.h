#pragma once

#include "support/EditorFixture.h"
#include "support/Keyboard.h"
#include "support/PanelChecks.h"
#include <gtest/gtest.h>

// JUCE's pop-up menus as a player meets them: a window of rows, read through the rows'
// accessibility (text, tick, whether the row can be chosen or opens a sub-menu), and chosen by
// mouse or keyboard. A menu opens its own window, on the desktop or inside a parent component.
namespace vexlor::test::menus
{
struct Row
{
    juce::String text;
    bool ticked = false;
    bool choosable = false;
    bool opensSubMenu = false;
    juce::Component* component = nullptr;
};

inline bool isMenuWindow (const juce::Component& c)
{
    return c.getName() == "menu" && c.isVisible();
}

// Every open menu window, the root menu first and each sub-menu after the menu it opened from.
inline juce::Array<juce::Component*> openWindows()
{
    juce::Array<juce::Component*> found;
    std::function<void (juce::Component&)> search = [&] (juce::Component& c)
    {
        if (isMenuWindow (c))
            found.add (&c);
        for (auto* child : c.getChildren())
            search (*child);
    };

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        search (*desktop.getComponent (i));
    return found;
}

// The root menu once it is open (it is the modal component), or null after five seconds.
inline juce::Component* waitForMenu()
{
    pumpUntil ([] {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && isMenuWindow (*modal);
    });
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && isMenuWindow (*modal) ? modal : nullptr;
}

inline bool menuIsOpen()
{
    return ! openWindows().isEmpty();
}

// The rows of one menu window, top to bottom; separators are left out.
inline std::vector<Row> rowsOf (juce::Component& window)
{
    std::vector<Row> rows;
    for (auto* child : window.getChildren())
    {
        auto* handler = child->getAccessibilityHandler();
        if (handler == nullptr || handler->getTitle().isEmpty())
            continue;

        const auto& actions = handler->getActions();
        Row row;
        row.text = handler->getTitle();
        row.ticked = handler->getCurrentState().isChecked();
        row.opensSubMenu = actions.contains (juce::AccessibilityActionType::showMenu);
        row.choosable = ! row.opensSubMenu && actions.contains (juce::AccessibilityActionType::press);
        row.component = child;
        rows.push_back (row);
    }
    std::sort (rows.begin(), rows.end(), [] (auto& a, auto& b) { return a.component->getY() < b.component->getY(); });
    return rows;
}

inline juce::StringArray textsOf (juce::Component& window)
{
    juce::StringArray texts;
    for (auto& row : rowsOf (window))
        texts.add (row.text);
    return texts;
}

inline juce::StringArray tickedIn (juce::Component& window)
{
    juce::StringArray texts;
    for (auto& row : rowsOf (window))
        if (row.ticked)
            texts.add (row.text);
    return texts;
}

inline Row rowOf (juce::Component& window, const juce::String& text)
{
    for (auto& row : rowsOf (window))
        if (row.text == text)
            return row;
    ADD_FAILURE() << "the menu has no row " << text;
    return {};
}

// The mouse reaches a row through its window's peer. A menu of a zoomed editor is drawn scaled,
// so the row's centre is taken to the screen and back into the peer's own pixels.
struct RowTarget
{
    juce::Component* window = nullptr;
    juce::Point<float> at;
};

inline RowTarget targetOf (const Row& row, juce::Point<float> offset = {})
{
    auto* peer = row.component != nullptr ? row.component->getPeer() : nullptr;
    if (peer == nullptr)
        return {};
    const auto centre = row.component->getLocalBounds().getCentre().toFloat() + offset;
    return { &peer->getComponent(), peer->globalToLocal (row.component->localPointToGlobal (centre)) };
}

// Hovers the row until its sub-menu opens; returns the sub-menu's window, or null. A menu opens a
// sub-menu once the pointer has rested on its row for a tenth of a second; its timer reads the
// X pointer, which the test mouse does not move, so the second event is sent before any tick.
inline juce::Component* openSubMenu (Mouse& mouse, juce::Component& window, const juce::String& text)
{
    const auto first = targetOf (rowOf (window, text));
    const auto second = targetOf (rowOf (window, text), { 1.0f, 0.0f });
    if (first.window == nullptr)
        return nullptr;

    const auto before = openWindows().size();
    mouse.move (*first.window, first.at);
    juce::Thread::sleep (150);
    mouse.move (*second.window, second.at);
    pumpUntil ([&] { return openWindows().size() > before; }, 2000);

    const auto windows = openWindows();
    return windows.size() > before ? windows.getLast() : nullptr;
}

// A menu takes no click in its first quarter second (JUCE guards against the opening click). The
// press and the release of a click follow each other without a tick of the menu's timer between.
inline void letTheMenuSettle()
{
    pumpMessages (300);
}

// Clicks the row with the mouse, as a player picks an item.
inline void clickRow (Mouse& mouse, juce::Component& window, const juce::String& text)
{
    const auto target = targetOf (rowOf (window, text));
    if (target.window == nullptr)
        return;

    letTheMenuSettle();
    mouse.click (*target.window, target.at);
}

// Clicks the row and waits until the menu has closed and its choice has run.
inline void choose (Mouse& mouse, juce::Component& window, const juce::String& text)
{
    clickRow (mouse, window, text);
    EXPECT_TRUE (pumpUntil ([] { return ! menuIsOpen(); })) << "the menu stayed open after " << text;
    pumpMessages (20);
}

// Presses a key on the menu window as the keyboard would reach it.
inline void press (juce::Component& window, int keyCode)
{
    window.keyPressed (juce::KeyPress (keyCode));
}

// Closes whatever menu is open, as Escape would.
inline void dismissAll()
{
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil ([] { return ! menuIsOpen(); }, 2000);
    pumpMessages (20);
}

// An editor in a window that has the keyboard focus, as it has when the player clicks in it: an
// open menu closes itself when no window of the program has the focus.
struct EditorMenuFixture : EditorFixture
{
    VexlorEditor& openFocused()
    {
        auto& e = open();
        if (! keyboard::focusWindowOf (e))
            ADD_FAILURE() << "the editor's window never got the keyboard focus";
        return e;
    }

    void TearDown() override
    {
        dismissAll();
        EditorFixture::TearDown();
    }

    // The root menu after the call opened it; fails the test when none opened.
    juce::Component& menuOpenedBy (const std::function<void()>& opening)
    {
        opening();
        auto* menu = waitForMenu();
        if (menu == nullptr)
            throw std::runtime_error ("no menu opened");
        return *menu;
    }
};
} // namespace vexlor::test::menus
