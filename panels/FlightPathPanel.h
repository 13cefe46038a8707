#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the dual step sequencer (type code "seq").
// Until its controls are built it shows the base's face and header only.
class FlightPathPanel : public PanelBase
{
public:
    FlightPathPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
