#include "engine/StateXml.h"
#include "support/ProcessorFixture.h"
#include "support/WindowTest.h"
#include <thread>

// A host may save and restore the processor's state from a thread of its own (a project restore or
// an autosave on a worker) while the patch plays and is edited on the message thread. The
// sanitizer build runs these tests too, where any data race that frees memory another thread uses
// shows.
using namespace vexlor;

namespace
{
using Clock = std::chrono::steady_clock;

// Each test runs for at least this long and until its host thread has made this many calls, which
// an instrumented build on a busy machine takes longer to reach.
constexpr auto leastTime = std::chrono::milliseconds (1200);
constexpr int leastHostCalls = 20;

// What marks a whole patch: its name, its rack and its cables travel together.
struct PatchMarks
{
    juce::String name, cabinet, cables;

    static PatchMarks of (const juce::MemoryBlock& blob)
    {
        const auto xml = stateXml::parseBlob (blob.getData(), (int) blob.getSize());
        if (xml == nullptr)
            return { "(no state)", {}, {} };

        const auto childText = [&xml] (const char* name)
        {
            auto* child = xml->getChildByName (name);
            return child != nullptr ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String();
        };
        return { xml->getStringAttribute ("patchName"), childText ("CABINET"), childText ("CABLES") };
    }
};

// An audio thread playing 64-sample blocks at about their pace until it is told to stop, with
// whatever each block should carry.
struct AudioThread
{
    AudioThread (VexlorProcessor& p, std::function<void (juce::MidiBuffer&, int)> eventsOfBlock)
        : thread ([this, &p, events = std::move (eventsOfBlock)]
                  {
                      juce::AudioBuffer<float> buffer (2, 64);
                      juce::MidiBuffer midi;
                      for (int block = 0; ! done.load(); ++block)
                      {
                          midi.clear();
                          events (midi, block);
                          p.processBlock (buffer, midi);
                          if (! std::isfinite (buffer.getMagnitude (0, 64)))
                              finite = false;
                          std::this_thread::sleep_for (std::chrono::microseconds (1300));
                      }
                  })
    {
    }

    ~AudioThread()
    {
        done = true;
        thread.join();
    }

    std::atomic<bool> done { false };
    std::atomic<bool> finite { true }; // read while it plays
    std::thread thread;
};

struct HostThreads : test::ProcessorFixture
{
};

// Runs the message thread's timers and async updates, and an edit of its own after each dispatch,
// for at least the time given and until the host thread has made its calls (or a minute is up).
void runMessageThread (Clock::duration length, const std::atomic<int>& hostCalls, const std::function<void (int)>& edit)
{
    const auto start = Clock::now();
    for (int round = 0; Clock::now() < start + length || (hostCalls.load() < leastHostCalls && Clock::now() < start + std::chrono::minutes (1));
         ++round)
    {
        test::pumpMessages();
        edit (round);
        std::this_thread::yield();
    }
}
} // namespace

