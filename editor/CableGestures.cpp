#include "editor/VexlorEditor.h"
#include "editor/CabinetImage.h"
#include "panels/Theme.h"

using namespace vexlor;

namespace
{
// Depth first: each child in child order, a child before its own children.
void collectJacks (juce::Component& parent, juce::Array<Jack*>& list)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* jack = dynamic_cast<Jack*> (child))
            list.add (jack);
        collectJacks (*child, list);
    }
}

// Where a cable plugs into the jack, in the content's coordinates, which are also the overlay's.
juce::Point<float> socketInContent (const juce::Component& content, const Jack& jack)
{
    return content.getLocalPoint (&jack, jack.getSocketPoint().toFloat());
}

juce::uint32 dragColourFor (int signalKind)
{
    if (signalKind == PortKind::audio)
        return 0xff9a9aa2;
    if (signalKind == PortKind::gate)
        return currentTheme.gateColour.getARGB();
    return 0xffcf8a3b;
}

// A cable's colour depends on its four indices alone, so a patch shows the same colours on every
// load, whatever else is racked or patched.
juce::Colour cableColour (const Cable& cable)
{
    const int hash = 31 * cable.sourceModule + 7 * cable.sourcePort + 13 * cable.destinationModule + cable.destinationPort;
    return currentTheme.cableColours[(size_t) (hash % 6)];
}

// A jack is drawn to only when it and every component above it are visible: a hidden panel's
// jacks stay in the list but get no cables.
bool isVisibleUpToTheTop (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}
} // namespace

bool cableKindsCompatible (int kindA, int kindB)
{
    return (kindA == PortKind::audio) == (kindB == PortKind::audio);
}

void VexlorEditor::refreshJacks()
{
    jacks.clearQuick();
    collectJacks (content, jacks);
}

Jack* VexlorEditor::findJack (int moduleIndex, int jackIndex, int isOutput) const
{
    for (auto* jack : jacks)
        if (jack->moduleIndex == moduleIndex && jack->jackIndex == jackIndex && jack->isOutput == isOutput)
            return jack;
    return nullptr;
}

Jack* VexlorEditor::findJackAt (juce::Point<int> screenPosition, int isOutput) const
{
    for (auto* jack : jacks)
        if (jack->isOutput == isOutput && jack->isShowing() && jack->getScreenBounds().contains (screenPosition))
            return jack;
    return nullptr;
}

void VexlorEditor::repaintCableMotion (juce::Rectangle<int> area)
{
    if (auto* picture = dynamic_cast<CabinetImage*> (zoomHolder.getCachedComponentImage()))
        picture->repaintMotion (area);
    else
        cableOverlay.repaint (area);
}

//==============================================================================
void VexlorEditor::beginCableDrag (Jack* jack)
{
    if (jack == nullptr)
        return;

    draggedJack = jack;
    cableOverlay.dragging = true;
    cableOverlay.dragStart = cableOverlay.dragEnd = socketInContent (content, *jack);
    cableOverlay.dragColour = dragColourFor (jack->signalKind);
    repaintCableMotion (cableOverlay.getLocalBounds());
}

void VexlorEditor::dragCableTo (juce::Point<int> screenPosition)
{
    if (draggedJack == nullptr)
        return;

    const auto before = cableBounds (cableOverlay.dragStart, cableOverlay.dragEnd);
    cableOverlay.dragEnd = content.getLocalPoint (nullptr, screenPosition.toFloat());
    const auto after = cableBounds (cableOverlay.dragStart, cableOverlay.dragEnd);

    const auto hasArea = [] (juce::Rectangle<int> r) { return r.getWidth() >= 1 && r.getHeight() >= 1; };
    if (! hasArea (after))
        repaintCableMotion (before);
    else if (hasArea (before))
        repaintCableMotion (before.getUnion (after));
    else
        repaintCableMotion (after);
}

void VexlorEditor::endCableDrag (juce::Point<int> screenPosition)
{
    if (draggedJack == nullptr)
        return;

    cableOverlay.dragging = false;

    auto* from = draggedJack;
    if (auto* target = findJackAt (screenPosition, from->isOutput != 0 ? 0 : 1))
    {
        if (cableKindsCompatible (from->signalKind, target->signalKind))
        {
            const auto* output = from->isOutput != 0 ? from : target;
            const auto* input = from->isOutput != 0 ? target : from;
            // The graph has the last word: it may still refuse the cable, and then nothing changes.
            processor.connectCable ({ output->moduleIndex, output->jackIndex, input->moduleIndex, input->jackIndex });
        }
    }

    // A cable the drag made reaches the overlay through the cables notification.
    draggedJack = nullptr;
    repaintCableMotion (cableOverlay.getLocalBounds());
}

void VexlorEditor::jackRightClicked (Jack* jack)
{
    if (jack != nullptr)
        processor.disconnectPort (jack->moduleIndex, jack->jackIndex, jack->isOutput == 0);
}

//==============================================================================
void VexlorEditor::rebuildCableVisuals()
{
    auto& visuals = cableOverlay.visuals;
    visuals.clearQuick();

    // Cables stack at a shared jack: each one after the first ends 3 pixels higher.
    std::map<const Jack*, int> cablesAtJack;
    const auto socketFor = [this, &cablesAtJack] (const Jack& jack)
    {
        return socketInContent (content, jack).translated (0.0f, -3.0f * (float) cablesAtJack[&jack]++);
    };

    const auto cables = processor.createCableSnapshot();
    const auto& telemetry = processor.getGraph().telemetry;

    for (int i = 0; i < (int) cables.size(); ++i)
    {
        const auto& cable = cables[(size_t) i];
        const auto* source = findJack (cable.sourceModule, cable.sourcePort, 1);
        const auto* destination = findJack (cable.destinationModule, cable.destinationPort, 0);
        if (source == nullptr || destination == nullptr || ! isVisibleUpToTheTop (*source)
            || ! isVisibleUpToTheTop (*destination))
            continue;

        CableVisual visual;
        visual.cableIndex = i;
        visual.isAudio = source->signalKind == PortKind::audio;
        visual.isGate = source->signalKind == PortKind::gate;
        if (visual.isGate && i < CableTelemetry::slots)
            visual.lastPulseCount = telemetry.edgeCount[(size_t) i].load();
        visual.start = socketFor (*source);
        visual.end = socketFor (*destination);
        visual.colour = cableColour (cable).getARGB();
        visuals.add (visual);
    }

    cableOverlay.repaint();
}
