#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the dual folding oscillator (type code "osc").
// Until its controls are built it shows the base's face and header only.
class WaveformReactorPanel : public PanelBase
{
public:
    WaveformReactorPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                          const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
