#include "engine/VexlorProcessor.h"
#include "editor/VexlorEditor.h"
#include "engine/ModuleKeys.h"
#include "engine/ParameterCatalogue.h"
#include "generators/Animator.h"
#include "generators/Morpher.h"
#include "modules/AllModules.h"

VexlorProcessor::VexlorProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", vexlor::createParameterLayout())
{
    createModules();
    buildModuleDirectory();
    graph.setAlwaysActive (vexlor::translatorIndex);
    graph.setAlwaysActive (vexlor::bridgeIndex);
    connectDefaultCables();
    ensureCabinetState();
    syncCabinetToGraph();
}

VexlorProcessor::~VexlorProcessor()
{
    cancelPendingUpdate();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VexlorProcessor();
}

//==============================================================================
namespace
{
// Adds every instance of a pool to the graph, in instance order, and records where each went.
template <typename ModuleType, int count>
void addPool (vexlor::ModuleGraph& graph, juce::AudioProcessorValueTreeState& state,
              ModulePoolRefs<ModuleType, count>& pool, juce::String (*instanceName) (int))
{
    for (int i = 0; i < count; ++i)
    {
        auto module = std::make_unique<ModuleType> (state, instanceName (i));
        pool.module[(size_t) i] = module.get();
        pool.index[(size_t) i] = graph.addModule (std::move (module));
    }
}
} // namespace

void VexlorProcessor::createModules()
{
    using namespace vexlor;

    auto midi = std::make_unique<Translator>();
    translator = midi.get();
    graph.addModule (std::move (midi));

    addPool (graph, parameters, oscillators, oscInstanceName);
    addPool (graph, parameters, envelopes, envInstanceName);
    addPool (graph, parameters, lowPassGates, lpgInstanceName);
    addPool (graph, parameters, delays, dlyInstanceName);
    addPool (graph, parameters, reverbs, revInstanceName);
    addPool (graph, parameters, noiseSources, souInstanceName);
    addPool (graph, parameters, sequencers, seqInstanceName);
    addPool (graph, parameters, keyboards, kbdInstanceName);
    addPool (graph, parameters, mixers, mixInstanceName);
    addPool (graph, parameters, quadPanners, rtrInstanceName);
    addPool (graph, parameters, loopers, loopInstanceName);
    addPool (graph, parameters, warpCores, twsInstanceName);
    addPool (graph, parameters, shifters, shfInstanceName);
    addPool (graph, parameters, filters, fltInstanceName);
    addPool (graph, parameters, clocks, penInstanceName);
    addPool (graph, parameters, utilities, mmInstanceName);
    addPool (graph, parameters, programComputers, prgInstanceName);
    addPool (graph, parameters, orbits, rotInstanceName);
    addPool (graph, parameters, spectralBanks, spcInstanceName);

    auto out = std::make_unique<Bridge> (parameters);
    bridge = out.get();
    graph.addModule (std::move (out));

    jassert (graph.getNumModules() == moduleCount);
}

//==============================================================================
void VexlorProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    blockSize = maximumExpectedSamplesPerBlock;
    noteFloorCarried = 0;
    graph.prepare (newSampleRate, maximumExpectedSamplesPerBlock);
    outputFade.prepare (newSampleRate);
}

namespace
{
enum class MidiAction { ignored, noteOn, noteOff, programChange };

// What the processor does with a message, read from its bytes. Only notes and program changes
// are acted on; controllers, pressure, pitch bend, clock and system messages are not.
MidiAction actionOf (const juce::MidiMessageMetadata& event) noexcept
{
    if (event.numBytes < 2)
        return MidiAction::ignored;

    const auto status = event.data[0] & 0xf0;
    if (status == 0xc0)
        return MidiAction::programChange;
    if (event.numBytes < 3)
        return MidiAction::ignored;
    if (status == 0x90)
        return event.data[2] > 0 ? MidiAction::noteOn : MidiAction::noteOff; // velocity 0 releases
    return status == 0x80 ? MidiAction::noteOff : MidiAction::ignored;
}
} // namespace

bool VexlorProcessor::handleMidiEvent (const juce::MidiMessageMetadata& event) noexcept
{
    // The MIDI channel is not used. The message is read in place: building a juce::MidiMessage of
    // a long system message would allocate.
    switch (actionOf (event))
    {
        case MidiAction::noteOn: translator->noteOn (event.data[1], (float) event.data[2] * (1.0f / 127.0f)); return true;
        case MidiAction::noteOff: translator->noteOff (event.data[1]); return true;
        case MidiAction::programChange:
            if (auto* first = programComputers.module[0])
                first->programChange (event.data[1]);
            return true;
        case MidiAction::ignored: break;
    }
    return false;
}

