/*
 * Builds the full list of automatable parameters from constant tables, one table per kind of
 * module. createParameterLayout walks the module types in host order, then their instances, row
 * groups, channel tags and rows, and joins an id and a display name for each parameter on the way.
 * makeParameter turns a row into a JUCE float, int, choice or bool parameter, wrapped so that a
 * NaN from the host leaves the value as it was. The tables feed both the ids and the order, so an
 * edit to a row, a tag or a type reaches what hosts and saved states refer to.
 */
#include "engine/ParameterCatalogue.h"

#include "engine/ModuleKeys.h"
#include "modules/SharedTables.h"

#include <cmath>
#include <cstring>
#include <span>

namespace vexlor
{
// Finds the skew that puts centre at half of the control's travel: JUCE raises the linear
// proportion to the power of skew, so skew is log 0.5 over the log of centre's own proportion. For
// 0 to 60 with centre 4 the proportion is 0.0667, the skew about 0.256, and 0.0667 to that power
// is 0.5. The centre must lie strictly between start and end, or a logarithm becomes zero,
// infinite or undefined.
juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre)
{
    // Single precision throughout, as JUCE computes a skew for a centre.
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    // The interval is 0, so a skewed range moves without steps.
    return { start, end, 0.0f, skew, false };
}

namespace
{
// The kind decides which fields of a Row count. Float takes start, end, centre and, without skew,
// interval; Int takes start and end; Choice takes its list; Bool takes the default alone.
enum Kind { Float, Int, Choice, Bool };

// The centre of a range without skew.
constexpr float linear = -1.0e9f;

// Choice lists that name the entries of a module table, in table order; every other list is its
// names joined by "|".
constexpr const char* tempoDivisionList = "<tempo divisions>";
// These list names are told apart by address in choiceNames, not by their text, so a row must use
// the constant itself. The text between the angle brackets never reaches a host that way.
constexpr const char* scaleList = "<scales>";
constexpr const char* rootNoteList = "<root notes>";

// One parameter of a module type, or a numbered series of them.
struct Row
{
    // Starts with its own point, as it is joined directly to the instance key or to the channel
    // tag.
    const char* suffix;
    Kind kind;
    // A choice row leaves start and end at 0 because its range follows from the number of names.
    // An interval given beside a real centre has no effect, since makeSkewedRange takes none.
    float start, end, interval, centre;
    float defaultValue; // a choice's index, a bool's 0 or 1
    const char* choices;
    const char* label;
    int series = 0;                        // when > 0, suffix and label are followed by 1 to series
    // Indexed by the position of the tag, so the array needs at least as many entries as the group
    // has tag characters; nothing checks its length.
    const float* defaultsByTag = nullptr;  // a default per channel, in place of defaultValue
};

// Rows that repeat once per channel or track (one character of tags each), or once when tags is
// empty. The display name runs: type words, instance letter, nameBefore, tag, nameAfter, label.
struct RowGroup
{
    // A view of one of the constant arrays below, which live as long as the program; the span owns
    // nothing.
    std::span<const Row> rows;
    const char* tags = "";
    const char* nameBefore = " ";
    const char* nameAfter = "";
    bool tagAfterSuffix = false; // the bridge numbers its ids after the suffix ("out.lev1")
};

struct ModuleType
{
    // Ends with a blank where a letter follows. "Bridge" has no letter and no blank, and gets its
    // blank from nameBefore instead.
    const char* displayWords;
    int instances;
    // Gives the key that begins the ids of one instance, counted from 0; for the bridge it is
    // "out".
    juce::String (*instanceName) (int);
    // A type that fills one group leaves the second with an empty span. That group still gets one
    // pass in createParameterLayout, but with no rows it adds nothing.
    RowGroup groups[2];
    bool lettered = true;
};

// Four defaults a quarter of the 0 to 10 range apart, for the tags 1 to 4.
constexpr float spreadAngles[] = { 0.0f, 2.5f, 5.0f, 7.5f };
// Levels and pans pair up by position: channel 3 starts at level 5 and pan -0.7, channel 4 at
// level 5 and pan 0.7.
constexpr float bridgeLevels[] = { 7.0f, 7.0f, 5.0f, 5.0f };
constexpr float bridgePans[] = { 0.0f, 0.0f, -0.7f, 0.7f };

const Row oscRows[] = {
    { ".coarse",    Float,  27.5f,  3520.0f, 0, 261.63f, 261.63f, nullptr,                    "Frequency" },
    { ".fine",      Float,  -1.0f,  1.0f,    0, linear,  0.0f,    nullptr,                    "Fine" },
    { ".transpose", Int,    -24.0f, 24.0f,   1, linear,  0.0f,    nullptr,                    "Transpose" },
    { ".timbre",    Float,  0.0f,   10.0f,   0, linear,  2.5f,    nullptr,                    "Timbre" },
    { ".sym",       Float,  0.0f,   10.0f,   0, linear,  5.0f,    nullptr,                    "Symmetry" },
    { ".order",     Choice, 0.0f,   0.0f,    0, linear,  0.0f,    "First|Higher",             "Order" },
    { ".modfreq",   Float,  0.05f,  1000.0f, 0, 6.0f,    5.0f,    nullptr,                    "Mod Freq" },
    { ".modwave",   Choice, 0.0f,   0.0f,    0, linear,  0.0f,    "Sine|Triangle|Saw|Square", "Mod Wave" },
    { ".moddest",   Choice, 0.0f,   0.0f,    0, linear,  0.0f,    "Off|Pitch|Timbre|Amp",     "Mod Dest" },
    { ".modindex",  Float,  0.0f,   10.0f,   0, linear,  0.0f,    nullptr,                    "Mod Index" },
};

// The attack's centre of 0.05 in a range up to 10 spreads the short times out: the default of
// 0.003 sits at about 0.34 of the travel, where a linear control would have it at 0.00025.
const Row envRows[] = {
    { ".attack", Float,  0.0005f, 10.0f, 0, 0.05f,  0.003f, nullptr,                       "Attack" },
    { ".decay",  Float,  0.002f,  10.0f, 0, 0.3f,   0.35f,  nullptr,                       "Decay" },
    { ".mode",   Choice, 0.0f,    0.0f,  0, linear, 1.0f,   "Transient|Sustained|Cyclic",  "Mode" },
};

const Row lpgRows[] = {
    { ".level", Float,  0.0f, 10.0f, 0, linear, 0.0f, nullptr,              "Level" },
    { ".mode",  Choice, 0.0f, 0.0f,  0, linear, 1.0f, "Gate|Combo|Filter",  "Mode" },
};

// The division defaults 8 and 5 are positions in the shared tempo table, counted from 0. Inserting
// or reordering entries there changes which division they select, and the table must keep at least
// nine entries.
const Row dlyRows[] = {
    { ".timeA",    Float,  0.01f, 2.5f,     0, 0.3f,    0.36f,   nullptr,           "Time A" },
    { ".timeB",    Float,  0.01f, 2.5f,     0, 0.3f,    0.48f,   nullptr,           "Time B" },
    { ".fb",       Float,  0.0f,  1.1f,     0, linear,  0.45f,   nullptr,           "Feedback" },
    { ".xfeed",    Float,  0.0f,  1.0f,     0, linear,  0.3f,    nullptr,           "Cross Feed" },
    { ".damp",     Float,  500.0f, 16000.0f, 0, 5000.0f, 6000.0f, nullptr,           "Damp" },
    { ".modrate",  Float,  0.05f, 5.0f,     0, 0.5f,    0.4f,    nullptr,           "Mod Rate" },
    { ".moddepth", Float,  0.0f,  10.0f,    0, linear,  1.5f,    nullptr,           "Mod Depth" },
    { ".mix",      Float,  0.0f,  1.0f,     0, linear,  1.0f,    nullptr,           "Mix" },
    { ".sync",     Bool,   0.0f,  1.0f,     0, linear,  0.0f,    nullptr,           "Tempo Sync" },
    { ".pingpong", Bool,   0.0f,  1.0f,     0, linear,  0.0f,    nullptr,           "Ping-Pong" },
    { ".tempo",    Float,  20.0f, 300.0f,   0, linear,  120.0f,  nullptr,           "Tempo" },
    { ".divA",     Choice, 0.0f,  0.0f,     0, linear,  8.0f,    tempoDivisionList, "Division A" },
    { ".divB",     Choice, 0.0f,  0.0f,     0, linear,  5.0f,    tempoDivisionList, "Division B" },
};

// The limit is a Float with interval 1, so it snaps to whole values from 1 to 8 while remaining a
// float parameter; 3.4 becomes 3.
const Row penRows[] = {
    { ".rate",    Float,  0.1f, 30.0f, 0, 2.5f,   2.0f,  nullptr,                                  "Rate" },
    { ".swing",   Float,  0.0f, 10.0f, 0, linear, 0.0f,  nullptr,                                  "Swing" },
    { ".run",     Bool,   0.0f, 1.0f,  0, linear, 0.0f,  nullptr,                                  "Run" },
    { ".divA",    Float,  0.0f, 10.0f, 0, linear, 2.5f,  nullptr,                                  "Div A" },
    { ".divB",    Float,  0.0f, 10.0f, 0, linear, 1.8f,  nullptr,                                  "Div B" },
    { ".rule",    Choice, 0.0f, 0.0f,  0, linear, 0.0f,  "Up|Down|Up/Down|Random|Drunk",           "Rule" },
    { ".limit",   Float,  1.0f, 8.0f,  1, linear, 4.0f,  nullptr,                                  "Limit" },
    { ".density", Float,  0.0f, 10.0f, 0, linear, 10.0f, nullptr,                                  "Density" },
    { ".set",     Choice, 0.0f, 0.0f,  0, linear, 0.0f,  "All|Odd|Even|Prime|Triplet|Fib|Pow2",    "Div Set" },
};

const Row mmRows[] = {
    { ".type", Choice, 0.0f, 0.0f,  0, linear, 0.0f, "Atten|Slew|AR|VCA|LFO", "Type" },
    { ".k1",   Float,  0.0f, 10.0f, 0, linear, 5.0f, nullptr,                 "K1" },
    { ".k2",   Float,  0.0f, 10.0f, 0, linear, 5.0f, nullptr,                 "K2" },
};

const Row prgRows[] = {
    { ".rate",  Float,  0.01f, 4.0f,  0, 0.25f,  0.25f, nullptr,                     "Rate" },
    { ".run",   Bool,   0.0f,  1.0f,  0, linear, 0.0f,  nullptr,                     "Run" },
    { ".order", Choice, 0.0f,  0.0f,  0, linear, 0.0f,  "FORWARD|PING-PONG|RANDOM",  "Order" },
    { ".slots", Float,  2.0f,  8.0f,  1, linear, 8.0f,  nullptr,                     "Slots" },
    { ".morph", Float,  0.0f,  60.0f, 0, 4.0f,   4.0f,  nullptr,                     "Morph Time" },
};

const Row revRows[] = {
    { ".pre",   Float, 0.0f,    0.25f,    0, linear,  0.02f,   nullptr, "Pre-Delay" },
    { ".size",  Float, 0.5f,    1.5f,     0, linear,  1.0f,    nullptr, "Size" },
    { ".decay", Float, 0.2f,    20.0f,    0, 2.5f,    2.4f,    nullptr, "Decay" },
    { ".damp",  Float, 1000.0f, 16000.0f, 0, 5000.0f, 5500.0f, nullptr, "Damp" },
    { ".diff",  Float, 0.0f,    0.7f,     0, linear,  0.55f,   nullptr, "Diffusion" },
    { ".mod",   Float, 0.0f,    1.0f,     0, linear,  0.35f,   nullptr, "Mod" },
    { ".mix",   Float, 0.0f,    1.0f,     0, linear,  1.0f,    nullptr, "Mix" },
};

const Row kbdRows[] = {
    { ".transpose", Int,   -24.0f, 24.0f, 1, linear, 0.0f,  nullptr, "Transpose" },
    { ".glide",     Float, 0.0f,   0.5f,  0, linear, 0.02f, nullptr, "Glide" },
};

// The channel labels carry their own leading blank: "Conflux A 1 Level".
const Row mixChannelRows[] = {
    { ".level", Float, 0.0f,  10.0f, 0, linear, 6.0f, nullptr, " Level" },
    { ".pan",   Float, -1.0f, 1.0f,  0, linear, 0.0f, nullptr, " Pan" },
};

// These stand in a group without tags, so they come once per instance, after the six channels: 6
// times 2 plus 2 makes 14 parameters for each mixer.
const Row mixRows[] = {
    { ".gain",   Float, 0.0f, 10.0f, 0, linear, 0.0f, nullptr, "Preamp Gain" },
    { ".master", Float, 0.0f, 10.0f, 0, linear, 7.0f, nullptr, "Master" },
};

const Row twsRows[] = {
    { ".coarse",    Float,  27.5f,  3520.0f, 0, 261.63f, 261.63f, nullptr,                "Frequency" },
    { ".fine",      Float,  -1.0f,  1.0f,    0, linear,  0.0f,    nullptr,                "Fine" },
    { ".transpose", Int,    -24.0f, 24.0f,   1, linear,  0.0f,    nullptr,                "Transpose" },
    { ".twist",     Float,  0.0f,   10.0f,   0, linear,  3.0f,    nullptr,                "Twist" },
    { ".crush",     Float,  0.0f,   10.0f,   0, linear,  0.0f,    nullptr,                "Crush" },
    { ".modfreq",   Float,  0.05f,  1000.0f, 0, 6.0f,    5.0f,    nullptr,                "Mod Freq" },
    { ".moddest",   Choice, 0.0f,   0.0f,    0, linear,  0.0f,    "Off|Pitch|Twist|Crush", "Mod Dest" },
    { ".modindex",  Float,  0.0f,   10.0f,   0, linear,  0.0f,    nullptr,                "Mod Index" },
};

const Row shfRows[] = {
    { ".shift", Float, 0.1f, 5000.0f, 0, 100.0f, 50.0f, nullptr, "Shift" },
    { ".mix",   Float, 0.0f, 10.0f,   0, linear, 10.0f, nullptr, "Mix" },
};

// The length's default 2 counts from 0 and so selects "4 bars".
const Row loopRows[] = {
    { ".bars",    Choice, 0.0f,  0.0f,   0, linear, 2.0f,   "1 bar|2 bars|4 bars|8 bars|16 bars", "Length" },
    { ".tempo",   Float,  20.0f, 300.0f, 0, linear, 120.0f, nullptr,                              "Tempo" },
    { ".rec",     Bool,   0.0f,  1.0f,   0, linear, 0.0f,   nullptr,                              "Record" },
    { ".play",    Bool,   0.0f,  1.0f,   0, linear, 0.0f,   nullptr,                              "Play" },
    { ".overdub", Bool,   0.0f,  1.0f,   0, linear, 0.0f,   nullptr,                              "Overdub" },
    { ".quant",   Choice, 0.0f,  0.0f,   0, linear, 0.0f,   "Off|1/4|1/8|1/16|1/32",              "Quantize" },
};

// The channels start spread over the angle range.
const Row rtrRows[] = {
    { ".level",  Float, 0.0f, 10.0f, 0, linear, 7.0f, nullptr, "Level" },
    { ".angle",  Float, 0.0f, 10.0f, 0, linear, 0.0f, nullptr, "Angle", 0, spreadAngles },
    { ".radius", Float, 0.0f, 10.0f, 0, linear, 7.0f, nullptr, "Radius" },
    { ".rate",   Float, 0.0f, 10.0f, 0, 0.5f,   0.0f, nullptr, "Rate" },
    { ".dir",    Bool,  0.0f, 1.0f,  0, linear, 0.0f, nullptr, "Reverse" },
};

const Row fltRows[] = {
    { ".freq",  Float, 30.0f, 12000.0f, 0, 800.0f, 800.0f, nullptr, "Freq" },
    { ".q",     Float, 0.0f,  10.0f,    0, linear, 3.0f,   nullptr, "Q" },
    { ".lev",   Float, 0.0f,  10.0f,    0, linear, 7.0f,   nullptr, "Level" },
    { ".morph", Float, 0.0f,  10.0f,    0, linear, 0.0f,   nullptr, "Morph" },
};

// The last row is a series and expands to ".s1" up to ".s12", shown as "Stage 1" to "Stage 12";
// the label keeps a trailing blank for the number. The end of ".steps" equals the length of that
// series, and the two belong together when either changes.
const Row rotRows[] = {
    { ".rate",  Float,  0.1f, 30.0f, 0, 2.0f,   2.0f, nullptr,      "Rate" },
    { ".steps", Float,  1.0f, 12.0f, 1, linear, 8.0f, nullptr,      "Stages" },
    { ".glide", Float,  0.0f, 0.5f,  0, linear, 0.0f, nullptr,      "Glide" },
    { ".run",   Bool,   0.0f, 1.0f,  0, linear, 0.0f, nullptr,      "Run" },
    { ".root",  Choice, 0.0f, 0.0f,  0, linear, 0.0f, rootNoteList, "Root" },
    { ".scale", Choice, 0.0f, 0.0f,  0, linear, 2.0f, scaleList,    "Scale" },
    { ".quant", Bool,   0.0f, 1.0f,  0, linear, 1.0f, nullptr,      "Quantize" },
    { ".s",     Float,  0.0f, 10.0f, 0, linear, 0.0f, nullptr,      "Stage ", 12 },
};

const Row spcRows[] = {
    { ".b",        Float, 0.0f, 10.0f, 0, linear, 6.0f, nullptr, "Band ", 16 },
    { ".q",        Float, 0.0f, 10.0f, 0, linear, 5.0f, nullptr, "Q" },
    { ".response", Float, 0.0f, 10.0f, 0, linear, 0.0f, nullptr, "Response" },
    { ".tilt",     Float, 0.0f, 10.0f, 0, linear, 5.0f, nullptr, "Tilt" },
    { ".level",    Float, 0.0f, 10.0f, 0, linear, 7.0f, nullptr, "Level" },
};

// The two rates are separate rows rather than a series, because a series shares one default and
// these start at 1 and 3.
const Row souRows[] = {
    { ".rate1", Float, 0.05f, 25.0f, 0, 1.5f,   1.0f, nullptr, "Fluct Rate 1" },
    { ".rate2", Float, 0.05f, 25.0f, 0, 1.5f,   3.0f, nullptr, "Fluct Rate 2" },
    { ".n",     Float, 1.0f,  6.0f,  1, linear, 3.0f, nullptr, "Quantized N" },
    { ".skew",  Float, 0.0f,  10.0f, 0, linear, 5.0f, nullptr, "Stored Skew" },
};

// The whole table repeats for the tags A and B, so one instance has 2 times (7 + 16), or 46
// parameters, with ids that end like "B.s16".
const Row seqRows[] = {
    { ".rate",  Float,  0.1f, 30.0f, 0, 2.0f,   2.0f, nullptr,      "Rate" },
    { ".steps", Float,  1.0f, 16.0f, 1, linear, 8.0f, nullptr,      "Stages" },
    { ".glide", Float,  0.0f, 0.5f,  0, linear, 0.0f, nullptr,      "Glide" },
    { ".run",   Bool,   0.0f, 1.0f,  0, linear, 0.0f, nullptr,      "Run" },
    { ".root",  Choice, 0.0f, 0.0f,  0, linear, 0.0f, rootNoteList, "Root" },
    { ".scale", Choice, 0.0f, 0.0f,  0, linear, 2.0f, scaleList,    "Scale" },
    { ".quant", Bool,   0.0f, 1.0f,  0, linear, 1.0f, nullptr,      "Quantize" },
    { ".s",     Float,  0.0f, 10.0f, 0, linear, 0.0f, nullptr,      "Stage ", 16 },
};

// The labels start with a blank since the tag comes straight before them: "Bridge", " ", "1" and "
// Level" give "Bridge 1 Level".
const Row bridgeChannelRows[] = {
    { ".lev", Float, 0.0f,  10.0f, 0, linear, 0.0f, nullptr, " Level", 0, bridgeLevels },
    { ".pan", Float, -1.0f, 1.0f,  0, linear, 0.0f, nullptr, " Pan",   0, bridgePans },
};

const Row bridgeRows[] = {
    { ".master", Float, 0.0f, 10.0f, 0, linear, 7.0f, nullptr, "Master" },
};

// The host's parameter order.
const ModuleType moduleTypes[] = {
    { "Waveform Reactor ",  24, oscInstanceName,  { { oscRows } } },
    { "Thruster Array ",    24, envInstanceName,  { { envRows, "1234", "", " " } } },
    { "Iris Gate ",         24, lpgInstanceName,  { { lpgRows, "1234", "", " " } } },
    { "Time Rift ",         24, dlyInstanceName,  { { dlyRows } } },
    { "Pulsar ",            24, penInstanceName,  { { penRows } } },
    { "Bulkhead ",          24, mmInstanceName,   { { mmRows, "1234", "", " " } } },
    { "Flight Computer ",   24, prgInstanceName,  { { prgRows } } },
    { "Void Chamber ",      24, revInstanceName,  { { revRows } } },
    { "Contact Plate ",     12, kbdInstanceName,  { { kbdRows } } },
    { "Conflux ",           24, mixInstanceName,  { { mixChannelRows, "123456", " ", "" }, { mixRows } } },
    { "Warp Core ",         24, twsInstanceName,  { { twsRows } } },
    { "Doppler ",           24, shfInstanceName,  { { shfRows } } },
    { "Memory Core ",       12, loopInstanceName, { { loopRows } } },
    { "Vector Field ",      12, rtrInstanceName,  { { rtrRows, "1234", " ", " " } } },
    { "Prism ",             24, fltInstanceName,  { { fltRows, "123", "", " " } } },
    { "Orbit ",             12, rotInstanceName,  { { rotRows } } },
    { "Spectra ",           12, spcInstanceName,  { { spcRows } } },
    { "Uncertainty Drive ", 24, souInstanceName,  { { souRows } } },
    { "Flight Path ",       12, seqInstanceName,  { { seqRows, "AB", "", " " } } },
    { "Bridge",             1,  [] (int) { return juce::String ("out"); },
      { { bridgeChannelRows, "1234", " ", "", true }, { bridgeRows } }, false },
};

// Expects a list, never null; it is called for Choice rows alone, and those all have one. The
// order of the result is the meaning of the stored index.
juce::StringArray choiceNames (const char* choices)
{
    // Plain lists split at "|" only, so "Up|Down|Up/Down" gives three names and the slash stays
    // inside the last.
    juce::StringArray names;
    if (choices == tempoDivisionList)
        for (const auto& division : tempoDivisions)
            names.add (division.name);
    else if (choices == scaleList)
        for (const auto& scale : scales)
            names.add (scale.name);
    else if (choices == rootNoteList)
        for (const auto* note : rootNoteNames)
            names.add (note);
    else
        names.addTokens (choices, "|", "");
    return names;
}

// A host may set a parameter to a value that is no number. JUCE would keep it as it comes: a float
// parameter holds a NaN, which every module reading it meets; an int or a choice takes whatever the
// NaN's bits round to; a bool holds a NaN it reads as off. The catalogue's parameters keep the
// value they have instead. An int, a choice or a float is set through its range, so its range
// snaps a NaN to the value it has, and nothing else changes.
template <typename Base>
class KeepsItsValue final : public Base
{
public:
    // Base is complete before keepingRange is built from its range. While Base's own constructor
    // runs, a virtual call to getNormalisableRange still reaches Base's version, so the range
    // below is not read before it exists.
    template <typename... Args>
    explicit KeepsItsValue (Args&&... args) : Base (std::forward<Args> (args)...), keepingRange (rangeKeepingTheValue()) {}

