#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Spectra;

// The faceplate of the sixteen-band filter bank (type code "spc").
// Until its controls are built it shows the base's face and header only.
class SpectraPanel : public PanelBase
{
public:
    SpectraPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Spectra& module);
};
} // namespace vexlor
