#include "editor/VexlorEditor.h"

namespace
{
// Depth first: each child in child order, a child before its own children.
void collectJacks (juce::Component& parent, juce::Array<vexlor::Jack*>& list)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* jack = dynamic_cast<vexlor::Jack*> (child))
            list.add (jack);
        collectJacks (*child, list);
    }
}
} // namespace

void VexlorEditor::refreshJacks()
{
    jacks.clearQuick();
    collectJacks (content, jacks);
}

// The cable gestures and the drawn cables come with the cable layer.
void VexlorEditor::beginCableDrag (vexlor::Jack*) {}
void VexlorEditor::dragCableTo (juce::Point<int>) {}
void VexlorEditor::endCableDrag (juce::Point<int>) {}
void VexlorEditor::jackRightClicked (vexlor::Jack*) {}
void VexlorEditor::rebuildCableVisuals() {}
