#include "panels/UncertaintyDrivePanel.h"

namespace vexlor
{
UncertaintyDrivePanel::UncertaintyDrivePanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                              const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("UNCERTAINTY DRIVE", "NOISE + RANDOM VOLTAGES", bay)
{
    showMakerBadge = false;
}

void UncertaintyDrivePanel::update (const UncertaintyDrive&) {}
} // namespace vexlor
