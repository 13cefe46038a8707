#include "panels/MemoryCorePanel.h"

namespace vexlor
{
MemoryCorePanel::MemoryCorePanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                  const VexlorEditor::ModuleEntry&, const juce::String& bay, MemoryCore*)
    : PanelBase ("MEMORY CORE", "LOOP RECORDER", bay)
{
    showMakerBadge = false;
}

void MemoryCorePanel::update (const MemoryCore&) {}
} // namespace vexlor
