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

    // A retriggered gate drops for a short gap, so a new note while another is held still gives
    // an edge; a note that began and ended between two blocks still gives half a block of pulse.
    auto* pulse = outputData (pulseOut);
    const int highFrom = gateIsOn ? (retriggered ? juce::jmin (n / 4, 32) : 0) : n;
    const int highUntil = gateIsOn ? n : (retriggered ? n / 2 : 0);

    for (int i = 0; i < n; ++i)
        pulse[i] = (gateIsOn ? i >= highFrom : i < highUntil) ? 10.0f : 0.0f;
}
} // namespace vexlor
