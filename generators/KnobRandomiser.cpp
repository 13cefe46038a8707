/*
 * Gives the knobs of chosen modules new values from one seeded generator. Each float parameter is
 * filtered by owner, held ids and, in melodic mode, form counts; the rest get a target that is
 * clipped to a window found from the id before it is set. The processor's entry point reads the
 * options and held ids from the patch state, runs this pass and records the result there. A seed
 * therefore repeats a result only with the same starting values, options, racked modules and held
 * knobs.
 */
#include "generators/KnobRandomiser.h"

#include "engine/VexlorProcessor.h"
#include "generators/ToolOptions.h"

namespace vexlor
{
namespace
{
// Zero stands twice, so it comes up in two draws of ten. The draw below uses a literal 10, which
// has to match the length of this list.
constexpr int consonantSemitones[] = { -12, -7, -5, 0, 0, 3, 4, 5, 7, 12 };

// The knob travel a re-rolled knob may land in, by its id; the first matching rule wins.
struct SafeWindow
{
    float lowest = 0.0f, highest = 1.0f;
};

SafeWindow safeWindowFor (const juce::String& id)
{
    struct Rule
    {
        const char* text;
        bool contains; // else: the id ends with the text
        SafeWindow window;
    };

    static const Rule rules[] = {
        { ".level", false, { 0.35f, 1.0f } }, { ".lev", true, { 0.35f, 1.0f } },      { ".master", false, { 0.35f, 1.0f } },
        { ".mix", false, { 0.35f, 1.0f } },   { ".gain", false, { 0.35f, 1.0f } },    { ".attack", false, { 0.0f, 0.35f } },
        { ".decay", false, { 0.12f, 1.0f } }, { ".freq", false, { 0.15f, 0.85f } },   { ".frequency", false, { 0.15f, 0.85f } },
        { ".coarse", false, { 0.15f, 0.85f } }, { ".shift", false, { 0.0f, 0.3f } },  { ".q", false, { 0.0f, 0.8f } },
        { ".morph", false, { 0.0f, 0.7f } },  { ".rate", false, { 0.15f, 1.0f } },    { ".density", false, { 0.35f, 1.0f } },
    };

    for (const auto& rule : rules)
        if (rule.contains ? id.contains (rule.text) : id.endsWith (rule.text))
            return rule.window;

    // An id that matches no rule may use its whole travel.
    return {};
}

// The sequencers' stage values: ".s" and the stage's number ("seqA.s1", "rotA.s12").
bool isStepValue (const juce::String& id)
{
    const auto suffix = id.fromLastOccurrenceOf (".", false, false);
    // "seqA.s12" passes because "12" is all digits; "seqA.steps" fails on "teps", and a bare ".s"
    // fails on its length.
    return suffix.length() > 1 && suffix[0] == 's' && suffix.substring (1).containsOnly ("0123456789");
}

// A sequence's stage count and the program computer's slot count give a patch its form: melodic
// variation keeps them as the patch set them, so a fresh sequence keeps the 4 to 16 stages it drew.
bool isFormCount (const juce::String& id)
{
    return id.endsWith (".steps") || id.endsWith (".slots");
}
} // namespace

void randomiseKnobs (VexlorProcessor& processor, juce::Random& random, const juce::StringArray& keys,
                     float amount, bool melodic, const HeldKnobSet& held)
{
    // Written as a negation so that a NaN amount also leaves the knobs alone.
    if (! (amount > 0.0f))
        return;

    for (auto* p : processor.getParameters())
    {
        auto* knob = dynamic_cast<juce::AudioParameterFloat*> (p);
        if (knob == nullptr)
            continue;

        const auto id = knob->getParameterID();
        if (processor.owningModuleAmong (id, keys).isEmpty() || held.count (id) != 0)
            continue;

        if (melodic && isFormCount (id))
            continue;

        float target = 0.0f;

        if (melodic && id.endsWith (".transpose"))
        {
            const int semitones = consonantSemitones[random.nextInt (10)];
            target = knob->convertTo0to1 ((float) semitones);
        }
        else if (melodic && isStepValue (id))
        {
            // Picks the middle of one of 15 equal cells: a draw of 0 gives about 0.033, 7 gives
            // 0.5 and 14 gives about 0.967.
            target = ((float) random.nextInt (15) + 0.5f) / 15.0f;
        }
        else
        {
            target = p->getValue() + (2.0f * random.nextFloat() - 1.0f) * amount;
        }

        const auto window = safeWindowFor (id);
        // The window applies to the result, not the move: an attack knob at 0.9 with an amount of
        // 0.1 always lands on 0.35.
        knob->setValueNotifyingHost (target < window.lowest ? window.lowest : juce::jmin (window.highest, target));
    }
}

HeldKnobSet heldKnobsFromSettings (const juce::ValueTree& state, bool useHeldKnobs)
{
    return useHeldKnobs ? heldKnobsFromString (state.getProperty ("knobHeld").toString()) : HeldKnobSet();
}
} // namespace vexlor

juce::String VexlorProcessor::reknob (int seed)
{
    const vexlor::OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    juce::Random random ((juce::int64) seed);
    const auto& state = parameters.state;

    const auto held = vexlor::heldKnobsFromSettings (state, vexlor::options::read (state, vexlor::options::rkUseAnimLocks));
    vexlor::randomiseKnobs (*this, random, getCabinetModuleNames(), (float) vexlor::options::read (state, vexlor::options::rkAmount),
                            vexlor::options::read (state, vexlor::options::rkMelodic), held);

    const auto name = state.getProperty ("patchName").toString();
    parameters.state.setProperty ("patchIdea", "reknobbed", nullptr);
    notifyCablesChanged();
    return name;
}
