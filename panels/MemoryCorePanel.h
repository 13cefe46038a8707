#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class MemoryCore;

// The faceplate of the pitch and gate looper (type code "loop").
// Until its controls are built it shows the base's face and header only.
class MemoryCorePanel : public PanelBase
{
public:
    MemoryCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel, MemoryCore* module);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const MemoryCore& module);
};
} // namespace vexlor
