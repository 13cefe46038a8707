#include "panels/BulkheadPanel.h"

namespace vexlor
{
BulkheadPanel::BulkheadPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                              const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("UTILITY BAY", "FOUR SWAPPABLE BAYS", bay)
{
    showMakerBadge = false;
}

void BulkheadPanel::update (const Bulkhead&) {}
} // namespace vexlor
