/*
 * Holds the constant tables behind note lengths, scales, clock divisions, filter bands and root
 * names. Readers select a row by its position, so reordering rows changes what an existing index
 * means.
 */
#include "modules/SharedTables.h"

namespace vexlor
{
// Dotted lengths are 1.5 times and triplets 2/3 of the plain length.
const TempoDivision tempoDivisions[tempoDivisionCount] = {
    { "1/1", 4.0f },
    { "1/2.", 3.0f },
    { "1/2", 2.0f },
    { "1/2T", 1.3333334f },
    { "1/4.", 1.5f },
    { "1/4", 1.0f },
    { "1/4T", 0.6666667f },
    { "1/8.", 0.75f },
    { "1/8", 0.5f },
    { "1/8T", 0.33333334f },
    { "1/16", 0.25f },
    { "1/16T", 0.16666667f },
    { "1/32", 0.125f },
};

// The count is also the octave length in table steps. In MAJ PENT, step 7 reads degree 7 % 5 = 2,
// which is 4 semitones, one octave above step 2.
const Scale scales[scaleCount] = {
    { "CHROMATIC", 12, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    { "MAJOR", 7, { 0, 2, 4, 5, 7, 9, 11 } },
    { "MINOR", 7, { 0, 2, 3, 5, 7, 8, 10 } },
    { "HARM MINOR", 7, { 0, 2, 3, 5, 7, 8, 11 } },
    { "MEL MINOR", 7, { 0, 2, 3, 5, 7, 9, 11 } },
    { "DORIAN", 7, { 0, 2, 3, 5, 7, 9, 10 } },
    { "PHRYGIAN", 7, { 0, 1, 3, 5, 7, 8, 10 } },
    { "LYDIAN", 7, { 0, 2, 4, 6, 7, 9, 11 } },
    { "MIXOLYDIAN", 7, { 0, 2, 4, 5, 7, 9, 10 } },
    { "LOCRIAN", 7, { 0, 1, 3, 5, 6, 8, 10 } },
    { "MAJ PENT", 5, { 0, 2, 4, 7, 9 } },
    { "MIN PENT", 5, { 0, 3, 5, 7, 10 } },
    { "BLUES", 6, { 0, 3, 5, 6, 7, 10 } },
    { "WHOLE TONE", 6, { 0, 2, 4, 6, 8, 10 } },
    { "HIRAJOSHI", 5, { 0, 2, 3, 7, 8 } },
    { "PHRYG DOM", 7, { 0, 1, 4, 5, 7, 8, 11 } },
};

// The count must match the entries given, since the remaining slots are zero and a division of 0
// would make a divider fire on every tick.
const DivisionSet divisionSets[divisionSetCount] = {
    { "ALL", { 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32, 48, 64, 96, 128 }, 16 },
    { "ODD", { 1, 3, 5, 7, 9, 11, 13, 15, 17, 21, 25, 31, 63, 127 }, 14 },
    { "EVEN", { 2, 4, 6, 8, 10, 12, 14, 16, 24, 32, 48, 64, 96, 128 }, 14 },
    { "PRIME", { 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43 }, 14 },
    { "TRIPLET", { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128 }, 14 },
    { "FIB", { 1, 2, 3, 5, 8, 13, 21, 34, 55, 89 }, 10 },
    { "POW2", { 1, 2, 4, 8, 16, 32, 64, 128 }, 8 },
};

// Neighbouring centres lie about half an octave apart, with ratios between 1.43 and 1.5.
const float spectralBandCentres[spectralBandCount] = {
    35.0f,  50.0f,   75.0f,   110.0f,  160.0f,  235.0f,  350.0f,  500.0f,
    750.0f, 1100.0f, 1600.0f, 2350.0f, 3500.0f, 5000.0f, 7500.0f, 11000.0f,
};

const char* const rootNoteNames[rootNoteCount] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
} // namespace vexlor
