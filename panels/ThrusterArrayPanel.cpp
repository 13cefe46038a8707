#include "panels/ThrusterArrayPanel.h"

namespace vexlor
{
ThrusterArrayPanel::ThrusterArrayPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                        const VexlorEditor::ModuleEntry&, ThrusterArray*, const juce::String& bay)
    : PanelBase ("THRUSTER ARRAY", "FOUR INDEPENDENT ENVELOPES", bay)
{
}

void ThrusterArrayPanel::update (const ThrusterArray&) {}
} // namespace vexlor
