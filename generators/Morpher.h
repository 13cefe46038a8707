#pragma once

#include "engine/VexlorProcessor.h"

// Watches the first program computer and follows its slot changes (30 Hz, message thread).
class VexlorProcessor::Morpher : private juce::Timer
{
public:
    explicit Morpher (VexlorProcessor& owner);
    ~Morpher() override;

    using juce::Timer::startTimerHz;
    using juce::Timer::stopTimer;

    void timerCallback() override;

    VexlorProcessor& processor;
    std::vector<std::pair<juce::RangedAudioParameter*, float>> starts, targets;
    double elapsed = 0.0;
    double morphTime = 0.0;
    int lastCounter = 0;
    int counter = 0;
    bool morphing = false;
};
