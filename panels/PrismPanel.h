#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the three-channel morphing filter (type code "flt").
// Until its controls are built it shows the base's face and header only.
class PrismPanel : public PanelBase
{
public:
    PrismPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
