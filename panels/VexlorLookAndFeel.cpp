#include "panels/VexlorLookAndFeel.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
const juce::String sansSerifFace { "DejaVu Sans" };
} // namespace

VexlorLookAndFeel::VexlorLookAndFeel()
{
    setDefaultSansSerifTypefaceName (sansSerifFace);
    // Text drawn straight onto a Graphics resolves its typeface through the default look-and-feel.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (sansSerifFace);
    applyThemeColours();
}

VexlorLookAndFeel::~VexlorLookAndFeel() = default;

void VexlorLookAndFeel::applyThemeColours()
{
    const auto& t = currentTheme;
    const auto f = t.faceTop.brighter (0.1f);

    const auto widgetText = readableTextOn (f, t.text);
    setColour (juce::ComboBox::backgroundColourId, f);
    setColour (juce::ComboBox::textColourId, widgetText);
    setColour (juce::ComboBox::outlineColourId, t.outline);
    setColour (juce::ComboBox::arrowColourId, t.legend);
    setColour (juce::PopupMenu::backgroundColourId, f);
    setColour (juce::PopupMenu::textColourId, widgetText);
    // Menu section headers ("PANEL FINISH") in the text colour, so they read on light finishes too.
    setColour (juce::PopupMenu::headerTextColourId, widgetText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, t.accent);
    setColour (juce::PopupMenu::highlightedTextColourId, blackOrWhiteOn (t.accent));
    setColour (juce::TextButton::buttonColourId, f.darker (0.04f));
    setColour (juce::TextButton::buttonOnColourId, t.gateColour);
    setColour (juce::TextButton::textColourOffId, t.text);
    setColour (juce::TextButton::textColourOnId, t.text);
    // Labels are the knobs' captions, printed on the panel face.
    setColour (juce::Label::textColourId, inkOnFace (t.legend));
    setColour (juce::Slider::textBoxTextColourId, t.text);

    // A knob's value bubble writes in the tooltip text colour; a tooltip drawn with this look takes
    // the bubble's colours too.
    const auto bubble = t.faceBottom.darker (0.35f);
    setColour (juce::BubbleComponent::backgroundColourId, bubble);
    setColour (juce::BubbleComponent::outlineColourId, t.accent);
    setColour (juce::TooltipWindow::backgroundColourId, bubble);
    setColour (juce::TooltipWindow::textColourId, readableTextOn (bubble, juce::Colours::white));
}

juce::Font VexlorLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return juce::Font ((float) box.getHeight() * 0.5f);
}

void VexlorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // LookAndFeel_V4 draws the arrow from 27 pixels left of the box's right edge; the text stops
    // three pixels short of it.
    label.setBounds (1, 1, box.getWidth() - 29, box.getHeight() - 2);
    label.setBorderSize ({ 1, 3, 1, 2 });
    label.setMinimumHorizontalScale (0.6f);
    label.setFont (getComboBoxFont (box));
}

void VexlorLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text keeps its own colour where that reads on the button's face, lit or not; the "on"
    // colour of some finishes is too close to their text colour.
    const bool on = button.getToggleState();
    const auto face = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    const auto ink = readableTextOn (face, button.findColour (on ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId));
    g.setColour (ink.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The text area of LookAndFeel_V2::drawButtonText, which this replaces.
    auto font = getTextButtonFont (button, button.getHeight());
    const int yIndent = std::min (4, button.proportionOfHeight (0.3f));
    const int cornerSize = std::min (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    int left = std::min (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    int width = button.getWidth() - left - std::min (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    // A single word wider than that even squeezed cannot wrap either: rather than be cut to its
    // first letters ("WINDOW" on the 46-pixel FULL button), it takes the button's width short of
    // the rounded corners, in a font no larger than fits.
    const auto text = button.getButtonText().trim();
    constexpr float narrowest = 0.7f; // how far drawFittedText squeezes a line before it cuts it
    constexpr int cornerMargin = 3;
    const auto squeezedWidth = font.getStringWidthFloat (text) * narrowest;
    if (! text.containsChar (' ') && squeezedWidth > (float) width)
    {
        left = cornerMargin;
        width = button.getWidth() - 2 * cornerMargin;
        if (squeezedWidth > (float) width)
            font.setHeight (font.getHeight() * 0.98f * (float) width / squeezedWidth);
    }
    if (width <= 0)
        return;

    g.setFont (font);
    g.drawFittedText (text, left, yIndent, width, button.getHeight() - yIndent * 2, juce::Justification::centred, 2,
                      narrowest);
}

bool VexlorLookAndFeel::shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options& options)
{
    const auto* target = options.getTargetComponent();
    return target != nullptr && juce::Component::getApproximateScaleFactorForComponent (target) > 1.0f;
}

juce::Font VexlorLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    // JUCE draws the bubble at the knob's scale: below 1 the font grows by as much.
    const auto font = LookAndFeel_V4::getSliderPopupFont (slider);
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (&slider);
    return scale > 0.0f && scale < 1.0f ? font.withHeight (font.getHeight() / scale) : font;
}

juce::Colour knobCapColour (int capRole)
{
    switch (capRole)
    {
        case 1: return currentTheme.capColour1;
        case 2: return currentTheme.capColour2;
        case 3: return currentTheme.capColour3;
        case 4: return currentTheme.gateColour;
        default: return currentTheme.knobCap;
    }
}

void VexlorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    static const juce::Identifier capRole ("caprole"); // looked up once, not on every paint
    const auto cap = knobCapColour ((int) slider.getProperties().getWithDefault (capRole, 0));

    // Where the knob's pixels are the picture's own, it is copied from pictures drawn for its size,
    // colours and angle; scaled, it is drawn afresh, so that it stays as sharp as the rest.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
    {
        g.drawImageAt (controlFaces.knobFace (width, height, rotaryStartAngle, rotaryEndAngle, cap), x, y);
        juce::Point<int> origin;
        const auto& pointer = controlFaces.knobPointer (width, height, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                                                        cap, origin);
        g.drawImageAt (pointer, x + origin.x, y + origin.y);
        return;
    }

    const KnobDial dial (x, y, width, height);
    dial.drawBeneathCap (g, rotaryStartAngle, rotaryEndAngle, currentTheme.detail);
    dial.drawCap (g, cap);
    dial.drawPointer (g, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle), cap);
}
} // namespace vexlor
