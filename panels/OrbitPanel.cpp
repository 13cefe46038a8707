#include "panels/OrbitPanel.h"

namespace vexlor
{
OrbitPanel::OrbitPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                        const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("ORBIT", "TWELVE-STAGE CIRCULAR SEQUENCER", bay)
{
    showMakerBadge = false;
}

void OrbitPanel::update (const Orbit&) {}
} // namespace vexlor
