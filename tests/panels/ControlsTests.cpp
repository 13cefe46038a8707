#include "engine/VexlorProcessor.h"
#include "panels/Controls.h"
#include "panels/HeldKnobs.h"
#include "panels/Theme.h"
#include "support/WindowTest.h"
#include <gtest/gtest.h>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// Controls bound to a real processor's parameters, shown in a window and driven by the mouse.
struct Controls : ::testing::Test
{
    VexlorProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    Mouse mouse;

    void SetUp() override { resetHeldKnobs (true, {}); heldKnobsListener = nullptr; }
    void TearDown() override { SetUp(); }

    float value (const juce::String& id) { return state.getParameter (id)->convertFrom0to1 (state.getParameter (id)->getValue()); }

    void setFromHost (const juce::String& id, float realValue)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    static juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
};
} // namespace

TEST_F (Controls, draggingAKnobUpTurnsItsParameterAndTheHostMovesTheKnob)
{
    LabeledKnob knob (state, "osc1.timbre", "TIMBRE", 0);
    knob.setBounds (0, 0, 68, 80);
    TestWindow window (knob);

    const auto before = value ("osc1.timbre");
    const auto centre = centreOf (knob.slider);
    mouse.dragFromTo (knob.slider, centre, centre.translated (0.0f, -60.0f));
    EXPECT_GT (value ("osc1.timbre"), before + 1.0f);

    const auto raised = value ("osc1.timbre");
    mouse.dragFromTo (knob.slider, centre, centre.translated (0.0f, 40.0f));
    EXPECT_LT (value ("osc1.timbre"), raised);

    setFromHost ("osc1.timbre", 8.0f);
    EXPECT_NEAR (knob.slider.getValue(), 8.0, 1.0e-4);
    saveSnapshot (knob, "knob-at-8");
}
