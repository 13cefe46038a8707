/*
 * Builds the faceplate of the MIDI translator, which has three output jacks, a gate lamp and
 * printed notes. It creates no parameter controls, so its constructor needs no parameter state,
 * only the cable host and the module's index.
 */
#include "panels/TranslatorPanel.h"
#include "modules/Translator.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Port numbers come from Translator's own constants, so the jacks can be rearranged here without
// changing what they connect to.
const JackRow translatorJacks[] {
    { "PITCH", Translator::pitchOut, 1, PortKind::controlVoltage, { 48, 76 } },
    { "PULSE", Translator::pulseOut, 1, PortKind::gate, { 48, 148 } },
    { "VEL", Translator::velOut, 1, PortKind::controlVoltage, { 48, 220 } },
};

const juce::Rectangle<int> gateLampBounds { 87, 49, 24, 24 };
} // namespace

TranslatorPanel::TranslatorPanel (CableHost* host, int moduleIndex)
    : PanelBase ("TRANSLATOR", "MIDI TO CONTROL VOLTAGE", {})
{
    addJacks (jacks, host, moduleIndex, translatorJacks);
    showChildren (*this, jacks, gateLamp);
}

TranslatorPanel::~TranslatorPanel() = default;

void TranslatorPanel::resized()
{
    place (jacks, translatorJacks);
    gateLamp.setBounds (gateLampBounds);
}

void TranslatorPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 250 }, "MIDI - CV");

    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (7.5f));
    // The text box spans 84 to 114, so its centre at 99 matches that of the lamp, 87 + 12.
    g.drawText ("GATE", 84, 68, 30, 9, juce::Justification::centred, true);

    g.setFont (juce::Font (8.5f));
    // The width follows the panel and leaves 14 pixels at both sides; the 3 allows one line for
    // each part of the text.
    g.drawFittedText ("1.2 V / OCT\nLAST NOTE\nPRIORITY", 14, 316, getWidth() - 28, 40,
                      juce::Justification::centredLeft, 3);
}

void TranslatorPanel::update (const Translator& module)
{
    gateLamp.follow (module.gateLamp.load());
}
} // namespace vexlor
