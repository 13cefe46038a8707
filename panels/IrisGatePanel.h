#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class IrisGate;

// The faceplate of the four-channel low-pass gate (type code "lpg").
// Until its controls are built it shows the base's face and header only.
class IrisGatePanel : public PanelBase
{
public:
    IrisGatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const IrisGate& module);
};
} // namespace vexlor
