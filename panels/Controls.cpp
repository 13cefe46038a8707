/*
 * Provides the controls that sit on the panels: jacks that pass mouse gestures to a cable host,
 * knobs, a choice box, a stepper and a switch tied to parameters, a button reporting press and
 * release, and a lamp. Parameter controls look up their ID when built and make an attachment only
 * if it exists; with an unknown ID they still show but change no parameter. A right click on a
 * knob flips whether it is free, and a red ring marks one that is not. Theme colours are read
 * while painting, so a new theme shows at the next repaint.
 */
#include "panels/Controls.h"
#include "panels/HeldKnobs.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"
#include "panels/VexlorLookAndFeel.h"

namespace vexlor
{
namespace
{
// The ring around a knob that is not free, in the same colour and thickness for LabeledKnob and
// MiniKnob.
const juce::Colour holdRingColour = juce::Colour (0xffb43a32).withAlpha (0.85f);
constexpr float holdRingThickness = 1.6f;

// Rotary, dragged either way, no text box, the value shown while dragging; the cap role is read
// by the look-and-feel. A knob whose parameter exists gets its default on double or Alt-click.
void setUpKnob (RClickSlider& slider, juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                int capRole, juce::Component& knob,
                std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.getProperties().set ("caprole", capRole);
    // Shown while dragging but not on hover, so the timeout has no effect. With no parent
    // component given, the popup gets a window of its own.
    slider.setPopupDisplayEnabled (true, false, nullptr, 2000);
    knob.addAndMakeVisible (slider);

    // Null for an unknown ID. The attachment then stays empty, which MiniKnob later takes as the
    // sign that there is no parameter.
    auto* parameter = state.getParameter (paramId);
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, slider);

    // The free state is kept under the parameter ID, not in the knob. The knob is repainted
    // because it, and not the slider, draws the ring.
    slider.onRightClick = [&knob, paramId]
    {
        setKnobFree (paramId, ! isKnobFree (paramId));
        knob.repaint();
    };

    // The parameter's default is normalised from 0 to 1 while the slider works in real units: on a
    // linear range of 0 to 200, a default of 0.5 becomes 100.
    if (parameter != nullptr)
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
}

// Drops a trailing ".0" of a one-decimal text.
juce::String withoutZeroDecimal (const juce::String& text)
{
    // "12.0" becomes "12", while "1.5" stays as it is.
    return text.endsWith (".0") ? text.dropLastCharacters (2) : text;
}

juce::String withoutLeadingZero (const juce::String& text)
{
    // Meant for magnitudes below 1, where "0.5" becomes ".5" and "-0.5" becomes "-.5". A text such
    // as "10.5" would lose its inner zero and read "1.5", so formatKnobValue calls this for small
    // values alone.
    return text.replaceFirstOccurrenceOf ("0.", ".");
}
} // namespace

