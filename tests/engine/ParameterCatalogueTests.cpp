/*
 * Pins down the parameter list that a host sees: how many parameters there are, their order, ids,
 * names, kinds, ranges, defaults and choice texts. One ParameterHost serves the whole suite, and
 * the tests reach its parameters either by id or by host index. Hand-written tables hold the
 * expected values, so a change to the catalogue has to be repeated here on purpose. The last test
 * leaves the host aside and checks the shared tables whose rows some of the choice lists name.
 */
#include "engine/ParameterCatalogue.h"
#include "modules/SharedTables.h"
#include "support/ModuleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Builds the host once for the suite instead of once per test, as it holds thousands of
// parameters. Values written by one test are therefore still there in the next, so a test that
// reads a current value first sets it, as the two tests of defaults do.
class ParameterCatalogue : public testing::Test
{
protected:
    static void SetUpTestSuite() { host = std::make_unique<vexlor::test::ParameterHost>(); }
    static void TearDownTestSuite() { host.reset(); }

    // Throws for an unknown id, so that a mistyped row fails its own test with the id in the
    // message and the callers can use the reference without a null check.
    static juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* found = host->state.getParameter (id);
        if (found == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *found;
    }

    // The index must lie within the host's list and name a ranged parameter, since the cast's
    // result is dereferenced directly.
    static juce::RangedAudioParameter& parameterAt (int hostIndex)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (host->getParameters()[hostIndex]);
    }

    static inline std::unique_ptr<vexlor::test::ParameterHost> host;
};

enum class Kind { Float, Int, Choice, Bool };

// Tells the kind from the parameter's dynamic type. Float is what remains when the other three
// casts fail, so the result Float means "none of the others". The three classes don't derive from
// one another, so the order of the casts doesn't matter.
Kind kindOf (juce::RangedAudioParameter& p)
{
    if (dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr)
        return Kind::Int;
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        return Kind::Choice;
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return Kind::Bool;
    return Kind::Float;
}

// One expected parameter. The rows are samples, taken largely at the edges of blocks, where a
// block of the wrong size first shows: with 10 parameters for each osc, osc24.fine falls at 23 *
// 10 + 1 = 231.
struct Entry
{
    int hostIndex;
    const char* id;
    const char* name;
    Kind kind;
    float defaultValue; // real units; a choice's index, a bool's 0 or 1
};

