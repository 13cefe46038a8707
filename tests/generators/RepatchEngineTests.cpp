/*
 * Patches small racks by hand and checks which cables a RepatchEngine adds or refuses. The
 * fixture's engine() clears the graph, lays the given cables and builds an engine on that state; a
 * test then calls addCable, patchVoice or patchModulation on it, or run() for the whole pass.
 * patchModulation draws on the sources and targets that run() gathers, so its tests call run()
 * first, at density 0 to leave the graph as it was.
 */
#include "GeneratorFixture.h"
#include "engine/ModuleKeys.h"
#include "generators/RepatchEngine.h"

using namespace vexlor;

namespace
{
struct Repatch : test::GeneratorFixture
{
    juce::Random random { 3 };
    HeldKnobSet held;

    // Racks the keys, connects the cables (key, output, key, input) and builds an engine on them.
    std::unique_ptr<RepatchEngine> engine (const juce::StringArray& keys, std::initializer_list<std::tuple<const char*, int, const char*, int>> cables,
                                           float density = 0.5f, float stack = 0.45f, bool allModules = false)
    {
        // A test may build several engines on the one processor; without this, cables left by an
        // earlier engine would count in cablesInto and cablesOutOf for the next.
        processor->getGraph().clearCables();
        for (const auto& [from, output, to, input] : cables)
            EXPECT_TRUE (processor->getGraph().connect ({ index (from), output, index (to), input })) << from << " " << to;

        CabinetLayout layout;
        for (const auto& key : keys)
            layout.push_back ({ key, 0 });
        return std::make_unique<RepatchEngine> (*processor, random, layout, density, stack, 1.0f, allModules, true, true, true, held);
    }

    PortRef jack (const char* key, int port) { return { index (key), port }; }
};
} // namespace

TEST_F (Repatch, addCableRefusesSelfPatchesWrongKindsDuplicatesAndAFullList)
{
    auto e = engine ({ "osc1", "lpgA", "souA" }, {});

    EXPECT_FALSE (e->addCable (jack ("osc1", 0), jack ("osc1", 0))) << "self-patch";
    EXPECT_FALSE (e->addCable (jack ("osc1", 0), jack ("lpgA", 4))) << "audio into a control input";
    EXPECT_FALSE (e->addCable (jack ("osc1", 7), jack ("lpgA", 0))) << "no such output";
    EXPECT_TRUE (e->addCable (jack ("osc1", 0), jack ("lpgA", 0)));
    EXPECT_FALSE (e->addCable (jack ("osc1", 0), jack ("lpgA", 0))) << "duplicate";
    EXPECT_TRUE (isCabled ("osc1", 0, "lpgA", 0));

    // Fill the list to its limit with control cables from the noise sources into oscillators.
    for (int source = 0; source < 24 * 5; ++source)
        for (int oscillator = 1; oscillator < 24; ++oscillator)
            e->addCable ({ index ("souA") + source / 5, 3 + source % 5 }, { index ("osc1") + oscillator, 1 });
    // 120 outputs times 23 oscillators make 2760 attempts. Their results are ignored in the loop,
    // since attempts past the limit are meant to be refused; what counts is that the list stops
    // exactly here.
    ASSERT_EQ ((int) e->getCables().size(), RepatchEngine::maxCables);
    EXPECT_FALSE (e->addCable (jack ("osc1", 1), jack ("lpgA", 1)));
    EXPECT_EQ (e->run(), 0) << "no voice fits, and the run still ends";
    EXPECT_EQ ((int) processor->createCableSnapshot().size(), RepatchEngine::maxCables);
}

TEST_F (Repatch, aVoiceNeverTakesItsAudioFromAModuleItAlreadyFeeds)
{
    // osc1 -> lpgA -> fltA -> out: a new voice on lpgA may only come from osc1.
    for (int seed = 0; seed < 10; ++seed)
    {
        random.setSeed (seed);
        auto e = engine ({ "osc1", "lpgA", "fltA", "out" }, { { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "fltA", 0 }, { "fltA", 0, "out", 0 } });
        ASSERT_TRUE (e->patchVoice (index ("lpgA")));

        // Entries 0 to 2 are the cables given to engine(), so the voice's two new ones stand at 3,
        // into the gate, and at 4, out of it.
        const auto& added = e->getCables()[3];
        EXPECT_EQ (added.sourceModule, index ("osc1")) << "seed " << seed;
        EXPECT_EQ (added.destinationModule, index ("lpgA"));
        EXPECT_EQ (e->getCables()[4].sourcePort, added.destinationPort) << "a gate's voice leaves on its own channel";
        EXPECT_EQ (e->getCables()[4].destinationModule, bridgeIndex);
        // Ports count from 0 and knob names from 1: input port 1 belongs to lpgA2.level.
        EXPECT_NEAR (value ("lpgA" + juce::String (added.destinationPort + 1) + ".level"), 5.5f, 1.0e-5f);
    }

    EXPECT_TRUE (engine ({ "osc1", "lpgA" }, { { "osc1", 0, "lpgA", 0 } })->isReachable (index ("osc1"), index ("lpgA")));
    EXPECT_FALSE (engine ({ "osc1", "lpgA" }, { { "osc1", 0, "lpgA", 0 } })->isReachable (index ("lpgA"), index ("osc1")));
    EXPECT_TRUE (engine ({ "osc1" }, {})->isReachable (index ("osc1"), index ("osc1"))) << "a module reaches itself";
    EXPECT_FALSE (engine ({ "out" }, {})->patchVoice (bridgeIndex));
}

