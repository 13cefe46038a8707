#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Bulkhead;

// The faceplate of the four-channel utility (type code "mm").
// Until its controls are built it shows the base's face and header only.
class BulkheadPanel : public PanelBase
{
public:
    BulkheadPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Bulkhead& module);
};
} // namespace vexlor
