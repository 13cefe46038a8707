#include "panels/PulsarPanel.h"

namespace vexlor
{
PulsarPanel::PulsarPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                          const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("PULSAR", "CLOCK + RATCHET", bay)
{
    showMakerBadge = false;
}

void PulsarPanel::update (const Pulsar&) {}
} // namespace vexlor
