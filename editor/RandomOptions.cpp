/*
 * Builds the call-out that sets how RANDOM rolls a patch. Each slider or toggle is bound to its
 * own option keys in the processor's state and stores its own changes; this class places them,
 * paints the captions and read-outs around them and repaints after a change. The case range is
 * usable only while the case-vary switch is on, so that switch is read again after every toggle
 * click.
 */
#include "editor/RandomOptions.h"

using namespace vexlor;
namespace op = vexlor::options;

namespace
{
// The dice roll's own switches: besides the patch it may draw a finish and a cable colour set.
constexpr op::Switch randTheme { "randTheme", false };
constexpr op::Switch randCableWay { "randCableWay", false };
} // namespace

RandomOptions::RandomOptions (VexlorProcessor& owner)
    : processor (owner),
      parameters (owner.getParameterState()),
      patchRange (processor, op::randPatchMin, op::randPatchMax),
      caseSizeToggle (processor, op::randCaseSize, "Roll the case size too"),
      caseVaryToggle (processor, op::randCaseVary, "Vary how full the case gets"),
      caseRange (processor, op::randCaseMin, op::randCaseMax),
      themeToggle (processor, randTheme, "Roll a panel finish too"),
      cableWayToggle (processor, randCableWay, "Roll cable colours too"),
      midiToggle (processor, op::randomMidi, "Include MIDI input"),
      reverbToggle (processor, op::randReverb, "Include reverb"),
      delayToggle (processor, op::randDelay, "Include delay"),
      knobVariation (processor, op::randKnobVar),
      cableStacking (processor, op::randStack)
{
    callout::addPlaced (*this, placements());
    addAndMakeVisible (resetButton);

    // The percentages are painted by this component and not by the sliders, so without a repaint
    // here they would keep showing the old values.
    patchRange.afterChange = [this] { repaint(); };
    caseRange.afterChange = [this] { repaint(); };
    knobVariation.afterChange = [this] { repaint(); };
    cableStacking.afterChange = [this] { repaint(); };

    for (auto* toggle : { &caseSizeToggle, &caseVaryToggle, &themeToggle, &cableWayToggle, &midiToggle, &reverbToggle, &delayToggle })
        toggle->afterClick = [this]
        {
            // The toggle has stored its key before this runs, so the new state is what gets read.
            // For toggles other than the case-vary one it changes nothing.
            followCaseVary();
            repaint();
        };

    resetButton.onClick = [this] { resetToDefaults(); };

    followCaseVary();
    // Setting the size calls resized(), which gives the controls their bounds, so it comes after
    // they have been added.
    setSize (width, height);
}

RandomOptions::~RandomOptions() = default;

// Each entry holds the control, x, y and height. The sliders' y values sit 20 or 22 pixels below
// the captions in paint(), such as 62 under 40, so the two must be moved together.
std::vector<callout::Placement> RandomOptions::placements()
{
    return { { patchRange, 16, 62, 22 },    { caseSizeToggle, 16, 96, 21 }, { caseVaryToggle, 16, 120, 21 },
             { caseRange, 16, 164, 22 },    { themeToggle, 16, 206, 21 },   { cableWayToggle, 16, 230, 21 },
             { midiToggle, 16, 254, 21 },   { reverbToggle, 16, 278, 21 },  { delayToggle, 16, 302, 21 },
             { knobVariation, 16, 354, 20 }, { cableStacking, 16, 404, 20 } };
}

void RandomOptions::resized()
{
    callout::layOut (*this, placements());
    resetButton.setBounds (callout::resetButtonBounds (*this));
}

void RandomOptions::paint (juce::Graphics& g)
{
    using namespace callout;
    paintFrame (g, "RANDOM");

    paintCaption (g, *this, 40, "How densely it patches",
                  percent (patchRange.getMinValue()) + " - " + percent (patchRange.getMaxValue()), 220);

    // The case line is greyed while the case is always filled; its read-out is wider than the others.
    const bool varies = caseVaryToggle.getToggleState();
    paintCaption (g, *this, 142, "How full the case gets", {}, 220, varies ? captionColour : footerColour);
    // The box ends 16 pixels from the right edge.
    paintText (g, { getWidth() - 136, 142, 120, 16 },
               varies ? percent (caseRange.getMinValue()) + " - " + percent (caseRange.getMaxValue()) : juce::String ("always full"),
               readoutColour, 11.0f, juce::Justification::centredRight);

    paintCaption (g, *this, 334, "How far the knobs move", percent (knobVariation.getValue()), 220);
    paintCaption (g, *this, 384, "How much cables stack", percent (cableStacking.getValue()), 220);

    paintText (g, { 16, getHeight() - 30, 220, 16 }, "Left-click RANDOM to roll one.");
}

void RandomOptions::followCaseVary()
{
    caseRange.setEnabled (options::read (parameters.state, op::randCaseVary));
}

void RandomOptions::resetToDefaults()
{
    // The element type is spelled out because the pointers are of different classes and could not
    // be deduced. A new control must be added here as well as in placements(), or a reset would
    // skip it.
    for (auto* control : std::initializer_list<callout::BoundOption*> {
             &patchRange, &caseSizeToggle, &caseVaryToggle, &caseRange, &themeToggle, &cableWayToggle,
             &midiToggle, &reverbToggle, &delayToggle, &knobVariation, &cableStacking })
        control->resetToDefault();

    // Disabling the range outright matches the switch only while randCaseVary defaults to off.
    caseRange.setEnabled (false);
    repaint();
}
