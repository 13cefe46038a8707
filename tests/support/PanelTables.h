#pragma once

#include "editor/VexlorEditor.h"
#include "engine/Module.h"
#include "panels/Controls.h"
#include "panels/Theme.h"
#include <gtest/gtest.h>
#include <algorithm>

// Checks of a panel's controls against the tables that place them. Each check finds the live
// components among the panel's children and proves the binding by its effect: a value set in the
// parameter state must reach the control, and a jack's port is looked up by its name in the
// module's own port lists, so a wrong port index fails.
namespace vexlor::test
{
template <typename Type>
std::vector<Type*> childrenOf (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

template <typename Type>
std::vector<Type*> childrenOf (juce::Component& parent, std::function<bool (Type&)> accept)
{
    auto found = childrenOf<Type> (parent);
    found.erase (std::remove_if (found.begin(), found.end(), [&] (Type* t) { return ! accept (*t); }), found.end());
    return found;
}

// The one child of the type that passes the test; a test failure and null when there is none or
// more than one.
template <typename Type>
Type* theOnlyChild (juce::Component& parent, std::function<bool (Type&)> accept, const char* what)
{
    const auto found = childrenOf<Type> (parent, accept);
    EXPECT_EQ (found.size(), 1u) << what;
    return found.size() == 1 ? found.front() : nullptr;
}

// A processor whose modules' panels a test builds, in the first finish; the finish is
// process-wide, so the test leaves it as it found it.
struct PanelFixture : ::testing::Test
{
    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();

    void SetUp() override { setTheme (0); }
    void TearDown() override { setTheme (0); }

    // The editor's entry of a module, as much of it as a panel reads.
    static VexlorEditor::ModuleEntry entryFor (const juce::String& key)
    {
        VexlorEditor::ModuleEntry entry;
        entry.key = key;
        return entry;
    }
};

// Sets a parameter in its own units, as a host or a patch load would.
inline void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    return parameter == nullptr ? -1.0e9f : parameter->convertFrom0to1 (parameter->getValue());
}

// A jack as a panel table gives it; the port by the name the module gives it.
struct ExpectedJack
{
    const char* port;
    bool isOutput;
    int kind;
    juce::String caption;
    juce::Point<int> topLeft;
};

inline void expectJacks (juce::Component& panel, const Module& module, int moduleIndex,
                         const std::vector<ExpectedJack>& table)
{
    const auto jacks = childrenOf<Jack> (panel);
    EXPECT_EQ (jacks.size(), table.size()) << "jacks on the panel";

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.isOutput ? "output " : "input ") + row.port);
        const auto& ports = row.isOutput ? module.outputs : module.inputs;
        const auto port = std::find_if (ports.begin(), ports.end(), [&] (const Port& p) { return p.name == row.port; });
        ASSERT_NE (port, ports.end()) << "the module has no such port";
        EXPECT_EQ (port->kind, row.kind) << "the module's own kind of the port";

        const auto index = (int) std::distance (ports.begin(), port);
        const auto* jack = theOnlyChild<Jack> (
            panel, [&] (Jack& j) { return j.jackIndex == index && (j.isOutput != 0) == row.isOutput; }, "jacks for the port");
        if (jack == nullptr)
            continue;

        EXPECT_EQ (jack->label, row.caption);
        EXPECT_EQ (jack->signalKind, row.kind);
        EXPECT_EQ (jack->moduleIndex, moduleIndex);
        EXPECT_EQ (jack->getBounds(), juce::Rectangle<int> (row.topLeft.x, row.topLeft.y, Jack::width, Jack::height));
    }
}

struct ExpectedKnob
{
    juce::String paramId;
    juce::String caption;
    juce::Rectangle<int> bounds;
};

inline void expectKnobs (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                         const std::vector<ExpectedKnob>& table)
{
    EXPECT_EQ (childrenOf<LabeledKnob> (panel).size(), table.size()) << "knobs on the panel";

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.paramId);
        auto* knob = theOnlyChild<LabeledKnob> (panel, [&] (LabeledKnob& k) { return k.paramId == row.paramId; },
                                                "knobs for the parameter");
        auto* parameter = state.getParameter (row.paramId);
        ASSERT_NE (parameter, nullptr);
        if (knob == nullptr)
            continue;
        EXPECT_EQ (knob->label.getText(), row.caption);
        EXPECT_EQ (knob->getBounds(), row.bounds);

        const auto before = parameter->getValue();
        for (const auto normalised : { 0.0f, 1.0f })
        {
            parameter->setValueNotifyingHost (normalised);
            EXPECT_NEAR (knob->slider.getValue(), parameter->convertFrom0to1 (normalised), 1.0e-3) << "the knob follows its parameter";
        }
        parameter->setValueNotifyingHost (before);
    }
}

struct ExpectedModeBox
{
    juce::String paramId;
    juce::StringArray items;
    juce::Rectangle<int> bounds;
};

inline void expectModeBoxes (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                             const std::vector<ExpectedModeBox>& table)
{
    EXPECT_EQ (childrenOf<ModeBox> (panel).size(), table.size()) << "mode boxes on the panel";

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.paramId);
        auto* modeBox = theOnlyChild<ModeBox> (panel, [&] (ModeBox& m) { return m.getBounds() == row.bounds; },
                                               "mode boxes at the bounds");
        if (modeBox == nullptr)
            continue;
        auto& box = modeBox->box;

        ASSERT_EQ (box.getNumItems(), row.items.size());
        for (int i = 0; i < row.items.size(); ++i)
            EXPECT_EQ (box.getItemText (i), row.items[i]);

        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (row.paramId));
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->choices.size(), row.items.size()) << "one text for each of the parameter's choices";
        const auto before = choice->getIndex();
        for (int k = 0; k < row.items.size(); ++k)
        {
            *choice = k;
            EXPECT_EQ (box.getSelectedItemIndex(), k) << "the box follows its parameter";
        }
        *choice = before;
    }
}

// A text button whose clicks toggle a bool parameter.
struct ExpectedSwitch
{
    juce::String paramId;
    juce::String text;
    juce::Rectangle<int> bounds;
};

inline void expectSwitches (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                            const std::vector<ExpectedSwitch>& table)
{
    EXPECT_EQ (childrenOf<juce::TextButton> (panel, [] (juce::TextButton& b) { return b.getClickingTogglesState(); }).size(),
               table.size()) << "switches on the panel";

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.paramId);
        auto* button = theOnlyChild<juce::TextButton> (panel, [&] (juce::TextButton& b) { return b.getBounds() == row.bounds; },
                                                       "buttons at the bounds");
        if (button == nullptr)
            continue;
        EXPECT_EQ (button->getButtonText(), row.text);
        EXPECT_TRUE (button->getClickingTogglesState());

        const auto before = parameterValue (state, row.paramId);
        for (const auto on : { true, false })
        {
            setParameter (state, row.paramId, on ? 1.0f : 0.0f);
            EXPECT_EQ (button->getToggleState(), on) << "the switch follows its parameter";
        }
        setParameter (state, row.paramId, before);
    }
}

// The lamps of a panel with the module values they must show, in the lamps' order.
inline void expectLampLevels (const std::vector<const Led*>& lamps, const std::vector<float>& levels)
{
    ASSERT_EQ (lamps.size(), levels.size());
    for (size_t i = 0; i < lamps.size(); ++i)
        EXPECT_FLOAT_EQ (lamps[i]->level, levels[i]) << "lamp " << i;
}
} // namespace vexlor::test
