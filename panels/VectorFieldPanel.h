#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class VectorField;

// The faceplate of the quad panner (type code "rtr").
// Until its controls are built it shows the base's face and header only.
class VectorFieldPanel : public PanelBase
{
public:
    VectorFieldPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                      const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const VectorField& module);
};
} // namespace vexlor
