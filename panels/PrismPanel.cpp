#include "panels/PrismPanel.h"

namespace vexlor
{
PrismPanel::PrismPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                        const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("PRISM", "TRIPLE MORPHING FILTER", bay)
{
    showMakerBadge = false;
}

void PrismPanel::update (const Prism&) {}
} // namespace vexlor
