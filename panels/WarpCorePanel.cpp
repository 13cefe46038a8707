#include "panels/WarpCorePanel.h"
#include "modules/WarpCore.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
struct KnobSpec
{
    const char* caption;
    const char* suffix;
    int capRole;
    juce::Rectangle<int> bounds;
};

struct JackSpec
{
    const char* caption;
    int port;
    int isOutput;
    PortKind kind;
    juce::Point<int> topLeft;
};

// Both "FREQUENCY" knobs: the primary tuning above, the modulation rate in the lower section.
const KnobSpec knobSpecs[] {
    { "FREQUENCY", ".coarse", 0, { 14, 58, 92, 102 } },
    { "FINE", ".fine", 0, { 112, 66, 60, 86 } },
    { "TWIST", ".twist", 0, { 14, 172, 78, 94 } },
    { "CRUSH", ".crush", 0, { 100, 176, 66, 88 } },
    { "FREQUENCY", ".modfreq", 0, { 14, 294, 66, 80 } },
    { "INDEX", ".modindex", 0, { 84, 296, 60, 78 } },
};

const juce::Rectangle<int> transposeBounds { 188, 78, 96, 20 };
const juce::Rectangle<int> destinationBounds { 152, 300, 130, 22 };

const JackSpec jackSpecs[] {
    { "1.2V/OCT", WarpCore::pitchIn, 0, PortKind::controlVoltage, { 190, 176 } },
    { "TWIST", WarpCore::twistIn, 0, PortKind::controlVoltage, { 230, 176 } },
    { "OUT", WarpCore::finalOut, 1, PortKind::audio, { 238, 386 } },
    { "MOD", WarpCore::modOscOut, 1, PortKind::audio, { 190, 386 } },
};

const juce::Rectangle<int> modLampBounds { 258, 336, 24, 24 };
} // namespace

WarpCorePanel::WarpCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("WARP CORE", "WAVEFOLDING OSCILLATOR", bay),
      transposeStepper (state, entry.key + ".transpose"),
      destinationBox (state, entry.key + ".moddest", { "OFF", "> PITCH", "> TWIST", "> CRUSH" })
{
    for (const auto& spec : knobSpecs)
        knobs.add (new LabeledKnob (state, entry.key + spec.suffix, spec.caption, spec.capRole));
    for (const auto& spec : jackSpecs)
        jacks.add (new Jack (host, moduleIndex, spec.port, spec.isOutput, spec.kind, spec.caption));

    showMakerBadge = false;

    for (auto* knob : knobs)
        addAndMakeVisible (knob);
    addAndMakeVisible (transposeStepper);
    addAndMakeVisible (destinationBox);
    for (auto* jack : jacks)
        addAndMakeVisible (jack);
    addAndMakeVisible (modLamp);
}

WarpCorePanel::~WarpCorePanel() = default;

void WarpCorePanel::resized()
{
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (knobSpecs[i].bounds);
    transposeStepper.setBounds (transposeBounds);
    destinationBox.setBounds (destinationBounds);
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setTopLeftPosition (jackSpecs[i].topLeft);
    modLamp.setBounds (modLampBounds);
}

void WarpCorePanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 226 }, "PRIMARY OSCILLATOR");
    drawSection (g, { 8, 282, 284, 98 }, "MOD OSCILLATOR");
    drawSection (g, { 180, 380, 104, 48 }, "OUTPUTS");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.5f));
    g.drawText ("TRANSPOSE", 188, 66, 96, 9, juce::Justification::centredLeft, true);
    g.drawText ("CV IN", 194, 164, 80, 9, juce::Justification::centredLeft, true);
}

void WarpCorePanel::update (const WarpCore& module)
{
    modLamp.follow (module.modLamp.load());
}
} // namespace vexlor
