#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class WaveformReactor;

// The faceplate of the dual folding oscillator (type code "osc").
// Until its controls are built it shows the base's face and header only.
class WaveformReactorPanel : public PanelBase
{
public:
    WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WaveformReactor& module);
};
} // namespace vexlor