//==============================================================================
Jack::Jack (CableHost* cableHost, int module, int jack, int output, int kind, const juce::String& caption)
    : host (cableHost), moduleIndex (module), jackIndex (jack), isOutput (output), signalKind (kind), label (caption)
{
    setSize (width, height);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Jack::~Jack() = default;

void Jack::mouseDown (const juce::MouseEvent& e)
{
    // Without a host the jack is still drawn but does not react to the mouse.
    if (host == nullptr)
        return;

    if (e.mods.isRightButtonDown())
        host->jackRightClicked (this);
    else
        host->beginCableDrag (this);
}

void Jack::mouseDrag (const juce::MouseEvent& e)
{
    // Given in screen coordinates, which do not depend on where this jack sits, as a cable may be
    // let go far from it.
    if (host != nullptr)
        host->dragCableTo (e.getScreenPosition());
}

void Jack::mouseUp (const juce::MouseEvent& e)
{
    // A right press has begun no cable in mouseDown, so its release must not end one.
    if (host != nullptr && ! e.mods.isRightButtonDown())
        host->endCableDrag (e.getScreenPosition());
}

void Jack::paint (juce::Graphics& g)
{
    // Kind 1 is drawn in fixed greys and ignores the colour. Giving it a constant one keeps theme
    // changes from filling the picture store with identical sockets.
    const auto colour = signalKind == 2 ? currentTheme.gateColour : signalKind == 0 ? currentTheme.jackCvColour : juce::Colour();

    // Where the jack's pixels are the picture's own, its socket is copied from the one drawn for
    // its kind and colour.
    auto* look = dynamic_cast<VexlorLookAndFeel*> (&getLookAndFeel());
    // The kept picture has one pixel per unit. At another display scale it would be stretched, so
    // the socket is drawn as shapes instead, as it is under a different look-and-feel.
    if (look != nullptr && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
        g.drawImageAt (look->getControlFaces().jackSocket (getWidth(), signalKind, isOutput != 0, colour), 0, 0);
    else
        drawJackSocket (g, (float) getWidth() / 2.0f, signalKind, isOutput != 0, colour);

    // Drawn again only where its socket shows a drifting colour, it has no caption to lay out.
    const auto labelHeight = juce::jmin (getHeight(), 13);
    // The caption fills the bottom 13 pixels, or the whole height of a lower jack. Laying out text
    // is skipped when that strip is outside the region being repainted.
    if (! g.clipRegionIntersects ({ 0, getHeight() - labelHeight, getWidth(), labelHeight }))
        return;

    // A caption wider than the jack ("1.2V/OCT") is squeezed, down to 70 % of its width, before it
    // is cut short with an ellipsis.
    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (9.0f));
    g.drawFittedText (label, 0, getHeight() - labelHeight, getWidth(), labelHeight, juce::Justification::centred, 1);
}

// Used both for painting directly and for the pictures in ControlFaces, which keeps the two alike.
// The shapes are centred on (cx, 13) whatever the jack's size. Where the colour is used it must
// enter linearly, through brighter, darker or as it is, because ControlFaces tints a black and a
// white drawing of it.
void drawJackSocket (juce::Graphics& g, float cx, int signalKind, bool isOutput, juce::Colour colour)
{
    if (signalKind == 1)
    {
        juce::Path nut;
        // A hexagon of radius 11, turned by 30 degrees so that it has flat edges at the top and
        // bottom.
        nut.addPolygon ({ cx, 13.0f }, 6, 11.0f, juce::MathConstants<float>::pi / 6.0f);
        g.setGradientFill ({ juce::Colour (0xff9fa1a8), cx - 10.0f, 3.0f, juce::Colour (0xff54565c), cx + 10.0f, 23.0f, false });
        g.fillPath (nut);
        g.setColour (juce::Colour (0xff3c3c42));
        g.strokePath (nut, juce::PathStrokeType (1.0f));

        g.setColour (juce::Colour (0xff0b0b0d));
        g.fillEllipse (cx - 7.2f, 5.8f, 14.4f, 14.4f);
        // Direction shows in the brighter rim here; for the other kinds it is a filled disc for an
        // output against a coloured ring for an input.
        if (isOutput)
        {
            g.setColour (juce::Colour (0xffb9bbc2));
            g.drawEllipse (cx - 7.2f, 5.8f, 14.4f, 14.4f, 1.2f);
        }
        g.setColour (juce::Colours::black);
        g.fillEllipse (cx - 3.2f, 9.8f, 6.4f, 6.4f);
        return;
    }

    if (isOutput)
    {
        g.setGradientFill ({ colour.brighter (0.35f), cx - 5.0f, 7.0f, colour.darker (0.3f), cx + 5.0f, 21.0f, true });
        g.fillEllipse (cx - 10.0f, 3.0f, 20.0f, 20.0f);
        g.setColour (colour.darker (0.55f));
        g.drawEllipse (cx - 10.0f, 3.0f, 20.0f, 20.0f, 1.4f);
    }
    else
    {
        g.setColour (juce::Colour (0xff2a2a2e));
        g.fillEllipse (cx - 10.0f, 3.0f, 20.0f, 20.0f);
        g.setColour (colour);
        g.drawEllipse (cx - 10.0f, 3.0f, 20.0f, 20.0f, 2.6f);
    }
    g.setColour (juce::Colours::black);
    g.fillEllipse (cx - 4.2f, 8.8f, 8.4f, 8.4f);
}

//==============================================================================
RClickSlider::RClickSlider() = default;
RClickSlider::~RClickSlider() = default;

void RClickSlider::mouseDown (const juce::MouseEvent& e)
{
    // A right press that has a callback is kept from the slider, which would otherwise start a
    // drag. With no callback set it goes through like an ordinary press.
    if (e.mods.isRightButtonDown() && onRightClick)
    {
        rightDown = true;
        onRightClick();
        return;
    }
    rightDown = false;
    juce::Slider::mouseDown (e);
}

void RClickSlider::mouseDrag (const juce::MouseEvent& e)
{
    // The slider never saw the right press, so it must not get the drag or the release that belong
    // to it either.
    if (! rightDown)
        juce::Slider::mouseDrag (e);
}

void RClickSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! rightDown)
        juce::Slider::mouseUp (e);
    // Cleared after the test above, so that the next gesture starts afresh.
    rightDown = false;
}

void RClickSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Otherwise a right double-click would reset the knob to its default. As it is, its two
    // presses flip the free state twice and leave it where it was.
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDoubleClick (e);
}

//==============================================================================
LabeledKnob::LabeledKnob (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                          const juce::String& caption, int capRole)
    : paramId (id), parameter (state.getParameter (id))
{
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (9.5f));
    // Lets clicks on the caption fall through to the knob, whose mouseDown handles the right ones.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    setUpKnob (slider, state, paramId, capRole, *this, attachment);
}

LabeledKnob::~LabeledKnob() = default;

// Makes the caption and the margin around the dial answer a right click as the dial does; clicks
// on the dial itself go to the slider.
void LabeledKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && slider.onRightClick)
        slider.onRightClick();
}

void LabeledKnob::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto labelHeight = juce::jmin (h, 13);
    label.setBounds (0, h - labelHeight, w, labelHeight);

    // The dial is the largest centred square above the caption, less 9 pixels on each side for the
    // ring and the scale numbers. A knob of 60 by 73 has a dial height of 60 and gets a slider of
    // 42 at (9, 9). Squares under 18 give an empty slider, not a negative size.
    const auto dialHeight = h - labelHeight;
    const auto s = juce::jmin (w, dialHeight);
    const auto d = juce::jmax (s - 18, 0);
    slider.setBounds ((w - s) / 2 + 9, (dialHeight - s) / 2 + 9, d, d);
}

void LabeledKnob::paint (juce::Graphics& g)
{
    if (parameter == nullptr)
        return;

    const auto dial = slider.getBounds().toFloat();
    // The ring lies 3 pixels outside the dial, between it and the numbers, whose centres are 6.5
    // pixels out.
    if (! isKnobFree (paramId))
    {
        g.setColour (holdRingColour);
        g.drawEllipse (dial.expanded (3.0f), holdRingThickness);
    }

    g.setColour (inkOnFace (currentTheme.text));
    g.setFont (juce::Font (6.5f));

    // A narrow knob has room for the two ends and the middle; from 68 pixels on, the quarters are
    // added.
    const auto n = getWidth() < 68 ? 3 : 5;
    const auto cx = dial.getCentreX(), cy = dial.getCentreY();
    const auto q = dial.getWidth() / 2.0f + 6.5f;

    for (int i = 0; i < n; ++i)
    {
        const auto p = (float) i / (float) (n - 1);
        // From 1.2 pi to 2.8 pi, 288 degrees in all, with p = 0.5 straight up at 2 pi. These are
        // JUCE's default limits for a rotary slider; a slider given others would no longer match
        // its numbers.
        const auto a = juce::MathConstants<float>::pi * (1.2f + 1.6f * p);
        // Converted through the parameter's own range, so a skewed one shows the value that really
        // belongs to this position.
        const auto text = formatKnobValue (parameter->convertFrom0to1 (p));
        // Each number is centred in a box of 22 by 8, hence the 11 and the 4. The box is pushed
        // back inside at the sides, where the outer numbers would be cut off.
        const auto left = juce::jlimit (0, getWidth() - 22, (int) (cx + q * std::sin (a)) - 11);
        const auto top = (int) (cy - q * std::cos (a)) - 4;
        g.drawText (text, left, top, 22, 8, juce::Justification::centred, true);
    }
}

