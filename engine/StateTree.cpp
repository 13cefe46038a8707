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
std::map<juce::String, juce::String> storedParameterTexts (const juce::ValueTree& state)
{
    std::map<juce::String, juce::String> texts;
    for (const auto& child : state)
        if (child.hasType ("PARAM") && child.hasProperty ("value"))
            texts[child.getProperty ("id").toString()] = child.getProperty ("value").toString();
    return texts;
}

void keepStoredFloatValues (juce::AudioProcessorValueTreeState& parameters,
                            const std::map<juce::String, juce::String>& storedValues)
{
    parameters.copyState();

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

    const vexlor::OutputFade::Hold silence (outputFade);

    const auto isParameterId = [this] (const juce::String& id) { return parameters.getParameter (id) != nullptr; };
    const auto usable = stateXml::usableState (juce::ValueTree::fromXml (xml), isParameterId);
    const auto storedTexts = storedParameterTexts (usable);
    parameters.replaceState (usable);
    keepStoredFloatValues (parameters, storedTexts);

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
        CableListBuilder cables (graph);
        int read = 0;
        for (; read < cablesTree.getNumChildren() && ! cables.isFull(); ++read)
        {
            const auto child = cablesTree.getChild (read);
            if (! child.hasProperty ("sk"))
                continue;

            const int source = moduleIndexForName (child.getProperty ("sk").toString());
            const int destination = moduleIndexForName (child.getProperty ("dk").toString());
            if (source >= 0 && destination >= 0)
                cables.add ({ source, (int) child.getProperty ("sp"), destination, (int) child.getProperty ("dp") });
        }

        auto list = cables.take();
        if (list.empty() && cablesTree.getNumChildren() > 0)
        {
            connectDefaultCables();
        }
        else
        {
            installCables (std::move (list));

            // Cables beyond the full list are not kept: the state says what the graph runs.
            if (read < cablesTree.getNumChildren())
                writeCablesToState();
        }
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

void VexlorProcessor::readLoopsFromState()
{
    for (auto* looper : loopers.module)
        looper->clearLoop();

    // A later "LOOP" for a looper replaces an earlier one, so only the last of each is read.
    constexpr auto count = (size_t) decltype (loopers)::size;
    std::array<juce::String, count> keys;
    std::array<juce::ValueTree, count> lastOfLooper;
    for (size_t i = 0; i < count; ++i)
        keys[i] = loopInstanceName ((int) i);

    for (const auto& child : parameters.state.getChildWithName ("LOOPS"))
        for (size_t i = 0; i < count; ++i)
            if (child.getProperty ("key").toString() == keys[i])
                lastOfLooper[i] = child;

    for (size_t i = 0; i < count; ++i)
    {
        if (! lastOfLooper[i].isValid())
            continue;

        auto events = MemoryCore::parseEvents (lastOfLooper[i].getProperty ("ev").toString());
        loopers.module[i]->replaceEvents (events);
    }
}
