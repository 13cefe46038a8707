#include "panels/WaveformReactorPanel.h"
#include "modules/WaveformReactor.h"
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

struct BoxSpec
{
    const char* items; // the choices' display names, in the parameter's order
    const char* suffix;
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
    { "TIMBRE", ".timbre", 0, { 14, 168, 76, 94 } },
    { "SYMMETRY", ".sym", 0, { 96, 172, 64, 88 } },
    { "FREQUENCY", ".modfreq", 0, { 14, 294, 66, 80 } },
    { "INDEX", ".modindex", 0, { 84, 296, 60, 78 } },
};

const BoxSpec boxSpecs[] {
    { "FIRST|HIGHER", ".order", { 188, 86, 96, 20 } },
    { "SINE|TRIANGLE|SAW|SQUARE", ".modwave", { 152, 296, 130, 20 } },
    { "OFF|> PITCH|> TIMBRE|> AMP", ".moddest", { 152, 320, 130, 20 } },
};

const juce::Rectangle<int> transposeBounds { 188, 118, 96, 20 };

const JackSpec jackSpecs[] {
    { "1.2V/OCT", WaveformReactor::pitchIn, 0, PortKind::controlVoltage, { 186, 168 } },
    { "TIMBRE", WaveformReactor::timbreIn, 0, PortKind::controlVoltage, { 226, 168 } },
    { "MOD", WaveformReactor::modOscOut, 1, PortKind::audio, { 142, 390 } },
    { "SINE", WaveformReactor::sineOut, 1, PortKind::audio, { 188, 390 } },
    { "OUT", WaveformReactor::finalOut, 1, PortKind::audio, { 234, 390 } },
};

const juce::Rectangle<int> modLampBounds { 261, 341, 24, 24 };
} // namespace

WaveformReactorPanel::WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host,
                                            int moduleIndex, const VexlorEditor::ModuleEntry& entry,
                                            const juce::String& bay)
    : PanelBase ("WAVEFORM REACTOR", "DUAL FOLDING OSCILLATOR", bay),
      transposeStepper (state, entry.key + ".transpose")
{
    const auto& key = entry.key;
    for (const auto& spec : knobSpecs)
        knobs.add (new LabeledKnob (state, key + spec.suffix, spec.caption, spec.capRole));
    for (const auto& spec : boxSpecs)
        modeBoxes.add (new ModeBox (state, key + spec.suffix, juce::StringArray::fromTokens (spec.items, "|", {})));
    for (const auto& spec : jackSpecs)
        jacks.add (new Jack (host, moduleIndex, spec.port, spec.isOutput, spec.kind, spec.caption));

    showMakerBadge = false;

    for (auto* knob : knobs)
        addAndMakeVisible (knob);
    for (auto* box : modeBoxes)
        addAndMakeVisible (box);
    addAndMakeVisible (transposeStepper);
    for (auto* jack : jacks)
        addAndMakeVisible (jack);
    addAndMakeVisible (modLamp);
}

WaveformReactorPanel::~WaveformReactorPanel() = default;

void WaveformReactorPanel::resized()
{
    for (int i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (knobSpecs[i].bounds);
    for (int i = 0; i < modeBoxes.size(); ++i)
        modeBoxes[i]->setBounds (boxSpecs[i].bounds);
    transposeStepper.setBounds (transposeBounds);
    for (int i = 0; i < jacks.size(); ++i)
        jacks[i]->setTopLeftPosition (jackSpecs[i].topLeft);
    modLamp.setBounds (modLampBounds);
}

void WaveformReactorPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 226 }, "PRIMARY OSCILLATOR");
    drawSection (g, { 8, 282, 284, 98 }, "MOD OSCILLATOR");
    drawSection (g, { 136, 386, 148, 44 }, "OUTPUTS");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.5f));
    g.drawText ("ORDER", 188, 74, 96, 9, juce::Justification::centredLeft, true);
    g.drawText ("TRANSPOSE", 188, 140, 96, 9, juce::Justification::centredLeft, true);
    g.drawText ("CV IN", 192, 156, 80, 9, juce::Justification::centredLeft, true);
}

void WaveformReactorPanel::update (const WaveformReactor& module)
{
    modLamp.follow (module.modLamp.load());
}
} // namespace vexlor
