#include "panels/ContactPlatePanel.h"

namespace vexlor
{
ContactPlatePanel::ContactPlatePanel (juce::AudioProcessorValueTreeState&, CableHost*, int,
                                      const VexlorEditor::ModuleEntry&, const juce::String& bay, ContactPlate*)
    : PanelBase ("CONTACT PLATE", "CAPACITIVE TOUCH KEYS", bay)
{
    showMakerBadge = false;
}

void ContactPlatePanel::update (const ContactPlate&) {}
} // namespace vexlor
