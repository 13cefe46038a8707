/*
 * Calls quickSavePatch with a fixed clock value and a seeded random source, so the returned label,
 * tooltip and deadline can be compared exactly. One test saves twice in a row, the other blocks
 * the target folder after one good save.
 */
#include "generators/QuickSave.h"
#include "support/LibraryFixture.h"

using namespace vexlor;

namespace
{
using QuickSaveButton = test::LibraryFixture;
} // namespace

TEST_F (QuickSaveButton, showsSavedWithTheNameForAWhileAndRestartsOnEachSave)
{
    juce::Random random (3);
    const auto first = quickSavePatch (*processor, random, 1000.0);

    ASSERT_TRUE (first.file.existsAsFile());
    EXPECT_EQ (first.file.getParentDirectory(), patches.getChildFile ("My Patches"));
    EXPECT_EQ (first.buttonText, "SAVED");
    EXPECT_EQ (first.tooltip, "Saved to My Patches: " + first.file.getFileNameWithoutExtension());
    // The label lasts 2200 ms from the click: 1000 + 2200 = 3200. The second click at 2500 falls
    // inside that time and gives 4700.
    EXPECT_EQ (first.labelDeadline, 3200.0);
    EXPECT_EQ (state()["patchName"].toString(), first.file.getFileNameWithoutExtension());

    const auto second = quickSavePatch (*processor, random, 2500.0);
    EXPECT_EQ (second.labelDeadline, 4700.0) << "a second save counts from its own click";
    EXPECT_NE (second.file, first.file);
}

TEST_F (QuickSaveButton, aFailedSaveShowsTheRetryAtOnceAndKeepsThePatch)
{
    juce::Random random (3);
    // A good save first, so the state holds a patch name that the failing one could overwrite.
    ASSERT_TRUE (quickSavePatch (*processor, random, 1000.0).file.existsAsFile());
    const auto name = state()["patchName"].toString();

    // A plain file where "My Patches" should be.
    patches.getChildFile ("My Patches").deleteRecursively();
    // The folder left by the first save has to go before a file can take its name.
    patches.getChildFile ("My Patches").replaceWithText ("in the way");

    const auto failed = quickSavePatch (*processor, random, 1100.0);
    EXPECT_EQ (failed.file, juce::File());
    EXPECT_EQ (failed.buttonText, "QUICK SAVE");
    EXPECT_EQ (failed.labelDeadline, 0.0) << "no later poll changes the text";
    EXPECT_EQ (failed.tooltip, "Save failed. Click to try saving to My Patches again.");
    EXPECT_EQ (state()["patchName"].toString(), name);
}
