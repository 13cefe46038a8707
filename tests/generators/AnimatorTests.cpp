/*
 * Checks the animation that moves the racked modules' free knobs along slow sines. Switching it on
 * makes a seeded pick of knobs with rates, limits and start phases, and each tick then moves them
 * on. The tests set up the cabinet, knob values and held knobs first, because the pick reads them,
 * and then call the timer's callback themselves, so that time passes only by the tick.
 */
#include "generators/Animator.h"
#include "panels/HeldKnobs.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Counts every parameter write that reaches the host.
struct HostWrites : juce::AudioProcessorListener
{
    int count = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

struct Animation : test::ProcessorFixture
{
    // Which knobs are held is kept outside the processor, so it is reset on both sides of a test,
    // or one test's held knob would be missing from the next one's pick.
    Animation() { resetHeldKnobs (true, {}); }
    ~Animation() override { resetHeldKnobs (true, {}); }

    void rack (std::initializer_list<const char*> keys)
    {
        CabinetLayout layout;
        // The size is read before the push, so the keys get the positions 0, 1, 2 and on in the
        // order given.
        for (auto* key : keys)
            layout.push_back ({ key, (int) layout.size() });
        processor->setCabinetLayout (layout);
    }

    // Needs the animation switched on, as there is no animator while it is off.
    VexlorProcessor::Animator& animator()
    {
        auto* a = processor->getAnimator();
        EXPECT_NE (a, nullptr);
        return *a;
    }

    // Null means that the animation does not move this knob. The pointer leads into the animator's
    // own entries, so look it up again after a re-roll or a refresh.
    const AnimatedKnob* entry (const juce::String& id)
    {
        for (auto& knob : animator().entries)
            if (knob.parameter->getParameterID() == id)
                return &knob;
        return nullptr;
    }

    void setNormalised (const juce::String& id, float value)
    {
        // Takes the value from 0 to 1, not in the knob's own units, and tells the host as a hand
        // on the knob would.
        processor->getParameterState().getParameter (id)->setValueNotifyingHost (value);
    }

    float normalised (const juce::String& id)
    {
        return processor->getParameterState().getParameter (id)->getValue();
    }

    void tick (int times)
    {
        // Twenty ticks make one second of movement, so 60 ticks are three seconds.
        for (int i = 0; i < times; ++i)
            animator().timerCallback();
    }
};
} // namespace

TEST_F (Animation, switchingOnTwiceNeitherRestartsNorStoresAgain)
{
    processor->setAnimationOn (true);
    auto* first = processor->getAnimator();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE ((bool) processor->getParameterState().state["animOn"]);
    EXPECT_EQ (first->counter, 1) << "the first pick uses counter 1";

    // A text that switching on would never write: had the second call stored its flag again, the
    // text would be gone.
    processor->getParameterState().state.setProperty ("animOn", "left alone", nullptr);
    processor->setAnimationOn (true);
    EXPECT_EQ (processor->getAnimator(), first);
    EXPECT_EQ (first->counter, 1);
    EXPECT_EQ (processor->getParameterState().state["animOn"].toString(), "left alone");

    processor->setAnimationOn (false);
    EXPECT_EQ (processor->getAnimator(), nullptr) << "off, nothing is left to write a parameter";
    EXPECT_FALSE ((bool) processor->getParameterState().state["animOn"]);
}

