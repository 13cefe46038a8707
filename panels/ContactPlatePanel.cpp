/*
 * Turns mouse movement over a row of drawn pads into notes for the keyboard module, and shows its
 * gate on a lamp. A press outside the header goes through touchAt, which works out pad and
 * pressure and stores them in the module; releaseTouch ends the note. The panel remembers the
 * touched pad itself, to highlight it and to tell a slide to another pad from movement within one.
 * Without a module the pads still light up but nothing is stored.
 */
#include "panels/ContactPlatePanel.h"
#include "modules/ContactPlate.h"
#include "modules/SharedTables.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const juce::Rectangle<int> stepperBounds { 24, 66, 96, 20 };
const KnobRow glideRow { "GLIDE", ".glide", { 140, 48, 64, 88 } };
const juce::Rectangle<int> gateLampBounds { 404, 56, 24, 24 };

const JackRow keyboardJacks[] {
    { "PITCH", ContactPlate::pitchOut, 1, PortKind::controlVoltage, { 440, 58 } },
    { "PULSE", ContactPlate::pulseOut, 1, PortKind::gate, { 480, 58 } },
    { "PRESS", ContactPlate::pressOut, 1, PortKind::controlVoltage, { 520, 58 } },
};

const LegendRow keyboardLegends[] {
    { "TRANSPOSE", { 24, 54, 96, 9 }, 7.5f },
    { "PRESSURE = VERTICAL POSITION", { 24, 316, 300, 9 }, 7.5f },
};

// The pads lie side by side, 38 pixels each, from x = 20; the touch area includes its edges.
constexpr float padLeft = 20.0f, padWidth = 38.0f, padCentreY = 232.0f;
// The touch area is 590 - 20 = 570 pixels wide, room for 15 pads of 38.
constexpr float touchTop = 150.0f, touchBottom = 320.0f, touchRight = 590.0f;
// Encloses the whole touch area and the printed names, so repainting it covers a change of
// highlight on whichever pads are involved.
const juce::Rectangle<int> padSection { 8, 140, 584, 190 };

// Pad 0 is centred at x = 39, pad 1 at 77.
float padCentreX (int k) { return padLeft + padWidth * (float) k + padWidth / 2.0f; }
} // namespace

ContactPlatePanel::ContactPlatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                      const VexlorEditor::ModuleEntry& entry, const juce::String& bay,
                                      ContactPlate* keyboard)
    : PanelBase ("CONTACT PLATE", "CAPACITIVE TOUCH KEYS", bay),
      transposeStepper (state, entry.key + ".transpose"),
      glideKnob (makeKnob (state, entry.key, glideRow)),
      module (keyboard)
{
    addJacks (jacks, host, moduleIndex, keyboardJacks);

    showMakerBadge = false;
    showChildren (*this, transposeStepper, glideKnob, jacks, gateLamp);
}

ContactPlatePanel::~ContactPlatePanel() = default;

void ContactPlatePanel::resized()
{
    transposeStepper.setBounds (stepperBounds);
    glideKnob->setBounds (glideRow.bounds);
    place (jacks, keyboardJacks);
    gateLamp.setBounds (gateLampBounds);
}

void ContactPlatePanel::paintContents (juce::Graphics& g)
{
    const auto& t = currentTheme;

    drawSection (g, { 8, 46, 284, 88 }, "CONTROLS");
    drawSection (g, padSection, "TOUCH PADS");
    printLegends (g, keyboardLegends);

    // The names are the pads' own; transposing moves the pitch, not the printing.
    g.setFont (juce::Font (7.5f));
    // The start angle is 30 degrees, which gives each hexagon a flat top and points at left and
    // right. With a radius of 18 it is 36 pixels wide, so neighbours stay apart within their
    // 38-pixel slots. The note names wrap round after rootNoteCount pads.
    for (int k = 0; k < padCount; ++k)
    {
        const auto cx = padCentreX (k);
        juce::Path hexagon;
        hexagon.addPolygon ({ cx, padCentreY }, 6, 18.0f, 0.5235988f);

        g.setColour (t.accent.withAlpha (k == touchedPad ? 0.9f : 0.15f));
        g.fillPath (hexagon);
        g.setColour (t.accent);
        g.strokePath (hexagon, juce::PathStrokeType (1.6f));

        // The name is printed on the face below its pad.
        g.setColour (inkOnFace (t.text));
        g.drawText (rootNoteNames[k % rootNoteCount], (int) cx - 12, 258, 24, 9, juce::Justification::centred, true);
    }
}

