#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class TimeRift;

// The faceplate of the dual delay (type code "dly").
// Until its controls are built it shows the base's face and header only.
class TimeRiftPanel : public PanelBase
{
public:
    TimeRiftPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const TimeRift& module);
};
} // namespace vexlor
