/*
 * Turns an instance's position in its pool into a text key, and cuts a key back to its type code.
 * Three small helpers give the key shapes, each named function binds one helper to one code, and
 * the pool table stores those functions as pointers so that callers can loop over the pools. The
 * two directions agree because codes hold only lower case letters and suffixes never begin with
 * one.
 */
#include "engine/ModuleKeys.h"

namespace vexlor
{
// Does no range check: the largest pool has 24 instances, so i runs from 0 to 23 and gives A to X.
juce::String instanceLetter (int i) { return juce::String::charToString ((juce::juce_wchar) ('A' + i)); }

static juce::String numbered (const char* code, int i) { return juce::String (code) + juce::String (i + 1); }
// Index 0 gives "seq" and index 1 gives "seq2"; "seq1" is never produced.
static juce::String bareThenNumbered (const char* code, int i) { return i == 0 ? juce::String (code) : numbered (code, i); }
static juce::String lettered (const char* code, int i) { return juce::String (code) + instanceLetter (i); }

juce::String oscInstanceName (int i) { return numbered ("osc", i); }
juce::String seqInstanceName (int i) { return bareThenNumbered ("seq", i); }
juce::String kbdInstanceName (int i) { return bareThenNumbered ("kbd", i); }
juce::String envInstanceName (int i) { return lettered ("env", i); }
juce::String lpgInstanceName (int i) { return lettered ("lpg", i); }
juce::String dlyInstanceName (int i) { return lettered ("dly", i); }
juce::String revInstanceName (int i) { return lettered ("rev", i); }
juce::String souInstanceName (int i) { return lettered ("sou", i); }
juce::String mixInstanceName (int i) { return lettered ("mix", i); }
juce::String rtrInstanceName (int i) { return lettered ("rtr", i); }
juce::String loopInstanceName (int i) { return lettered ("loop", i); }
juce::String twsInstanceName (int i) { return lettered ("tws", i); }
juce::String shfInstanceName (int i) { return lettered ("shf", i); }
juce::String fltInstanceName (int i) { return lettered ("flt", i); }
juce::String penInstanceName (int i) { return lettered ("pen", i); }
juce::String mmInstanceName (int i) { return lettered ("mm", i); }
juce::String prgInstanceName (int i) { return lettered ("prg", i); }
juce::String rotInstanceName (int i) { return lettered ("rot", i); }
juce::String spcInstanceName (int i) { return lettered ("spc", i); }

// Row order and sizes fix the graph indices: osc takes 1 to 24, env 25 to 48. Thirteen pools of 24
// and six of 12 make 384, and the two end modules bring that to moduleCount, so a changed size
// must change that constant too.
const ModulePool modulePools[19] = {
    { "osc", 24, oscInstanceName },   { "env", 24, envInstanceName }, { "lpg", 24, lpgInstanceName },
    { "dly", 24, dlyInstanceName },   { "rev", 24, revInstanceName }, { "sou", 24, souInstanceName },
    { "seq", 12, seqInstanceName },   { "kbd", 12, kbdInstanceName }, { "mix", 24, mixInstanceName },
    { "rtr", 12, rtrInstanceName },   { "loop", 12, loopInstanceName }, { "tws", 24, twsInstanceName },
    { "shf", 24, shfInstanceName },   { "flt", 24, fltInstanceName }, { "pen", 24, penInstanceName },
    { "mm", 24, mmInstanceName },     { "prg", 24, prgInstanceName }, { "rot", 12, rotInstanceName },
    { "spc", 12, spcInstanceName },
};

juce::String typeCodeOfKey (const juce::String& key)
{
    if (key == "midi" || key == "out")
        return key;

    // Codes are lower case; the instance part is a number or one capital letter.
    int end = 0;
    // The length test ends the scan for a bare key such as "seq"; "loopB" stops at 4 and gives
    // "loop". An empty key, or one starting with a digit or capital, gives an empty string.
    while (end < key.length() && juce::CharacterFunctions::isLowerCase (key[end]))
        ++end;
    return key.substring (0, end);
}
} // namespace vexlor
