#include "panels/FlightPathPanel.h"

namespace vexlor
{
FlightPathPanel::FlightPathPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                  const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("FLIGHT PATH", "16-STAGE SEQUENCER", bay)
{
    showMakerBadge = false;
}

void FlightPathPanel::update (const FlightPath&) {}
} // namespace vexlor
