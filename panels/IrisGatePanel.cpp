#include "panels/IrisGatePanel.h"

namespace vexlor
{
IrisGatePanel::IrisGatePanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                              const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("IRIS GATE", "FOUR OPTOCOUPLER GATES", bay)
{
}

void IrisGatePanel::update (const IrisGate&) {}
} // namespace vexlor