// Host indices are counted by hand from the block sizes, so a row out of order shifts them.
const Entry sampledEntries[] = {
    { 0, "osc1.coarse", "Waveform Reactor A Frequency", Kind::Float, 261.63f },
    { 2, "osc1.transpose", "Waveform Reactor A Transpose", Kind::Int, 0.0f },
    { 5, "osc1.order", "Waveform Reactor A Order", Kind::Choice, 0.0f },
    { 231, "osc24.fine", "Waveform Reactor X Fine", Kind::Float, 0.0f },
    { 240, "envA1.attack", "Thruster Array A1 Attack", Kind::Float, 0.003f },
    { 242, "envA1.mode", "Thruster Array A1 Mode", Kind::Choice, 1.0f },
    { 256, "envB2.decay", "Thruster Array B2 Decay", Kind::Float, 0.35f },
    { 528, "lpgA1.level", "Iris Gate A1 Level", Kind::Float, 0.0f },
    { 535, "lpgA4.mode", "Iris Gate A4 Mode", Kind::Choice, 1.0f },
    { 720, "dlyA.timeA", "Time Rift A Time A", Kind::Float, 0.36f },
    { 722, "dlyA.fb", "Time Rift A Feedback", Kind::Float, 0.45f },
    { 728, "dlyA.sync", "Time Rift A Tempo Sync", Kind::Bool, 0.0f },
    { 731, "dlyA.divA", "Time Rift A Division A", Kind::Choice, 8.0f },
    { 1031, "dlyX.divB", "Time Rift X Division B", Kind::Choice, 5.0f },
    { 1032, "penA.rate", "Pulsar A Rate", Kind::Float, 2.0f },
    { 1038, "penA.limit", "Pulsar A Limit", Kind::Float, 4.0f },
    { 1040, "penA.set", "Pulsar A Div Set", Kind::Choice, 0.0f },
    { 1248, "mmA1.type", "Bulkhead A1 Type", Kind::Choice, 0.0f },
    { 1259, "mmA4.k2", "Bulkhead A4 K2", Kind::Float, 5.0f },
    { 1539, "prgA.slots", "Flight Computer A Slots", Kind::Float, 8.0f },
    { 1540, "prgA.morph", "Flight Computer A Morph Time", Kind::Float, 4.0f },
    { 1656, "revA.pre", "Void Chamber A Pre-Delay", Kind::Float, 0.02f },
    { 1823, "revX.mix", "Void Chamber X Mix", Kind::Float, 1.0f },
    { 1824, "kbd.transpose", "Contact Plate A Transpose", Kind::Int, 0.0f },
    { 1826, "kbd2.transpose", "Contact Plate B Transpose", Kind::Int, 0.0f },
    { 1847, "kbd12.glide", "Contact Plate L Glide", Kind::Float, 0.02f },
    { 1848, "mixA1.level", "Conflux A 1 Level", Kind::Float, 6.0f },
    { 1859, "mixA6.pan", "Conflux A 6 Pan", Kind::Float, 0.0f },
    { 1860, "mixA.gain", "Conflux A Preamp Gain", Kind::Float, 0.0f },
    { 1861, "mixA.master", "Conflux A Master", Kind::Float, 7.0f },
    { 1862, "mixB1.level", "Conflux B 1 Level", Kind::Float, 6.0f },
    { 2184, "twsA.coarse", "Warp Core A Frequency", Kind::Float, 261.63f },
    { 2186, "twsA.transpose", "Warp Core A Transpose", Kind::Int, 0.0f },
    { 2190, "twsA.moddest", "Warp Core A Mod Dest", Kind::Choice, 0.0f },
    { 2376, "shfA.shift", "Doppler A Shift", Kind::Float, 50.0f },
    { 2423, "shfX.mix", "Doppler X Mix", Kind::Float, 10.0f },
    { 2424, "loopA.bars", "Memory Core A Length", Kind::Choice, 2.0f },
    { 2495, "loopL.quant", "Memory Core L Quantize", Kind::Choice, 0.0f },
    { 2496, "rtrA1.level", "Vector Field A 1 Level", Kind::Float, 7.0f },
    { 2497, "rtrA1.angle", "Vector Field A 1 Angle", Kind::Float, 0.0f },
    { 2500, "rtrA1.dir", "Vector Field A 1 Reverse", Kind::Bool, 0.0f },
    { 2502, "rtrA2.angle", "Vector Field A 2 Angle", Kind::Float, 2.5f },
    { 2507, "rtrA3.angle", "Vector Field A 3 Angle", Kind::Float, 5.0f },
    { 2512, "rtrA4.angle", "Vector Field A 4 Angle", Kind::Float, 7.5f },
    { 2732, "rtrL4.angle", "Vector Field L 4 Angle", Kind::Float, 7.5f },
    { 2736, "fltA1.freq", "Prism A1 Freq", Kind::Float, 800.0f },
    { 2770, "fltC3.lev", "Prism C3 Level", Kind::Float, 7.0f },
    { 3024, "rotA.rate", "Orbit A Rate", Kind::Float, 2.0f },
    { 3025, "rotA.steps", "Orbit A Stages", Kind::Float, 8.0f },
    { 3030, "rotA.quant", "Orbit A Quantize", Kind::Bool, 1.0f },
    { 3031, "rotA.s1", "Orbit A Stage 1", Kind::Float, 0.0f },
    { 3042, "rotA.s12", "Orbit A Stage 12", Kind::Float, 0.0f },
    { 3251, "rotL.s12", "Orbit L Stage 12", Kind::Float, 0.0f },
    { 3252, "spcA.b1", "Spectra A Band 1", Kind::Float, 6.0f },
    { 3268, "spcA.q", "Spectra A Q", Kind::Float, 5.0f },
    { 3271, "spcA.level", "Spectra A Level", Kind::Float, 7.0f },
    { 3278, "spcB.b7", "Spectra B Band 7", Kind::Float, 6.0f },
    { 3492, "souA.rate1", "Uncertainty Drive A Fluct Rate 1", Kind::Float, 1.0f },
    { 3494, "souA.n", "Uncertainty Drive A Quantized N", Kind::Float, 3.0f },
    { 3588, "seqA.rate", "Flight Path AA Rate", Kind::Float, 2.0f },
    { 3593, "seqA.scale", "Flight Path AA Scale", Kind::Choice, 2.0f },
    { 3611, "seqB.rate", "Flight Path AB Rate", Kind::Float, 2.0f },
    { 3633, "seqB.s16", "Flight Path AB Stage 16", Kind::Float, 0.0f },
    { 3634, "seq2A.rate", "Flight Path BA Rate", Kind::Float, 2.0f },
    { 4123, "seq12B.quant", "Flight Path LB Quantize", Kind::Bool, 1.0f },
    { 4139, "seq12B.s16", "Flight Path LB Stage 16", Kind::Float, 0.0f },
    { 4140, "out.lev1", "Bridge 1 Level", Kind::Float, 7.0f },
    { 4141, "out.pan1", "Bridge 1 Pan", Kind::Float, 0.0f },
    { 4142, "out.lev2", "Bridge 2 Level", Kind::Float, 7.0f },
    { 4144, "out.lev3", "Bridge 3 Level", Kind::Float, 5.0f },
    { 4145, "out.pan3", "Bridge 3 Pan", Kind::Float, -0.7f },
    { 4146, "out.lev4", "Bridge 4 Level", Kind::Float, 5.0f },
    { 4147, "out.pan4", "Bridge 4 Pan", Kind::Float, 0.7f },
    { 4148, "out.master", "Bridge Master", Kind::Float, 7.0f },
};

