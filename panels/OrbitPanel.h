#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Orbit;

// The faceplate of the circular sequencer (type code "rot").
// Until its controls are built it shows the base's face and header only.
class OrbitPanel : public PanelBase
{
public:
    OrbitPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Orbit& module);
};
} // namespace vexlor
