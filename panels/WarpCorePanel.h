#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class WarpCore;

// The faceplate of the wavefolding oscillator (type code "tws").
// Until its controls are built it shows the base's face and header only.
class WarpCorePanel : public PanelBase
{
public:
    WarpCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const WarpCore& module);
};
} // namespace vexlor
