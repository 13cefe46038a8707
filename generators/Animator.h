#pragma once

#include "engine/VexlorProcessor.h"

// One knob the animator moves: a slow sine around the value it had when it was picked.
struct AnimatedKnob
{
    juce::RangedAudioParameter* parameter = nullptr;
    float centre = 0.0f;            // normalised
    float min = 0.0f, max = 1.0f;   // normalised limits of the swing
    float baseRate = 0.0f;          // Hz, before the speed factor
    float rate = 0.0f;              // Hz
    float phase = 0.0f;             // radians, 0 to 2 pi
    float depth = 0.0f;             // normalised
    bool quantise = false;          // whole units of the parameter's own range

    // Advances one tick of the given length and returns the normalised value the knob should show.
    float advance (double seconds);
};

// Moves the chosen knobs with slow sine oscillators around their set values (20 Hz, message thread).
class VexlorProcessor::Animator : private juce::Timer
{
public:
    explicit Animator (VexlorProcessor& owner) : processor (owner) {}
    ~Animator() override { stopTimer(); }

    using juce::Timer::startTimerHz;

    static constexpr int ticksPerSecond = 20;

    // Chooses the animated knobs; keep holds on to the knobs already moving and their seed.
    void pickKnobs (bool keep);
    void applySpeed();

    void timerCallback() override;

    VexlorProcessor& processor;
    std::vector<AnimatedKnob> entries;
    int counter = 0; // the seed of the current pick
};

namespace vexlor::animation
{
// The rate factor of the state's "animSpeed": 2 to the power (speed - 0.5) x 5.
float speedFactor (const juce::ValueTree& state);
} // namespace vexlor::animation
