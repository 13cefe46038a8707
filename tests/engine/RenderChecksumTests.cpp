#include "bench/RenderCases.h"
#include <gtest/gtest.h>

// The render benchmark's checksums of a few patches, taken when the engine's sound was last
// accepted: the default voice, one factory patch of each category and the heavy patch. A change
// to the engine that moves any of them changes the sound, and a speed-up must not.
using namespace vexlor;

namespace
{
struct PinnedRender
{
    const char* name;
    std::function<void (VexlorProcessor&)> setUp;
    int blockSize;
    juce::uint32 checksum;
};

std::function<void (VexlorProcessor&)> factoryPatch (int program)
{
    return [program] (VexlorProcessor& p) { p.loadFactoryPatch (program); };
}

const PinnedRender pinnedRenders[] = {
    { "defaultVoice", [] (VexlorProcessor&) {}, 256, 0x4f0636bb },
    { "defaultVoiceInSmallBlocks", [] (VexlorProcessor&) {}, 16, 0xdede2e16 },
    { "heavyPatch", bench::rackHeavyPatch, 256, 0x2713d8a7 },
    { "melodicThermalCoil", factoryPatch (9), 256, 0x04a53a6c },
    { "sequencesPulseManifold", factoryPatch (31), 256, 0x5b274bb8 },
    { "songlinesQuietApogee", factoryPatch (46), 256, 0x9afddcea },
    { "rhythmicCrackedFlywheel", factoryPatch (58), 256, 0x6f269698 },
    { "atmosphericTidalGenerator", factoryPatch (67), 256, 0xc299a9bb },
    { "fxCorrodedRelay", factoryPatch (91), 256, 0x7ed7e512 },
    { "spectralBallastShelf", factoryPatch (103), 256, 0x22c4d425 },
};

struct RenderChecksum : ::testing::TestWithParam<PinnedRender> {};
} // namespace

TEST_P (RenderChecksum, tenSecondsOfThePhraseSoundExactlyAsBefore)
{
    const auto& pinned = GetParam();
    const auto rendered = bench::render (pinned.setUp, 10.0, pinned.blockSize);
    EXPECT_EQ (rendered.checksum, pinned.checksum) << std::hex << "checksum 0x" << rendered.checksum;
}

INSTANTIATE_TEST_SUITE_P (PinnedPatches, RenderChecksum, ::testing::ValuesIn (pinnedRenders),
                          [] (const auto& test) { return std::string (test.param.name); });