TEST_F (ParameterCatalogue, holdsExactlyTheFullCountWithUniqueIds)
{
    const auto& all = host->getParameters();
    ASSERT_EQ (all.size(), vexlor::parameterCount);
    // The literal guards the constant itself, which the line above would follow through any
    // change. It agrees with the sampled rows, whose last index is 4148.
    EXPECT_EQ (vexlor::parameterCount, 4149);

    std::set<juce::String> ids;
    for (auto* p : all)
    {
        auto* withId = dynamic_cast<juce::RangedAudioParameter*> (p);
        // An assertion that ends the test, because the lines below dereference the pointer.
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getVersionHint(), 1) << withId->paramID;
        // The set's insert reports false in second when the id is already there, so the message
        // names the repeated id.
        EXPECT_TRUE (ids.insert (withId->paramID).second) << "duplicate id " << withId->paramID;
    }
}

TEST_F (ParameterCatalogue, sampledEntriesSitAtTheirHostIndexWithIdNameAndKind)
{
    for (const auto& entry : sampledEntries)
    {
        SCOPED_TRACE (entry.id);
        auto& atIndex = parameterAt (entry.hostIndex);
        EXPECT_EQ (atIndex.paramID, entry.id);
        EXPECT_EQ (atIndex.name, entry.name);
        // Compares addresses: looking up the id and counting to the index must reach the same
        // object, not merely two that look alike.
        EXPECT_EQ (&parameter (entry.id), &atIndex);
        EXPECT_EQ (kindOf (atIndex), entry.kind);
    }
}

TEST_F (ParameterCatalogue, everySampledDefaultReadsBackThroughItsRange)
{
    for (const auto& entry : sampledEntries)
    {
        SCOPED_TRACE (entry.id);
        auto& p = parameter (entry.id);
        // Both calls work in the normalised 0 to 1 scale, while the raw value read below is in
        // real units. The default thus passes through the range's conversion, and a wrong skew or
        // limit would show up as a different number.
        p.setValueNotifyingHost (p.getDefaultValue());
        // The tolerance is relative above 1 and absolute below it: about 0.0026 for a default of
        // 261.63, but 0.00001 for one of 0.003.
        EXPECT_NEAR (host->state.getRawParameterValue (entry.id)->load(), entry.defaultValue,
                     1.0e-5f * juce::jmax (1.0f, std::abs (entry.defaultValue)));
    }
}