    // This override is what brings the NaN check into play: JUCE's conversions ask for the range
    // through this virtual method.
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return keepingRange; }

private:
    // Its functions capture this, so the range is valid only inside the parameter that made it and
    // must not be copied to outlive it.
    const juce::NormalisableRange<float> keepingRange;

    // The value in the units of the range, as snapping must return it: the index for a choice, the
    // plain number for an int or a float.
    float currentValue() const noexcept
    {
        // Decided at compile time, because a choice parameter has no get() and the other branch
        // would not compile for it.
        if constexpr (std::is_same_v<Base, juce::AudioParameterChoice>)
            return (float) this->getIndex();
        else
            return (float) this->get();
    }

    // Wraps JUCE's range in one that differs at a single point, the snapping of a NaN. A NaN
    // passes through the limits and conversions before it, as comparisons with it are false, and
    // so arrives at the snap still recognisable. With 440 stored, a NaN from the host comes out as
    // 440.
    juce::NormalisableRange<float> rangeKeepingTheValue() const
    {
        // The conversions are JUCE's own, so every other value lands exactly where it did.
        const auto& jucesRange = Base::getNormalisableRange();
        // The calls name Base explicitly. A plain getNormalisableRange() would be virtual and
        // return keepingRange, whose functions would then call themselves without end. The start
        // and end passed in are ignored because JUCE's range holds its own.
        juce::NormalisableRange<float> keeping (
            jucesRange.start, jucesRange.end,
            [this] (float, float, float proportion) { return Base::getNormalisableRange().convertFrom0to1 (proportion); },
            [this] (float, float, float x) { return Base::getNormalisableRange().convertTo0to1 (x); },
            [this] (float, float, float x) { return std::isnan (x) ? currentValue() : Base::getNormalisableRange().snapToLegalValue (x); });
        // A range made from functions starts with interval 0 and skew 1. The conversions do not
        // need these fields, but code that reads them directly should find the same numbers as in
        // JUCE's range.
        keeping.interval = jucesRange.interval;
        keeping.skew = jucesRange.skew;
        keeping.symmetricSkew = jucesRange.symmetricSkew;
        return keeping;
    }
};

