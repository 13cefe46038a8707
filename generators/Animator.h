#pragma once

#include "engine/VexlorProcessor.h"

// Moves the chosen knobs with slow sine oscillators around their set values (20 Hz, message thread).
class VexlorProcessor::Animator : private juce::Timer
{
public:
    explicit Animator (VexlorProcessor& owner) : processor (owner) {}
    ~Animator() override { stopTimer(); }

    void timerCallback() override {}

    VexlorProcessor& processor;
};
