#include "engine/ModuleKeys.h"
#include "engine/OutsideNumbers.h"
#include "engine/StateXml.h"
#include "engine/VexlorProcessor.h"
#include "modules/MemoryCore.h"

using namespace vexlor;

namespace
{
const juce::Identifier stateType ("PARAMS");
} // namespace

std::unique_ptr<juce::XmlElement> VexlorProcessor::createStateXml()
{
    // A copy brought up to date, so that a host saving from its own thread writes nothing the
    // message thread reads. The parameter state writes its parameters' values into the tree it
    // copies, under its own lock.
    const PatchEdit patchEdit (*this);
    auto state = parameters.copyState();
    writeCablesTo (state);
    writeLoopsTo (state);
    state.setProperty ("preset", currentProgram.load(), nullptr);
    return state.createXml();
}

void VexlorProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const PatchEdit patchEdit (*this);
    if (pendingState != nullptr)
        copyXmlToBinary (*pendingState, destData);
    else if (auto xml = createStateXml())
        copyXmlToBinary (*xml, destData);
}

void VexlorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = stateXml::parseBlob (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    if (isMessageThreadOrAlone())
    {
        applyStateXml (*xml);
        return;
    }

    // Another thread: the message thread applies it, whole, before its next edit. A later state or
    // program from the host replaces or follows it.
    {
        const juce::ScopedLock lock (patchLock);
        pendingState = std::move (xml);
        pendingProgram = -1;
    }
    triggerAsyncUpdate();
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

        const float value = outside::readFloat (found->second);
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
    if (! xml.hasTagName (stateType))
        return false;

    const vexlor::OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    const auto isParameterId = [this] (const juce::String& id) { return parameters.getParameter (id) != nullptr; };
    const auto usable = stateXml::usableState (juce::ValueTree::fromXml (xml), isParameterId);
    const auto storedTexts = storedParameterTexts (usable);
    parameters.replaceState (usable);
    keepStoredFloatValues (parameters, storedTexts);

    const int programs = juce::jmax (1, getNumPrograms());
    currentProgram = juce::jlimit (0, programs - 1, outside::storedInteger (parameters.state.getProperty ("preset", currentProgram.load())));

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
    const PatchEdit patchEdit (*this);
    writeCablesTo (parameters.state);
}

void VexlorProcessor::writeCablesTo (juce::ValueTree& state)
{
    auto cablesTree = state.getOrCreateChildWithName ("CABLES", nullptr);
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
    const PatchEdit patchEdit (*this);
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
                cables.add ({ source, outside::storedInteger (child.getProperty ("sp")), destination, outside::storedInteger (child.getProperty ("dp")) });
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
    const PatchEdit patchEdit (*this);
    writeLoopsTo (parameters.state);
}

void VexlorProcessor::writeLoopsTo (juce::ValueTree& state)
{
    auto loopsTree = state.getOrCreateChildWithName ("LOOPS", nullptr);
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
    const PatchEdit patchEdit (*this);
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
