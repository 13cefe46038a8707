#pragma once

#include "panels/HeldKnobs.h"
#include <juce_data_structures/juce_data_structures.h>

class VexlorProcessor;

namespace vexlor
{
// Moves the continuous knobs of the listed modules by up to the amount (0 to 1 of their travel)
// around where they are, each kept inside a safe window chosen by its name. With melodic on,
// transpositions jump to consonant intervals and sequencer steps to a fixed grid. A module's knobs
// are the parameters whose module name is its key; held ids stay where they are. Draws one number
// per moved knob, in parameter order; nothing at all for an amount of 0 or less.
void randomiseKnobs (VexlorProcessor& processor, juce::Random& random, const juce::StringArray& keys,
                     float amount, bool melodic, const HeldKnobSet& held);

// The ids stored in "knobHeld" when the tool's option says to respect them, else none.
HeldKnobSet heldKnobsFromSettings (const juce::ValueTree& state, bool useHeldKnobs);
} // namespace vexlor
