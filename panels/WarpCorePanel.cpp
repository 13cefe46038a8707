#include "panels/WarpCorePanel.h"

namespace vexlor
{
WarpCorePanel::WarpCorePanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                              const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("WARP CORE", "WAVEFOLDING OSCILLATOR", bay)
{
    showMakerBadge = false;
}

void WarpCorePanel::update (const WarpCore&) {}
} // namespace vexlor
