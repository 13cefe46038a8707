#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

// The colours the animated finish "Aurora" drifts on every tick of the editor's poll, and where
// the controls draw with them: what shows them is all a tick needs drawn again.
namespace vexlor::drift
{
// One bit for each drifting colour of the current finish.
enum Colour : unsigned
{
    knobCap = 1u << 0,
    accent = 1u << 1,
    jackCv = 1u << 2,
    detail = 1u << 3,
    gate = 1u << 4,
    signalA = 1u << 5,
    signalB = 1u << 6,
    all = (1u << 7) - 1
};

// The drifting colours as they are, in 8-bit colour: a drift smaller than a step shows nothing.
struct Colours
{
    static Colours current();

    // The colours that differ from those given.
    unsigned changedSince (const Colours& shown) const noexcept;

    std::array<juce::uint32, 7> argb {};
};

// Whether the component is of a kind that may draw with drifting colours: a panel, a rotary knob,
// a jack of control voltage or gate.
bool mayShow (const juce::Component& component);

// Where a control draws with any of the colours, in its own coordinates: a rotary knob's scale
// in the detail colour and its cap in the colour its cap role picks, a jack's socket in its kind's
// colour, and whatever a panel prints in them (its controls aside). Empty for anything else.
juce::RectangleList<int> areasOf (const juce::Component& component, unsigned colours);
} // namespace vexlor::drift
