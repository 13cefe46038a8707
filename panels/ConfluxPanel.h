#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Conflux;

// The faceplate of the six-channel mixer (type code "mix").
// Until its controls are built it shows the base's face and header only.
class ConfluxPanel : public PanelBase
{
public:
    ConfluxPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Conflux& module);
};
} // namespace vexlor
