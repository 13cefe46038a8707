#include "panels/VectorFieldPanel.h"

namespace vexlor
{
VectorFieldPanel::VectorFieldPanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                    const VexlorEditor::ModuleEntry&, const juce::String& bay)
    : PanelBase ("VECTOR FIELD", "QUAD SPATIAL ROUTER", bay)
{
    showMakerBadge = false;
}

void VectorFieldPanel::update (const VectorField&) {}
} // namespace vexlor
