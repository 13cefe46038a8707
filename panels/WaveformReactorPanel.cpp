/*
 * Lays out a dual folding oscillator's faceplate in one constant arrangement, from which
 * OscillatorPanel is constructed; the constructor here then shows the inherited controls. update
 * carries one value from the running module to the panel, for the lamp.
 */
#include "panels/WaveformReactorPanel.h"
#include "modules/WaveformReactor.h"

namespace vexlor
{
namespace
{
// Captions have rectangles of their own, so moving a control means moving its caption too: ORDER
// stands above its box, while TRANSPOSE, at y 140, stands under the stepper, which ends at 138.
// The two modulation boxes stack four pixels apart, y 296 to 316 and 320 to 340.
const OscillatorPanel::Arrangement waveformReactor {
    "WAVEFORM REACTOR",
    "DUAL FOLDING OSCILLATOR",
    { { { "TIMBRE", ".timbre", { 14, 168, 76, 94 } }, { "SYMMETRY", ".sym", { 96, 172, 64, 88 } } } },
    {
        { ".order", { "FIRST", "HIGHER" }, { 188, 86, 96, 20 } },
        { ".modwave", { "SINE", "TRIANGLE", "SAW", "SQUARE" }, { 152, 296, 130, 20 } },
        { ".moddest", { "OFF", "> PITCH", "> TIMBRE", "> AMP" }, { 152, 320, 130, 20 } },
    },
    { 188, 118, 96, 20 },
    {
        { "1.2V/OCT", WaveformReactor::pitchIn, 0, PortKind::controlVoltage, { 186, 168 } },
        { "TIMBRE", WaveformReactor::timbreIn, 0, PortKind::controlVoltage, { 226, 168 } },
        { "MOD", WaveformReactor::modOscOut, 1, PortKind::audio, { 142, 391 } },
        { "SINE", WaveformReactor::sineOut, 1, PortKind::audio, { 188, 391 } },
        { "OUT", WaveformReactor::finalOut, 1, PortKind::audio, { 234, 391 } },
    },
    { 261, 341, 24, 24 },
    { 136, 386, 148, 44 },
    {
        { "ORDER", { 188, 74, 96, 9 }, 7.5f },
        { "TRANSPOSE", { 188, 140, 96, 9 }, 7.5f },
        { "CV IN", { 192, 156, 80, 9 }, 7.5f },
    },
};
} // namespace

WaveformReactorPanel::WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host,
                                            int moduleIndex, const VexlorEditor::ModuleEntry& entry,
                                            const juce::String& bay)
    : OscillatorPanel (state, host, moduleIndex, entry.key, bay, waveformReactor)
{
    showChildren (*this, knobs, modeBoxes, transposeStepper, jacks, modLamp);
}

WaveformReactorPanel::~WaveformReactorPanel() = default;

void WaveformReactorPanel::update (const WaveformReactor& module)
{
    modLamp.follow (module.modLamp.load());
}
} // namespace vexlor