TEST_F (ParameterCatalogue, centreSkewedRangesPutTheirCentreAtHalfTravel)
{
    // The centre is the value that the control should show at half travel, not the middle of the
    // range.
    const struct { const char* id; float start, centre, end; } cases[] = {
        { "osc1.coarse", 27.5f, 261.63f, 3520.0f }, { "twsX.coarse", 27.5f, 261.63f, 3520.0f },
        { "osc3.modfreq", 0.05f, 6.0f, 1000.0f },   { "envC4.attack", 0.0005f, 0.05f, 10.0f },
        { "envA1.decay", 0.002f, 0.3f, 10.0f },     { "dlyB.timeB", 0.01f, 0.3f, 2.5f },
        { "dlyA.damp", 500.0f, 5000.0f, 16000.0f }, { "dlyA.modrate", 0.05f, 0.5f, 5.0f },
        { "penA.rate", 0.1f, 2.5f, 30.0f },         { "prgA.rate", 0.01f, 0.25f, 4.0f },
        { "prgA.morph", 0.0f, 4.0f, 60.0f },        { "revA.decay", 0.2f, 2.5f, 20.0f },
        { "revA.damp", 1000.0f, 5000.0f, 16000.0f }, { "shfA.shift", 0.1f, 100.0f, 5000.0f },
        { "rtrB3.rate", 0.0f, 0.5f, 10.0f },        { "fltA1.freq", 30.0f, 800.0f, 12000.0f },
        { "rotA.rate", 0.1f, 2.0f, 30.0f },         { "souA.rate2", 0.05f, 1.5f, 25.0f },
        { "seq2B.rate", 0.1f, 2.0f, 30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto range = parameter (c.id).getNormalisableRange();
        EXPECT_EQ (range.start, c.start);
        EXPECT_EQ (range.end, c.end);
        EXPECT_EQ (range.interval, 0.0f);
        // A symmetric skew would bend the range around its middle; the formula below holds only
        // for a skew measured from the start.
        EXPECT_FALSE (range.symmetricSkew);
        // The skew solves ((centre - start) / (end - start))^skew = 0.5. For prgA.morph that is 4
        // / 60 = 0.0667, giving a skew of about 0.256, and on the way back 0.5^(1 / 0.256) =
        // 0.0667, or 4 of 60. The comparison is exact, so the catalogue's arithmetic must round to
        // the same float.
        EXPECT_EQ (range.skew, std::log (0.5f) / std::log ((c.centre - c.start) / (c.end - c.start)));
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), c.centre, c.centre * 1.0e-5f);
    }
}

TEST_F (ParameterCatalogue, makeSkewedRangeMatchesJucesRuleForACentre)
{
    // Takes the expected skew from JUCE itself, so the helper is held to setSkewForCentre and not
    // only to the formula written out in the test above.
    auto expected = juce::NormalisableRange<float> (27.5f, 3520.0f);
    expected.setSkewForCentre (261.63f);
    const auto range = vexlor::makeSkewedRange (27.5f, 3520.0f, 261.63f);
    EXPECT_EQ (range.skew, expected.skew);
    EXPECT_EQ (range.interval, 0.0f);
}

