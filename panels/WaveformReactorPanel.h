#pragma once

#include "panels/OscillatorPanel.h"

namespace vexlor
{
class WaveformReactor;

// The faceplate of the dual folding oscillator (type code "osc"): timbre and symmetry for tone,
// the order of the fold, the modulation oscillator's wave and destination, and three outputs. Its
// mode boxes are the order, the mod wave and the mod destination; its jacks 1.2V/OCT and TIMBRE,
// then the outputs MOD, SINE and OUT.
class WaveformReactorPanel : public OscillatorPanel
{
public:
    WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~WaveformReactorPanel() override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WaveformReactor& module);
};
} // namespace vexlor
