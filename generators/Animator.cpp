/*
 * Drifts the float parameters of racked modules around the values they had when picked. A pick
 * walks the processor's parameters, seeds its random draws from a counter and fills a list of
 * oscillators; each timer tick then advances them and passes on the values that moved far enough.
 * The speed setting multiplies a stored base rate, so it can change without a new pick. Turning
 * animation on creates the animator and makes the first pick; turning it off destroys it, and
 * re-roll, refresh and speed changes move nothing while none exists.
 */
#include "generators/Animator.h"
#include "generators/ToolOptions.h"
#include "modules/Dsp.h"
#include "panels/HeldKnobs.h"

namespace vexlor::animation
{
float speedFactor (const juce::ValueTree& state)
{
    const float speed = (float) options::read (state, options::animSpeed);
    // A setting of 0.5 gives a factor of 1; 0 gives 2^-2.5, about 0.18, and 1 gives 2^2.5, about
    // 5.7.
    return std::pow (2.0f, (speed - 0.5f) * 5.0f);
}

namespace
{
// The normalised limits a knob's swing keeps to, by the ending of its parameter id.
juce::Range<float> swingLimits (const juce::String& id)
{
    const auto endsWithAny = [&id] (std::initializer_list<const char*> endings)
    {
        return std::any_of (endings.begin(), endings.end(), [&id] (const char* e) { return id.endsWith (e); });
    };

    // Loudness knobs keep some level, envelopes stay snappy, filters stay audible.
    if (id.contains (".lev") || endsWithAny ({ ".level", ".master", ".mix", ".gain" })) return { 0.35f, 1.0f };
    if (endsWithAny ({ ".attack" }))                          return { 0.0f, 0.35f };
    if (endsWithAny ({ ".decay" }))                           return { 0.12f, 1.0f };
    if (endsWithAny ({ ".freq", ".frequency", ".coarse" }))   return { 0.15f, 0.85f };
    if (endsWithAny ({ ".shift" }))                           return { 0.0f, 0.3f };
    if (endsWithAny ({ ".q" }))                               return { 0.0f, 0.8f };
    if (endsWithAny ({ ".morph" }))                           return { 0.0f, 0.7f };
    if (endsWithAny ({ ".rate" }))                            return { 0.15f, 1.0f };
    if (endsWithAny ({ ".density" }))                         return { 0.35f, 1.0f };
    return { 0.0f, 1.0f };
}
} // namespace
} // namespace vexlor::animation

using namespace vexlor;

float AnimatedKnob::advance (double seconds)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    phase += rate * twoPi * (float) seconds;
    // Wrapping keeps the phase small enough for float precision. One subtraction suffices only
    // while a call covers less than a full turn, that is while rate times seconds stays below 1.
    if (phase > twoPi)
        phase -= twoPi;

    float x = centre + depth * std::sin (phase);

    if (quantise)
    {
        // The sine can carry x past the ends of the travel, so it is clamped before conversion.
        // Rounding happens in the parameter's own units: 3.4 semitones show as 3.
        const float units = parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, x));
        x = parameter->convertTo0to1 ((float) dsp::roundHalfAway (units));
    }

    return juce::jlimit (min, max, x);
}

