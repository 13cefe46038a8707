#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Turns the MIDI notes the processor takes in into pitch, gate and velocity voltages. The note
// fields are written by the block callback and read by process, both under noteLock.
class Translator : public Module
{
public:
    enum Outputs { pitchOut, pulseOut, velOut };

    Translator();

    void process (int n) override;

    // Block callback, before the graph runs. velocity is the note-on velocity from 0 to 1.
    void noteOn (int note, float velocity01) noexcept;
    void noteOff (int note) noexcept;

    std::atomic<float> gateLamp { 0.0f };

    std::vector<int> heldNotes; // oldest first, each note at most once
    int currentNote = 60;
    bool gateOn = false;
    bool retrigger = false;
    float velocity = 0.0f;
    juce::SpinLock noteLock;

private:
    dsp::RetriggerGate pulseGate;
};
} // namespace vexlor
