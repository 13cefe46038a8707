/*
 * Builds, places and prints what two oscillator faceplates have in common, taking the differences
 * from an Arrangement. The panel keeps that Arrangement by reference and reads it again on every
 * resize and paint, so it has to outlive the panel.
 */
#include "panels/OscillatorPanel.h"

namespace vexlor
{
namespace
{
// Both "FREQUENCY" knobs: the primary tuning above, the modulation rate in the lower section.
const KnobRow coarseKnob { "FREQUENCY", ".coarse", { 14, 58, 92, 102 } };
const KnobRow fineKnob { "FINE", ".fine", { 112, 66, 60, 86 } };
const KnobRow modFrequencyKnob { "FREQUENCY", ".modfreq", { 14, 294, 66, 80 } };
const KnobRow modIndexKnob { "INDEX", ".modindex", { 84, 296, 60, 78 } };

const SectionRow sharedSections[] {
    { { 8, 46, 284, 226 }, "PRIMARY OSCILLATOR" },
    { { 8, 282, 284, 98 }, "MOD OSCILLATOR" },
};
} // namespace

// The two tone knobs go between the shared tuning and modulation rows to make one table of six.
// Both addKnobs and place use that table, so its order also fixes each knob's index in knobs.
OscillatorPanel::OscillatorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                  const juce::String& key, const juce::String& bay, const Arrangement& oscillator)
    : PanelBase (oscillator.title, oscillator.subtitle, bay),
      transposeStepper (state, key + ".transpose"),
      arrangement (oscillator),
      knobRows { coarseKnob, fineKnob, oscillator.toneKnobs[0], oscillator.toneKnobs[1], modFrequencyKnob,
                 modIndexKnob }
{
    addKnobs (knobs, state, key, knobRows);
    addModeBoxes (modeBoxes, state, key, arrangement.modeBoxes);
    addJacks (jacks, host, moduleIndex, arrangement.jacks);

    showMakerBadge = false;
}

OscillatorPanel::~OscillatorPanel() = default;

void OscillatorPanel::resized()
{
    place (knobs, knobRows);
    place (modeBoxes, arrangement.modeBoxes);
    transposeStepper.setBounds (arrangement.transpose);
    place (jacks, arrangement.jacks);
    modLamp.setBounds (arrangement.modLamp);
}

void OscillatorPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, sharedSections);
    // drawSection also records the box with the base, which then includes its outline among the
    // areas that drift with the detail colour.
    drawSection (g, arrangement.outputs, "OUTPUTS");
    printLegends (g, arrangement.legends);
}
} // namespace vexlor
