#include "panels/SpectraPanel.h"

namespace vexlor
{
SpectraPanel::SpectraPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                            const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("SPECTRA", "SIXTEEN-BAND FILTER BANK", bay)
{
    showMakerBadge = false;
}

void SpectraPanel::update (const Spectra&) {}
} // namespace vexlor