void VexlorProcessor::publishHostTempo() noexcept
{
    double bpm = 0.0;

    if (auto* host = getPlayHead())
        if (auto position = host->getPosition())
            if (auto tempo = position->getBpm())
                bpm = *tempo;

    for (auto* delay : delays.module)
        delay->hostBpm.store (bpm);
    for (auto* looper : loopers.module)
        looper->hostBpm.store (bpm);
}

void VexlorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    outputFade.bufferStarts();
    publishHostTempo();
    buffer.clear();

    // The whole buffer, in runs of at most the prepared block size, each cut where the next note
    // or program change falls, so that it takes effect on its own sample. A run that starts with
    // one lasts at least noteRunFloor samples, and the events inside it wait for its end, so a
    // burst of notes shares runs instead of cutting the buffer into single samples. Messages the
    // processor ignores cut nothing.
    const int total = blockSize > 0 ? buffer.getNumSamples() : 0;
    auto event = midi.cbegin();
    int floorEnd = noteFloorCarried; // no event cuts a run before this sample

    {
        vexlor::ModuleGraph::BufferRender render (graph, total);

        for (int start = 0; start < total;)
        {
            bool acted = false;
            for (; event != midi.cend() && (*event).samplePosition <= start; ++event)
                acted |= handleMidiEvent (*event);
            if (acted)
                floorEnd = start + noteRunFloor;

            while (event != midi.cend() && actionOf (*event) == MidiAction::ignored)
                ++event;

            int end = juce::jmin (total, start + blockSize);
            if (event != midi.cend())
                end = juce::jmin (end, juce::jmax ((*event).samplePosition, floorEnd));

            render.run (end - start);
            copyBridgeOutput (buffer, start, end - start);
            start = end;
        }
    }

    noteFloorCarried = juce::jmax (0, floorEnd - total);

    // Events past the buffer's end, or of a buffer with nothing to render, count from the next.
    for (; event != midi.cend(); ++event)
        if (handleMidiEvent (*event))
            noteFloorCarried = noteRunFloor;
    midi.clear();

    outputFade.apply (buffer, buffer.getNumSamples());
}

void VexlorProcessor::copyBridgeOutput (juce::AudioBuffer<float>& buffer, int start, int n) noexcept
{
    const int channels = buffer.getNumChannels();

    if (channels >= 2)
    {
        buffer.copyFrom (0, start, bridge->left.data(), n);
        buffer.copyFrom (1, start, bridge->right.data(), n);
    }
    else if (channels == 1)
    {
        buffer.copyFrom (0, start, bridge->left.data(), n);
        buffer.addFrom (0, start, bridge->right.data(), n);
        buffer.applyGain (0, start, n, 0.5f);
    }
}

bool VexlorProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

juce::AudioProcessorEditor* VexlorProcessor::createEditor()
{
    return new VexlorEditor (*this);
}

//==============================================================================
bool VexlorProcessor::isMessageThreadOrAlone()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}

VexlorProcessor::PatchEdit::PatchEdit (VexlorProcessor& p) : lock (p.patchLock)
{
    if ((p.pendingState != nullptr || p.pendingProgram.load() >= 0) && isMessageThreadOrAlone())
        p.applyHostCalls();
}

void VexlorProcessor::applyHostCalls()
{
    // Taken out first: the edits below hold the patch lock again, and find nothing pending.
    const auto state = std::move (pendingState);
    const int program = pendingProgram.exchange (-1);
    if (state != nullptr)
        applyStateXml (*state);
    if (program >= 0)
        setCurrentProgram (program);
}

void VexlorProcessor::setStateProperty (const juce::Identifier& key, const juce::var& value)
{
    const PatchEdit patchEdit (*this);
    parameters.state.setProperty (key, value, nullptr);
}

void VexlorProcessor::removeStateProperty (const juce::Identifier& key)
{
    const PatchEdit patchEdit (*this);
    parameters.state.removeProperty (key, nullptr);
}

void VexlorProcessor::notify (const std::function<void()>& callback)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (callback)
            callback();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void VexlorProcessor::notifyCablesChanged() { notify (onCablesChanged); }
void VexlorProcessor::notifyCabinetChanged() { notify (onCabinetChanged); }

void VexlorProcessor::handleAsyncUpdate()
{
    // What a host handed over from another thread is applied here at the latest.
    {
        const PatchEdit patchEdit (*this);
    }

    if (onCablesChanged)
        onCablesChanged();
    if (onCabinetChanged)
        onCabinetChanged();
}
