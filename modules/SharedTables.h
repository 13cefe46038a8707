#pragma once

// Constant tables that several modules, the parameter catalogue and the panels read. Each table is
// defined once, in SharedTables.cpp; choice parameters index them in table order.
namespace vexlor
{
// A note length that a tempo-synced delay can follow, in beats (quarter notes).
struct TempoDivision
{
    const char* name;
    float beats;
};

constexpr int tempoDivisionCount = 13;
extern const TempoDivision tempoDivisions[tempoDivisionCount];

// A scale as semitones above its root, ascending; only the first `count` degrees are used.
struct Scale
{
    const char* name;
    int count;
    int degrees[12];
};

constexpr int scaleCount = 16;
extern const Scale scales[scaleCount];

// The divider ratios a clock can choose from; only the first `count` divisions are used.
struct DivisionSet
{
    const char* name;
    int divisions[16];
    int count;
};

constexpr int divisionSetCount = 7;
extern const DivisionSet divisionSets[divisionSetCount];

// Centre frequencies (Hz) of the filter bank's bands, lowest first.
constexpr int spectralBandCount = 16;
extern const float spectralBandCentres[spectralBandCount];

// Root note names from C, one per semitone.
constexpr int rootNoteCount = 12;
extern const char* const rootNoteNames[rootNoteCount];
} // namespace vexlor
