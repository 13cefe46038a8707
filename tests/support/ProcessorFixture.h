/*
 * Gives each test its own VexlorProcessor, with helpers to prepare it, render blocks and set or
 * read parameters by id. A test calls prepare before render, as JUCE expects prepareToPlay ahead
 * of processBlock.
 */
#pragma once

#include "engine/VexlorProcessor.h"
#include "modules/AllModules.h"
#include <gtest/gtest.h>

namespace vexlor::test
{
// A host's play head that reports a fixed tempo, or none.
struct FixedTempoPlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        // Without a tempo the position is still returned, only with no bpm in it.
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }
};

struct ProcessorFixture : ::testing::Test
{
    std::unique_ptr<VexlorProcessor> processor = std::make_unique<VexlorProcessor>();
    juce::MidiBuffer midi;

    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        // prepareToPlay does not store these itself; getSampleRate and getBlockSize answer from
        // this call.
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    // Runs one block of a stereo buffer and returns it.
    juce::AudioBuffer<float> render (int samples, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        buffer.clear();
        processor->processBlock (buffer, midi);
        return buffer;
    }

    void setParameter (const juce::String& id, float value)
    {
        auto* p = processor->getParameterState().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        // The value comes in the parameter's own units, while the host call takes 0 to 1.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float parameterValue (const juce::String& id)
    {
        return processor->getParameterState().getRawParameterValue (id)->load();
    }

    int index (const char* key) const { return processor->moduleIndexForName (key); }
};
} // namespace vexlor::test
