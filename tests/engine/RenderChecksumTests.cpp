#include "bench/RenderCases.h"
#include "engine/FactoryPatches.h"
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
    { "defaultVoice", [] (VexlorProcessor&) {}, 256, 0x0ac03f3b },
    { "defaultVoiceInSmallBlocks", [] (VexlorProcessor&) {}, 16, 0xff66c144 },
    { "heavyPatch", bench::rackHeavyPatch, 256, 0x16e76b0c },
    { "melodicThermalCoil", factoryPatch (9), 256, 0x43e4aaa3 },
    { "sequencesPulseManifold", factoryPatch (31), 256, 0xaa4a2377 },
    { "songlinesQuietApogee", factoryPatch (46), 256, 0x81f8679a },
    { "rhythmicCrackedFlywheel", factoryPatch (58), 256, 0x9c6fb090 },
    { "atmosphericTidalGenerator", factoryPatch (67), 256, 0x31ed8e35 },
    { "fxCorrodedRelay", factoryPatch (91), 256, 0xafbaf671 },
    { "spectralBallastShelf", factoryPatch (103), 256, 0x9c2102aa },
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

//==============================================================================
// The mean of every factory patch's output over ten seconds of the phrase: a patch that put DC
// on the speakers would also thump wherever a gate opened on it. One processor plays them all,
// prepared afresh for each, as a host that loads one program after another.
struct FactoryPatchOutput : ::testing::TestWithParam<int>
{
    static void SetUpTestSuite() { processor = std::make_unique<VexlorProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    static inline std::unique_ptr<VexlorProcessor> processor;
};

TEST_P (FactoryPatchOutput, carriesNoDcOverTenSecondsOfThePhrase)
{
    juce::AudioBuffer<float> output;
    bench::render (*processor, factoryPatch (GetParam()), 10.0, 256, &output);

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        const float* x = output.getReadPointer (channel);
        const double mean = std::accumulate (x, x + output.getNumSamples(), 0.0) / output.getNumSamples();
        EXPECT_LT (std::abs (mean), 0.002) << "channel " << channel << " of " << getFactoryPatches()[(size_t) GetParam()].name;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryFactoryPatch, FactoryPatchOutput, ::testing::Range (0, (int) getFactoryPatches().size()));
