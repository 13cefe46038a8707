#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the reverb (type code "rev").
// Until its controls are built it shows the base's face and header only.
class VoidChamberPanel : public PanelBase
{
public:
    VoidChamberPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                      const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