// Reports the pads only when the accent colour is among those asked for, since fill and outline
// both use it. The 40-pixel square comes from the drawing: 18 of radius, 0.8 of half outline and 1
// of anti-aliasing make 19.8 on each side. A larger hexagon or thicker stroke in paintContents
// needs a larger square here.
void ContactPlatePanel::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    PanelBase::addDriftingAreas (areas, colours);

    // The pads, with half their outline and a pixel of anti-aliasing.
    if ((colours & drift::accent) != 0)
        for (int k = 0; k < padCount; ++k)
            areas.add (juce::Rectangle<float> (40.0f, 40.0f).withCentre ({ padCentreX (k), padCentreY }).getSmallestIntegerContainer());
}

void ContactPlatePanel::touchAt (juce::Point<float> position, bool pressed)
{
    const auto [x, y] = position;
    // Leaving the area during a drag changes nothing: the last note and pressure hold until the
    // button is released. A drag that enters from outside starts a note, because touchedPad is
    // then -1.
    if (y < touchTop || y > touchBottom || x < padLeft || x > touchRight)
        return;

    // The right edge counts as inside, yet x = 590 divides to 15, so the index is held to the last
    // pad.
    const auto pad = juce::jlimit (0, padCount - 1, (int) ((x - padLeft) / padWidth));
    // Higher on the pad is stronger: y = 150 gives 1, y = 235 gives 0.5. The floor of 0.1 keeps a
    // touch at the bottom edge distinct from the 0 that releaseTouch stores.
    const auto pressure = juce::jlimit (0.1f, 1.0f, 1.0f - (y - touchTop) / (touchBottom - touchTop));

    if (! pressed && pad == touchedPad)
    {
        if (module != nullptr)
            module->touchPressure.store (pressure);
        return;
    }

    // A press, or a slide onto another pad: a new note.
    if (module != nullptr)
    {
        // Key and pressure go in before the gate and the retrigger, so that whoever sees those
        // finds the new note's values in place. On a slide the gate is already up, and the
        // retrigger alone marks the new note.
        module->touchKey.store (pad);
        module->touchPressure.store (pressure);
        module->touchGate.store (true);
        module->touchRetrigger.store (true);
    }
    touchedPad = pad;
    repaint (padSection);
}

void ContactPlatePanel::releaseTouch()
{
    // The key is left as it was; only gate and pressure drop.
    if (module != nullptr)
    {
        module->touchGate.store (false);
        module->touchPressure.store (0.0f);
    }
    touchedPad = -1;
    repaint (padSection);
}

void ContactPlatePanel::mouseDown (const juce::MouseEvent& e)
{
    // Decided once per press and kept until release, so a header drag that passes over the pads
    // plays nothing, and a touch that slides up into the header does not turn into a header drag.
    pressInHeader = e.position.y < (float) headerHeight;
    if (pressInHeader)
        PanelBase::mouseDown (e);
    else
        touchAt (e.position, true);
}

void ContactPlatePanel::mouseDrag (const juce::MouseEvent& e)
{
    if (pressInHeader)
        PanelBase::mouseDrag (e);
    else
        touchAt (e.position, false);
}

void ContactPlatePanel::mouseUp (const juce::MouseEvent& e)
{
    if (pressInHeader)
        PanelBase::mouseUp (e);
    else
        releaseTouch();
}

void ContactPlatePanel::update (const ContactPlate& keyboard)
{
    gateLamp.follow (keyboard.gateLamp.load());
}
} // namespace vexlor
