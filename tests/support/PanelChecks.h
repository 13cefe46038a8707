#pragma once

#include "editor/VexlorEditor.h"
#include "engine/Module.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"
#include "support/RecordingCableHost.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

// Checks of a module panel's controls against tables written in the test, and a fixture that
// builds a panel on a real processor's parameters as the editor builds it.
namespace vexlor::test::faceplate
{
// A knob the panel must show: its full parameter id, caption and bounds in panel pixels.
struct ExpectedKnob
{
    juce::String paramId;
    juce::String caption;
    juce::Rectangle<int> bounds;
};

// A jack the panel must show, naming its port as the module names it, so that the check finds the
// port's index in the module's own lists.
struct ExpectedJack
{
    juce::String caption;
    bool isOutput;
    juce::String portName;
    int kind;
    juce::Point<int> topLeft;
};

template <typename Type>
std::vector<Type*> childrenOfType (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

// The panel shows exactly these knobs, each bound to a parameter that exists.
inline void expectKnobs (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                         const std::vector<ExpectedKnob>& expected)
{
    const auto knobs = childrenOfType<LabeledKnob> (panel);
    ASSERT_EQ (knobs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].paramId);
        EXPECT_EQ (knobs[i]->paramId, expected[i].paramId);
        EXPECT_NE (state.getParameter (knobs[i]->paramId), nullptr);
        EXPECT_EQ (knobs[i]->label.getText(), expected[i].caption);
        EXPECT_EQ (knobs[i]->getBounds(), expected[i].bounds);
    }
}

// The panel shows exactly these jacks, in this order, each on the port of that name with the
// port's own kind.
inline void expectJacks (juce::Component& panel, const Module& module, int moduleIndex,
                         const std::vector<ExpectedJack>& expected)
{
    const auto jacks = childrenOfType<Jack> (panel);
    ASSERT_EQ (jacks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& want = expected[i];
        SCOPED_TRACE (want.caption);
        const auto& ports = want.isOutput ? module.outputs : module.inputs;
        const auto port = std::find_if (ports.begin(), ports.end(), [&] (const Port& p) { return p.name == want.portName; });
        ASSERT_NE (port, ports.end()) << "the module has no port " << want.portName;

        const auto& jack = *jacks[i];
        EXPECT_EQ (jack.label, want.caption);
        EXPECT_EQ (jack.isOutput, want.isOutput ? 1 : 0);
        EXPECT_EQ (jack.jackIndex, (int) std::distance (ports.begin(), port));
        EXPECT_EQ (jack.signalKind, port->kind);
        EXPECT_EQ (jack.signalKind, want.kind);
        EXPECT_EQ (jack.moduleIndex, moduleIndex);
        EXPECT_EQ (jack.getBounds(), juce::Rectangle<int> (want.topLeft.x, want.topLeft.y, Jack::width, Jack::height));
    }
}

// The real value of a parameter, and a change of it as the host makes one.
inline float realValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}

inline void setFromHost (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* p = state.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The panel of one module instance on a real processor's parameters, built as the editor builds
// it and laid out at its size; the finish and the held knobs are reset around each test.
template <typename Panel, typename ModuleType>
struct Faceplate : ::testing::Test
{
    // The instance is the ordinal-th of its type's pool, whose keys are the type code and a letter.
    template <int count>
    Faceplate (ModulePoolRefs<ModuleType, count> VexlorProcessor::*pool, const juce::String& typeCode, int ordinal,
               int width = 300)
        : module (*(processor.*pool).module[(size_t) ordinal]),
          moduleIndex ((processor.*pool).index[(size_t) ordinal]),
          bayLabel (juce::String::charToString ((juce::juce_wchar) ('A' + ordinal))),
          key (typeCode + bayLabel),
          panelWidth (width)
    {
        rebuild();
    }

    void SetUp() override { resetProcessWide(); }
    void TearDown() override { resetProcessWide(); }

    static void resetProcessWide()
    {
        setTheme (0);
        resetHeldKnobs (true, {});
        heldKnobsListener = nullptr;
    }

    // A fresh panel, as when the module is racked on the patch as it now stands.
    void rebuild()
    {
        VexlorEditor::ModuleEntry entry;
        entry.key = key;
        entry.moduleIndex = moduleIndex;
        panel = std::make_unique<Panel> (state, &host, moduleIndex, entry, bayLabel);
        panel->setBounds (0, 0, panelWidth, 432);
    }

    float value (const juce::String& id) { return realValue (state, id); }
    void setFromHost (const juce::String& id, float value) { vexlor::test::faceplate::setFromHost (state, id, value); }

    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    RecordingCableHost host;
    Mouse mouse;
    ModuleType& module;
    const int moduleIndex;
    const juce::String bayLabel, key;
    const int panelWidth;
    std::unique_ptr<Panel> panel;
};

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

// The panel's children in the order they were added.
inline std::vector<juce::Component*> childOrder (juce::Component& panel)
{
    return { panel.getChildren().begin(), panel.getChildren().end() };
}
} // namespace vexlor::test::faceplate
