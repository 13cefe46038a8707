/*
 * Tests the shared set of held knob ids: its text form, single toggles and bulk replacement.
 * setKnobFree changes one id and calls the listener if there is one, while resetHeldKnobs and
 * setHeldKnobsFromString replace the whole set silently.
 */
#include "panels/HeldKnobs.h"
#include <gtest/gtest.h>

using namespace vexlor;

namespace
{
// Every test starts and ends with an empty set and no listener: the set is process-wide.
struct HeldKnobs : ::testing::Test
{
    void SetUp() override { resetHeldKnobs (true, {}); heldKnobsListener = nullptr; }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F (HeldKnobs, storedTextSkipsEmptyPiecesKeepsBlanksAndSortsByCodePoint)
{
    setHeldKnobsFromString ("osc2.fine,,osc10.fine, envA1.attack,");

    EXPECT_FALSE (isKnobFree ("osc2.fine"));
    EXPECT_FALSE (isKnobFree (" envA1.attack")) << "pieces are not trimmed";
    EXPECT_TRUE (isKnobFree ("envA1.attack"));
    // The order is by character and not by number: the blank sorts before letters, and "osc10"
    // comes before "osc2" because '1' is less than '2'.
    EXPECT_EQ (heldKnobsToString(), " envA1.attack,osc10.fine,osc2.fine");

    setHeldKnobsFromString ("");
    EXPECT_EQ (heldKnobsToString(), "");
}

TEST_F (HeldKnobs, everyToggleNotifiesEvenWhenNothingChanges)
{
    int calls = 0;
    heldKnobsListener = [&] { ++calls; };

    setKnobFree ("osc1.coarse", false);
    setKnobFree ("osc1.coarse", false);
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (heldKnobsToString(), "osc1.coarse");

    setKnobFree ("osc1.coarse", true);
    EXPECT_EQ (calls, 3);
    EXPECT_TRUE (isKnobFree ("osc1.coarse"));
}

TEST_F (HeldKnobs, bulkChangesReplaceTheSetWithoutNotifying)
{
    int calls = 0;
    heldKnobsListener = [&] { ++calls; };

    // With false exactly the listed ids are held, the repeated "b" once; with true the set ends up
    // empty, whatever the list names.
    resetHeldKnobs (false, { "b", "a", "b" });
    EXPECT_EQ (heldKnobsToString(), "a,b");
    resetHeldKnobs (true, { "c" });
    EXPECT_EQ (heldKnobsToString(), "");
    setHeldKnobsFromString ("x,y");
    EXPECT_EQ (calls, 0);
}

TEST_F (HeldKnobs, withoutAListenerAToggleOnlyChangesTheSet)
{
    setKnobFree ("lpgA1.level", false);
    EXPECT_FALSE (isKnobFree ("lpgA1.level"));
}
