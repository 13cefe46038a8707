#include "modules/Translator.h"

namespace vexlor
{
Translator::Translator() : Module ("translator")
{
    addOutput ("pitch", controlVoltage);
    addOutput ("pulse", gate);
    addOutput ("vel", controlVoltage);

    // A note is held at most once, so the stack never outgrows the 128 MIDI notes and the block
    // callback never allocates.
    heldNotes.reserve (128);
}

void Translator::noteOn (int note, float velocity01) noexcept
{
    const juce::SpinLock::ScopedLockType lock (noteLock);
    heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());
    if (heldNotes.size() < heldNotes.capacity())
        heldNotes.push_back (note);
    currentNote = note;
    velocity = 8.0f * velocity01 + 2.0f;
    gateOn = true;
    retrigger = true;
}

void Translator::noteOff (int note) noexcept
{
    const juce::SpinLock::ScopedLockType lock (noteLock);
    heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());

    if (heldNotes.empty())
        gateOn = false;
    else
        currentNote = heldNotes.back();
}

void Translator::process (int n)
{
    int note;
    bool gateIsOn, retriggered;
    float vel;
    {
        const juce::SpinLock::ScopedLockType lock (noteLock);
        note = currentNote;
        gateIsOn = gateOn;
        retriggered = retrigger;
        vel = velocity;
        retrigger = false;
    }

    gateLamp.store (gateIsOn ? 1.0f : 0.0f);

    n = clipToBuffer (n, outputs[pitchOut].buffer);
    n = juce::jmin (n, clipToBuffer (n, outputs[pulseOut].buffer), clipToBuffer (n, outputs[velOut].buffer));
    if (n <= 0)
        return;

    juce::FloatVectorOperations::fill (outputData (pitchOut), (float) (note - 60) * 0.1f, n);
    juce::FloatVectorOperations::fill (outputData (velOut), vel, n);

    // A new note while another is held drops the gate for a gap, which gives an edge; a note that
    // began and ended between two blocks still gives half a block of pulse.
    if (retriggered)
        pulseGate.retrigger (gateIsOn, (int) outputs[pulseOut].buffer.size(), false);
    pulseGate.write (outputData (pulseOut), n, gateIsOn);
}
} // namespace vexlor
