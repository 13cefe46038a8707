#include "bench/RenderCases.h"
#include "support/ProcessorFixture.h"
#include <bit>

// A host buffer is one unit: it is rendered in runs only where a note or a program change falls,
// whatever else the host sends, and what the editor reads of it (the cables' telemetry, the
// meters) covers all of it.
using namespace vexlor;

namespace
{
constexpr int bufferSize = 512;

// Two processors on the default patch, prepared alike and holding the same note: one is played a
// plain buffer, the other the same buffer with events in it.
struct TwinFixture : ::testing::Test
{
    std::array<std::unique_ptr<VexlorProcessor>, 2> processors { std::make_unique<VexlorProcessor>(),
                                                                 std::make_unique<VexlorProcessor>() };
    VexlorProcessor& plain = *processors[0];
    VexlorProcessor& withEvents = *processors[1];

    TwinFixture()
    {
        for (auto& p : processors)
        {
            p->setRateAndBufferSizeDetails (48000.0, bufferSize);
            p->prepareToPlay (48000.0, bufferSize);

            juce::MidiBuffer note;
            note.addEvent (juce::MidiMessage::noteOn (1, 57, 0.9f), 0);
            for (int buffer = 0; buffer < 20; ++buffer)
            {
                play (*p, note);
                note.clear();
            }
        }
    }

    static juce::AudioBuffer<float> play (VexlorProcessor& p, juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, bufferSize);
        p.processBlock (buffer, midi);
        return buffer;
    }

    static void setKnob (VexlorProcessor& p, const juce::String& id, float value)
    {
        auto* parameter = p.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static std::uint32_t bits (float x) { return std::bit_cast<std::uint32_t> (x); }
};
} // namespace

TEST_F (TwinFixture, messagesTheProcessorIgnoresChangeNothingWhileAKnobMoves)
{
    // A knob glides over the buffer it moves in; a buffer cut into runs would glide it otherwise.
    for (auto& p : processors)
        setKnob (*p, "out.master", 4.0f);

    juce::MidiBuffer none, ignored;
    for (int at = 3; at < bufferSize; at += 4)
        ignored.addEvent (bench::ignoredMessage (at), at);
    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70 };
    ignored.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 100);
    ignored.addEvent (juce::MidiMessage::aftertouchChange (1, 57, 90), 200);

    const auto expected = play (plain, none);
    const auto heard = play (withEvents, ignored);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < bufferSize; ++i)
            ASSERT_EQ (bits (heard.getSample (ch, i)), bits (expected.getSample (ch, i))) << "channel " << ch << " sample " << i;

    const auto& t = withEvents.getGraph().telemetry;
    const auto& u = plain.getGraph().telemetry;
    for (size_t slot = 0; slot < 8; ++slot)
    {
        EXPECT_EQ (bits (t.peak[slot]), bits (u.peak[slot])) << "cable " << slot;
        EXPECT_EQ (bits (t.scope[slot][63]), bits (u.scope[slot][63])) << "cable " << slot;
    }
}

TEST_F (TwinFixture, aBurstOfNotesSharesRunStartsWithinThirtyTwoSamples)
{
    // Notes 40 to 71, one a sample from sample 100: the first starts its run on its sample, the
    // others wait for that run's floor and come in together at sample 132, the last of them on top.
    juce::MidiBuffer burst;
    for (int k = 0; k < 32; ++k)
        burst.addEvent (juce::MidiMessage::noteOn (1, 40 + k, 0.9f), 100 + k);
    play (withEvents, burst);

    // The pitch cable's scope point k shows sample 8 k of the buffer.
    const auto& pitch = withEvents.getGraph().telemetry.scope[0];
    EXPECT_FLOAT_EQ (pitch[12], (57 - 60) * 0.1f) << "sample 96";
    for (size_t k = 13; k <= 16; ++k)
        EXPECT_FLOAT_EQ (pitch[k], (40 - 60) * 0.1f) << "sample " << 8 * k;
    EXPECT_FLOAT_EQ (pitch[17], (71 - 60) * 0.1f) << "sample 136";
}

namespace
{
struct LateEvent
{
    const char* name;
    juce::MidiMessage message;
    int at;
};

void PrintTo (const LateEvent& event, std::ostream* out) { *out << event.name; }

struct LateEventTest : TwinFixture, ::testing::WithParamInterface<LateEvent> {};

const LateEvent lateEvents[] = {
    { "aControllerAtTheLastSample", juce::MidiMessage::controllerEvent (1, 74, 100), bufferSize - 1 },
    { "aNoteOffAt480", juce::MidiMessage::noteOff (1, 57), 480 },
};
} // namespace

TEST_P (LateEventTest, leavesTheTracesPeaksAndMetersOfTheWholeBuffer)
{
    juce::MidiBuffer none, late;
    late.addEvent (GetParam().message, GetParam().at);
    play (plain, none);
    play (withEvents, late);

    // Within 10 % of the plain buffer's: the cables from the oscillator, the envelope, the gate and
    // the reverb, the output meters and the reverb's lamp.
    const auto& t = withEvents.getGraph().telemetry;
    const auto& u = plain.getGraph().telemetry;
    for (size_t slot : { 2u, 3u, 4u, 6u })
    {
        const float peak = u.peak[slot];
        ASSERT_GT (peak, 0.0f) << "cable " << slot;
        EXPECT_NEAR (t.peak[slot], peak, 0.1f * peak) << "cable " << slot;
        for (size_t k = 0; k < CableTelemetry::scopePoints; ++k)
            EXPECT_NEAR (t.scope[slot][k], u.scope[slot][k], 0.1f * peak) << "cable " << slot << ", point " << k;
    }

    for (auto meter : { &Bridge::meterLeft, &Bridge::meterRight })
        EXPECT_NEAR ((withEvents.bridge->*meter).load(), (plain.bridge->*meter).load(), 0.1f * (plain.bridge->*meter).load());
    const float reverbLamp = plain.reverbs.module[0]->reverbLevel;
    EXPECT_NEAR (withEvents.reverbs.module[0]->reverbLevel, reverbLamp, 0.1f * reverbLamp);
}

INSTANTIATE_TEST_SUITE_P (HostBuffer, LateEventTest, ::testing::ValuesIn (lateEvents),
                          [] (const auto& test) { return std::string (test.param.name); });