TEST_F (ParameterCatalogue, rangesWithoutACentreAreLinear)
{
    const struct { const char* id; float start, end, interval; } cases[] = {
        { "dlyA.fb", 0.0f, 1.1f, 0.0f },    { "osc1.fine", -1.0f, 1.0f, 0.0f }, { "mixA3.pan", -1.0f, 1.0f, 0.0f },
        { "revA.pre", 0.0f, 0.25f, 0.0f },  { "dlyA.tempo", 20.0f, 300.0f, 0.0f }, { "out.pan2", -1.0f, 1.0f, 0.0f },
        { "rotA.steps", 1.0f, 12.0f, 1.0f }, { "seqB.steps", 1.0f, 16.0f, 1.0f }, { "penA.limit", 1.0f, 8.0f, 1.0f },
        { "prgA.slots", 2.0f, 8.0f, 1.0f },  { "souA.n", 1.0f, 6.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (c.id);
        // Stepped controls such as rotA.steps are float parameters with an interval of 1, not int
        // parameters.
        EXPECT_EQ (kindOf (p), Kind::Float);
        const auto range = p.getNormalisableRange();
        EXPECT_EQ (range.start, c.start);
        EXPECT_EQ (range.end, c.end);
        EXPECT_EQ (range.interval, c.interval);
        EXPECT_EQ (range.skew, 1.0f);
        const float quarter = c.start + 0.25f * (c.end - c.start);
        // A quarter of the travel shows both linearity and snapping. For penA.limit it is 1 + 0.25
        // * 7 = 2.75, which the interval of 1 snaps to 3; dlyA.fb has no interval and stays at
        // 0.275. Plain rounding matches the snapping because the stepped ranges start at whole
        // numbers.
        EXPECT_NEAR (p.convertFrom0to1 (0.25f), c.interval > 0.0f ? std::round (quarter) : quarter, 1.0e-5f);
    }
}

TEST_F (ParameterCatalogue, onlyTheTransposesAreIntParameters)
{
    int transposes = 0;
    for (auto* p : host->getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (p);
        const bool isTranspose = ranged.paramID.endsWith (".transpose");
        // Compares two truths, so it fails both for a transpose of another kind and for an int
        // parameter that isn't a transpose.
        EXPECT_EQ (kindOf (ranged) == Kind::Int, isTranspose) << ranged.paramID;
        if (isTranspose)
        {
            ++transposes;
            EXPECT_EQ (ranged.getNormalisableRange().start, -24.0f);
            EXPECT_EQ (ranged.getNormalisableRange().end, 24.0f);
        }
    }
    // 24 from the osc blocks, 24 from the tws blocks and 12 from the kbd blocks.
    EXPECT_EQ (transposes, 24 + 24 + 12);
}

TEST_F (ParameterCatalogue, choiceListsOfferTheirNamesInOrderWithTheirDefaults)
{
    const struct { const char* id; int count; const char* first; const char* last; const char* defaultName; } cases[] = {
        { "osc1.modwave", 4, "Sine", "Square", "Sine" },
        { "envA1.mode", 3, "Transient", "Cyclic", "Sustained" },
        { "lpgB2.mode", 3, "Gate", "Filter", "Combo" },
        { "dlyA.divA", 13, "1/1", "1/32", "1/8" },
        { "dlyX.divB", 13, "1/1", "1/32", "1/4" },
        { "penA.rule", 5, "Up", "Drunk", "Up" },
        { "penA.set", 7, "All", "Pow2", "All" },
        { "mmA1.type", 5, "Atten", "LFO", "Atten" },
        { "prgA.order", 3, "FORWARD", "RANDOM", "FORWARD" },
        { "twsA.moddest", 4, "Off", "Crush", "Off" },
        { "loopA.bars", 5, "1 bar", "16 bars", "4 bars" },
        { "loopA.quant", 5, "Off", "1/32", "Off" },
        { "rotA.root", 12, "C", "B", "C" },
        { "rotA.scale", 16, "CHROMATIC", "PHRYG DOM", "MINOR" },
        { "seq12B.scale", 16, "CHROMATIC", "PHRYG DOM", "MINOR" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (c.id));
        ASSERT_NE (choice, nullptr);
        // AudioParameterChoice makes its overrides of the value methods private, so the default is
        // reached through the base class.
        auto& asParameter = static_cast<juce::AudioProcessorParameter&> (*choice);
        // The host is shared, so the default is written before the current choice's name is read.
        asParameter.setValueNotifyingHost (asParameter.getDefaultValue());
        EXPECT_EQ (choice->choices.size(), c.count);
        EXPECT_EQ (choice->choices[0], c.first);
        // If the list is shorter than expected, JUCE's StringArray returns an empty string for the
        // index, so this fails as a mismatch instead of reading past the end.
        EXPECT_EQ (choice->choices[c.count - 1], c.last);
        EXPECT_EQ (choice->getCurrentChoiceName(), c.defaultName);
    }
}

TEST_F (ParameterCatalogue, tableChoiceListsFollowTheModulesTables)
{
    // Casting to a reference throws if the parameter isn't a choice, which fails the test without
    // a null check.
    auto& divisions = dynamic_cast<juce::AudioParameterChoice&> (parameter ("dlyC.divA"));
    // A choice's value is its position in the list, so each position must name the same row of the
    // table that a module would look up with it.
    for (int i = 0; i < vexlor::tempoDivisionCount; ++i)
        EXPECT_EQ (divisions.choices[i], vexlor::tempoDivisions[i].name);

    auto& scaleChoice = dynamic_cast<juce::AudioParameterChoice&> (parameter ("seq3A.scale"));
    for (int i = 0; i < vexlor::scaleCount; ++i)
        EXPECT_EQ (scaleChoice.choices[i], vexlor::scales[i].name);
    // The loop above would still pass if table and list were reordered together. The spelled-out
    // order catches that, since the same stored index would then select another scale.
    EXPECT_EQ (scaleChoice.choices.joinIntoString ("|"),
               "CHROMATIC|MAJOR|MINOR|HARM MINOR|MEL MINOR|DORIAN|PHRYGIAN|LYDIAN|MIXOLYDIAN|LOCRIAN|"
               "MAJ PENT|MIN PENT|BLUES|WHOLE TONE|HIRAJOSHI|PHRYG DOM");

    auto& roots = dynamic_cast<juce::AudioParameterChoice&> (parameter ("rotB.root"));
    EXPECT_EQ (roots.choices.joinIntoString (" "), "C C# D D# E F F# G G# A A# B");
}

// The modules index these tables by parameter values; a malformed row would send them past a list.
TEST (SharedTables, scalesAndDivisionSetsAreAscendingWithinTheirCounts)
{
    for (const auto& scale : vexlor::scales)
    {
        SCOPED_TRACE (scale.name);
        // The count is checked with assertions before it serves as a loop bound and an index into
        // degrees.
        ASSERT_GE (scale.count, 1);
        ASSERT_LE (scale.count, 12);
        EXPECT_EQ (scale.degrees[0], 0);
        for (int i = 1; i < scale.count; ++i)
            EXPECT_LT (scale.degrees[i - 1], scale.degrees[i]);
        // With the first degree at 0 and each one above the last, this keeps the whole scale
        // within one octave of 12 semitones, so the octave itself isn't listed as a degree.
        EXPECT_LT (scale.degrees[scale.count - 1], 12);
    }
    EXPECT_EQ (vexlor::scales[15].degrees[6], 11);

    for (const auto& set : vexlor::divisionSets)
    {
        SCOPED_TRACE (set.name);
        ASSERT_GE (set.count, 1);
        ASSERT_LE (set.count, 16);
        // As the rest ascend from here, a first division of at least 1 rules out zero and negative
        // ones for the whole set.
        EXPECT_GE (set.divisions[0], 1);
        for (int i = 1; i < set.count; ++i)
            EXPECT_LT (set.divisions[i - 1], set.divisions[i]);
    }

    for (int i = 1; i < vexlor::spectralBandCount; ++i)
        EXPECT_LT (vexlor::spectralBandCentres[i - 1], vexlor::spectralBandCentres[i]);
    // Row 8 is the default of dlyA.divA, named "1/8": an eighth note lasts half of a quarter-note
    // beat.
    EXPECT_EQ (vexlor::tempoDivisions[8].beats, 0.5f);
}
} // namespace