// A bool is set without a range: JUCE's setValue stores what it is given and then calls
// valueChanged, before anyone else hears of the change, so a NaN is put back there.
class BoolKeepsItsValue final : public juce::AudioParameterBool
{
public:
    // The default, already stored by the base class, becomes the first number to return to, so
    // even a NaN that arrives before any other value has a replacement.
    template <typename... Args>
    explicit BoolKeepsItsValue (Args&&... args) : juce::AudioParameterBool (std::forward<Args> (args)...), lastNumber (asParameter().getValue()) {}

private:
    // The last stored value that was a number; a NaN is never written here. It is atomic because a
    // host may set a parameter on one thread while another does the same, and relaxed order is
    // enough as no other data depends on it.
    std::atomic<float> lastNumber;

    // getValue and setValue are private in JUCE's bool parameter but public in this base class, so
    // they are called through a reference to it.
    juce::AudioProcessorParameter& asParameter() noexcept { return *this; }

    // The bool argument is ignored because it has already lost the difference: a NaN arrives here
    // as false, like a real off.
    void valueChanged (bool) override
    {
        // Putting the number back calls valueChanged again from within setValue. That inner call
        // finds a proper number, takes the other branch and ends, so the nesting goes one level
        // deep.
        if (const float stored = asParameter().getValue(); std::isnan (stored))
            asParameter().setValue (lastNumber.load (std::memory_order_relaxed));
        else
            lastNumber.store (stored, std::memory_order_relaxed);
    }
};

