#pragma once

#include "editor/VexlorEditor.h"
#include "engine/Module.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"
#include "support/EditorFixture.h"
#include "support/RecordingCableHost.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

// Checks that hold a panel's controls to tables written in the test, and the fixture the panel
// tests share. Each check proves a binding by its effect: a value set in the parameter state must
// reach the control, and a jack's port is looked up by its name in the module's own port lists,
// so a jack on a wrong index fails whatever the panel's own tables say.
namespace vexlor::test
{
// A parameter in its own units; setting it notifies its listeners, as the host or a patch load does.
inline float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    return parameter == nullptr ? -1.0e9f : parameter->convertFrom0to1 (parameter->getValue());
}

inline void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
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

// The warning box of this title that the program shows without blocking, once it is on the
// desktop; null when none comes.
inline juce::AlertWindow* warningNamed (const juce::String& title)
{
    juce::AlertWindow* warning = nullptr;
    pumpUntil ([&]
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)); alert != nullptr && alert->getName() == title)
                warning = alert;
        return warning != nullptr;
    }, 2000);
    return warning;
}

//==============================================================================
template <typename Type>
std::vector<Type*> childrenOf (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

// The panel's children in the order they were added.
inline std::vector<juce::Component*> childOrder (juce::Component& panel)
{
    return { panel.getChildren().begin(), panel.getChildren().end() };
}

// The panel has exactly one child of the type for each row of the table, in table order among its
// children, and each passes the check against its row.
template <typename Control, typename Row, typename Check>
void expectEachInOrder (juce::Component& panel, const std::vector<Row>& table, Check&& check)
{
    const auto controls = childrenOf<Control> (panel);
    ASSERT_EQ (controls.size(), table.size()) << "controls of the kind on the panel";
    for (size_t i = 0; i < table.size(); ++i)
        check (*controls[i], table[i]);
}

//==============================================================================
// A processor for a panel to bind to, a cable host that records what its jacks report and a mouse.
// The finish and the held knobs are process-wide: every test starts from the first finish and no
// held knobs, and leaves them so.
struct PanelFixture : ::testing::Test
{
    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    RecordingCableHost host;
    Mouse mouse;

    void SetUp() override { resetProcessWideState(); }
    void TearDown() override { resetProcessWideState(); }

    static void resetProcessWideState()
    {
        setTheme (0);
        resetHeldKnobs (true, {});
        heldKnobsListener = nullptr;
    }

    // The editor's record of a module; panels read only its key.
    static VexlorEditor::ModuleEntry entryFor (const juce::String& key)
    {
        VexlorEditor::ModuleEntry entry;
        entry.key = key;
        return entry;
    }

    // A panel of the usual constructor arguments, built as the editor builds it for the instance
    // and laid out at its size.
    template <typename Panel>
    std::unique_ptr<Panel> makePanel (const juce::String& key, const juce::String& bayLabel, int width = 300)
    {
        auto panel = std::make_unique<Panel> (state, &host, processor.moduleIndexForName (key), entryFor (key), bayLabel);
        panel->setBounds (0, 0, width, 432);
        return panel;
    }

    float value (const juce::String& id) { return parameterValue (state, id); }
    void setFromHost (const juce::String& id, float realValue) { setParameter (state, id, realValue); }
};

// An open editor on the processor's own patch (not the random one of a first opening), in which a
// test racks the panels whose telemetry it follows through the poll.
struct PanelsInTheCabinet : EditorFixture
{
    // Racks the module at the bay (or the nearest free one) and returns its panel.
    template <typename Panel>
    Panel& rack (const juce::String& key, int bay = 0)
    {
        if (editor == nullptr)
        {
            state().setProperty ("opened", true, nullptr);
            open();
        }
        processor->addCabinetModule (key, bay);
        return panel<Panel> (key);
    }

    template <typename Panel>
    Panel& panel (const juce::String& key)
    {
        auto* found = dynamic_cast<Panel*> (panelOf (key));
        if (found == nullptr)
            throw std::runtime_error (("no panel of the right type for " + key).toStdString());
        return *found;
    }
};

//==============================================================================
// The slider follows its parameter from the start: moving the parameter moves it. The parameter
// is left as it was.
inline void expectSliderFollows (juce::Slider& slider, juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    const auto before = parameter->getValue();
    for (const auto normalised : { 0.0f, 0.31f, 1.0f })
    {
        parameter->setValueNotifyingHost (normalised);
        const auto expected = parameter->convertFrom0to1 (normalised);
        EXPECT_NEAR (slider.getValue(), expected, 1.0e-4 * std::abs (expected) + 1.0e-3) << id << " at " << normalised;
    }
    parameter->setValueNotifyingHost (before);
}

// The control is bound to the parameter of that id and sits at the bounds.
template <typename Control>
void expectBoundAt (const Control& control, const juce::String& paramId, juce::Rectangle<int> bounds)
{
    EXPECT_EQ (control.paramId, paramId);
    EXPECT_EQ (control.getBounds(), bounds);
}

struct ExpectedKnob
{
    juce::String paramId;
    juce::String caption;
    juce::Rectangle<int> bounds;
    int capRole = 0;
};

inline void expectKnob (LabeledKnob& knob, juce::AudioProcessorValueTreeState& state, const ExpectedKnob& row)
{
    SCOPED_TRACE (row.paramId);
    expectBoundAt (knob, row.paramId, row.bounds);
    EXPECT_EQ (knob.label.getText(), row.caption);
    EXPECT_EQ ((int) knob.slider.getProperties()["caprole"], row.capRole);
    expectSliderFollows (knob.slider, state, row.paramId);
}

// A stage knob: no caption, the default cap.
inline void expectKnob (MiniKnob& knob, juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                        juce::Rectangle<int> bounds)
{
    SCOPED_TRACE (paramId);
    expectBoundAt (knob, paramId, bounds);
    EXPECT_EQ ((int) knob.slider.getProperties()["caprole"], 0);
    expectSliderFollows (knob.slider, state, paramId);
}

// The panel shows exactly these knobs, in this order among its children.
inline void expectKnobs (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                         const std::vector<ExpectedKnob>& table)
{
    expectEachInOrder<LabeledKnob> (panel, table,
                                    [&] (LabeledKnob& control, const ExpectedKnob& row) { expectKnob (control, state, row); });
}

//==============================================================================
// A jack as a panel's table gives it, with its port named as the module names it.
struct ExpectedJack
{
    juce::String caption;
    juce::String port;
    bool isOutput;
    int kind;
    juce::Point<int> topLeft;
};

// The jack carries the index and the kind of the module's own port of that name.
inline void expectJack (const Jack& jack, const Module& module, int moduleIndex, const ExpectedJack& row,
                        juce::Point<int> size = { Jack::width, Jack::height })
{
    SCOPED_TRACE (row.caption + (row.isOutput ? " on output " : " on input ") + row.port);
    const auto& ports = row.isOutput ? module.outputs : module.inputs;
    const auto port = std::find_if (ports.begin(), ports.end(), [&] (const Port& p) { return p.name == row.port; });
    ASSERT_NE (port, ports.end()) << "the module has no such port";

    EXPECT_EQ (jack.label, row.caption);
    EXPECT_EQ (jack.jackIndex, (int) std::distance (ports.begin(), port));
    EXPECT_EQ (jack.isOutput, row.isOutput ? 1 : 0);
    EXPECT_EQ (port->kind, row.kind) << "the module's own kind of the port";
    EXPECT_EQ (jack.signalKind, row.kind);
    EXPECT_EQ (jack.moduleIndex, moduleIndex);
    EXPECT_EQ (jack.getBounds(), juce::Rectangle<int> (row.topLeft.x, row.topLeft.y, size.x, size.y));
}

// The panel shows exactly these jacks, in this order among its children.
inline void expectJacks (juce::Component& panel, const Module& module, int moduleIndex,
                         const std::vector<ExpectedJack>& table)
{
    expectEachInOrder<Jack> (panel, table,
                             [&] (Jack& control, const ExpectedJack& row) { expectJack (control, module, moduleIndex, row); });
}

// Every port of the module, inputs and outputs, has exactly one jack.
inline void expectEveryPortOnce (const std::vector<const Jack*>& jacks, const Module& module)
{
    std::set<std::pair<int, int>> ports;
    for (const auto* jack : jacks)
        EXPECT_TRUE (ports.insert ({ jack->isOutput, jack->jackIndex }).second) << "a second jack on " << jack->label;
    EXPECT_EQ (ports.size(), module.inputs.size() + module.outputs.size());
}

//==============================================================================
// The items are the display names of the choices, in the catalogue's order.
struct ExpectedModeBox
{
    juce::String paramId;
    juce::StringArray items;
    juce::Rectangle<int> bounds;
};

// The box lists the texts in order, shows whichever choice the parameter takes, and a pick in the
// box sets the parameter. The parameter is left as it was.
inline void expectModeBox (ModeBox& modeBox, juce::AudioProcessorValueTreeState& state, const ExpectedModeBox& row)
{
    SCOPED_TRACE (row.paramId);
    expectBoundAt (modeBox, row.paramId, row.bounds);

    auto& box = modeBox.box;
    ASSERT_EQ (box.getNumItems(), row.items.size());
    for (int i = 0; i < row.items.size(); ++i)
        EXPECT_EQ (box.getItemText (i), row.items[i]);

    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (row.paramId));
    ASSERT_NE (choice, nullptr);
    EXPECT_EQ (choice->choices.size(), row.items.size()) << "one text for each of the parameter's choices";

    const auto before = choice->getIndex();
    for (int k = 0; k < row.items.size(); ++k)
    {
        setParameter (state, row.paramId, (float) k);
        EXPECT_EQ (box.getSelectedItemIndex(), k) << "the box follows its parameter";
    }
    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (choice->getIndex(), 0) << "a pick in the box sets the parameter";
    *choice = before;
}