// The first pick is seeded with 0x9E3779B1 taken as the unsigned 2654435761; with the cabinet
// holding osc1 alone, the first draw is osc1's rate and the second the rate of osc1.coarse, the
// first parameter of all.
TEST_F (Animation, picksAreReproducibleFromAnUnsignedSeed)
{
    rack ({ "osc1" });
    processor->setAnimationOn (true);

    // Read as a signed 32-bit number the same constant would be -1640531535, which seeds a
    // different row of draws.
    juce::Random expected ((juce::int64) 2654435761u);
    // A draw from 0 up to 1 puts the module's rate between 0.03 and 0.12 turns a second. The next
    // line scales that by 0.6 to 1.16 for the single knob. The two draws must stay in this order.
    const float moduleRate = 0.03f + 0.12f * (0.5f + 0.25f) * expected.nextFloat();
    const float coarseRate = (0.6f + 0.8f * (0.5f + 0.2f) * expected.nextFloat()) * moduleRate;

    ASSERT_FALSE (animator().entries.empty());
    EXPECT_EQ (animator().entries[0].parameter->getParameterID(), "osc1.coarse");
    EXPECT_FLOAT_EQ (animator().entries[0].baseRate, coarseRate);
    EXPECT_FLOAT_EQ (animator().entries[0].rate, coarseRate) << "speed 0.5 is a factor of 1";
    EXPECT_FLOAT_EQ (animator().entries[0].depth, 0.3f * 0.35f);

    // Another processor in the same state picks the very same knobs, rates and limits.
    VexlorProcessor twin;
    twin.setCabinetLayout ({ { "osc1", 0 } });
    twin.setAnimationOn (true);
    ASSERT_EQ (twin.getAnimator()->entries.size(), animator().entries.size());
    for (size_t i = 0; i < animator().entries.size(); ++i)
    {
        const auto& a = animator().entries[i];
        const auto& b = twin.getAnimator()->entries[i];
        // The two processors own separate parameter objects, so ids are compared instead of
        // pointers.
        EXPECT_EQ (a.parameter->getParameterID(), b.parameter->getParameterID());
        EXPECT_EQ (std::tie (a.baseRate, a.centre, a.min, a.max, a.phase), std::tie (b.baseRate, b.centre, b.min, b.max, b.phase));
    }

    processor->reRollAnimation();
    EXPECT_EQ (animator().counter, 2);
    EXPECT_NE (animator().entries[0].baseRate, coarseRate) << "a re-roll draws anew";

    processor->refreshAnimation();
    EXPECT_EQ (animator().counter, 2) << "a refresh keeps the seed";

    animator().counter = 0;
    processor->refreshAnimation();
    EXPECT_EQ (animator().counter, 1) << "except before any seed was drawn";
}

TEST_F (Animation, movesOnlyFreeContinuousKnobsOfRackedModules)
{
    // The one key envA brings in the knobs of both envA1 and envA2.
    rack ({ "osc1", "envA" });
    setKnobFree ("envA1.attack", false);
    processor->setAnimationOn (true);

    EXPECT_NE (entry ("osc1.timbre"), nullptr);
    EXPECT_NE (entry ("envA2.decay"), nullptr);
    EXPECT_EQ (entry ("envA1.attack"), nullptr) << "held";
    EXPECT_EQ (entry ("osc1.transpose"), nullptr) << "a whole-number knob";
    EXPECT_EQ (entry ("envA1.mode"), nullptr) << "a choice";
    EXPECT_EQ (entry ("osc2.timbre"), nullptr) << "not racked";
    EXPECT_EQ (entry ("prgA.morph"), nullptr) << "not racked";

    rack ({});
    processor->reRollAnimation();
    EXPECT_TRUE (animator().entries.empty()) << "an empty cabinet moves nothing";
    // Taken after the re-roll, so that only the ticks could make a difference to the whole state.
    const auto before = processor->createStateXml()->toString();
    tick (40);
    EXPECT_EQ (processor->createStateXml()->toString(), before);
}

// osc10's and osc12's ids start with osc1, but their knobs are their own: unracked they stay
// still, racked they move at their own module's rate. With osc1 and osc10 racked the draws run:
// the two module rates, osc1's six continuous knobs, then osc10.coarse.
TEST_F (Animation, aNamesakesKnobsMoveOnlyWithTheirOwnModule)
{
    rack ({ "osc1", "envA" });
    processor->setAnimationOn (true);
    EXPECT_NE (entry ("osc1.coarse"), nullptr);
    EXPECT_EQ (entry ("osc10.coarse"), nullptr);
    EXPECT_EQ (entry ("osc12.timbre"), nullptr);

    // Off and on again makes a new animator, whose first pick uses the first seed once more. That
    // is why the draws below can start from the same constant.
    processor->setAnimationOn (false);
    rack ({ "osc1", "osc10" });
    processor->setAnimationOn (true);

    juce::Random seed ((juce::int64) 2654435761u);
    // Draw 1, osc1's module rate, is skipped. Draw 2 is osc10's, draws 3 to 8 belong to osc1's
    // knobs, and draw 9 is osc10.coarse.
    seed.nextFloat();
    const float osc10Rate = 0.03f + 0.12f * 0.75f * seed.nextFloat();
    for (int draw = 0; draw < 6; ++draw)
        seed.nextFloat();
    const float expected = (0.6f + 0.8f * 0.7f * seed.nextFloat()) * osc10Rate;

    ASSERT_NE (entry ("osc10.coarse"), nullptr);
    EXPECT_FLOAT_EQ (entry ("osc10.coarse")->baseRate, expected);
    EXPECT_EQ (entry ("osc12.timbre"), nullptr);
}

