/*
 * Holds the built-in settings for each module type and looks them up by type code. One function
 * fills a map from code to an ordered list of named presets, each a set of parameter-id endings
 * with values. The lookup builds that map once, on its first call, and hands out references into
 * it; nothing changes the map afterwards, so they stay valid while the program runs. Applying a
 * preset is left to the caller.
 */
#include "generators/ModulePresets.h"

#include <map>

// The factory module presets: 97 presets in 17 lists. Values are in the parameters' own units, a
// choice as its index and a switch as 0 or 1.
namespace vexlor
{
namespace
{
using PresetLists = std::map<juce::String, std::vector<ModulePreset>>;

// Names keep their dot: ".timbre" stands alone, while "1.mode" or "A.steps" begins with a
// section's number or letter. The values are not normalised, so they cannot be compared with the 0
// to 1 limits used for animation and randomising. Assigning a code a second time would replace its
// earlier list.
PresetLists makeFactoryPresets()
{
    PresetLists lists;

    // Presets with a non-zero ".moddest" also give ".modindex" and ".modfreq"; those that set it
    // to 0 leave both out. Metallic FM and Slow Vibrato share destination 1 and differ mainly in
    // frequency, 430 against 5.5.
    lists["osc"] = {
        { "Pure Sine",    { { ".timbre", 0.3f }, { ".sym", 5 }, { ".order", 0 }, { ".moddest", 0 } } },
        { "Soft Fold",    { { ".timbre", 3 }, { ".sym", 5 }, { ".order", 0 }, { ".moddest", 0 } } },
        { "Deep Fold",    { { ".timbre", 7.5f }, { ".sym", 6.5f }, { ".order", 1 }, { ".moddest", 0 } } },
        { "Metallic FM",  { { ".timbre", 2.5f }, { ".moddest", 1 }, { ".modindex", 5 }, { ".modfreq", 430 } } },
        { "Bell",         { { ".timbre", 3 }, { ".moddest", 3 }, { ".modindex", 6 }, { ".modfreq", 780 } } },
        { "Slow Vibrato", { { ".timbre", 2 }, { ".moddest", 1 }, { ".modindex", 1.2f }, { ".modfreq", 5.5f } } },
        { "Timbre Sweep", { { ".timbre", 4 }, { ".moddest", 2 }, { ".modindex", 6 }, { ".modfreq", 0.35f } } },
        { "Sub Bass",     { { ".transpose", -12 }, { ".timbre", 5 }, { ".sym", 6 }, { ".order", 1 } } },
    };

    // Only the first and last presets cover all four sections; the others name section 1 alone. In
    // Staggered Quad each section's attack equals its decay, and the times 1, 1.7, 2.6 and 4.1
    // keep the sections from matching.
    lists["env"] = {
        { "Pluck (all)",    { { "1.mode", 0 }, { "1.attack", 0.001f }, { "1.decay", 0.15f },
                              { "2.mode", 0 }, { "2.attack", 0.001f }, { "2.decay", 0.15f },
                              { "3.mode", 0 }, { "3.attack", 0.001f }, { "3.decay", 0.15f },
                              { "4.mode", 0 }, { "4.attack", 0.001f }, { "4.decay", 0.15f } } },
        { "Percussive",     { { "1.mode", 0 }, { "1.attack", 0.0008f }, { "1.decay", 0.07f } } },
        { "Organ Sustain",  { { "1.mode", 1 }, { "1.attack", 0.01f }, { "1.decay", 0.25f } } },
        { "Slow Swell",     { { "1.mode", 1 }, { "1.attack", 1.6f }, { "1.decay", 2.4f } } },
        { "LFO Slow",       { { "1.mode", 2 }, { "1.attack", 2.5f }, { "1.decay", 2.5f } } },
        { "LFO Fast",       { { "1.mode", 2 }, { "1.attack", 0.08f }, { "1.decay", 0.08f } } },
        { "Staggered Quad", { { "1.mode", 2 }, { "1.attack", 1 }, { "1.decay", 1 },
                              { "2.mode", 2 }, { "2.attack", 1.7f }, { "2.decay", 1.7f },
                              { "3.mode", 2 }, { "3.attack", 2.6f }, { "3.decay", 2.6f },
                              { "4.mode", 2 }, { "4.attack", 4.1f }, { "4.decay", 4.1f } } },
    };

    // Where a level is given, the mode is 1, and the level separates the presets: 0, 4 or 8. VCA
    // Only and Filter Only set the mode of all four sections and hold no level.
    lists["lpg"] = {
        { "Struck (all)", { { "1.mode", 1 }, { "1.level", 0 }, { "2.mode", 1 }, { "2.level", 0 },
                            { "3.mode", 1 }, { "3.level", 0 }, { "4.mode", 1 }, { "4.level", 0 } } },
        { "VCA Only",     { { "1.mode", 0 }, { "2.mode", 0 }, { "3.mode", 0 }, { "4.mode", 0 } } },
        { "Filter Only",  { { "1.mode", 2 }, { "2.mode", 2 }, { "3.mode", 2 }, { "4.mode", 2 } } },
        { "Half Open",    { { "1.mode", 1 }, { "1.level", 4 } } },
        { "Drone Open",   { { "1.mode", 1 }, { "1.level", 8 }, { "2.mode", 1 }, { "2.level", 8 } } },
    };

    // Three-Band spreads sections 1 to 3 over morph 0, 5 and 10 at frequencies 300, 1200 and 4000,
    // with no ".q". The other presets name section 1 only.
    lists["flt"] = {
        { "Lowpass Warm",   { { "1.morph", 0 }, { "1.freq", 700 }, { "1.q", 3 } } },
        { "Bandpass Vocal", { { "1.morph", 5 }, { "1.freq", 1100 }, { "1.q", 7 } } },
        { "Highpass Air",   { { "1.morph", 10 }, { "1.freq", 2600 }, { "1.q", 2 } } },
        { "Resonant Sweep", { { "1.morph", 3 }, { "1.freq", 400 }, { "1.q", 8.5f } } },
        { "Three-Band",     { { "1.morph", 0 }, { "1.freq", 300 }, { "2.morph", 5 }, { "2.freq", 1200 },
                              { "3.morph", 10 }, { "3.freq", 4000 } } },
    };

    // ".sync" decides which times a preset gives: with 0 it holds ".timeA" and perhaps ".timeB",
    // with 1 it holds ".divA" and ".divB". Keep the pairs together when adding one. Dub Infinite's
    // feedback of 1.02 needs a parameter range that reaches past 1.
    lists["dly"] = {
        { "Slapback",      { { ".sync", 0 }, { ".timeA", 0.09f }, { ".timeB", 0.12f }, { ".fb", 0.15f }, { ".pingpong", 0 } } },
        { "Dotted Eighth", { { ".sync", 1 }, { ".divA", 7 }, { ".divB", 5 }, { ".fb", 0.45f } } },
        { "Ping-Pong 1/8", { { ".sync", 1 }, { ".divA", 8 }, { ".divB", 8 }, { ".fb", 0.55f }, { ".pingpong", 1 } } },
        { "Triplet Wash",  { { ".sync", 1 }, { ".divA", 9 }, { ".divB", 6 }, { ".fb", 0.6f }, { ".damp", 4000 } } },
        { "Tape Warble",   { { ".sync", 0 }, { ".timeA", 0.38f }, { ".fb", 0.5f }, { ".modrate", 0.7f }, { ".moddepth", 4.5f },
                             { ".damp", 3500 } } },
        { "Dub Infinite",  { { ".sync", 1 }, { ".divA", 5 }, { ".divB", 5 }, { ".fb", 1.02f }, { ".damp", 2600 }, { ".pingpong", 1 } } },
    };

    // Every preset gives decay, size and damping; the other knobs appear only in some. From Small
    // Room to Infinite Space the decay rises from 0.8 to 18 while ".damp" falls from 7000 to 2600.
    // Infinite Space still has a finite decay value.
    lists["rev"] = {
        { "Small Room",     { { ".decay", 0.8f }, { ".size", 0.6f }, { ".pre", 0.005f }, { ".damp", 7000 } } },
        { "Concert Hall",   { { ".decay", 3.2f }, { ".size", 1.15f }, { ".pre", 0.03f }, { ".damp", 5000 } } },
        { "Cathedral",      { { ".decay", 8 }, { ".size", 1.4f }, { ".pre", 0.06f }, { ".damp", 3400 } } },
        { "Infinite Space", { { ".decay", 18 }, { ".size", 1.5f }, { ".damp", 2600 }, { ".mod", 0.5f } } },
        { "Bright Plate",   { { ".decay", 2.4f }, { ".size", 0.85f }, { ".damp", 12000 }, { ".diff", 0.65f } } },
        { "Dark Chamber",   { { ".decay", 5 }, { ".size", 1.1f }, { ".damp", 1800 } } },
    };

    // Sparse Highs and Sparse Lows mirror each other around a skew of 5, at 8.5 and 1.5, with the
    // same ".rate1". The other four presets hold the skew at 5.
    lists["sou"] = {
        { "Slow Drift",   { { ".rate1", 0.15f }, { ".rate2", 0.09f }, { ".skew", 5 } } },
        { "Nervous",      { { ".rate1", 8 }, { ".rate2", 12 }, { ".skew", 5 } } },
        { "Coin Toss",    { { ".n", 1 }, { ".skew", 5 } } },
        { "Octave Steps", { { ".n", 4 }, { ".skew", 5 } } },
        { "Sparse Highs", { { ".skew", 8.5f }, { ".rate1", 1 } } },
        { "Sparse Lows",  { { ".skew", 1.5f }, { ".rate1", 1 } } },
    };

    // Every preset here sets ".run" to 1. ".divA" and ".divB" take fractions such as 4.5, unlike
    // the whole numbers the delay list stores under the same names.
    lists["pen"] = {
        { "Straight 1/8",   { { ".rate", 4 }, { ".swing", 0 }, { ".density", 10 }, { ".set", 0 }, { ".run", 1 } } },
        { "Swung",          { { ".rate", 3.4f }, { ".swing", 7 }, { ".density", 10 }, { ".run", 1 } } },
        { "Prime Dividers", { { ".set", 3 }, { ".divA", 2 }, { ".divB", 4.5f }, { ".run", 1 } } },
        { "Fibonacci",      { { ".set", 5 }, { ".divA", 2.5f }, { ".divB", 5.5f }, { ".run", 1 } } },
        { "Thinned Tock",   { { ".density", 4 }, { ".rate", 6 }, { ".run", 1 } } },
        { "Ratchet Chaos",  { { ".rule", 3 }, { ".limit", 6 }, { ".rate", 3 }, { ".run", 1 } } },
    };

    // Each preset assigns a type to all four sections. LFO Bank gives them the same type, 4, so
    // only ".k1" at 2, 4, 6 and 8 tells them apart.
    lists["mm"] = {
        { "Utility Set",      { { "1.type", 0 }, { "2.type", 1 }, { "3.type", 3 }, { "4.type", 4 } } },
        { "Four Attenuators", { { "1.type", 0 }, { "2.type", 0 }, { "3.type", 0 }, { "4.type", 0 } } },
        { "Dual Slew + VCA",  { { "1.type", 1 }, { "2.type", 1 }, { "3.type", 3 }, { "4.type", 3 } } },
        { "LFO Bank",         { { "1.type", 4 }, { "1.k1", 2 }, { "2.type", 4 }, { "2.k1", 4 },
                                { "3.type", 4 }, { "3.k1", 6 }, { "4.type", 4 }, { "4.k1", 8 } } },
        { "Envelope Pair",    { { "1.type", 2 }, { "2.type", 2 }, { "3.type", 3 }, { "4.type", 3 } } },
    };

    // Roots 0 and 9 go with scales 2 and 11 here and in the "seq" list below, so a change to the
    // numbering of scales has to be carried through both.
    lists["rot"] = {
        { "Minor Circle", { { ".root", 0 }, { ".scale", 2 }, { ".steps", 8 }, { ".quant", 1 }, { ".run", 1 } } },
        { "Pentatonic",   { { ".root", 9 }, { ".scale", 11 }, { ".steps", 10 }, { ".quant", 1 }, { ".run", 1 } } },
        { "Whole Tone",   { { ".root", 0 }, { ".scale", 13 }, { ".steps", 12 }, { ".quant", 1 }, { ".run", 1 } } },
        { "Glide Wheel",  { { ".glide", 0.12f }, { ".rate", 1.6f }, { ".run", 1 } } },
        { "Fast Twelve",  { { ".rate", 8 }, { ".steps", 12 }, { ".run", 1 } } },
    };

    // The letter picks one of two sequences, and most presets touch only A. In the polyrhythm both
    // run at rate 4 with 8 and 6 steps, so they line up again after 24 steps: three rounds of A
    // and four of B.
    lists["seq"] = {
        { "A: 8 Minor",      { { "A.root", 0 }, { "A.scale", 2 }, { "A.steps", 8 }, { "A.quant", 1 }, { "A.run", 1 } } },
        { "A: 16 Pent",      { { "A.root", 9 }, { "A.scale", 11 }, { "A.steps", 16 }, { "A.quant", 1 }, { "A.run", 1 } } },
        { "A: Glide Line",   { { "A.glide", 0.1f }, { "A.rate", 2.2f }, { "A.run", 1 } } },
        { "A+B Polyrhythm",  { { "A.steps", 8 }, { "A.rate", 4 }, { "A.run", 1 }, { "B.steps", 6 }, { "B.rate", 4 }, { "B.run", 1 } } },
        { "Free (no quant)", { { "A.quant", 0 }, { "B.quant", 0 } } },
    };

    // The two tilt presets differ only in ".tilt", 9 and 1, equally far from the 5 that Flat uses,
    // and hold no band levels. Comb alternates its eight bands between 10 and 0.
    lists["spc"] = {
        { "Flat",           { { ".b1", 6 }, { ".b2", 6 }, { ".b3", 6 }, { ".b4", 6 }, { ".b5", 6 }, { ".b6", 6 }, { ".b7", 6 },
                              { ".b8", 6 }, { ".tilt", 5 }, { ".response", 0 } } },
        { "Vocal Formant",  { { ".b1", 2 }, { ".b2", 9 }, { ".b3", 3 }, { ".b4", 8 }, { ".b5", 4 }, { ".b6", 2 }, { ".b7", 1 },
                              { ".b8", 1 }, { ".q", 7.5f } } },
        { "Bright Tilt",    { { ".tilt", 9 }, { ".q", 4 } } },
        { "Dark Tilt",      { { ".tilt", 1 }, { ".q", 4 } } },
        { "Vocoder Follow", { { ".response", 6.5f }, { ".q", 8 } } },
        { "Comb",           { { ".b1", 10 }, { ".b2", 0 }, { ".b3", 10 }, { ".b4", 0 }, { ".b5", 10 }, { ".b6", 0 }, { ".b7", 10 },
                              { ".b8", 0 }, { ".q", 9 } } },
    };

    // Static Corners sets the angles 2.5 apart, from 1.2 to 8.7, and gives every section a rate of
    // 0. Counter Spin pairs sections of equal rate, 1 with 2 and 3 with 4, and sets ".dir" to 1 on
    // the second of each pair.
    lists["rtr"] = {
        { "Static Corners", { { "1.angle", 1.2f }, { "1.radius", 9 }, { "1.rate", 0 }, { "2.angle", 3.7f }, { "2.radius", 9 },
                              { "2.rate", 0 }, { "3.angle", 6.2f }, { "3.radius", 9 }, { "3.rate", 0 }, { "4.angle", 8.7f },
                              { "4.radius", 9 }, { "4.rate", 0 } } },
        { "Slow Orbit",     { { "1.rate", 0.08f }, { "2.rate", 0.11f }, { "3.rate", 0.06f }, { "4.rate", 0.09f },
                              { "1.radius", 8 }, { "2.radius", 8 }, { "3.radius", 8 }, { "4.radius", 8 } } },
        { "Counter Spin",   { { "1.rate", 0.3f }, { "2.rate", 0.3f }, { "2.dir", 1 }, { "3.rate", 0.5f }, { "4.rate", 0.5f },
                              { "4.dir", 1 } } },
        { "Centred Mono",   { { "1.radius", 0 }, { "2.radius", 0 }, { "3.radius", 0 }, { "4.radius", 0 } } },
        { "Fast Rotor",     { { "1.rate", 2.5f }, { "1.radius", 10 } } },
    };

    // Spread Wide places channels in opposite pairs, at 1, 0.5 and 0.2 from the centre, so the
    // pans add up to 0. Preamp Boost raises ".gain" to 7 but holds channel 1 at 4, below Unity's
    // 6.
    lists["mix"] = {
        { "Unity",        { { "1.level", 6 }, { "2.level", 6 }, { "3.level", 6 }, { "4.level", 6 }, { "5.level", 6 },
                            { "6.level", 6 }, { ".master", 7 }, { ".gain", 0 } } },
        { "Spread Wide",  { { "1.pan", -1 }, { "2.pan", 1 }, { "3.pan", -0.5f }, { "4.pan", 0.5f }, { "5.pan", -0.2f },
                            { "6.pan", 0.2f } } },
        { "Mono Sum",     { { "1.pan", 0 }, { "2.pan", 0 }, { "3.pan", 0 }, { "4.pan", 0 }, { "5.pan", 0 }, { "6.pan", 0 } } },
        { "Preamp Boost", { { ".gain", 7 }, { "1.level", 4 } } },
    };

    // Direct is the only preset to give both knobs, and its zeros cancel what the other four set.
    // Transpositions are in semitones: 12 is an octave and 7 a fifth.
    lists["kbd"] = {
        { "Direct",       { { ".glide", 0 }, { ".transpose", 0 } } },
        { "Legato Glide", { { ".glide", 0.12f } } },
        { "Octave Up",    { { ".transpose", 12 } } },
        { "Octave Down",  { { ".transpose", -12 } } },
        { "Fifth Up",     { { ".transpose", 7 } } },
    };

    // As with "osc", a non-zero ".moddest" comes with its index and frequency. Clean PD alone sets
    // it to 0; Pinched, 8-Bit, Broken Console and Sub Grit hold no value for it.
    lists["tws"] = {
        { "Clean PD",       { { ".twist", 2 }, { ".crush", 0 }, { ".moddest", 0 } } },
        { "Pinched",        { { ".twist", 7.5f }, { ".crush", 0 } } },
        { "8-Bit",          { { ".twist", 3 }, { ".crush", 6 } } },
        { "Broken Console", { { ".twist", 8 }, { ".crush", 8.5f } } },
        { "Twist LFO",      { { ".moddest", 2 }, { ".modindex", 5 }, { ".modfreq", 0.6f }, { ".twist", 4 } } },
        { "Crush FM",       { { ".moddest", 3 }, { ".modindex", 7 }, { ".modfreq", 120 }, { ".crush", 4 } } },
        { "Sub Grit",       { { ".transpose", -12 }, { ".twist", 6 }, { ".crush", 3 } } },
    };

    // Every preset gives both knobs. The shifts run from 0.4 to 3200, a ratio of 8000, and the mix
    // is 10 except in Subtle Detune and Thin Chorus, at 6 and 4.
    lists["shf"] = {
        { "Subtle Detune", { { ".shift", 2 }, { ".mix", 6 } } },
        { "Barberpole",    { { ".shift", 0.4f }, { ".mix", 10 } } },
        { "Bell Metal",    { { ".shift", 170 }, { ".mix", 10 } } },
        { "Inharmonic",    { { ".shift", 730 }, { ".mix", 10 } } },
        { "Extreme",       { { ".shift", 3200 }, { ".mix", 10 } } },
        { "Thin Chorus",   { { ".shift", 5.5f }, { ".mix", 4 } } },
    };

    return lists;
}
} // namespace

const std::vector<ModulePreset>& modulePresets (const juce::String& typeCode)
{
    // A static local is initialised once even if several threads make the first call together. The
    // empty list beside it gives unknown codes something lasting to refer to.
    static const PresetLists lists = makeFactoryPresets();
    static const std::vector<ModulePreset> none;

    // The match is exact, so "osc" finds a list while a module key such as "osc1" gets the empty
    // one. find is used because operator[] would insert and cannot be called on a const map.
    const auto found = lists.find (typeCode);
    return found != lists.end() ? found->second : none;
}
} // namespace vexlor
