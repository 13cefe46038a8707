#include "panels/FlightComputerPanel.h"

namespace vexlor
{
FlightComputerPanel::FlightComputerPanel (juce::AudioProcessorValueTreeState&, CableHost*, int, const juce::String&,
                                          FlightComputer*, const juce::String& bay)
    : PanelBase ("FLIGHT COMPUTER", "8-SLOT PRESET COMPUTER", bay)
{
    showMakerBadge = false;
}
} // namespace vexlor
