/*
 * Offers the re-patching options as four sliders and ten switches, each bound to one stored
 * option. Some switches govern other controls: rolling the density or the melodic amount disables
 * the matching slider, and the flow-order switch is enabled only while reordering is on.
 * followStoredSwitches() derives these enabled states from the state tree, at construction and
 * after each switch click, and paint() words the captions to match.
 */
#include "editor/RepatchOptions.h"
#include "engine/OutsideNumbers.h"

namespace vexlor
{
namespace op = options;

RepatchOptions::RepatchOptions (VexlorProcessor& owner)
    : processor (owner),
      parameters (owner.getParameterState()),
      density (processor, op::rpDensity),
      densityRandomToggle (processor, op::rpDensityRandom, "Roll the density each time"),
      melodic (processor, op::rpMelodic),
      melodicRandomToggle (processor, op::rpMelodicRandom, "Roll the melodic amount"),
      knobVariation (processor, op::rpKnobVar),
      stacking (processor, op::rpStack),
      allModulesToggle (processor, op::rpAllModules, "Use every module"),
      allOscillatorsToggle (processor, op::rpAllOsc, "Use every oscillator"),
      reverbToggle (processor, op::rpReverb, "Include reverb"),
      delayToggle (processor, op::rpDelay, "Include delay"),
      midiToggle (processor, op::rpMidi, "Include MIDI input"),
      reorderToggle (processor, op::rpReorder, "Reorder module positions"),
      flowOrderToggle (processor, op::rpFlowOrder, "...in signal-flow order"),
      animatorLocksToggle (processor, op::rpUseAnimLocks, "Use animator knob selection")
{
    // A control missing from placements() would be neither added here nor given bounds in
    // resized(), since both work from that list.
    callout::addPlaced (*this, placements());
    addAndMakeVisible (resetButton);

    density.setName ("Cable density");
    density.setTooltip ("Sparse to dense cabling. Use every module sets coverage; this controls extra routes and modulation.");
    stacking.setTooltip ("Share modulation across destinations and combine distinct signals at one input. Zero adds no control-input layers.");
    animatorLocksToggle.setTooltip ("Follow All knobs, No knobs or Custom from ANIMATE, even while animation is stopped. "
                                    "Locked knobs also skip routing adjustments. Off ignores animator locks.");

    for (auto* slider : { &density, &melodic, &knobVariation, &stacking })
        slider->afterChange = [this] { repaint(); };

    for (auto* toggle : { &densityRandomToggle, &melodicRandomToggle, &allModulesToggle, &allOscillatorsToggle, &reverbToggle,
                          &delayToggle, &midiToggle, &reorderToggle, &flowOrderToggle, &animatorLocksToggle })
        toggle->afterClick = [this]
        {
            // The enabled states are read from the state tree and not from the buttons, so a click
            // has to be stored by the time afterClick runs.
            followStoredSwitches();
            repaint();
        };

    resetButton.onClick = [this] { resetToDefaults(); };

    // Covers the time before the first click: a box opened with the density roll already on starts
    // with its density slider disabled.
    followStoredSwitches();
    // Comes after the controls are added, because the change from zero size calls resized() at
    // once.
    setSize (width, height);
}

RepatchOptions::~RepatchOptions() = default;

std::vector<callout::Placement> RepatchOptions::placements()
{
    // Each entry begins with the control and its left and top position. The flow-order switch sits
    // at x 34 instead of 16, which indents it under the reorder switch it depends on.
    return { { density, 16, 56, 20 },          { densityRandomToggle, 16, 78, 20 },   { melodic, 16, 128, 20 },
             { melodicRandomToggle, 16, 150, 20 }, { knobVariation, 16, 200, 20 },     { stacking, 16, 252, 20 },
             { allModulesToggle, 16, 292, 21 }, { allOscillatorsToggle, 16, 316, 21 }, { reverbToggle, 16, 340, 21 },
             { delayToggle, 16, 364, 21 },      { midiToggle, 16, 388, 21 },           { reorderToggle, 16, 412, 21 },
             { flowOrderToggle, 34, 436, 21 },  { animatorLocksToggle, 16, 464, 21 } };
}

void RepatchOptions::resized()
{
    callout::layOut (*this, placements());
    resetButton.setBounds (callout::resetButtonBounds (*this));
}

void RepatchOptions::paint (juce::Graphics& g)
{
    using namespace callout;
    paintFrame (g, "REPATCH");

    // While a roll switch is on, the caption reads "rolled" whatever number the disabled slider
    // still holds.
    const auto rolledOr = [] (const Toggle& roll, const Slider& slider)
    {
        return roll.getToggleState() ? juce::String ("rolled") : percent (slider.getValue());
    };
    paintCaption (g, *this, 36, "Cable density", rolledOr (densityRandomToggle, density));
    paintCaption (g, *this, 108, "How melodic the result is", rolledOr (melodicRandomToggle, melodic));
    paintCaption (g, *this, 180, "How far the knobs move", percent (knobVariation.getValue()));
    paintCaption (g, *this, 232, "Shared and layered modulation", percent (stacking.getValue()), 260);

    paintText (g, { 16, 488, 360, 16 }, "Left-click REPATCH to rewire the rack you have.");
    paintText (g, { 16, 506, 360, 16 }, "Use every module keeps coverage at any density.");

    // What the re-patch engine reports about its last run.
    const auto state = parameters.state;
    // Until the state has rpLastDensity the line is left out altogether. The density is turned
    // into a number for percent(), while the cable count is shown as the text of its stored value.
    if (state.hasProperty ("rpLastDensity"))
        paintText (g, { 16, 526, 360, 16 },
                   "Last repatch: " + percent (vexlor::outside::storedNumber (state["rpLastDensity"])) + " / " + state["rpLastCableCount"].toString() + " cables",
                   captionColour);
}

void RepatchOptions::followStoredSwitches()
{
    const auto state = parameters.state;
    density.setEnabled (! options::read (state, op::rpDensityRandom));
    melodic.setEnabled (! options::read (state, op::rpMelodicRandom));
    flowOrderToggle.setEnabled (options::read (state, op::rpReorder));
}

void RepatchOptions::resetToDefaults()
{
    for (auto* control : std::initializer_list<callout::BoundOption*> {
             &density, &densityRandomToggle, &melodic, &melodicRandomToggle, &knobVariation, &stacking, &allModulesToggle,
             &allOscillatorsToggle, &reverbToggle, &delayToggle, &midiToggle, &reorderToggle, &flowOrderToggle,
             &animatorLocksToggle })
        control->resetToDefault();

    // These states are written out instead of being read back through followStoredSwitches(). They
    // are right only while both rolls and the reordering are off by default, so a change to one of
    // those three defaults must be matched here.
    density.setEnabled (true);
    melodic.setEnabled (true);
    flowOrderToggle.setEnabled (false);
    repaint();
}
} // namespace vexlor
