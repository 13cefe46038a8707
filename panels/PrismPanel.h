#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Prism;

// The faceplate of the three-channel morphing filter (type code "flt").
// Until its controls are built it shows the base's face and header only.
class PrismPanel : public PanelBase
{
public:
    PrismPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Prism& module);
};
} // namespace vexlor
