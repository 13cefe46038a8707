#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class ThrusterArray;

// The faceplate of the four-channel envelope (type code "env").
// Until its controls are built it shows the base's face and header only.
class ThrusterArrayPanel : public PanelBase
{
public:
    ThrusterArrayPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                        const VexlorEditor::ModuleEntry& entry, ThrusterArray* module, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const ThrusterArray& module);
};
} // namespace vexlor
