/*
 * Records gate transitions with their pitch against a sample counter and plays them back from a
 * loop whose length follows tempo and bar count. For each sample, process handles the clock reset,
 * then recording, then playback, then the outputs, and last moves the position. The event list is
 * shared with clearLoop, serialiseEvents and replaceEvents, so these methods and process hold
 * eventLock while they touch it.
 */
#include "modules/MemoryCore.h"
#include "engine/OutsideNumbers.h"
#include "modules/Dsp.h"

namespace vexlor
{
namespace
{
constexpr int barsPerSetting[] = { 1, 2, 4, 8, 16 };
constexpr double gridBeatsPerSetting[] = { 0.0, 1.0, 0.5, 0.25, 0.125 };

// A length in samples of at least one, so a loop or grid is never empty.
int samplesOf (double length) noexcept { return juce::jmax (1, dsp::wholeSamples (length)); }

template <typename Iterator>
int risingEventsIn (Iterator first, Iterator last) noexcept
{
    return (int) std::count_if (first, last, [] (const LoopEvent& e) { return e.gate; });
}
} // namespace

MemoryCore::MemoryCore (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("pitchIn", controlVoltage);
    addInput ("gateIn", gate);
    addInput ("clkIn", gate);
    addOutput ("pitch", controlVoltage);
    addOutput ("gate", gate);
    addOutput ("bar", gate);

    bars = parameter (state, ".bars");
    tempo = parameter (state, ".tempo");
    rec = parameter (state, ".rec");
    play = parameter (state, ".play");
    overdub = parameter (state, ".overdub");
    quant = parameter (state, ".quant");
    events.reserve ((size_t) maxEvents);
}

void MemoryCore::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);

    // The recorded loop belongs to the patch and outlives a change of sample rate or block size.
    position = 0;
    gateCountdown = 0;
    barCountdown = 0;
    previousGate = previousRec = playedGate = false;
    clockEdge.previous = false;
    playedPitch = 0.0f;
    pulseLength = dsp::samplesInMilliseconds (sampleRate, 5);
}

void MemoryCore::process (int n)
{
    for (auto& port : outputs)
        n = clipToBuffer (n, port.buffer);
    for (auto& port : inputs)
        n = clipToBuffer (n, port.buffer);
    if (n <= 0)
        return;

    const double host = hostBpm.load();
    // A host tempo above 1 wins over the tempo parameter; either is held within 20 to 300 beats
    // per minute.
    const double bpm = juce::jlimit (20.0, 300.0, host > 1.0 ? host : (double) valueOf (tempo));
    const double samplesPerBeat = 60.0 / bpm * sampleRate;

    // At 120 beats per minute and 48 kHz a beat is 24000 samples, so two bars make 2 * 4 * 24000 =
    // 192000.
    const int loopLength = samplesOf (barsPerSetting[dsp::tableIndex (valueOf (bars), (int) std::size (barsPerSetting))] * 4 * samplesPerBeat);
    const int quantIndex = dsp::tableIndex (valueOf (quant), (int) std::size (gridBeatsPerSetting));
    const int grid = quantIndex == 0 ? 0 : samplesOf (gridBeatsPerSetting[quantIndex] * samplesPerBeat);

    const bool isRecording = valueOf (rec) > 0.5f;
    const bool isPlaying = valueOf (play) > 0.5f;
    recording.store (isRecording);

    // Only the start of a recording clears the loop, and only without overdub, so this test has to
    // come before previousRec is updated.
    if (isRecording && ! previousRec && valueOf (overdub) <= 0.5f)
        clearLoop();
    previousRec = isRecording;

    const float* pitchInput = inputData (pitchIn);
    const float* gateInput = inputData (gateIn);
    const float* clockInput = inputData (clkIn);
    float* pitch = outputData (pitchOut);
    float* gateOutput = outputData (gateOut);
    float* bar = outputData (barOut);

    for (int i = 0; i < n; ++i)
    {
        // The reset comes first, so a transition on the same sample as the clock edge is recorded
        // at the loop start.
        if (clockEdge (clockInput[i]))
            position = 0;

        if (position == 0)
            barCountdown = pulseLength;

        const float heldPitch = dsp::finiteOr (pitchInput[i]);
        const bool gateHigh = gateInput[i] > 2.5f;

        if (isRecording && gateHigh != previousGate)
        {
            int at = position;
            if (grid > 0)
            {
                // The nearest grid point; one in the last half step of the loop is its start.
                const auto half = (std::int64_t) position + grid / 2;
                // With a grid of 12000, position 17000 gives half = 23000 and lands on 12000,
                // while 18000 lands on 24000. In a loop of 192000, position 190000 rounds up to
                // 192000, which the last modulo turns into 0.
                at = (int) ((half - half % grid) % loopLength);
            }

            const juce::SpinLock::ScopedLockType lock (eventLock);
            // A full list drops the transition instead of growing, which would allocate on the
            // audio thread.
            if ((int) events.size() < maxEvents)
                events.push_back ({ at, heldPitch, gateHigh });
        }
        previousGate = gateHigh;

        if (isPlaying)
        {
            const juce::SpinLock::ScopedLockType lock (eventLock);
            // Overdubbing and quantising can put a later event at an earlier position, so the list
            // isn't sorted and is searched to its end. Of several events on one sample, the last
            // recorded decides the gate.
            for (const auto& event : events)
            {
                if (event.position != position)
                    continue;

                if (event.gate)
                {
                    playedPitch = dsp::finiteOr (event.value);
                    playedGate = true;
                    // Keeps the output high for pulseLength samples even if a falling event sits
                    // on the same position, as happens when quantising pulls a short note onto one
                    // grid point.
                    gateCountdown = pulseLength;
                }
                else
                {
                    playedGate = false;
                }
            }
        }

        if (isRecording && gateHigh)
        {
            pitch[i] = heldPitch;
            gateOutput[i] = 10.0f;
        }
        else
        {
            pitch[i] = playedPitch;
            gateOutput[i] = (isPlaying && playedGate) || gateCountdown > 0 ? 10.0f : 0.0f;
        }
        bar[i] = dsp::countDownPulse (barCountdown);
        gateCountdown = dsp::countDown (gateCountdown);

        // A loop shortened behind the play position starts over instead of running on.
        if ((isPlaying || isRecording) && ++position >= loopLength)
            position = 0;
    }

    // The clamp matters when the loop is shortened while stopped, since the position is only
    // wrapped when it moves.
    loopPosition.store (juce::jlimit (0.0f, 1.0f, (float) position / (float) loopLength));

    if (isRecording)
    {
        const juce::SpinLock::ScopedLockType lock (eventLock);
        eventCount.store (risingEventsIn (events.begin(), events.end()));
    }
}

