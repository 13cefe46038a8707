#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
// The faceplate of the sixteen-band filter bank (type code "spc").
// Until its controls are built it shows the base's face and header only.
class SpectraPanel : public PanelBase
{
public:
    SpectraPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
};
} // namespace vexlor