void VexlorProcessor::Animator::pickKnobs (bool keep)
{
    std::map<juce::RangedAudioParameter*, AnimatedKnob> previous;
    if (keep)
        for (const auto& entry : entries)
            previous[entry.parameter] = entry;

    entries.clear();

    // A kept pick reuses its seed. A counter of 0 means nothing has been picked yet, so even a
    // keeping call then moves on to 1.
    if (! (keep && counter != 0))
        ++counter;

    // The seed is the 32-bit product, taken as an unsigned value.
    juce::Random random ((juce::int64) (juce::uint32) ((juce::uint32) counter * 0x9E3779B1u));

    const auto state = processor.getParameterState().state;
    // The random amount lies from 0.15 up to 0.9. It takes a draw only when its option is on, so
    // switching the option shifts every later draw for the same seed.
    const float amount = options::read (state, options::animAmountRandom) ? 0.15f + 0.75f * random.nextFloat()
                                                                          : (float) options::read (state, options::animAmount);
    const float variance = options::read (state, options::animVarianceRandom) ? random.nextFloat()
                                                                              : (float) options::read (state, options::animVariance);
    const bool melodic = options::read (state, options::animMelodic);
    const float speed = animation::speedFactor (state);

    const auto cabinetKeys = processor.getCabinetModuleNames();
    // One base rate per module keeps its knobs at related speeds. With variance 0 it lies between
    // 0.03 and 0.06 Hz, with variance 1 between 0.03 and 0.18 Hz.
    std::map<juce::String, float> moduleRates;
    for (const auto& key : cabinetKeys)
        moduleRates[key] = 0.03f + 0.12f * (variance + 0.25f) * random.nextFloat();

    for (auto* p : processor.getParameters())
    {
        // Only continuous knobs swing.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (dynamic_cast<juce::AudioParameterFloat*> (p) == nullptr)
            continue;

        // A knob moves with the racked module that owns it: osc12's knobs stay still while only
        // osc1 is racked.
        const auto id = parameter->getParameterID();
        const auto module = processor.owningModuleAmong (id, cabinetKeys);
        if (module.isEmpty() || ! isKnobFree (id))
            continue;

        // A kept knob continues with its old centre, phase and rate, and takes no draw, so the
        // rates of newly added knobs depend on how many fresh ones come before them.
        if (const auto kept = previous.find (parameter); kept != previous.end())
        {
            entries.push_back (kept->second);
            continue;
        }

        AnimatedKnob knob;
        knob.parameter = parameter;
        knob.centre = parameter->getValue();
        knob.depth = 0.3f * amount;
        knob.baseRate = (0.6f + 0.8f * (variance + 0.2f) * random.nextFloat()) * moduleRates[module];
        knob.rate = knob.baseRate * speed;

        // The limits always hold the current value; a knob at the top starts by moving down.
        const auto limits = animation::swingLimits (id);
        // A ".freq" knob at 0.9 gets 0.9 as its upper limit instead of 0.85, so the first tick
        // does not pull it down to the usual limit.
        knob.min = juce::jmin (knob.centre, limits.getStart());
        knob.max = juce::jmax (knob.centre, limits.getEnd());
        knob.phase = knob.centre >= knob.max - 0.0001f ? juce::MathConstants<float>::pi : 0.0f;
        knob.quantise = melodic && id.endsWith (".transpose");

        entries.push_back (knob);
    }
}

void VexlorProcessor::Animator::applySpeed()
{
    const float speed = animation::speedFactor (processor.getParameterState().state);
    for (auto& entry : entries)
        entry.rate = entry.baseRate * speed;
}

void VexlorProcessor::Animator::timerCallback()
{
    const PatchEdit patchEdit (processor);
    for (auto& entry : entries)
    {
        if (entry.parameter == nullptr)
            continue;

        // The phase advances even when no value is sent. The comparison is with the parameter's
        // present value, so small movements add up until they pass the threshold.
        const float value = entry.advance (1.0 / ticksPerSecond);

        // A knob that barely moves costs no notification.
        if (std::abs (entry.parameter->getValue() - value) > 0.0015f)
            entry.parameter->setValueNotifyingHost (value);
    }
}

//==============================================================================
void VexlorProcessor::setAnimationOn (bool on)
{
    const PatchEdit patchEdit (*this);
    if (on == isAnimationOn())
        return;

    if (on)
    {
        // A new animator counts from 0, so the first pick after switching on always uses seed
        // number 1.
        animator = std::make_unique<Animator> (*this);
        animator->startTimerHz (Animator::ticksPerSecond);
        animator->pickKnobs (false);
    }
    else
    {
        animator.reset();
    }

    parameters.state.setProperty ("animOn", on, nullptr);
}

void VexlorProcessor::reRollAnimation()
{
    const PatchEdit patchEdit (*this);
    if (animator != nullptr)
        animator->pickKnobs (false);
}

// Knobs still racked and free keep swinging without a jump, the others drop out, and newly
// available ones join.
void VexlorProcessor::refreshAnimation()
{
    const PatchEdit patchEdit (*this);
    if (animator != nullptr)
        animator->pickKnobs (true);
}

void VexlorProcessor::applyAnimationSpeed()
{
    const PatchEdit patchEdit (*this);
    if (animator != nullptr)
        animator->applySpeed();
}
