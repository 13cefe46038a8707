#pragma once

#include "editor/VexlorEditor.h"
#include "engine/Module.h"
#include "panels/Controls.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>
#include <set>

// Checks that hold a faceplate's controls to its tables: each control is bound to its parameter,
// each jack to its module's port, each where the faceplate puts it.
namespace vexlor::test::binding
{
// The record the editor hands a panel; panels read only its key.
inline VexlorEditor::ModuleEntry entryFor (const juce::String& key)
{
    VexlorEditor::ModuleEntry entry;
    entry.key = key;
    return entry;
}

inline std::vector<juce::Component*> childrenOf (const juce::Component& component)
{
    return { component.getChildren().begin(), component.getChildren().end() };
}

// Dispatches messages until the condition holds or the time is up; returns the condition. The
// editor's poll runs on a timer whose first ticks may come late while a new window settles.
inline bool pumpUntil (const std::function<bool()>& condition, int milliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages (5);
    }
    return true;
}

// The lists several faceplates offer: the twelve note names and the sixteen scales, in choice order.
inline const juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
inline const juce::StringArray scaleNames { "CHROMATIC", "MAJOR", "MINOR", "HARM MINOR", "MEL MINOR", "DORIAN",
                                            "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "LOCRIAN", "MAJ PENT", "MIN PENT",
                                            "BLUES", "WHOLE TONE", "HIRAJOSHI", "PHRYG DOM" };

// A parameter in its own units; setting it notifies its listeners, as a patch load does.
inline float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}

inline void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* p = state.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The slider follows its parameter both ways from the start: moving the parameter moves it.
inline void expectSliderFollows (juce::Slider& slider, juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    for (const auto normalised : { 0.31f, 0.87f })
    {
        p->setValueNotifyingHost (normalised);
        EXPECT_NEAR (slider.getValue(), p->convertFrom0to1 (p->getValue()), 1.0e-4) << id;
    }
}

struct KnobRow
{
    juce::String id;
    const char* caption;
    juce::Rectangle<int> bounds;
    int capRole = 0;
};

inline void expectKnob (LabeledKnob& knob, juce::AudioProcessorValueTreeState& state, const KnobRow& row)
{
    SCOPED_TRACE (row.caption);
    EXPECT_EQ (knob.paramId, row.id);
    EXPECT_EQ (knob.label.getText(), row.caption);
    EXPECT_EQ (knob.getBounds(), row.bounds);
    EXPECT_EQ ((int) knob.slider.getProperties()["caprole"], row.capRole);
    expectSliderFollows (knob.slider, state, row.id);
}

inline void expectMiniKnob (MiniKnob& knob, juce::AudioProcessorValueTreeState& state, const juce::String& id,
                            juce::Rectangle<int> bounds)
{
    EXPECT_EQ (knob.paramId, id);
    EXPECT_EQ (knob.getBounds(), bounds) << id;
    EXPECT_EQ ((int) knob.slider.getProperties()["caprole"], 0) << id;
    expectSliderFollows (knob.slider, state, id);
}

// The box lists the texts in order and shows whichever choice the parameter takes.
inline void expectModeBox (ModeBox& modeBox, juce::AudioProcessorValueTreeState& state, const juce::String& id,
                           const juce::StringArray& items, juce::Rectangle<int> bounds)
{
    SCOPED_TRACE (id);
    auto& box = modeBox.box;
    ASSERT_EQ (box.getNumItems(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (box.getItemText (i), items[i]);
    EXPECT_EQ (modeBox.getBounds(), bounds);

    for (const int choice : { items.size() - 1, 1, 0 })
    {
        setParameter (state, id, (float) choice);
        EXPECT_EQ (box.getSelectedItemIndex(), choice);
    }
}

// A switch parameter shown by a button that clicking toggles.
inline void expectSwitch (juce::TextButton& button, juce::AudioProcessorValueTreeState& state, const juce::String& id,
                          const char* text, juce::Rectangle<int> bounds)
{
    SCOPED_TRACE (id);
    EXPECT_EQ (button.getButtonText(), text);
    EXPECT_EQ (button.getBounds(), bounds);
    EXPECT_TRUE (button.getClickingTogglesState());
    for (const bool on : { true, false })
    {
        setParameter (state, id, on ? 1.0f : 0.0f);
        EXPECT_EQ (button.getToggleState(), on);
    }
}

// A jack as a faceplate's table gives it: caption, the name of its module's port, the direction
// and the top-left corner.
struct JackRow
{
    const char* caption;
    const char* port;
    bool isOutput;
    juce::Point<int> topLeft;
};

// The jack carries the index and signal kind of the module's own port of that name, so a jack on
// the wrong port fails whatever the panel's tables say.
inline void expectJack (const Jack& jack, const JackRow& row, const Module& module, int moduleIndex,
                        juce::Point<int> size = { Jack::width, Jack::height })
{
    SCOPED_TRACE (row.caption);
    const auto& ports = row.isOutput ? module.outputs : module.inputs;
    const auto port = std::find_if (ports.begin(), ports.end(), [&] (const Port& p) { return p.name == row.port; });
    ASSERT_NE (port, ports.end()) << "the module has no port " << row.port;

    EXPECT_EQ (jack.label, row.caption);
    EXPECT_EQ (jack.jackIndex, (int) (port - ports.begin()));
    EXPECT_EQ (jack.isOutput, row.isOutput ? 1 : 0);
    EXPECT_EQ (jack.signalKind, port->kind);
    EXPECT_EQ (jack.moduleIndex, moduleIndex);
    EXPECT_EQ (jack.getBounds(), juce::Rectangle<int> (row.topLeft.x, row.topLeft.y, size.x, size.y));
}

// Every port of the module, inputs and outputs, has exactly one jack.
inline void expectEveryPortOnce (const std::vector<const Jack*>& jacks, const Module& module)
{
    std::set<std::pair<int, int>> ports;
    for (const auto* jack : jacks)
        EXPECT_TRUE (ports.insert ({ jack->isOutput, jack->jackIndex }).second) << "a second jack on " << jack->label;
    EXPECT_EQ (ports.size(), module.inputs.size() + module.outputs.size());
}
} // namespace vexlor::test::binding
