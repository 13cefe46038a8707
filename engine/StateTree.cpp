#include "engine/ModuleKeys.h"
#include "engine/StateXml.h"
#include "engine/VexlorProcessor.h"
#include "modules/MemoryCore.h"

using namespace vexlor;

std::unique_ptr<juce::XmlElement> VexlorProcessor::createStateXml()
{
    writeCablesToState();
    writeLoopsToState();
    parameters.state.setProperty ("preset", currentProgram, nullptr);
    return parameters.copyState().createXml();
}

void VexlorProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = createStateXml())
        copyXmlToBinary (*xml, destData);
}

void VexlorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = stateXml::parseBlob (data, sizeInBytes))
        applyStateXml (*xml);
}

namespace
{
// JUCE sets a float parameter from its stored value through the skewed range and back, which can
// move the last digits, and the next save would store the moved value. Where a parameter sits at
// its stored knob position, its entry keeps the stored text, so a state read and saved again comes
// back exactly (one undo step restores the very tree it saved). Setting the entry again does not
// move the parameter: it lands on the same value, which leaves nothing new to write back.
void keepStoredFloatValues (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& stored)
{
    parameters.copyState();

    std::map<juce::String, juce::String> storedValues;
    for (const auto* child : stored.getChildWithTagNameIterator ("PARAM"))
        if (child->hasAttribute ("value"))
            storedValues[child->getStringAttribute ("id")] = child->getStringAttribute ("value");

    for (auto child : parameters.state)
    {
        const auto found = storedValues.find (child.getProperty ("id").toString());
        auto* parameter = found != storedValues.end() ? parameters.getParameter (found->first) : nullptr;
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr || child.getProperty ("value").toString() == found->second)
            continue;

        const float value = found->second.getFloatValue();
        const auto& range = parameter->getNormalisableRange();
        const bool samePosition = value >= range.start && value <= range.end
                                  && std::abs (parameter->convertTo0to1 (value) - parameter->getValue()) < 1.0e-6f;
        if (samePosition)
            child.setProperty ("value", found->second, nullptr);
    }
}
} // namespace

bool VexlorProcessor::applyStateXml (const juce::XmlElement& xml)
{
    // A foreign document must not reset the patch: only a state tree is applied.
    if (! xml.hasTagName (parameters.state.getType().toString()))
        return false;

    juce::XmlElement sanitised (xml);
    stateXml::removeNonFiniteParameterValues (sanitised);
    parameters.replaceState (juce::ValueTree::fromXml (sanitised));
    keepStoredFloatValues (parameters, sanitised);

    const int programs = juce::jmax (1, getNumPrograms());
    currentProgram = juce::jlimit (0, programs - 1, (int) parameters.state.getProperty ("preset", currentProgram));

    readCablesFromState();
    ensureCabinetState();
    syncCabinetToGraph();
    readLoopsFromState();
    notifyCabinetChanged();
    return true;
}

//==============================================================================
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

void VexlorProcessor::readCablesFromState()
{
    const auto cablesTree = parameters.state.getChildWithName ("CABLES");

    if (! cablesTree.isValid())
    {
        connectDefaultCables();
    }
    else
    {
        // The whole list is built first and installed with one swap, so the audio thread never
        // runs a half-loaded patch.
        std::vector<Cable> cables;
        for (const auto& child : cablesTree)
        {
            if (! child.hasProperty ("sk"))
                continue;

            const int source = moduleIndexForName (child.getProperty ("sk").toString());
            const int destination = moduleIndexForName (child.getProperty ("dk").toString());
            if (source >= 0 && destination >= 0)
                graph.appendIfValid (cables, { source, (int) child.getProperty ("sp"), destination, (int) child.getProperty ("dp") });
        }

        if (cables.empty() && cablesTree.getNumChildren() > 0)
            connectDefaultCables();
        else
            installCables (std::move (cables));
    }

    notifyCablesChanged();
}

//==============================================================================
void VexlorProcessor::writeLoopsToState()
{
    auto loopsTree = parameters.state.getOrCreateChildWithName ("LOOPS", nullptr);
    loopsTree.removeAllChildren (nullptr);

    for (int i = 0; i < loopers.size; ++i)
    {
        const auto text = loopers.module[(size_t) i]->serialiseEvents();
        if (text.isEmpty())
            continue;

        juce::ValueTree child ("LOOP");
        child.setProperty ("key", loopInstanceName (i), nullptr);
        child.setProperty ("ev", text, nullptr);
        loopsTree.appendChild (child, nullptr);
    }
}

namespace
{
// Event text: "position:value:gate," per event. Pieces that are not exactly three parts, or whose
// value is not a finite number, are skipped.
std::vector<LoopEvent> parseLoopEvents (const juce::String& text)
{
    std::vector<LoopEvent> events;

    for (auto& piece : juce::StringArray::fromTokens (text, ",", {}))
    {
        if (piece.isEmpty())
            continue;

        const auto parts = juce::StringArray::fromTokens (piece, ":", {});
        const double value = parts.size() == 3 ? parts[1].getDoubleValue() : 0.0;
        if (parts.size() != 3 || ! std::isfinite (value))
            continue;

        // Only as many events as a looper can record; a crafted state cannot make the audio
        // thread scan more.
        if ((int) events.size() == MemoryCore::maxEvents)
            break;

        events.push_back ({ parts[0].getIntValue(), (float) value, parts[2].getIntValue() != 0 });
    }

    return events;
}
} // namespace

void VexlorProcessor::readLoopsFromState()
{
    for (auto* looper : loopers.module)
        looper->clearLoop();

    const auto loopsTree = parameters.state.getChildWithName ("LOOPS");
    for (const auto& child : loopsTree)
    {
        const auto key = child.getProperty ("key").toString();
        for (int i = 0; i < loopers.size; ++i)
        {
            if (key != loopInstanceName (i))
                continue;

            auto events = parseLoopEvents (child.getProperty ("ev").toString());
            loopers.module[(size_t) i]->replaceEvents (events);
        }
    }
}