// A host thread restores two states in turn while MIDI program changes on the audio thread make
// the program computer's morpher load patches on the message thread, the knob animator and the
// parameter state's own timer run there too, and the player turns a knob and zooms between them.
// Every state the host reads back is whole, the name of one patch never with the rack or the
// cables of another, and the last one restored is the patch in the end.
TEST_F (HostThreads, restoringStatesMeetsTheMessageThreadsEditsSafely)
{
    prepare (48000.0, 64);
    std::array<juce::MemoryBlock, 2> states;
    std::array<PatchMarks, 2> marks;
    for (int k = 0; k < 2; ++k)
    {
        processor->generateRandomPatch (100 + k, false);
        processor->getStateInformation (states[(size_t) k]);
        marks[(size_t) k] = PatchMarks::of (states[(size_t) k]);
    }
    ASSERT_NE (marks[0].name, marks[1].name);
    processor->setAnimationOn (true);

    std::atomic<int> restores { 0 }, torn { 0 };
    std::atomic<bool> hostDone { false };
    std::thread host ([&]
    {
        for (int k = 0; ! hostDone.load(); ++k)
        {
            const auto& state = states[(size_t) (k % 2)];
            processor->setStateInformation (state.getData(), (int) state.getSize());

            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            const auto read = PatchMarks::of (saved);
            for (const auto& whole : marks)
                if (read.name == whole.name && (read.cabinet != whole.cabinet || read.cables != whole.cables))
                    ++torn;
            ++restores;
        }
    });

    {
        AudioThread audio (*processor, [] (juce::MidiBuffer& events, int block)
        {
            if (block % 6 == 0)
                events.addEvent (juce::MidiMessage::programChange (1, block / 6 % 8), 0);
        });
        juce::Random random (3);
        runMessageThread (leastTime, restores, [&] (int round)
        {
            if (round % 2 == 0)
                processor->setStateProperty ("zoom", random.nextDouble());
            else
                setParameter ("out.master", 4.0f + random.nextFloat());
        });
        hostDone = true;
        host.join();
        EXPECT_TRUE (audio.finite.load());
    }

    EXPECT_GE (restores.load(), leastHostCalls);
    EXPECT_EQ (torn.load(), 0);

    // With the edits stopped and the morpher done with the last program change, the last state
    // restored is the patch, as whole as it was stored.
    processor->setAnimationOn (false);
    test::pumpMessages (150);
    const auto& last = states[(size_t) ((restores.load() - 1) % 2)];
    std::thread ([&] { processor->setStateInformation (last.getData(), (int) last.getSize()); }).join();
    test::pumpMessages();
    juce::MemoryBlock now;
    processor->getStateInformation (now);
    const auto read = PatchMarks::of (now);
    const auto& expected = marks[(size_t) ((restores.load() - 1) % 2)];
    EXPECT_EQ (read.name, expected.name);
    EXPECT_EQ (read.cabinet, expected.cabinet);
    EXPECT_EQ (read.cables, expected.cables);
}

// A host thread saves states while the message thread edits the patch every way a player does:
// cables, the rack, knobs, the editor's settings, whole new patches. Every saved state is a whole
// state tree the processor reads back.
TEST_F (HostThreads, savingStatesMeetsThePlayersEditsSafely)
{
    prepare (48000.0, 64);
    processor->generateRandomPatch (7, false); // a patch of many cables, as a player's often is
    std::atomic<int> saves { 0 }, unreadable { 0 };
    std::atomic<bool> hostDone { false };
    std::thread host ([&]
    {
        while (! hostDone.load())
        {
            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            if (stateXml::parseBlob (saved.getData(), (int) saved.getSize()) == nullptr)
                ++unreadable;
            ++saves;
        }
    });

    {
        AudioThread audio (*processor, [] (juce::MidiBuffer& events, int block)
        {
            if (block % 20 == 0)
                events.addEvent (juce::MidiMessage::noteOn (1, 48 + block / 20 % 12, 0.8f), 0);
        });
        juce::Random random (5);
        runMessageThread (leastTime, saves, [&] (int round)
        {
            // Mostly the small edits a player makes many of, now and then a whole new patch.
            switch (round % 40 == 39 ? 5 : round % 5)
            {
                case 0: processor->connectCable ({ index ("osc2"), 0, index ("lpgB"), 0 }); break;
                case 1: processor->disconnectPort (index ("lpgB"), 0, true); break;
                case 2: processor->toggleCabinetModule ("dlyC"); break;
                case 3: processor->setStateProperty ("zoom", random.nextDouble()); break;
                case 4: setParameter ("osc1.coarse", 100.0f + 1000.0f * random.nextFloat()); break;
                default: processor->performUndoable ([&] { processor->generateRandomPatch (round, round % 80 == 79); }); break;
            }
        });
        hostDone = true;
        host.join();
        EXPECT_TRUE (audio.finite.load());
    }

    EXPECT_GE (saves.load(), leastHostCalls);
    EXPECT_EQ (unreadable.load(), 0);
}
