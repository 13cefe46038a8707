#pragma once

#include "editor/VexlorEditor.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

namespace vexlor::test
{
// A processor for a module panel to bind to, and checks that each of the panel's controls is bound
// to the parameter it names: a host change of that parameter shows on the control, and the control
// changes that parameter. Each check reports the id it was given.
struct BoundControls : ::testing::Test
{
    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    Mouse mouse;

    static VexlorEditor::ModuleEntry entryFor (const juce::String& key)
    {
        VexlorEditor::ModuleEntry entry;
        entry.key = key;
        return entry;
    }

    float value (const juce::String& id)
    {
        auto* p = state.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setFromHost (const juce::String& id, float realValue)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    void expectKnob (const LabeledKnob& knob, const juce::String& id, const juce::String& caption,
                     juce::Rectangle<int> bounds)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (knob.paramId, id);
        EXPECT_EQ (knob.label.getText(), caption);
        EXPECT_EQ (knob.getBounds(), bounds);

        auto* p = state.getParameter (id);
        ASSERT_NE (p, nullptr);
        const auto target = p->convertFrom0to1 (0.7f);
        setFromHost (id, target);
        EXPECT_NEAR (knob.slider.getValue(), target, 1.0e-3 * std::abs (target) + 1.0e-4);
    }

    // The items are the choices' display names, in the catalogue's order.
    void expectModeBox (ModeBox& mode, const juce::String& id, const juce::StringArray& items,
                        juce::Rectangle<int> bounds)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (mode.getBounds(), bounds);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (id));
        ASSERT_NE (choice, nullptr);
        ASSERT_EQ (mode.box.getNumItems(), choice->choices.size());

        for (int k = 0; k < items.size(); ++k)
        {
            EXPECT_EQ (mode.box.getItemText (k), items[k]);
            setFromHost (id, (float) k);
            EXPECT_EQ (mode.box.getSelectedItemIndex(), k);
        }
        mode.box.setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_EQ (value (id), 0.0f);
    }

    void expectStepper (const SemitoneStepper& stepper, const juce::String& id, juce::Rectangle<int> bounds)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (stepper.getBounds(), bounds);
        setFromHost (id, 7.0f);
        EXPECT_EQ (stepper.getReadout(), "+7 ST");
        setFromHost (id, 0.0f);
    }

    struct JackRow
    {
        const char* caption;
        int port;
        int isOutput;
        int kind;
        juce::Point<int> topLeft;
    };

    // The jack also agrees with the module's own port: it exists and has the jack's kind.
    static void expectJack (const Jack& jack, const JackRow& row, const Module& module, int moduleIndex)
    {
        SCOPED_TRACE (juce::String (row.caption) + (row.isOutput != 0 ? " output " : " input ") + juce::String (row.port));
        EXPECT_EQ (jack.label, row.caption);
        EXPECT_EQ (jack.jackIndex, row.port);
        EXPECT_EQ (jack.isOutput, row.isOutput);
        EXPECT_EQ (jack.signalKind, row.kind);
        EXPECT_EQ (jack.moduleIndex, moduleIndex);
        EXPECT_EQ (jack.getBounds(), juce::Rectangle<int> (row.topLeft.x, row.topLeft.y, Jack::width, Jack::height));

        const auto& ports = row.isOutput != 0 ? module.outputs : module.inputs;
        ASSERT_TRUE (juce::isPositiveAndBelow (row.port, (int) ports.size()));
        EXPECT_EQ (ports[(size_t) row.port].kind, row.kind) << ports[(size_t) row.port].name;
    }

    template <typename Panel>
    static std::vector<juce::Component*> childrenOf (Panel& panel)
    {
        return { panel.getChildren().begin(), panel.getChildren().end() };
    }
};
} // namespace vexlor::test
