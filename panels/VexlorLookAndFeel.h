#pragma once

#include "panels/ControlFaces.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor
{
// The program's look-and-feel: the JUCE widgets' colours from the current finish, and every rotary
// knob drawn in the instrument's own style, from faces it keeps for the sizes and colours drawn
// lately. It also makes DejaVu Sans the default sans-serif face,
// process-wide, because JUCE on Linux has no font fallback and the panels draw arrows and triangles.
class VexlorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VexlorLookAndFeel();
    ~VexlorLookAndFeel() override;

    // Call after every finish change.
    void applyThemeColours();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The panels' mode boxes are small (20 or 22 pixels high, the narrowest 62 wide): their text is
    // half the box's height, reaches up to the arrow and is squeezed before it is cut.
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // A text button's text in a colour that reads on the button's face, and in a font small enough
    // that a single word fits the button whole.
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

    // Menus and a knob's value bubble follow the zoom of what they open from only above 1: below,
    // they keep the size they have at zoom 1, where their text is legible.
    bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options& options) override;
    juce::Font getSliderPopupFont (juce::Slider& slider) override;

    ControlFaces& getControlFaces() noexcept { return controlFaces; }

private:
    ControlFaces controlFaces;
};

// The knob cap colour a "caprole" selects: 1 to 3 the derived cap colours, 4 the gate colour,
// anything else the finish's default cap.
juce::Colour knobCapColour (int capRole);
} // namespace vexlor
