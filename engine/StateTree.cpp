#include "engine/VexlorProcessor.h"

void VexlorProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeCablesToState();
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VexlorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    notifyCabinetChanged();
}

void VexlorProcessor::writeCablesToState()
{
    auto cablesTree = parameters.state.getOrCreateChildWithName ("CABLES", nullptr);
    cablesTree.removeAllChildren (nullptr);

    for (auto& cable : graph.copyCables())
    {
        const auto sourceKey = moduleNameAt (cable.sourceModule);
        const auto destinationKey = moduleNameAt (cable.destinationModule);
        if (sourceKey.isEmpty() || destinationKey.isEmpty())
            continue;

        juce::ValueTree child ("CABLE");
        child.setProperty ("sk", sourceKey, nullptr);
        child.setProperty ("sp", cable.sourcePort, nullptr);
        child.setProperty ("dk", destinationKey, nullptr);
        child.setProperty ("dp", cable.destinationPort, nullptr);
        cablesTree.appendChild (child, nullptr);
    }
}