// The sine starts from the current value. At phase 0 it rises, so a knob already at its upper
// limit would sit there for half a turn; starting at pi makes it fall at once. A value outside the
// table's range widens the range just far enough to hold it, as 0.2 does for a lower limit of
// 0.35.
TEST_F (Animation, limitsHoldTheCurrentValueAndAKnobAtTheTopStartsDownward)
{
    struct Case
    {
        const char* id;
        float value, min, max, phase;
    };
    const Case cases[] = {
        { "lpgA1.level", 0.2f, 0.2f, 1.0f, 0.0f },      // extends the table's 0.35
        { "lpgA2.level", 0.6f, 0.35f, 1.0f, 0.0f },
        { "envA1.attack", 0.5f, 0.0f, 0.5f, pi },       // above the table's 0.35: its own top
        { "envA1.decay", 0.05f, 0.05f, 1.0f, 0.0f },
        { "osc1.coarse", 0.5f, 0.15f, 0.85f, 0.0f },
        { "osc1.timbre", 1.0f, 0.0f, 1.0f, pi },
        { "osc1.modindex", 0.0f, 0.0f, 1.0f, 0.0f },
        { "fltA1.q", 0.9f, 0.0f, 0.9f, pi },
        { "shfA.shift", 0.1f, 0.0f, 0.3f, 0.0f },
        { "penA.rate", 0.1f, 0.1f, 1.0f, 0.0f },
        { "penA.density", 1.0f, 0.35f, 1.0f, pi },
        { "mixA.master", 0.5f, 0.35f, 1.0f, 0.0f },
        { "out.lev2", 0.5f, 0.35f, 1.0f, 0.0f },
    };

    rack ({ "osc1", "envA", "lpgA", "fltA", "shfA", "penA", "mixA", "out" });
    // The values have to be in place before switching on, because the pick takes centre, limits
    // and phase from them.
    for (const auto& c : cases)
        setNormalised (c.id, c.value);
    processor->setAnimationOn (true);

    for (const auto& c : cases)
    {
        const auto* knob = entry (c.id);
        ASSERT_NE (knob, nullptr) << c.id;
        EXPECT_NEAR (knob->centre, c.value, 1.0e-5f) << c.id;
        EXPECT_NEAR (knob->min, c.min, 1.0e-5f) << c.id;
        EXPECT_NEAR (knob->max, c.max, 1.0e-5f) << c.id;
        EXPECT_FLOAT_EQ (knob->phase, c.phase) << c.id;
    }

    // The first moves: down from the top, up from the bottom.
    tick (60);
    EXPECT_LT (normalised ("osc1.timbre"), 1.0f);
    EXPECT_GT (normalised ("osc1.modindex"), 0.0f);
}

TEST_F (Animation, knobsSwingOnTheirSineWithinTheirLimits)
{
    // Full amount and speed give wide, quick swings, so that the run below reaches both sides of
    // the centre.
    processor->getParameterState().state.setProperty ("animAmount", 1.0, nullptr);
    processor->getParameterState().state.setProperty ("animSpeed", 1.0, nullptr);
    rack ({ "osc1", "lpgA" });
    processor->setAnimationOn (true);

    const auto* timbre = entry ("osc1.timbre");
    const auto* level = entry ("lpgA1.level");
    ASSERT_TRUE (timbre != nullptr && level != nullptr);

    // Each starts at the opposite end of the range, so the first reading replaces both.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        // The phase wraps at two pi, so the step is measured with a whole turn added: from 6.2 to
        // 0.1 the plain difference is -6.1, and the step comes out as 0.183.
        const float before = timbre->phase;
        tick (1);

        // One tick is a twentieth of a second of the knob's own rate.
        const float step = std::fmod (timbre->phase - before + 2.0f * pi, 2.0f * pi);
        ASSERT_NEAR (step, timbre->rate * 2.0f * pi / 20.0f, 1.0e-4f);
        ASSERT_GE (timbre->phase, 0.0f);
        ASSERT_LE (timbre->phase, 2.0f * pi);

        const float expected = juce::jlimit (timbre->min, timbre->max, timbre->centre + timbre->depth * std::sin (timbre->phase));
        ASSERT_NEAR (normalised ("osc1.timbre"), expected, 0.0016f);
        ASSERT_GE (normalised ("lpgA1.level"), level->min);
        lowest = juce::jmin (lowest, normalised ("osc1.timbre"));
        highest = juce::jmax (highest, normalised ("osc1.timbre"));
    }
    // A depth of zero would pass every check in the loop, so these two show that the knob really
    // travels.
    EXPECT_LT (lowest, timbre->centre - 0.2f);
    EXPECT_GT (highest, timbre->centre + 0.2f);
}

