#include "panels/TimeRiftPanel.h"

namespace vexlor
{
TimeRiftPanel::TimeRiftPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                              const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("TIME RIFT", "DELAY", bay)
{
}

void TimeRiftPanel::update (const TimeRift&) {}
} // namespace vexlor
