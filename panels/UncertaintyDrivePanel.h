#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class UncertaintyDrive;

// The faceplate of the noise and random-voltage source (type code "sou").
// Until its controls are built it shows the base's face and header only.
class UncertaintyDrivePanel : public PanelBase
{
public:
    UncertaintyDrivePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                           const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const UncertaintyDrive& module);
};
} // namespace vexlor
