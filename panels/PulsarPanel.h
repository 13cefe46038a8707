#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Pulsar;

// The faceplate of the clock with dividers and ratchets (type code "pen").
// Until its controls are built it shows the base's face and header only.
class PulsarPanel : public PanelBase
{
public:
    PulsarPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                 const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Pulsar& module);
};
} // namespace vexlor
