#include "panels/DopplerPanel.h"

namespace vexlor
{
DopplerPanel::DopplerPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                            const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("DOPPLER", "FREQUENCY SHIFTER", bay)
{
    showMakerBadge = false;
}

void DopplerPanel::update (const Doppler&) {}
} // namespace vexlor
