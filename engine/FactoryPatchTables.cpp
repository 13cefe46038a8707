/*
 * Holds the numbers from which the patch builders make seven categories of sixteen patches each.
 * For the categories that have a base list, a builder copies that list into a patch first and the
 * row's own settings second, then appends the row's remaining columns and any generated stage
 * values. Nothing is merged on the way, so an id present in both lists stays twice, base value
 * first. The finishing pass seeds its draws from a patch's position across all categories, so
 * inserting, removing or moving a row changes the drawn values of the patches whose position
 * shifts. An id listed in a base list or row also stops that pass from adding its own value for
 * it.
 */
#include "engine/FactoryPatchTables.h"

namespace vexlor::factory
{
// The base lists each category's patches start from.
const SettingList sequenceBase = {
    { "seqA.run", 1.0f }, { "seqA.quant", 1.0f }, { "envA1.mode", 0.0f }, { "envA1.attack", 0.001f },
    { "envA1.decay", 0.18f }, { "out.lev2", 4.5f },
};

// Starts the layout 6 patches with penA.run on and seqA.run off; addRhythms still appends steps,
// root, scale and sixteen stage values under the seqA ids. The penA columns also come after this
// list and the row's own settings. Clockwork Servos shows the build-up: 12 entries here, 5 of its
// own, 11 from columns and fixed values and 16 stages make 44 before the finishing pass, with
// envA1.decay present as 0.15 and then 0.045. No revA or dlyA id belongs to this base, so those
// come from the row or from the finishing pass; adding one here would fix it for the whole
// category.
const SettingList rhythmBase = {
    { "penA.run", 1.0f }, { "seqA.run", 0.0f }, { "seqA.quant", 1.0f }, { "envA1.mode", 0.0f },
    { "envA1.attack", 0.001f }, { "envA1.decay", 0.15f }, { "envA2.mode", 0.0f }, { "envA2.attack", 0.0008f },
    { "envA2.decay", 0.08f }, { "osc2.transpose", 12.0f }, { "osc2.timbre", 6.0f }, { "out.lev2", 5.5f },
};

const SettingList droneBase = {
    { "envA1.mode", 2.0f }, { "envA2.mode", 2.0f }, { "envA1.attack", 2.5f }, { "envA1.decay", 3.5f },
    { "envA2.attack", 4.0f }, { "envA2.decay", 5.0f }, { "out.lev3", 6.0f }, { "out.lev4", 6.0f },
    { "osc1.timbre", 3.0f }, { "osc2.timbre", 2.5f }, { "souA.rate1", 0.3f }, { "souA.rate2", 0.2f },
};

// Starts the layout 3 patches, which addPlain builds from this list and the row alone. The
// finishing pass draws no dlyA values for layout 3, so the feedback has to come from here or from
// the row: Proximity Alert and Swarm Contact name no dlyA.fb and keep 0.75, while Detonation holds
// 0.75 followed by its own 0.4. The revA ids are left out on purpose of the pass, which fills the
// ones a row lacks; without a row value, revA.decay is drawn between 0.8 and 5.3. Envelope 1 has
// no entry here either, so only rows that name it set it.
const SettingList effectsBase = {
    { "envA2.mode", 2.0f }, { "envA2.attack", 0.8f }, { "envA2.decay", 1.2f }, { "dlyA.fb", 0.75f },
    { "out.lev1", 7.0f }, { "out.lev2", 6.0f }, { "out.lev3", 5.0f }, { "out.lev4", 5.0f },
};

// Starts the layout 5 patches; addSpectra appends spcA.response, spcA.q and spcA.tilt last. First
// Contact therefore has 11 entries from here, 7 of its own and 3 from columns, 21 before the
// finishing pass. Because revA.decay is fixed here, that pass never adds one to these patches, yet
// it still uses up the draw, so revA.size gets the same number as it would without this entry. The
// individual spcA.b ids have no base value: a row lists just the ones it wants to set. Pans can be
// widened by a row, as Beam Splitter does with -1 and 1 after the -0.6 and 0.6 here.
const SettingList spectralBase = {
    { "envA1.mode", 1.0f }, { "envA1.attack", 0.02f }, { "envA1.decay", 0.6f }, { "lpgA1.mode", 0.0f },
    { "lpgA2.mode", 0.0f }, { "out.lev1", 6.0f }, { "out.lev2", 6.0f }, { "out.pan1", -0.6f },
    { "out.pan2", 0.6f }, { "revA.decay", 3.0f }, { "spcA.level", 7.0f },
};

// Melodic, layout 0: own settings only.
const std::vector<PlainRow> melodicRows = {
    { "Prime Emitter", {} },
    { "Ion Injector", {
        { "envA1.mode", 0.0f }, { "envA1.attack", 0.0006f }, { "envA1.decay", 0.11f }, { "osc1.timbre", 8.2f },
        { "osc1.order", 1.0f }, { "osc1.moddest", 2.0f }, { "osc1.modfreq", 7.5f }, { "osc1.modindex", 8.5f },
        { "envA1.decay", 0.55f }, { "revA.decay", 2.6f }, { "revA.damp", 1.5f }, { "dlyA.fb", 0.45f }
      } },
    { "Impact Sensor", {
        { "envA1.mode", 0.0f }, { "envA1.attack", 0.0008f }, { "envA1.decay", 0.055f }, { "osc1.timbre", 2.4f },
        { "osc1.transpose", -12.0f }, { "osc1.sym", 3.0f }, { "osc1.moddest", 1.0f }, { "osc1.modfreq", 0.8f },
        { "osc1.modindex", 3.0f }, { "revA.decay", 0.3f }, { "out.lev3", 1.0f }, { "out.lev4", 1.0f }
      } },
    { "Quartz Chime", {
        { "osc1.moddest", 3.0f }, { "osc1.modindex", 6.0f }, { "osc1.modfreq", 780.0f }, { "osc1.timbre", 3.0f },
        { "envA1.mode", 0.0f }, { "envA1.decay", 0.8f }, { "revA.decay", 3.5f }
      } },
    { "Mass Driver", {
        { "osc1.transpose", -12.0f }, { "osc1.timbre", 6.0f }, { "osc1.sym", 6.5f }, { "envA1.decay", 0.3f },
        { "revA.decay", 1.0f }, { "out.lev3", 3.0f }, { "out.lev4", 3.0f }
      } },
    { "Air Scrubber", {
        { "osc1.timbre", 1.2f }, { "envA1.attack", 0.06f }, { "envA1.decay", 0.5f }, { "revA.decay", 2.8f },
        { "out.lev3", 6.0f }, { "out.lev4", 6.0f }
      } },
    { "Alloy Horn", { { "osc1.timbre", 6.2f }, { "envA1.attack", 0.03f }, { "lpgA1.level", 2.0f } } },
    { "Telemetry Bell", {
        { "osc1.moddest", 1.0f }, { "osc1.modindex", 4.5f }, { "osc1.modfreq", 420.0f }, { "osc1.timbre", 2.5f },
        { "envA1.mode", 0.0f }, { "envA1.decay", 1.2f }, { "revA.decay", 4.0f }
      } },
    { "Plasma Lance", {
        { "osc1.timbre", 8.5f }, { "osc1.order", 1.0f }, { "osc1.sym", 3.0f }, { "envA1.attack", 0.004f },
        { "envA1.decay", 0.25f }
      } },
    { "Thermal Coil", {
        { "osc1.timbre", 0.5f }, { "envA1.decay", 0.6f }, { "revA.decay", 2.0f }, { "out.master", 8.0f }
      } },
    { "Regolith Organ", {
        { "osc1.timbre", 2.0f }, { "osc1.moddest", 3.0f }, { "osc1.modindex", 2.5f }, { "osc1.modfreq", 6.0f },
        { "envA1.attack", 0.02f }
      } },
    { "Inertial Damper", {
        { "osc1.timbre", 1.8f }, { "osc1.sym", 6.8f }, { "envA1.mode", 1.0f }, { "envA1.attack", 0.09f },
        { "envA1.decay", 0.9f }, { "lpgA1.mode", 2.0f }, { "revA.decay", 3.4f }, { "revA.damp", 2.0f }
      } },
    { "Harmonic Manifold", {
        { "osc1.timbre", 6.4f }, { "osc1.order", 1.0f }, { "osc1.sym", 8.0f }, { "osc1.moddest", 2.0f },
        { "osc1.modfreq", 0.35f }, { "osc1.modindex", 5.0f }, { "envA1.mode", 1.0f }, { "envA1.attack", 0.28f },
        { "envA1.decay", 1.6f }, { "revA.decay", 4.5f }, { "revA.size", 8.0f }
      } },
    { "Subspace Rumble", {
        { "osc1.transpose", -12.0f }, { "osc1.timbre", 7.5f }, { "osc1.sym", 7.0f }, { "osc1.moddest", 2.0f },
        { "osc1.modindex", 3.0f }, { "osc1.modfreq", 3.2f }
      } },
    { "Observation Deck", {
        { "osc1.timbre", 1.8f }, { "envA1.attack", 0.12f }, { "envA1.decay", 1.8f }, { "revA.decay", 6.0f },
        { "out.lev3", 6.5f }, { "out.lev4", 6.5f }
      } },
    { "Servo Marimba", {
        { "osc1.timbre", 3.6f }, { "osc1.order", 1.0f }, { "osc1.sym", 2.2f }, { "osc1.moddest", 1.0f },
        { "osc1.modfreq", 2.0f }, { "osc1.modindex", 1.6f }, { "envA1.mode", 0.0f }, { "envA1.attack", 0.0009f },
        { "envA1.decay", 0.22f }, { "revA.decay", 0.35f }, { "out.lev2", 3.8f }
      } },
};

// Sequences: name, layout, root, scale, rate, stage count, seed, own settings.
const std::vector<SequenceRow> sequenceRows = {
    { "Star Chart", 1, 0, 2, 3.5f, 8, 11, { { "osc1.timbre", 5.5f } } },
    { "Trajectory Plotter", 1, 9, 11, 6.0f, 16, 21, { { "envA1.decay", 0.14f } } },
    { "Autopilot", 1, 2, 5, 8.0f, 16, 33, { { "osc1.timbre", 4.0f }, { "dlyA.fb", 0.55f } } },
    { "Gyro Wheel", 4, 4, 15, 5.0f, 12, 44, { { "rotA.glide", 0.05f } } },
    { "Salvage Rig", 1, 7, 12, 4.5f, 12, 55, { { "osc1.timbre", 6.5f }, { "osc1.order", 1.0f } } },
    { "Hydroponics Bay", 4, 3, 14, 3.0f, 8, 66, { { "revA.decay", 4.0f }, { "dlyA.timeA", 0.6f } } },
    { "Antigrav Lift", 1, 0, 13, 5.5f, 16, 77, {
        { "osc1.moddest", 3.0f }, { "osc1.modindex", 3.0f }, { "osc1.modfreq", 5.0f }
      } },
    { "Fusion Engine", 1, 0, 10, 7.0f, 8, 88, { { "osc1.timbre", 3.0f } } },
    { "Decaying Orbit", 1, 5, 2, 2.2f, 16, 99, { { "seqA.glide", 0.12f }, { "envA1.decay", 0.5f } } },
    { "Coolant Leak", 1, 4, 11, 9.0f, 16, 111, {
        { "osc1.timbre", 8.0f }, { "osc1.order", 1.0f }, { "osc1.sym", 3.5f }, { "dlyA.fb", 0.6f }
      } },
    { "Nav Circuit", 1, 9, 5, 2.6f, 12, 123, {
        { "envA1.mode", 0.0f }, { "envA1.attack", 0.004f }, { "envA1.decay", 0.85f }, { "osc1.timbre", 2.6f },
        { "osc1.sym", 7.5f }, { "revA.decay", 3.2f }
      } },
    { "Slow Scanner", 4, 0, 1, 1.6f, 8, 135, { { "rotA.glide", 0.03f }, { "revA.decay", 3.5f } } },
    { "Sensor Grid", 1, 2, 10, 5.0f, 16, 147, {
        { "osc1.timbre", 4.5f }, { "envA1.decay", 0.1f }, { "dlyA.timeA", 0.25f }, { "dlyA.fb", 0.5f }
      } },
    { "Spillway Cascade", 1, 7, 4, 7.5f, 16, 159, { { "dlyA.xfeed", 0.7f } } },
    { "Drift Compensator", 1, 0, 2, 4.0f, 16, 171, { { "seqA.glide", 0.08f } } },
    { "Pulse Manifold", 4, 0, 0, 12.0f, 8, 183, {
        { "osc1.timbre", 7.0f }, { "envA1.decay", 0.07f }, { "dlyA.fb", 0.65f }, { "dlyA.xfeed", 0.5f }
      } },
};

// Songlines: name, layout, root, scale, rate, stage count, glide, oscillator timbre, envelope decay, seed.
const std::vector<SonglineRow> songlineRows = {
    { "Frost Vent", 1, 0, 10, 2.8f, 8, 0.04f, 1.8f, 0.5f, 201 },
    { "Flow Regulator", 1, 7, 1, 3.4f, 16, 0.06f, 2.4f, 0.6f, 203 },
    { "Marker Lights", 4, 4, 14, 2.2f, 8, 0.05f, 2.0f, 0.8f, 205 },
    { "Derelict Beacon", 1, 9, 10, 4.2f, 12, 0.0f, 3.5f, 0.25f, 207 },
    { "Canyon Sounder", 4, 2, 5, 1.4f, 12, 0.1f, 1.5f, 1.2f, 209 },
    { "Watch Bell", 1, 4, 3, 2.0f, 8, 0.02f, 3.0f, 1.0f, 211 },
    { "Oxygen Reed", 1, 11, 6, 3.0f, 16, 0.07f, 1.2f, 0.45f, 213 },
    { "Copper Winding", 4, 0, 1, 1.8f, 10, 0.03f, 2.6f, 0.7f, 215 },
    { "Observation Dome", 1, 5, 7, 3.8f, 16, 0.04f, 2.0f, 0.4f, 217 },
    { "Shuttle Run", 1, 9, 4, 2.6f, 12, 0.08f, 2.8f, 0.55f, 219 },
    { "Viewport Garden", 4, 3, 11, 3.2f, 12, 0.0f, 4.0f, 0.3f, 221 },
    { "Woven Filament", 1, 7, 8, 4.6f, 16, 0.05f, 2.2f, 0.35f, 223 },
    { "Landing Steps", 4, 10, 2, 2.4f, 9, 0.06f, 1.9f, 0.6f, 225 },
    { "Atmosphere Probe", 1, 2, 13, 3.6f, 16, 0.09f, 1.4f, 0.5f, 227 },
    { "Quiet Apogee", 4, 5, 15, 1.6f, 11, 0.12f, 2.1f, 0.9f, 229 },
    { "Homing Signal", 1, 0, 1, 2.1f, 8, 0.03f, 2.5f, 0.8f, 231 },
};

// Rhythmic, layout 6: name, clock rate, swing, density, rule, division set, divider A, divider B, limit,
// root, scale, seed, own settings.
const std::vector<RhythmRow> rhythmRows = {
    { "Prime Actuator", 4.5f, 0.0f, 10.0f, 0, 3, 2.0f, 4.0f, 4, 0, 2, 301, {} },
    { "Spiral Governor", 3.6f, 2.0f, 10.0f, 2, 5, 2.5f, 5.0f, 5, 9, 11, 303, {} },
    { "Ratchet Assembly", 2.8f, 0.0f, 9.0f, 3, 0, 2.0f, 3.5f, 6, 4, 14, 305, { { "revA.decay", 4.0f } } },
    { "Odd Gearbox", 5.2f, 0.0f, 10.0f, 0, 1, 3.0f, 5.5f, 3, 7, 12, 307, {} },
    { "Failing Gyro", 3.2f, 1.5f, 8.5f, 4, 0, 2.2f, 4.2f, 5, 2, 5, 309, { { "seqA.glide", 0.05f } } },
    { "Triplet Turbine", 6.0f, 0.0f, 10.0f, 0, 4, 2.8f, 4.6f, 4, 0, 10, 311, {} },
    { "Particle Density", 7.5f, 0.0f, 4.5f, 3, 0, 1.5f, 3.0f, 6, 5, 2, 313, { { "dlyA.fb", 0.55f } } },
    { "Pendulum Rig", 3.0f, 6.5f, 10.0f, 0, 0, 2.0f, 4.0f, 4, 7, 8, 315, {} },
    { "Clockwork Servos", 8.0f, 0.0f, 10.0f, 1, 6, 2.4f, 4.8f, 5, 2, 10, 317, {
        { "envA1.decay", 0.045f }, { "osc1.timbre", 8.5f }, { "osc1.order", 1.0f }, { "revA.decay", 0.4f },
        { "dlyA.fb", 0.0f }
      } },
    { "Power Coupling", 5.5f, 0.0f, 10.0f, 0, 6, 2.0f, 5.0f, 4, 0, 2, 319, {} },
    { "Cracked Flywheel", 4.2f, 3.5f, 7.0f, 3, 1, 3.2f, 5.8f, 6, 6, 15, 321, {} },
    { "Swing Arm", 3.4f, 8.0f, 10.0f, 2, 0, 2.0f, 3.6f, 3, 9, 1, 323, {} },
    { "Polyrhythm Lattice", 2.6f, 0.0f, 10.0f, 0, 3, 3.5f, 6.5f, 5, 5, 5, 325, { { "revA.decay", 5.0f } } },
    { "Burst Thruster", 6.5f, 0.0f, 9.0f, 3, 6, 2.6f, 4.4f, 8, 4, 11, 327, {} },
    { "Metric Slip", 2.2f, 4.5f, 8.0f, 4, 5, 2.8f, 5.2f, 5, 0, 13, 329, { { "seqA.glide", 0.08f } } },
    { "Twin Chronometers", 4.8f, 1.0f, 10.0f, 2, 2, 2.2f, 6.0f, 4, 7, 2, 331, { { "dlyA.xfeed", 0.6f } } },
};

// Atmospheric, layout 2: name, the two oscillator frequencies, own settings.
const std::vector<AtmosphereRow> atmosphereRows = {
    { "Nebula Bank", 65.41f, 98.0f, { { "revA.decay", 10.0f } } },
    { "Deep Field Array", 49.0f, 73.42f, {
        { "revA.decay", 14.0f }, { "revA.damp", 2800.0f }, { "osc1.moddest", 3.0f }, { "osc1.modindex", 2.0f },
        { "osc1.modfreq", 0.15f }
      } },
    { "Aurora Shield", 130.81f, 196.0f, {
        { "osc2.timbre", 3.1f }, { "revA.size", 1.4f }, { "fltA1.freq", 2400.0f }, { "fltA1.morph", 3.0f }
      } },
    { "Tidal Generator", 55.0f, 82.41f, {
        { "envA1.attack", 6.0f }, { "envA1.decay", 7.0f }, { "envA2.attack", 8.0f }, { "envA2.decay", 9.0f },
        { "revA.decay", 12.0f }
      } },
    { "Cargo Hold", 41.2f, 61.74f, {
        { "osc1.timbre", 4.0f }, { "revA.decay", 16.0f }, { "revA.damp", 2000.0f }, { "souA.rate1", 0.1f }
      } },
    { "Slow Ignition", 87.31f, 130.81f, {
        { "envA1.attack", 2.0f }, { "envA2.attack", 3.5f }, { "osc1.timbre", 1.5f }, { "osc2.timbre", 1.0f },
        { "revA.size", 1.3f }
      } },
    { "Ion Haze", 220.0f, 329.63f, {
        { "osc1.timbre", 1.0f }, { "osc2.timbre", 1.4f }, { "revA.decay", 7.0f }, { "revA.damp", 9000.0f },
        { "out.lev3", 5.0f }, { "out.lev4", 5.0f }
      } },
    { "Iron Shroud", 58.27f, 87.31f, {
        { "osc1.order", 1.0f }, { "osc1.timbre", 5.0f }, { "osc2.timbre", 4.0f }, { "revA.decay", 11.0f },
        { "revA.damp", 2500.0f }
      } },
    { "Cryo Bay", 146.83f, 220.0f, {
        { "envA1.attack", 4.0f }, { "envA2.attack", 6.0f }, { "revA.decay", 15.0f }, { "revA.size", 1.5f },
        { "revA.damp", 4000.0f }
      } },
    { "Comms Chorus", 110.0f, 164.81f, {
        { "osc1.moddest", 3.0f }, { "osc1.modindex", 2.0f }, { "osc1.modfreq", 0.4f }, { "osc2.moddest", 3.0f },
        { "osc2.modindex", 2.0f }, { "osc2.modfreq", 0.55f }
      } },
    { "Dust Cloud", 32.7f, 49.0f, { { "revA.decay", 10.0f }, { "revA.damp", 1800.0f }, { "out.master", 7.5f } } },
    { "Shield Shimmer", 261.63f, 392.0f, {
        { "osc2.timbre", 2.6f }, { "revA.decay", 12.0f }, { "revA.size", 1.45f }, { "revA.damp", 12000.0f }
      } },
    { "Dark Matter Vent", 36.71f, 55.0f, {
        { "osc1.order", 1.0f }, { "osc1.timbre", 6.0f }, { "osc2.timbre", 5.0f }, { "revA.decay", 18.0f },
        { "revA.damp", 1500.0f }, { "fltA1.freq", 300.0f }, { "fltA1.q", 5.0f }
      } },
    { "Cabin Static", 73.42f, 110.0f, { { "souA.rate1", 2.5f }, { "souA.rate2", 3.5f }, { "revA.decay", 6.0f } } },
    { "Choral Duct", 164.81f, 246.94f, {
        { "envA1.attack", 1.5f }, { "envA2.attack", 2.5f }, { "revA.decay", 9.0f }, { "revA.size", 1.2f },
        { "revA.damp", 6500.0f }
      } },
    { "Endless Corridor", 98.0f, 146.83f, {
        { "revA.decay", 20.0f }, { "revA.size", 1.5f }, { "envA1.attack", 5.0f }, { "envA1.decay", 8.0f }
      } },
};

// FX, layout 3: own settings only.
const std::vector<PlainRow> effectRows = {
    { "Ghost Transmission", {
        { "seqA.run", 1.0f }, { "seqA.rate", 2.0f }, { "dlyA.fb", 0.8f }, { "dlyA.timeA", 0.7f },
        { "dlyA.timeB", 0.9f }, { "envA1.decay", 0.3f }, { "souA.rate1", 4.0f }
      } },
    { "Klaxon", {
        { "osc1.moddest", 1.0f }, { "osc1.modindex", 5.0f }, { "osc1.modfreq", 4.0f }, { "envA2.attack", 0.5f },
        { "dlyA.fb", 0.85f }, { "dlyA.timeA", 0.45f }, { "seqA.run", 1.0f }, { "seqA.rate", 1.2f }
      } },
    { "Static Field", {
        { "envA1.mode", 0.0f }, { "envA1.decay", 0.05f }, { "seqA.run", 1.0f }, { "seqA.rate", 10.0f },
        { "lpgA1.mode", 0.0f }, { "dlyA.fb", 0.3f }, { "fltA1.morph", 8.5f }, { "fltA1.freq", 3200.0f }
      } },
    { "Plate Ping", {
        { "osc1.timbre", 9.0f }, { "osc1.order", 1.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.12f },
        { "seqA.run", 1.0f }, { "seqA.rate", 3.0f }, { "dlyA.timeA", 0.21f }, { "dlyA.fb", 0.7f },
        { "revA.decay", 3.0f }
      } },
    { "Airlock Cycle", {
        { "lpgA1.mode", 2.0f }, { "envA2.attack", 2.0f }, { "envA2.decay", 3.0f }, { "dlyA.fb", 0.5f },
        { "revA.decay", 8.0f }, { "souA.rate1", 0.3f }, { "fltA1.morph", 5.0f }, { "fltA1.freq", 1200.0f },
        { "fltA1.q", 6.0f }
      } },
    { "Fuel Sputter", {
        { "seqA.run", 1.0f }, { "seqA.rate", 14.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.03f },
        { "dlyA.timeA", 0.09f }, { "dlyA.fb", 0.6f }, { "dlyA.xfeed", 0.8f }
      } },
    { "Proximity Alert", {
        { "osc1.moddest", 1.0f }, { "osc1.modindex", 7.0f }, { "osc1.modfreq", 62.0f }, { "envA1.mode", 0.0f },
        { "envA1.decay", 0.2f }, { "seqA.run", 1.0f }, { "seqA.rate", 6.0f }
      } },
    { "Breach Sheet", {
        { "out.lev1", 8.0f }, { "lpgA1.mode", 2.0f }, { "envA2.attack", 0.1f }, { "envA2.decay", 4.0f },
        { "revA.decay", 16.0f }, { "revA.damp", 2200.0f }, { "dlyA.fb", 0.45f }
      } },
    { "Radiation Counter", {
        { "seqA.run", 1.0f }, { "seqA.rate", 18.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.02f },
        { "lpgA1.mode", 0.0f }, { "dlyA.timeA", 0.12f }, { "dlyA.timeB", 0.19f }, { "dlyA.fb", 0.5f }
      } },
    { "Debris Impact", {
        { "souA.rate1", 6.0f }, { "dlyA.timeA", 1.4f }, { "dlyA.timeB", 1.9f }, { "dlyA.fb", 0.75f },
        { "revA.decay", 10.0f }, { "envA2.attack", 1.2f }, { "envA2.decay", 2.0f }
      } },
    { "Feedback Cascade", {
        { "dlyA.fb", 1.02f }, { "dlyA.timeA", 0.32f }, { "dlyA.timeB", 0.43f }, { "dlyA.damp", 3200.0f },
        { "envA2.attack", 3.0f }, { "envA2.decay", 4.0f }, { "revA.decay", 6.0f }
      } },
    { "Corroded Relay", {
        { "osc1.timbre", 8.8f }, { "osc1.order", 1.0f }, { "osc1.sym", 2.2f }, { "envA2.attack", 0.05f },
        { "envA2.decay", 0.4f }, { "seqA.run", 1.0f }, { "seqA.rate", 5.0f }, { "dlyA.fb", 0.55f }
      } },
    { "Swarm Contact", {
        { "osc1.modfreq", 900.0f }, { "osc1.moddest", 2.0f }, { "osc1.modindex", 8.0f }, { "seqA.run", 1.0f },
        { "seqA.rate", 11.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.06f }
      } },
    { "Engine Room", {
        { "seqA.run", 1.0f }, { "seqA.rate", 4.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.15f },
        { "osc1.transpose", -12.0f }, { "osc1.timbre", 5.0f }, { "dlyA.timeA", 0.5f }, { "dlyA.timeB", 0.75f },
        { "dlyA.fb", 0.6f }, { "revA.decay", 4.0f }, { "revA.damp", 3000.0f }
      } },
    { "Launch Sequence", {
        { "lpgA1.mode", 2.0f }, { "envA2.attack", 6.0f }, { "envA2.decay", 0.5f }, { "dlyA.fb", 0.7f },
        { "revA.decay", 8.0f }
      } },
    { "Detonation", {
        { "envA1.mode", 0.0f }, { "envA1.decay", 2.5f }, { "revA.decay", 12.0f }, { "revA.damp", 2600.0f },
        { "dlyA.fb", 0.4f }
      } },
};

// Spectral, layout 5: name, response, q, tilt, own settings.
const std::vector<SpectralRow> spectralRows = {
    { "First Contact", 0.0f, 7.0f, 5.0f, {
        { "spcA.b4", 10.0f }, { "spcA.b5", 9.0f }, { "spcA.b9", 8.0f }, { "spcA.b1", 1.0f }, { "spcA.b14", 1.0f },
        { "spcA.b15", 0.5f }, { "spcA.b16", 0.5f }
      } },
    { "Xeno Query", 0.0f, 8.0f, 6.0f, {
        { "spcA.b3", 9.0f }, { "spcA.b12", 10.0f }, { "spcA.b13", 8.0f }, { "spcA.b6", 1.5f }, { "spcA.b7", 1.0f },
        { "spcA.b8", 1.0f }
      } },
    { "Hollow Greeting", 0.0f, 8.0f, 3.0f, {
        { "spcA.b2", 10.0f }, { "spcA.b3", 8.0f }, { "spcA.b10", 1.0f }, { "spcA.b12", 0.5f }, { "spcA.b14", 0.5f },
        { "spcA.b16", 0.5f }
      } },
    { "Diffraction Comb", 0.0f, 9.5f, 5.0f, {
        { "spcA.b1", 10.0f }, { "spcA.b3", 0.0f }, { "spcA.b5", 10.0f }, { "spcA.b7", 0.0f }, { "spcA.b9", 10.0f },
        { "spcA.b11", 0.0f }, { "spcA.b13", 10.0f }, { "spcA.b15", 0.0f }
      } },
    { "Signal Decoder", 9.5f, 6.0f, 5.0f, { { "osc1.timbre", 6.0f } } },
    { "Spectrograph", 7.0f, 5.0f, 5.0f, { { "souA.rate1", 3.0f }, { "osc1.timbre", 4.0f } } },
    { "Crystal Bank", 0.0f, 9.0f, 8.0f, {
        { "spcA.b11", 10.0f }, { "spcA.b13", 9.0f }, { "spcA.b15", 8.0f }, { "spcA.b1", 0.5f }, { "spcA.b2", 0.5f },
        { "spcA.b3", 1.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 1.2f }, { "revA.decay", 5.0f }
      } },
    { "Ballast Shelf", 0.0f, 4.0f, 1.0f, {
        { "spcA.b1", 10.0f }, { "spcA.b2", 10.0f }, { "spcA.b3", 8.0f }, { "osc1.transpose", -12.0f }
      } },
    { "Chrome Sheen", 0.0f, 6.0f, 9.5f, {
        { "spcA.b13", 10.0f }, { "spcA.b14", 10.0f }, { "spcA.b16", 9.0f }, { "revA.decay", 6.0f }
      } },
    { "Transponder", 5.5f, 7.5f, 5.0f, {
        { "envA1.mode", 2.0f }, { "envA1.attack", 2.0f }, { "envA1.decay", 3.0f }, { "souA.rate1", 0.4f },
        { "revA.decay", 8.0f }
      } },
    { "Scanner Sweep", 0.0f, 10.0f, 5.0f, {
        { "spcA.b7", 10.0f }, { "spcA.b8", 10.0f }, { "spcA.b1", 0.0f }, { "spcA.b2", 0.0f }, { "spcA.b15", 0.0f },
        { "spcA.b16", 0.0f }
      } },
    { "Beam Splitter", 0.0f, 7.0f, 5.0f, { { "out.pan1", -1.0f }, { "out.pan2", 1.0f }, { "revA.decay", 4.0f } } },
    { "Empty Hull", 0.0f, 8.5f, 4.0f, {
        { "spcA.b5", 10.0f }, { "spcA.b6", 0.0f }, { "spcA.b7", 10.0f }, { "spcA.b8", 0.0f }, { "spcA.b9", 9.0f },
        { "osc1.timbre", 5.0f }
      } },
    { "Whisper Array", 8.5f, 8.0f, 7.0f, {
        { "osc1.timbre", 1.0f }, { "envA1.attack", 0.4f }, { "envA1.decay", 1.5f }, { "revA.decay", 6.0f }
      } },
    { "Metal Resonator", 0.0f, 9.0f, 6.0f, {
        { "osc1.timbre", 8.5f }, { "osc1.order", 1.0f }, { "spcA.b6", 10.0f }, { "spcA.b10", 10.0f },
        { "spcA.b14", 9.0f }, { "envA1.mode", 0.0f }, { "envA1.decay", 0.4f }
      } },
    { "Star Spectrum", 6.5f, 4.5f, 5.0f, {
        { "envA1.mode", 2.0f }, { "envA1.attack", 3.0f }, { "envA1.decay", 4.0f }, { "revA.decay", 12.0f },
        { "revA.size", 1.4f }, { "souA.rate1", 0.2f }
      } },
};

} // namespace vexlor::factory