void MemoryCore::clearLoop()
{
    const juce::SpinLock::ScopedLockType lock (eventLock);
    events.clear();
    eventCount.store (0);
}

juce::String MemoryCore::serialiseEvents() const
{
    // The copy goes into room taken before the lock, and the text is formatted after it, so the
    // audio thread never waits on an allocation.
    std::vector<LoopEvent> copy;
    copy.reserve ((size_t) maxEvents);
    {
        const juce::SpinLock::ScopedLockType lock (eventLock);
        // The cap at the copy's capacity keeps assign from allocating while the lock is held.
        copy.assign (events.begin(), events.begin() + (std::ptrdiff_t) juce::jmin (events.size(), copy.capacity()));
    }

    juce::MemoryOutputStream text;
    for (const auto& event : copy)
        text << juce::String (event.position) << ":" << juce::String (event.value, 4) << ":" << (event.gate ? "1" : "0") << ",";

    return text.toString();
}

std::vector<LoopEvent> MemoryCore::parseEvents (const juce::String& text)
{
    // Each part is read in place: the number readers stop at the ":" or "," that ends it.
    std::vector<LoopEvent> parsed;

    for (auto piece = text.getCharPointer(); ! piece.isEmpty() && (int) parsed.size() < maxEvents;)
    {
        std::array<juce::String::CharPointerType, 3> parts { piece, piece, piece };
        int colons = 0;
        auto end = piece;
        // Colons past the second are still counted but store nothing, so a piece with four parts
        // fails the test below.
        for (; ! end.isEmpty() && *end != ','; ++end)
            if (*end == ':' && ++colons < 3)
                parts[(size_t) colons] = end + 1;

        if (colons == 2)
        {
            const float value = outside::readFloat (parts[1]);
            if (std::isfinite (value))
                parsed.push_back ({ outside::readInteger (parts[0]), value, outside::readInteger (parts[2]) != 0 });
        }

        piece = end.isEmpty() ? end : end + 1;
    }

    return parsed;
}

void MemoryCore::replaceEvents (std::vector<LoopEvent>& newEvents)
{
    // The cut at maxEvents lets assign fit the reserved room, and counting before the lock keeps
    // the locked stretch short.
    const auto last = newEvents.begin() + (std::ptrdiff_t) juce::jmin (newEvents.size(), (size_t) maxEvents);
    const int rising = risingEventsIn (newEvents.begin(), last);

    // Copied into the reserved list rather than swapped, so the room recording relies on stays.
    const juce::SpinLock::ScopedLockType lock (eventLock);
    events.assign (newEvents.begin(), last);
    eventCount.store (rising);
}
} // namespace vexlor
