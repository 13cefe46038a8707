#pragma once

#include "engine/VexlorProcessor.h"

// Moves the chosen knobs with slow sine oscillators around their set values (20 Hz, message thread).
class VexlorProcessor::Animator : private juce::Timer
{
public:
    explicit Animator (VexlorProcessor& owner) : processor (owner) {}
    ~Animator() override { stopTimer(); }

    using juce::Timer::startTimerHz;

    // Chooses the animated knobs; keep holds on to the knobs already moving and their seed.
    void pickKnobs (bool keep);
    void applySpeed();

    void timerCallback() override {}

    VexlorProcessor& processor;
};
