#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Doppler;

// The faceplate of the frequency shifter (type code "shf").
// Until its controls are built it shows the base's face and header only.
class DopplerPanel : public PanelBase
{
public:
    DopplerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Doppler& module);
};
} // namespace vexlor
