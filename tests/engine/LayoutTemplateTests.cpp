/*
 * Applies the layout templates and the default patch to a processor and compares the resulting
 * cables and cabinet with what is expected of them. Cables and cabinet are set by separate calls
 * that take the same template index, and each has its own callback. Results are read from
 * snapshots, which show what was accepted and not what was asked for.
 */
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

TEST_F (ProcessorFixture, everyTemplateConnectsAllItsCablesInOrder)
{
    const size_t cableCounts[] = { 10, 11, 13, 15, 11, 16, 17 };

    for (int t = 0; t < templates::templateCount; ++t)
    {
        processor->connectTemplateCables (t);
        processor->applyCabinetTemplate (t);
        const auto cables = processor->createCableSnapshot();
        // Has to stop the test on a mismatch, because the loop below indexes the template's list
        // by the number of cables found. The exact count also shows that the previous template's
        // cables are gone.
        ASSERT_EQ (cables.size(), cableCounts[t]) << "template " << t << ": a cable was refused";

        const auto& expected = templates::layoutTemplates[t].cables;
        for (size_t i = 0; i < cables.size(); ++i)
        {
            EXPECT_EQ (processor->moduleNameAt (cables[i].sourceModule), expected[i].sourceKey);
            EXPECT_EQ (cables[i].destinationPort, expected[i].destinationPort);
        }
        EXPECT_EQ (processor->getCabinetModuleNames().joinIntoString (","), templates::layoutTemplates[t].cabinet);
    }
}

TEST_F (ProcessorFixture, templateCabinetsArePlacedInTheCurrentSize)
{
    processor->applyCabinetTemplate (0);
    // kbd starts at 1 and osc1 at 3, so kbd takes up two places, while the modules from osc1 on
    // start one apart.
    EXPECT_EQ (processor->getCabinetLayout(),
               (CabinetLayout { { "midi", 0 }, { "kbd", 1 }, { "osc1", 3 }, { "envA", 4 }, { "lpgA", 5 }, { "revA", 6 }, { "out", 7 } }));

    processor->setCabinetSize (6);
    processor->applyCabinetTemplate (6);
    const auto layout = processor->getCabinetLayout();
    EXPECT_EQ (layout[2], (CabinetEntry { "seq", 2 }));
    EXPECT_EQ (layout[5], (CabinetEntry { "envA", 6 })) << "no room: listed at the size";
    EXPECT_TRUE (processor->getGraph().isActive (index ("dlyA"))) << "but still running";
    EXPECT_EQ (processor->getCabinetSize(), 6) << "a template keeps the cabinet size";
}

TEST_F (ProcessorFixture, templatesNotifyAndAnUnknownIndexChangesNothing)
{
    int cabinetNotes = 0, cableNotes = 0;
    processor->onCabinetChanged = [&] { ++cabinetNotes; };
    processor->onCablesChanged = [&] { ++cableNotes; };

    const auto cables = processor->createCableSnapshot();
    const auto layout = processor->getCabinetLayout();
    // With seven templates the valid indices are 0 to 6, so -1 and 7 lie just outside.
    for (int bad : { -1, 7, 1000 })
    {
        processor->connectTemplateCables (bad);
        processor->applyCabinetTemplate (bad);
    }
    EXPECT_EQ (processor->createCableSnapshot(), cables);
    EXPECT_EQ (processor->getCabinetLayout(), layout);
    EXPECT_EQ (cableNotes + cabinetNotes, 0);

    processor->connectTemplateCables (3);
    processor->applyCabinetTemplate (3);
    EXPECT_EQ (cableNotes, 1);
    EXPECT_EQ (cabinetNotes, 1);
}

TEST_F (ProcessorFixture, theDefaultPatchIsEightCablesAndNotifiesNobody)
{
    int notified = 0;
    processor->onCablesChanged = [&] { ++notified; };
    processor->connectTemplateCables (2);
    // connectTemplateCables has just notified, so the count starts afresh for
    // connectDefaultCables. The 13 cables of template 2 must also be gone for the total to be 8.
    notified = 0;
    processor->connectDefaultCables();

    const auto cables = processor->createCableSnapshot();
    ASSERT_EQ (cables.size(), 8u);
    EXPECT_EQ (cables[0], (Cable { index ("midi"), 0, index ("osc1"), 0 }));
    EXPECT_EQ (cables[7], (Cable { index ("revA"), 1, index ("out"), 3 }));
    EXPECT_EQ (notified, 0);
    EXPECT_EQ (processor->getParameterState().state.getChildWithName ("CABLES").getNumChildren(), 8);
}
