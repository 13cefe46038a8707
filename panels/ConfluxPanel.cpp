#include "panels/ConfluxPanel.h"

namespace vexlor
{
ConfluxPanel::ConfluxPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                            const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("CONFLUX", "MIXER + PREAMP", bay)
{
    showMakerBadge = false;
}

void ConfluxPanel::update (const Conflux&) {}
} // namespace vexlor
