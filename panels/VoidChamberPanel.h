#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class VoidChamber;

// The faceplate of the reverb (type code "rev").
// Until its controls are built it shows the base's face and header only.
class VoidChamberPanel : public PanelBase
{
public:
    VoidChamberPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                      const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const VoidChamber& module);
};
} // namespace vexlor