TEST_F (Repatch, aHeldGateLevelStaysWhenTheGateBecomesAVoice)
{
    // Channel 1 carries osc1 already, so the voice may land on one of the other three; holding all
    // their levels covers whichever is drawn.
    held = { "lpgA2.level", "lpgA3.level", "lpgA4.level" };
    // One value stands for the three levels below, which relies on them starting out equal.
    const float level = value ("lpgA2.level");

    auto e = engine ({ "osc1", "lpgA", "out" }, { { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 } });
    ASSERT_TRUE (e->patchVoice (index ("lpgA")));
    for (auto* id : { "lpgA2.level", "lpgA3.level", "lpgA4.level" })
        EXPECT_EQ (value (id), level) << id;
}

TEST_F (Repatch, aGateInputNeverTakesATriggerFromAModuleItReaches)
{
    // envA's first channel clocks the sequencer, so the sequencer's pulses may not trigger envA;
    // the clock's may. A run at density 0 only gathers the sources and targets.
    auto e = engine ({ "envA", "seq", "penA" }, { { "envA", 0, "seq", 0 } }, 0.0f);
    e->run();
    ASSERT_TRUE (e->patchModulation (jack ("envA", 1), false));
    EXPECT_EQ (e->getCables().back().sourceModule, index ("penA"));

    // With penA gone, the candidates left are the sequencer, which envA reaches, and envA itself,
    // so the request must fail rather than close a loop.
    auto lone = engine ({ "envA", "seq" }, { { "envA", 0, "seq", 0 } }, 0.0f);
    lone->run();
    EXPECT_FALSE (lone->patchModulation (jack ("envA", 1), false));
    EXPECT_EQ (value ("envA1.mode"), 2.0f) << "the envelope that modulates without a trigger of its own cycles";
}

TEST_F (Repatch, stackingAllowsTwoCablesIntoAnInputOrThreeAboveSevenTenths)
{
    for (const auto& [stack, limit] : { std::pair { 0.5f, 2 }, { 0.8f, 3 } })
    {
        // Four noise modules offer more than three sources for the one input, so that the loop
        // below stops at the limit and not for want of a source.
        auto e = engine ({ "osc1", "souA", "souB", "souC", "souD", "out" }, { { "osc1", 0, "out", 0 } }, 0.0f, stack);
        e->run(); // collects the sources and targets; with density 0 it cables nothing
        ASSERT_EQ (cablesInto ("osc1", 1), 0);

        int made = 0;
        while (e->patchModulation (jack ("osc1", 1), true))
            ++made;
        EXPECT_EQ (made, limit) << "stack " << stack;
        EXPECT_FALSE (e->patchModulation (jack ("osc1", 1), false)) << "an unstacked cable wants a free input";
    }
}

TEST_F (Repatch, everyModuleGetsItsVoiceTryWithoutADrawAndAtMostOneModulationCable)
{
    const juce::StringArray keys { "osc1", "lpgA", "fltA", "souA", "penA", "out" };
    const std::initializer_list<std::tuple<const char*, int, const char*, int>> voice { { "osc1", 0, "lpgA", 0 }, { "lpgA", 0, "out", 0 } };

    engine (keys, voice, 0.0f, 0.0f, false)->run();
    EXPECT_EQ (cablesInto ("fltA", 0) + cablesInto ("fltA", 1) + cablesInto ("fltA", 2), 0) << "density 0 makes no voices";
    EXPECT_EQ (cablesOutOf ("penA"), 0);

    // engine() lays the same two cables afresh, so allModules is the setting that differs between
    // the two runs. Summing over fltA's inputs leaves open which of them the voice lands on.
    engine (keys, voice, 0.0f, 0.0f, true)->run();
    EXPECT_EQ (cablesInto ("fltA", 0) + cablesInto ("fltA", 1) + cablesInto ("fltA", 2), 1) << "every idle module tries to be a voice";
    EXPECT_EQ (cablesOutOf ("penA"), 1) << "the idle clock gets exactly one cable";
}
