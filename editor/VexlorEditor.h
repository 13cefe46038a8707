#pragma once

#include "engine/VexlorProcessor.h"

// The processor's editor window.
class VexlorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VexlorEditor (VexlorProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    VexlorProcessor& processor;
};
