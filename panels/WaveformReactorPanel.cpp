#include "panels/WaveformReactorPanel.h"

namespace vexlor
{
WaveformReactorPanel::WaveformReactorPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                            const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("WAVEFORM REACTOR", "DUAL FOLDING OSCILLATOR", bay)
{
    showMakerBadge = false;
}

void WaveformReactorPanel::update (const WaveformReactor&) {}
} // namespace vexlor