// The panel shows exactly these mode boxes, in this order among its children.
inline void expectModeBoxes (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                             const std::vector<ExpectedModeBox>& table)
{
    expectEachInOrder<ModeBox> (panel, table,
                                [&] (ModeBox& control, const ExpectedModeBox& row) { expectModeBox (control, state, row); });
}

//==============================================================================
// A text button whose clicks switch a bool parameter on and off.
struct ExpectedSwitch
{
    juce::String paramId;
    juce::String text;
    juce::Rectangle<int> bounds;
};

inline void expectSwitch (SwitchButton& button, juce::AudioProcessorValueTreeState& state, const ExpectedSwitch& row)
{
    SCOPED_TRACE (row.paramId);
    expectBoundAt (button, row.paramId, row.bounds);
    EXPECT_EQ (button.getButtonText(), row.text);
    EXPECT_TRUE (button.getClickingTogglesState());

    const auto before = parameterValue (state, row.paramId);
    for (const bool on : { true, false })
    {
        setParameter (state, row.paramId, on ? 1.0f : 0.0f);
        EXPECT_EQ (button.getToggleState(), on) << "the switch follows its parameter";
    }
    setParameter (state, row.paramId, before);
}

// The panel shows exactly these switches, in this order among its children.
inline void expectSwitches (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                            const std::vector<ExpectedSwitch>& table)
{
    expectEachInOrder<SwitchButton> (panel, table,
                                     [&] (SwitchButton& control, const ExpectedSwitch& row) { expectSwitch (control, state, row); });
}

