/*
 * Describes a wavefolding oscillator's faceplate as one constant arrangement and hands it to
 * OscillatorPanel, whose inherited controls the constructor then shows. Jack numbers come from the
 * module's own constants, so the table follows the module's numbering. After construction, update
 * passes the module's modulation value to the lamp.
 */
#include "panels/WarpCorePanel.h"
#include "modules/WarpCore.h"

namespace vexlor
{
namespace
{
// MOD stands left of OUT, though OUT is built first.
const OscillatorPanel::Arrangement warpCore {
    "WARP CORE",
    "WAVEFOLDING OSCILLATOR",
    { { { "TWIST", ".twist", { 14, 172, 78, 94 } }, { "CRUSH", ".crush", { 100, 176, 66, 88 } } } },
    { { ".moddest", { "OFF", "> PITCH", "> TWIST", "> CRUSH" }, { 152, 300, 130, 22 } } },
    { 188, 78, 96, 20 },
    {
        { "1.2V/OCT", WarpCore::pitchIn, 0, PortKind::controlVoltage, { 190, 176 } },
        { "TWIST", WarpCore::twistIn, 0, PortKind::controlVoltage, { 230, 176 } },
        { "OUT", WarpCore::finalOut, 1, PortKind::audio, { 238, 386 } },
        { "MOD", WarpCore::modOscOut, 1, PortKind::audio, { 190, 386 } },
    },
    { 258, 336, 24, 24 },
    { 180, 380, 104, 48 },
    {
        { "TRANSPOSE", { 188, 66, 96, 9 }, 7.5f },
        { "CV IN", { 194, 164, 80, 9 }, 7.5f },
    },
};
} // namespace

WarpCorePanel::WarpCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : OscillatorPanel (state, host, moduleIndex, entry.key, bay, warpCore)
{
    showChildren (*this, knobs, transposeStepper, modeBoxes, jacks, modLamp);
}

WarpCorePanel::~WarpCorePanel() = default;

void WarpCorePanel::update (const WarpCore& module)
{
    // The two modLamps differ: the left one is this panel's lamp, the right one the value the
    // module publishes.
    modLamp.follow (module.modLamp.load());
}
} // namespace vexlor
