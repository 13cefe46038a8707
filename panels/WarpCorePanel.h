#pragma once

#include "panels/OscillatorPanel.h"

namespace vexlor
{
class WarpCore;

// The faceplate of the wavefolding oscillator (type code "tws"): twist and crush for tone, the
// modulation oscillator's destination (its one mode box), and two outputs. Its jacks are 1.2V/OCT
// and TWIST, then the outputs OUT and MOD.
class WarpCorePanel : public OscillatorPanel
{
public:
    WarpCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~WarpCorePanel() override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WarpCore& module);
};
} // namespace vexlor
