/*
 * Plays one note through a freshly made processor and measures the output before, during and after
 * it. Blocks are rendered one at a time from the fixture's MIDI buffer, and a scan of the samples
 * gives their peak and whether they are finite.
 */
#include "support/ProcessorFixture.h"

using vexlor::test::ProcessorFixture;

namespace
{
struct Level
{
    float peak = 0.0f;
    bool finite = true;
};

Level levelOf (const juce::AudioBuffer<float>& buffer)
{
    Level level;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample (ch, i);
            // Kept apart from the peak, because std::max (peak, NaN) returns the peak and a broken
            // sample would go unnoticed there.
            level.finite = level.finite && std::isfinite (x);
            level.peak = std::max (level.peak, std::abs (x));
        }
    return level;
}
} // namespace

TEST_F (ProcessorFixture, aNewProcessorPlaysTheDefaultVoiceFromMidiAndFallsSilentAfterTheNote)
{
    prepare (48000.0, 512);
    EXPECT_EQ (levelOf (render (512)).peak, 0.0f) << "silent before any note";

    midi.addEvent (juce::MidiMessage::noteOn (1, 57, 1.0f), 0);
    Level held;
    float leftPeak = 0.0f, rightPeak = 0.0f;
    for (int block = 0; block < 40; ++block) // about 0.4 s with the note held
    {
        auto buffer = render (512);
        const auto level = levelOf (buffer);
        held.peak = std::max (held.peak, level.peak);
        held.finite = held.finite && level.finite;
        leftPeak = std::max (leftPeak, buffer.getMagnitude (0, 0, 512));
        rightPeak = std::max (rightPeak, buffer.getMagnitude (1, 0, 512));
        // Without this the note-on would be sent again with the next block.
        midi.clear();
    }
    EXPECT_TRUE (held.finite);
    EXPECT_GT (leftPeak, 0.05f) << "the voice reaches the left output";
    EXPECT_GT (rightPeak, 0.01f) << "the reverb reaches the right output";
    EXPECT_LT (held.peak, 1.0f);

    midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
    for (int block = 0; block < 94 * 8; ++block) // about eight seconds for the envelope and the reverb tail
    {
        ASSERT_TRUE (levelOf (render (512)).finite);
        midi.clear();
    }
    // A factor of 0.001 puts the limit 60 dB below the loudest sample of the held note.
    EXPECT_LT (levelOf (render (512)).peak, held.peak * 0.001f) << "the note has died away";
}
