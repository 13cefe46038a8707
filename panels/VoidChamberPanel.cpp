#include "panels/VoidChamberPanel.h"

namespace vexlor
{
VoidChamberPanel::VoidChamberPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                    const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("VOID CHAMBER", "REVERB", bay)
{
}

void VoidChamberPanel::update (const VoidChamber&) {}
} // namespace vexlor