TEST_F (Animation, stillKnobsCostNoWrites)
{
    // With no amount each knob's target stays at its centre, the value it already has, and a tick
    // must not write it again.
    processor->getParameterState().state.setProperty ("animAmount", 0.0, nullptr);
    rack ({ "osc1", "lpgA", "envA" });
    processor->setAnimationOn (true);

    HostWrites writes;
    // Added after switching on, so that only writes made by the ticks are counted.
    processor->addListener (&writes);
    tick (200);
    // The processor outlives the listener, so it has to let go of it before the test returns.
    processor->removeListener (&writes);
    EXPECT_EQ (writes.count, 0);
}

TEST_F (Animation, speedScalesEveryRateAtOnceWithoutANewPick)
{
    rack ({ "osc1", "envA" });
    processor->setAnimationOn (true);
    // Moves the phases away from their starting points; otherwise a phase that was reset could
    // pass for one that was kept.
    tick (7);
    const auto before = animator().entries;

    struct Case
    {
        double speed;
        float factor;
    };
    // Speed 0 slows the rates to about 0.177 of their base and speed 1 raises them to about 5.657.
    // A speed of 4 is held to the factor of 1.
    for (const auto& c : { Case { 0.0, std::pow (2.0f, -2.5f) }, Case { 1.0, std::pow (2.0f, 2.5f) }, Case { 4.0, std::pow (2.0f, 2.5f) } })
    {
        processor->getParameterState().state.setProperty ("animSpeed", c.speed, nullptr);
        processor->applyAnimationSpeed();

        ASSERT_EQ (animator().entries.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
        {
            // Each rate comes from the base rate, not from the rate before it, so repeated changes
            // do not pile up.
            EXPECT_FLOAT_EQ (animator().entries[i].rate, before[i].baseRate * c.factor);
            EXPECT_EQ (animator().entries[i].phase, before[i].phase);
        }
    }
    EXPECT_EQ (animator().counter, 1);
}

TEST_F (Animation, aKnobLetGoJoinsWhileTheOthersKeepTheirPhases)
{
    rack ({ "osc1", "envA" });
    setKnobFree ("osc1.sym", false);
    processor->setAnimationOn (true);
    ASSERT_EQ (entry ("osc1.sym"), nullptr);

    tick (13);
    // A copy, because the refresh below may rebuild the entries that a pointer would lead into.
    const auto modIndex = *entry ("osc1.modindex");
    ASSERT_GT (modIndex.phase, 0.0f);

    // One knob is let go, one is held and one module leaves, and a single refresh has to take in
    // all three.
    setKnobFree ("osc1.sym", true);
    setKnobFree ("osc1.timbre", false);
    rack ({ "osc1" });
    processor->refreshAnimation();

    ASSERT_NE (entry ("osc1.sym"), nullptr);
    EXPECT_EQ (entry ("osc1.sym")->phase, 0.0f) << "a new entry";
    EXPECT_EQ (entry ("osc1.timbre"), nullptr) << "held now";
    EXPECT_EQ (entry ("envA1.decay"), nullptr) << "left the cabinet";
    ASSERT_NE (entry ("osc1.modindex"), nullptr);
    EXPECT_EQ (entry ("osc1.modindex")->phase, modIndex.phase) << "kept as it was";
    EXPECT_EQ (entry ("osc1.modindex")->baseRate, modIndex.baseRate);
}

TEST_F (Animation, aMelodicTransposeKnobTakesWholeUnitsOnly)
{
    // A parameter of its own, on no processor: 48 units over the range from 0 to 1, so a whole
    // unit is 1/48.
    juce::AudioParameterFloat transpose ({ "x.transpose", 1 }, "Transpose", { -24.0f, 24.0f }, 0.0f);

    for (const bool quantise : { true, false })
    {
        AnimatedKnob knob { &transpose, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.3f, quantise };
        bool fractional = false;
        for (int i = 0; i < 40; ++i)
        {
            // The knob returns its new place from 0 to 1 after 0.05 seconds, the length of one
            // tick.
            const float units = transpose.convertFrom0to1 (knob.advance (0.05));
            // One value between whole units is enough. The margin of 0.001 leaves room for float
            // rounding in the conversion.
            fractional = fractional || std::abs (units - std::round (units)) > 1.0e-3f;
        }
        // The run without quantising must meet a fractional value, which proves that the check can
        // see one.
        EXPECT_EQ (fractional, ! quantise);
    }
}