//==============================================================================
MiniKnob::MiniKnob (juce::AudioProcessorValueTreeState& state, const juce::String& id, int capRole) : paramId (id)
{
    setUpKnob (slider, state, paramId, capRole, *this, attachment);
}

MiniKnob::~MiniKnob() = default;

void MiniKnob::resized()
{
    // The slider takes the whole area, since there is no caption or scale to leave room for.
    slider.setBounds (getLocalBounds());
}

// The slider covers this component completely, so a ring drawn in paint would be hidden behind it.
void MiniKnob::paintOverChildren (juce::Graphics& g)
{
    if (attachment == nullptr || isKnobFree (paramId))
        return;

    g.setColour (holdRingColour);
    // Inset by 1.5 so that the outer half of the stroke, 0.8, stays within the bounds.
    g.drawEllipse (1.5f, 1.5f, (float) getWidth() - 3.0f, (float) getHeight() - 3.0f, holdRingThickness);
}

//==============================================================================
ModeBox::ModeBox (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::StringArray& items)
    : paramId (id)
{
    // IDs start at 1 because JUCE uses 0 for no selection. The items have to be there before the
    // attachment, which selects the parameter's current choice as soon as it is made.
    box.addItemList (items, 1);
    addAndMakeVisible (box);
    if (state.getParameter (paramId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, paramId, box);
}

ModeBox::~ModeBox() = default;

void ModeBox::resized()
{
    box.setBounds (getLocalBounds());
}

//==============================================================================
SemitoneStepper::SemitoneStepper (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
    : parameter (state.getParameter (paramId))
{
    if (parameter != nullptr)
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter,
            [this] (float newValue)
            {
                // Called with the value in real units whenever the parameter changes, from a click
                // here or from elsewhere. It is the one place that sets value and readout: 3 reads
                // "+3 ST", 0 reads "0 ST" and -5 reads "-5 ST".
                value = std::round (newValue);
                const auto semitones = (int) value;
                readout = (semitones > 0 ? "+" : "") + juce::String (semitones) + " ST";
                repaint();
            },
            nullptr);

    minus.onClick = [this] { step (-1); };
    plus.onClick = [this] { step (1); };
    addAndMakeVisible (minus);
    addAndMakeVisible (plus);

    // Runs the callback once with the present value. Without it the readout would not show the
    // parameter until its first change.
    if (attachment != nullptr)
        attachment->sendInitialUpdate();
}

SemitoneStepper::~SemitoneStepper() = default;

// Changes the parameter and leaves value alone; the attachment's callback brings the new value
// back.
void SemitoneStepper::step (int delta)
{
    if (attachment == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // Clamped in real units, so a step past an end stays there: with a range up to 24, 24 + 1
    // gives 24. Sent as a complete gesture, a click reaches the host as one finished edit.
    attachment->setValueAsCompleteGesture (juce::jlimit (range.start, range.end, value + (float) delta));
}

void SemitoneStepper::resized()
{
    auto area = getLocalBounds();
    // The readout gets what the buttons leave: 56 of 100 pixels. At 30 pixels the minus button
    // takes 22, the plus button the remaining 8, and the readout is empty.
    minus.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 22)));
    plus.setBounds (area.removeFromRight (juce::jmin (area.getWidth(), 22)));
    readoutArea = area;
}

void SemitoneStepper::paint (juce::Graphics& g)
{
    g.setColour (inkOnFace (currentTheme.text));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (readout, readoutArea, juce::Justification::centred, true);
}