// The default comes separately from the row, since a row with defaultsByTag has a different one
// for each channel.
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Row& row, const juce::String& id,
                                                           const juce::String& name, float defaultValue)
{
    // The 1 is JUCE's version hint, the same for all parameters here.
    const juce::ParameterID parameterId { id, 1 };
    switch (row.kind)
    {
        case Int:
            // Rows keep their numbers as floats, so the bounds and the default are rounded to the
            // ints JUCE expects.
            return std::make_unique<KeepsItsValue<juce::AudioParameterInt>> (parameterId, name, juce::roundToInt (row.start),
                                                                                  juce::roundToInt (row.end), juce::roundToInt (defaultValue));
        case Choice:
            // The default is an index and must be below the number of names.
            return std::make_unique<KeepsItsValue<juce::AudioParameterChoice>> (parameterId, name, choiceNames (row.choices),
                                                                                     juce::roundToInt (defaultValue));
        case Bool:
            return std::make_unique<BoolKeepsItsValue> (parameterId, name, defaultValue > 0.5f);
        // Leaves the switch because a float needs its range worked out first.
        case Float:
            break;
    }

    // The exact comparison is sound because linear is a marker copied unchanged from the tables,
    // not a computed value, and it lies far below any real centre.
    const auto range = row.centre == linear ? juce::NormalisableRange<float> (row.start, row.end, row.interval, 1.0f)
                                            : makeSkewedRange (row.start, row.end, row.centre);
    return std::make_unique<KeepsItsValue<juce::AudioParameterFloat>> (parameterId, name, range, defaultValue);
}
} // namespace

