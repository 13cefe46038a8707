/*
 * Puts five effect panels into a whole editor and checks that each one is bound to, and lit from,
 * the module its id names. SetUp stores the layout before the editor opens, and the tests then
 * look the panels up by id. One test compares parameter ids and module indices; the other writes
 * levels into the modules, runs a single poll by hand and reads the lamps.
 */
#include "modules/Doppler.h"
#include "modules/Prism.h"
#include "modules/Spectra.h"
#include "modules/TimeRift.h"
#include "modules/VoidChamber.h"
#include "panels/DopplerPanel.h"
#include "panels/PrismPanel.h"
#include "panels/SpectraPanel.h"
#include "panels/TimeRiftPanel.h"
#include "panels/VoidChamberPanel.h"
#include "support/PanelChecks.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// Instances other than the first, so that a panel built or polled for the wrong instance fails.
struct EffectPanelsInTheCabinet : PanelsInTheCabinet
{
    // Built with the editor, as a patch load brings them.
    void SetUp() override
    {
        PanelsInTheCabinet::SetUp();
        // The letters stand for zero-based instances: "fltB" is module 1, "spcC" 2, "shfD" 3,
        // "dlyE" 4 and "revF" 5. The layout must be set before open(), or the panels would not be
        // built along with the editor.
        processor->setCabinetLayout ({ { "fltB", 0 }, { "spcC", 1 }, { "shfD", 3 }, { "dlyE", 4 }, { "revF", 5 } });
        state().setProperty ("opened", true, nullptr);
        open();
    }

    // One tick of the editor's poll, as its timer would run it.
    void letThePollRun() { editor->timerCallback(); }
};
} // namespace

TEST_F (EffectPanelsInTheCabinet, eachPanelIsBuiltForItsOwnInstance)
{
    auto& prism = panel<PrismPanel> ("fltB");
    // Channels count from zero here and from one in the ids, so channel 2 is "fltB3".
    EXPECT_EQ (prism.channels[2].knobs[0]->paramId, "fltB3.freq");
    EXPECT_EQ (prism.channels[0].jacks[0]->moduleIndex, processor->filters.index[1]);
    EXPECT_EQ (prism.getBayLabel(), "B");

    auto& spectra = panel<SpectraPanel> ("spcC");
    EXPECT_EQ (spectra.knobs[0]->paramId, "spcC.q");
    EXPECT_EQ (spectra.jacks[0]->moduleIndex, processor->spectralBanks.index[2]);
    EXPECT_EQ (spectra.getWidth(), 600);

    auto& doppler = panel<DopplerPanel> ("shfD");
    EXPECT_EQ (doppler.knobs[0]->paramId, "shfD.shift");
    EXPECT_EQ (doppler.jacks[0]->moduleIndex, processor->shifters.index[3]);

    auto& delay = panel<TimeRiftPanel> ("dlyE");
    EXPECT_EQ (delay.knobs[0]->paramId, "dlyE.timeA");
    EXPECT_EQ (delay.jacks[0]->moduleIndex, processor->delays.index[4]);

    auto& reverb = panel<VoidChamberPanel> ("revF");
    EXPECT_EQ (reverb.knobs[0]->paramId, "revF.decay");
    EXPECT_EQ (reverb.jacks[0]->moduleIndex, processor->reverbs.index[5]);
}

TEST_F (EffectPanelsInTheCabinet, thePollLightsEachPanelsLampsFromItsOwnModule)
{
    // The five levels differ from each other, so a lamp fed from the wrong module shows a number
    // that gives the mix-up away.
    processor->filters.module[1]->channelLevels[1] = 0.7f;
    processor->spectralBanks.module[2]->bandLevels[9] = 0.6f;
    processor->shifters.module[3]->shiftLevel = 0.5f;
    processor->delays.module[4]->delayLevels[1] = 0.4f;
    processor->reverbs.module[5]->reverbLevel = 0.9f;
    // The first instances stay dark: their values must not reach these panels.
    processor->delays.module[0]->delayLevels[0] = 1.0f;

    letThePollRun();

    EXPECT_FLOAT_EQ (panel<PrismPanel> ("fltB").channels[1].lamp.level, 0.7f);
    EXPECT_FLOAT_EQ (panel<PrismPanel> ("fltB").channels[0].lamp.level, 0.0f);
    EXPECT_FLOAT_EQ (panel<SpectraPanel> ("spcC").bandLamps[9].level, 0.6f);
    EXPECT_FLOAT_EQ (panel<DopplerPanel> ("shfD").levelLamp.level, 0.5f);
    EXPECT_FLOAT_EQ (panel<TimeRiftPanel> ("dlyE").lineLamps[1].level, 0.4f);
    EXPECT_FLOAT_EQ (panel<TimeRiftPanel> ("dlyE").lineLamps[0].level, 0.0f);
    EXPECT_FLOAT_EQ (panel<VoidChamberPanel> ("revF").levelLamp.level, 0.9f);
}
