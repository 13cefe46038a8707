/*
 * Gives modules their ports, block buffers and parameter lookups. Ports are added first, then
 * prepare sizes their buffers, and the block helpers clip to that size.
 */
#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
Module::Module (juce::String instanceName) : name (std::move (instanceName)) {}

void Module::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    const auto size = (size_t) juce::jmax (0, maximumBlockSize);

    // May reallocate, so it must not overlap process: pointers from inputData and outputData go
    // stale.
    for (auto* ports : { &inputs, &outputs })
        for (auto& port : *ports)
            port.buffer.assign (size, 0.0f);
}

// Call order fixes the port index, so inserting a port earlier shifts the ones cables and saved
// patches refer to.
void Module::addInput (const juce::String& portName, PortKind kind) { inputs.push_back ({ portName, kind, {} }); }
void Module::addOutput (const juce::String& portName, PortKind kind) { outputs.push_back ({ portName, kind, {} }); }

void Module::clearOutputs (int n) noexcept
{
    // Unpatched outputs keep their old samples.
    for (auto& port : outputs)
        if (port.patched)
            std::fill_n (port.buffer.begin(), clipToBuffer (n, port.buffer), 0.0f);
}

bool Module::isSilentInput (int port, int n) const noexcept
{
    const auto& input = inputs[(size_t) port];
    return dsp::isExactSilence (input.buffer.data(), clipToBuffer (n, input.buffer));
}

std::atomic<float>* Module::parameter (juce::AudioProcessorValueTreeState& state, const juce::String& suffix) const
{
    return parameterById (state, name + suffix);
}

std::atomic<float>* parameterById (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    if (auto* value = state.getRawParameterValue (id))
        return value;

    // Reading a steady zero keeps a release build running rather than crashing on the audio thread.
    jassertfalse;
    // Shared by every missing id, so a write through the returned pointer would show up in all of
    // them.
    static std::atomic<float> missing { 0.0f };
    return &missing;
}
} // namespace vexlor
