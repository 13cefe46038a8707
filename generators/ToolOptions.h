#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The options of the dice tools (RANDOM, REPATCH, REKNOB) and of the animator as the state tree
// stores them. They travel with patch files and host state, so every amount is read back into the
// range its option offers: a stored value that is not a finite number reads as the default.
namespace vexlor::options
{
struct Switch
{
    const char* key;
    bool fallback;
};

struct Amount
{
    const char* key;
    double fallback, lowest, highest;
};

bool read (const juce::ValueTree& state, const Switch& option);
double read (const juce::ValueTree& state, const Amount& option);

// RANDOM: fresh patches.
inline constexpr Switch randomMidi { "randomMidi", true };
inline constexpr Switch randReverb { "randReverb", true };
inline constexpr Switch randDelay { "randDelay", true };
inline constexpr Switch randCaseVary { "randCaseVary", false };
inline constexpr Switch randCaseSize { "randCaseSize", false };
inline constexpr Amount randPatchMin { "randPatchMin", 0.12, 0.05, 1.0 };
inline constexpr Amount randPatchMax { "randPatchMax", 1.0, 0.05, 1.0 };
inline constexpr Amount randCaseMin { "randCaseMin", 0.55, 0.3, 1.0 };
inline constexpr Amount randCaseMax { "randCaseMax", 1.0, 0.3, 1.0 };
inline constexpr Amount randKnobVar { "randKnobVar", 0.3, 0.0, 1.0 };
inline constexpr Amount randStack { "randStack", 0.2, 0.0, 1.0 };

// REPATCH: new cables for the modules in the cabinet.
inline constexpr Switch rpUseAnimLocks { "rpUseAnimLocks", false };
inline constexpr Switch rpReverb { "rpReverb", true };
inline constexpr Switch rpDelay { "rpDelay", true };
inline constexpr Switch rpMidi { "rpMidi", true };
inline constexpr Switch rpAllOsc { "rpAllOsc", false };
inline constexpr Switch rpAllModules { "rpAllModules", false };
inline constexpr Switch rpMelodicRandom { "rpMelodicRandom", false };
inline constexpr Switch rpDensityRandom { "rpDensityRandom", false };
inline constexpr Switch rpReorder { "rpReorder", false };
inline constexpr Switch rpFlowOrder { "rpFlowOrder", false };
inline constexpr Amount rpMelodic { "rpMelodic", 0.7, 0.0, 1.0 };
inline constexpr Amount rpDensity { "rpDensity", 0.6, 0.0, 1.0 };
inline constexpr Amount rpKnobVar { "rpKnobVar", 0.25, 0.0, 1.0 };
inline constexpr Amount rpStack { "rpStack", 0.45, 0.0, 1.0 };

// The knob animator.
inline constexpr Amount animSpeed { "animSpeed", 0.5, 0.0, 1.0 };
inline constexpr Amount animAmount { "animAmount", 0.35, 0.0, 1.0 };
inline constexpr Amount animVariance { "animVariance", 0.5, 0.0, 1.0 };
inline constexpr Switch animAmountRandom { "animAmountRandom", false };
inline constexpr Switch animVarianceRandom { "animVarianceRandom", false };
inline constexpr Switch animMelodic { "animMelodic", true };

// REKNOB: new knob settings.
inline constexpr Switch rkUseAnimLocks { "rkUseAnimLocks", false };
inline constexpr Switch rkMelodic { "rkMelodic", true };
inline constexpr Amount rkAmount { "rkAmount", 0.45, 0.05, 1.0 };
} // namespace vexlor::options