//==============================================================================
SwitchButton::SwitchButton (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                            const juce::String& buttonText)
    : juce::TextButton (buttonText), paramId (id)
{
    // The attachment follows the toggle state, which a click would not change without this.
    setClickingTogglesState (true);
    if (state.getParameter (paramId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, paramId, *this);
}

SwitchButton::~SwitchButton() = default;

//==============================================================================
HoldButton::HoldButton (const juce::String& buttonText) : juce::TextButton (buttonText) {}
HoldButton::~HoldButton() = default;

// JUCE calls this for hovering too, so the state is reduced to down or not and passed on only when
// that has changed. A press and its release thus give one call each.
void HoldButton::buttonStateChanged()
{
    const auto down = getState() == juce::Button::buttonDown;
    if (down == reportedDown)
        return;

    // Stored before the callback runs, so that a state change caused within it is compared with
    // the new state.
    reportedDown = down;
    if (onHoldChange)
        onHoldChange (down);
}

//==============================================================================
Led::Led()
{
    // The lamp is display only; clicks go to what lies beneath it.
    setInterceptsMouseClicks (false, false);
}

void Led::follow (float value)
{
    const auto v = juce::jlimit (0.0f, 1.0f, value);
    // Compared with the level last shown, not the last value received, so slow drifts add up: from
    // 0.50, a value of 0.51 is passed over and 0.53 repaints. A fading lamp may come to rest up to
    // 0.02 above zero, below the 0.04 at which paint starts the halo.
    if (std::abs (v - level) > 0.02f)
    {
        level = v;
        repaint();
    }
}

void Led::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = juce::jmin (w, h);
    // The margin of 5 pixels holds the halo, which reaches at most 2.5 + 2 = 4.5 beyond the lamp
    // at full level. A 20 by 20 component has a lamp of 10 at (5, 5).
    const auto left = (w - s) / 2.0f + 5.0f, top = (h - s) / 2.0f + 5.0f;
    const auto d = juce::jmax (s - 10.0f, 0.0f);

    if (level > 0.04f)
    {
        const auto e = 2.5f * level + 2.0f;
        g.setColour (colour.withAlpha (0.45f * level));
        g.fillEllipse (left - e, top - e, d + 2.0f * e, d + 2.0f * e);
    }

    g.setColour (juce::Colour (0xff3c3c40));
    g.fillEllipse (left, top, d, d);

    const auto lens = juce::jmax (d - 3.2f, 0.0f);
    // Runs from a dark red at level 0 to the lamp's full colour at 1.
    g.setColour (juce::Colour (0xff33100c).interpolatedWith (colour, level));
    g.fillEllipse (left + 1.6f, top + 1.6f, lens, lens);

    // The highlight sits at the upper left of the lens and keeps some strength at level 0, so an
    // unlit lamp still looks like glass.
    g.setColour (juce::Colours::white.withAlpha (0.45f * level + 0.22f));
    g.fillEllipse (left + 1.6f + 0.22f * lens, top + 1.6f + 0.15f * lens, 0.3f * lens, 0.22f * lens);

    g.setColour (juce::Colour (0xff26262a));
    g.drawEllipse (left, top, d, d, 1.0f);
}

//==============================================================================
juce::String formatKnobValue (float value)
{
    // The magnitude picks the format while the signed value is printed, so negatives get the same
    // digits as positives.
    const auto magnitude = std::abs (value);

    // 12500 becomes "12.5k" and 2000 becomes "2k".
    if (magnitude >= 1000.0f)
        return withoutZeroDecimal (juce::String (value / 1000.0f, 1)) + "k";
    if (magnitude >= 10.0f)
        return juce::String ((int) std::lround (value));
    // The limit is 0.95 and not 1 because one decimal rounds such values up: 0.97 gives "1.0" and
    // then "1". The limit of 0.095 below works alike, giving ".1".
    if (magnitude >= 0.95f)
        return withoutZeroDecimal (juce::String (value, 1));
    if (magnitude >= 0.095f)
        return withoutLeadingZero (juce::String (value, 1));
    if (magnitude > 0.0f)
    {
        // Below half a thousandth nothing would be left of ".000" but the point.
        const auto text = withoutLeadingZero (juce::String (value, 3)).trimCharactersAtEnd ("0");
        // Tests the end of the text, so "-." from a tiny negative value becomes "0" as well.
        return text.endsWith (".") ? juce::String ("0") : text;
    }
    return "0";
}
} // namespace vexlor
