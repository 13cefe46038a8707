#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the clock with dividers and ratchets (type code "pen").
// Until its controls are built it shows the base's face and header only.
class PulsarPanel : public PanelBase
{
public:
    PulsarPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                 const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
