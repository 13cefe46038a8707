#pragma once

#include "engine/FactoryPatches.h"

// The authored values of the factory patches, one table per category in program order. What a
// patch holds beyond these rows (base lists, generated stages, the finishing pass) is composed in
// FactoryPatches.cpp.
namespace vexlor::factory
{
using SettingList = std::vector<FactorySetting>;

// Melodic and FX: a name and the patch's own settings.
struct PlainRow
{
    const char* name;
    SettingList own;
};

// Layout 4 plays the orbit sequencer, layout 1 the step sequencer. Scale indexes the scale table;
// seed is the stage generator's seed index.
struct SequenceRow
{
    const char* name;
    int layout;
    int root, scale;
    float rate;
    int steps;
    int seed;
    SettingList own;
};

struct SonglineRow
{
    const char* name;
    int layout;
    int root, scale;
    float rate;
    int steps;
    float glide, timbre, decay;
    int seed;
};

struct RhythmRow
{
    const char* name;
    float rate, swing, density;
    int rule, set;
    float divA, divB;
    int limit, root, scale, seed;
    SettingList own;
};

// The two oscillator frequencies are in Hz.
struct AtmosphereRow
{
    const char* name;
    float osc1Frequency, osc2Frequency;
    SettingList own;
};

struct SpectralRow
{
    const char* name;
    float response, q, tilt;
    SettingList own;
};

extern const SettingList sequenceBase, rhythmBase, droneBase, effectsBase, spectralBase;

extern const std::vector<PlainRow> melodicRows;
extern const std::vector<SequenceRow> sequenceRows;
extern const std::vector<SonglineRow> songlineRows;
extern const std::vector<RhythmRow> rhythmRows;
extern const std::vector<AtmosphereRow> atmosphereRows;
extern const std::vector<PlainRow> effectRows;
extern const std::vector<SpectralRow> spectralRows;
} // namespace vexlor::factory
