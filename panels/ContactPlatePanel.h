#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class ContactPlate;

// The faceplate of the touch keyboard (type code "kbd").
// Until its controls are built it shows the base's face and header only.
class ContactPlatePanel : public PanelBase
{
public:
    ContactPlatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                       const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel, ContactPlate* module);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const ContactPlate& module);
};
} // namespace vexlor