// The nesting of the loops is the order the host sees: type, instance, group, tag, row, then
// number. Moving a loop or a table entry moves the parameters after it.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    // Room for the whole catalogue at once, so the vector need not grow while it is filled.
    parameters.reserve (parameterCount);

    for (const auto& type : moduleTypes)
    {
        for (int instance = 0; instance < type.instances; ++instance)
        {
            const auto key = type.instanceName (instance);
            // Joined once per instance, as its groups share these words: "Orbit " and the letter,
            // or "Bridge" alone.
            const auto words = type.displayWords + (type.lettered ? instanceLetter (instance) : juce::String());

            for (const auto& group : type.groups)
            {
                // At least one pass, or a group without tags would produce no parameters.
                const int passes = juce::jmax (1, (int) std::strlen (group.tags));
                for (int pass = 0; pass < passes; ++pass)
                {
                    // In the single pass of an untagged group the tag is an empty string, which
                    // drops out of both id and name.
                    const auto tag = group.tags[0] != 0 ? juce::String::charToString (group.tags[pass]) : juce::String();
                    // The blanks come from the group: "Thruster Array A", "", "1" and " " give
                    // "Thruster Array A1 ", while "Conflux A", " ", "1" and "" give "Conflux A 1".
                    const auto namePrefix = words + group.nameBefore + tag + group.nameAfter;

                    for (const auto& row : group.rows)
                    {
                        const float defaultValue = row.defaultsByTag != nullptr ? row.defaultsByTag[pass] : row.defaultValue;
                        // A row with series 0 runs once with no number, and one with series 12
                        // runs from 1 to 12. Each number of a series gets the same default.
                        for (int number = 1; number <= juce::jmax (1, row.series); ++number)
                        {
                            const auto numbered = row.series > 0 ? juce::String (number) : juce::String();
                            const auto suffix = row.suffix + numbered;
                            // The state tree finds its values by this id, so it must be unique and
                            // stay the same between releases. Tag 2 of an envelope gives key, "2",
                            // ".attack"; the bridge gives "out", ".lev", "2".
                            const auto id = group.tagAfterSuffix ? key + suffix + tag : key + tag + suffix;
                            parameters.push_back (makeParameter (row, id, namePrefix + row.label + numbered, defaultValue));
                        }
                    }
                }
            }
        }
    }

    // Checks in debug builds that the tables and parameterCount agree; adding a row, tag or
    // instance means changing that constant too.
    jassert ((int) parameters.size() == parameterCount);
    // The layout takes over ownership of the parameters, leaving empty pointers in the vector.
    return { parameters.begin(), parameters.end() };
}
} // namespace vexlor