//==============================================================================
// The stepper sits at the bounds and shows its parameter's semitones.
inline void expectStepper (const SemitoneStepper& stepper, juce::AudioProcessorValueTreeState& state,
                           const juce::String& id, juce::Rectangle<int> bounds)
{
    SCOPED_TRACE (id);
    EXPECT_EQ (stepper.getBounds(), bounds);
    const auto before = parameterValue (state, id);
    setParameter (state, id, 7.0f);
    EXPECT_EQ (stepper.getReadout(), "+7 ST");
    setParameter (state, id, -12.0f);
    EXPECT_EQ (stepper.getReadout(), "-12 ST");
    setParameter (state, id, before);
}

// The lamps of a panel with the module values they must show, in the lamps' order.
inline void expectLampLevels (const std::vector<const Led*>& lamps, const std::vector<float>& levels)
{
    ASSERT_EQ (lamps.size(), levels.size());
    for (size_t i = 0; i < lamps.size(); ++i)
        EXPECT_FLOAT_EQ (lamps[i]->level, levels[i]) << "lamp " << i;
}

//==============================================================================
// How close the pixel of the box nearest to the colour comes to it (colourDistance).
inline int nearestTo (const juce::Image& image, juce::Rectangle<int> box, juce::Colour colour)
{
    int nearest = 255;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            nearest = juce::jmin (nearest, colourDistance (image.getPixelAt (x, y), colour));
    return nearest;
}

// Whether the box holds printing in the ink colour: some pixel there comes clearly nearer to the
// ink than any pixel of a blank stretch of the same face, whose texture has lines of its own.
inline bool isPrintedWithin (const juce::Image& image, juce::Rectangle<int> box, juce::Colour ink,
                             juce::Rectangle<int> blank)
{
    return nearestTo (image, box, ink) + 24 < nearestTo (image, blank, ink);
}

//==============================================================================
// The lists the sequencer faceplates offer: the twelve note names and the sixteen scales, in
// choice order.
inline const juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
inline const juce::StringArray scaleNames { "CHROMATIC", "MAJOR", "MINOR", "HARM MINOR", "MEL MINOR", "DORIAN",
                                            "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "LOCRIAN", "MAJ PENT", "MIN PENT",
                                            "BLUES", "WHOLE TONE", "HIRAJOSHI", "PHRYG DOM" };
} // namespace vexlor::test
