#include "bench/KnobZipper.h"
#include <gtest/gtest.h>

// A knob that moves while a module plays, the way the animator (20 new values a second) and a
// host (a new value every block) move knobs: the module racked alone on a steady oscillator, in
// 64-sample blocks, adds no more than 10 dB above 10 kHz to the brightest of its still settings.
// The knobs are the ones that stepped worst when each block read them once.
using namespace vexlor;

namespace
{
struct MovingKnob
{
    const char* key;
    const char* id;
};

const MovingKnob movingKnobs[] = {
    { "revA", "revA.pre" },     { "revA", "revA.size" },      { "revA", "revA.mix" },      { "out", "out.master" },
    { "out", "out.lev1" },      { "out", "out.pan1" },        { "osc1", "osc1.sym" },      { "osc1", "osc1.timbre" },
    { "rtrA", "rtrA1.angle" },  { "mmA", "mmA3.k2" },         { "fltA", "fltA1.morph" },   { "shfA", "shfA.mix" },
    { "mixA", "mixA1.level" },  { "mixA", "mixA1.pan" },      { "dlyA", "dlyA.moddepth" }, { "spcA", "spcA.q" },
};

struct KnobZipper : ::testing::TestWithParam<MovingKnob> {};
} // namespace

TEST_P (KnobZipper, aMovingKnobAddsNoMoreThanTenDecibelsAboveTenKilohertz)
{
    constexpr int blockSize = 64;
    constexpr double seconds = 0.8;
    const auto& knob = GetParam();

    VexlorProcessor processor;
    const auto still = bench::renderStillSettings (processor, knob.key, knob.id, blockSize, seconds);
    ASSERT_GT (still.loudest, 1.0e-6) << "the module plays";

    for (auto motion : { bench::KnobMotion::twentyPerSecond, bench::KnobMotion::everyBlock })
    {
        const auto moving = bench::renderKnob (processor, knob.key, knob.id, motion, 0.0f, blockSize, seconds);
        EXPECT_LT (bench::riseAbove (still, moving), 10.0)
            << (motion == bench::KnobMotion::everyBlock ? "moved every block" : "moved 20 times a second");
        EXPECT_EQ (moving.nonFinite, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (WorstSteppers, KnobZipper, ::testing::ValuesIn (movingKnobs),
                          [] (const auto& test) { return juce::String (test.param.id).replace (".", "_").toStdString(); });
