#include "panels/UncertaintyDrivePanel.h"
#include "modules/UncertaintyDrive.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
struct KnobSpec
{
    LabeledKnob UncertaintyDrivePanel::*knob;
    const char* suffix;
    const char* caption;
    juce::Rectangle<int> bounds;
};

const KnobSpec knobSpecs[] {
    { &UncertaintyDrivePanel::rate1Knob, ".rate1", "RATE 1", { 12, 124, 56, 62 } },
    { &UncertaintyDrivePanel::rate2Knob, ".rate2", "RATE 2", { 12, 188, 56, 62 } },
    { &UncertaintyDrivePanel::statesKnob, ".n", "N", { 12, 270, 56, 64 } },
    { &UncertaintyDrivePanel::skewKnob, ".skew", "SKEW", { 12, 356, 56, 64 } },
};

struct JackSpec
{
    int port;
    int isOutput;
    PortKind kind;
    const char* caption;
    juce::Point<int> topLeft;
};

// In list order: each section's inputs next to the outputs they drive.
const JackSpec jackSpecs[] {
    { 0, 1, PortKind::audio, "WHITE", { 24, 58 } },
    { 1, 1, PortKind::audio, "PINK", { 72, 58 } },
    { 2, 1, PortKind::audio, "RED", { 120, 58 } },
    { 0, 0, PortKind::controlVoltage, "CV", { 76, 132 } },
    { 3, 1, PortKind::controlVoltage, "OUT", { 114, 132 } },
    { 1, 0, PortKind::controlVoltage, "CV", { 76, 196 } },
    { 4, 1, PortKind::controlVoltage, "OUT", { 114, 196 } },
    { 2, 0, PortKind::gate, "PULSE", { 80, 276 } },
    { 5, 1, PortKind::controlVoltage, "OUT", { 124, 276 } },
    { 3, 0, PortKind::gate, "IN 1", { 76, 354 } },
    { 6, 1, PortKind::controlVoltage, "OUT 1", { 112, 354 } },
    { 4, 0, PortKind::gate, "IN 2", { 150, 354 } },
    { 7, 1, PortKind::controlVoltage, "OUT 2", { 186, 354 } },
};

const juce::Rectangle<int> smoothLamp1Bounds { 156, 128, 24, 24 };
const juce::Rectangle<int> smoothLamp2Bounds { 156, 192, 24, 24 };
} // namespace

UncertaintyDrivePanel::UncertaintyDrivePanel (juce::AudioProcessorValueTreeState& state, CableHost* cableHost,
                                              int module, const VexlorEditor::ModuleEntry& entry,
                                              const juce::String& bay)
    : PanelBase ("UNCERTAINTY DRIVE", "NOISE + RANDOM VOLTAGES", bay),
      rate1Knob (state, entry.key + knobSpecs[0].suffix, knobSpecs[0].caption, 0),
      rate2Knob (state, entry.key + knobSpecs[1].suffix, knobSpecs[1].caption, 0),
      statesKnob (state, entry.key + knobSpecs[2].suffix, knobSpecs[2].caption, 0),
      skewKnob (state, entry.key + knobSpecs[3].suffix, knobSpecs[3].caption, 0),
      host (cableHost),
      moduleIndex (module)
{
    showMakerBadge = false;

    for (const auto& spec : knobSpecs)
        addAndMakeVisible (this->*spec.knob);
    for (const auto& spec : jackSpecs)
        addJack (spec.port, spec.isOutput, spec.kind, spec.caption);
    addAndMakeVisible (smoothLamp1);
    addAndMakeVisible (smoothLamp2);
}

UncertaintyDrivePanel::~UncertaintyDrivePanel() = default;

void UncertaintyDrivePanel::addJack (int jackIndex, int isOutput, int signalKind, const juce::String& caption)
{
    addAndMakeVisible (jacks.add (new Jack (host, moduleIndex, jackIndex, isOutput, signalKind, caption)));
}

void UncertaintyDrivePanel::resized()
{
    for (const auto& spec : knobSpecs)
        (this->*spec.knob).setBounds (spec.bounds);
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setTopLeftPosition (jackSpecs[i].topLeft);
    smoothLamp1.setBounds (smoothLamp1Bounds);
    smoothLamp2.setBounds (smoothLamp2Bounds);
}

void UncertaintyDrivePanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 64 }, "NOISE");
    drawSection (g, { 8, 116, 284, 140 }, "SMOOTH RANDOM");
    drawSection (g, { 8, 262, 284, 80 }, "STEPPED RANDOM");
    drawSection (g, { 8, 348, 284, 80 }, "HELD RANDOM");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.5f));
    g.drawText ("2^N STATES", 152, 296, 66, 9, juce::Justification::centredLeft, true);
}

void UncertaintyDrivePanel::update (const UncertaintyDrive& module)
{
    smoothLamp1.follow (module.fluctLamps[0].load());
    smoothLamp2.follow (module.fluctLamps[1].load());
}
} // namespace vexlor
