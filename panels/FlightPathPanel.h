#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class FlightPath;

// The faceplate of the dual step sequencer (type code "seq").
// Until its controls are built it shows the base's face and header only.
class FlightPathPanel : public PanelBase
{
public:
    FlightPathPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const FlightPath& module);
};
} // namespace vexlor
