#pragma once

#include "engine/ParameterCatalogue.h"
#include "engine/Module.h"
#include <gtest/gtest.h>

namespace vexlor::test
{
// The full parameter catalogue without the rest of the processor, for testing modules alone.
class ParameterHost : public juce::AudioProcessor
{
public:
    ParameterHost() : state (*this, nullptr, "PARAMS", createParameterLayout()) {}

    // Sets a parameter in its own units, through its range (which clamps), as patches do.
    void set (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float get (const juce::String& id)
    {
        auto* value = state.getRawParameterValue (id);
        return value != nullptr ? value->load() : std::numeric_limits<float>::quiet_NaN();
    }

    juce::AudioProcessorValueTreeState state;

    const juce::String getName() const override { return "test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Fills an input port with a constant for the whole block.
inline void fillInput (Module& m, int port, float value)
{
    std::fill (m.inputs[(size_t) port].buffer.begin(), m.inputs[(size_t) port].buffer.end(), value);
}

// Fills every input port with a constant for the whole block.
inline void fillInputs (Module& m, float value)
{
    for (int port = 0; port < (int) m.inputs.size(); ++port)
        fillInput (m, port, value);
}

inline bool allFinite (const std::vector<float>& buffer, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (buffer[(size_t) i]))
            return false;
    return true;
}
} // namespace vexlor::test
