#pragma once

#include "engine/VexlorProcessor.h"

// Watches the first program computer: when it changes slot, loads that slot's patch and glides
// the continuous knobs from their old values to the new ones over "prgA.morph" seconds
// (30 Hz, message thread).
class VexlorProcessor::Morpher : private juce::Timer
{
public:
    explicit Morpher (VexlorProcessor& owner);
    ~Morpher() override;

    using juce::Timer::startTimerHz;
    using juce::Timer::stopTimer;

    static constexpr int ticksPerSecond = 30;

    // Loads the slot's patch (rolling one for an empty slot) and starts the glide to it.
    void loadSlot (int slot);

    void timerCallback() override;

    using ParameterValues = std::vector<std::pair<juce::RangedAudioParameter*, float>>;

    VexlorProcessor& processor;
    ParameterValues starts, targets; // normalised values before and after the load
    double elapsed = 0.0;            // seconds into the glide
    double morphTime = 0.0;          // seconds
    int lastCounter = 0;             // the program computer's change count last acted on
    int counter = 0;                 // empty-slot rolls so far, part of their seed
    bool morphing = false;

    // What the player is still to be told, one sentence each: slots whose patch file could not be
    // read, which were emptied for a fresh roll. The editor's poll shows them once and takes them.
    juce::StringArray unreadSlots;

private:
    bool loadLibrarySlot (int slot, const juce::File& file);
};
