// Key navigation (the nearest focus object per direction, constraints, arrows and tab), key
// reactions (press, click, select, the submitting key) and the child navigator (warnings,
// paging over a sorted grid), run by the C# fixtures and compared here.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// A candidate may lie at most 45 degrees off the arrow. Closeness is not plain distance: (100, 30)
// is about 104.4 away and still loses to (110, 0), so being off the axis costs extra. An explicit
// link skips these tests and returns even a disabled button, and it wins over the nearest: up
// gives 3 instead of 2.
TEST(UIKeyFocus, NearestNeighbourAndConstraints)
{
    StartUIKitRuntime();
    // Answers are the chosen candidate's index, -1 for none.
    const FixtureCase kCases[] = {
        {"exactly 45 degrees off: accepted", 0},
        {"45.03 degrees: rejected", -1},
        {"tie: the later one", 1},
        {"(110, 0) beats (100, 30)", 1},
        {"behind or square: none", -1},
        {"disabled button skipped", -1},
        {"explicit link still returned", 0},
        {"vertical only: right", -1},
        {"left", -1},
        {"up", 2},
        {"down", 3},
        {"explicit up", 3},
        {"horizontal only: right", 0},
        {"left", 1},
        {"up", -1},
        {"down", -1},
        {"explicit up", 3},
        {"explicit only: right", -1},
        {"left", -1},
        {"up", -1},
        {"down", -1},
        {"explicit up", 3},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("KeyNavigationCases", "Nearest"));
}

TEST(UIKeyFocus, ArrowsAndTab)
{
    StartUIKitRuntime();
    // Tab tries right before the other directions. Shift+tab tries left and, finding nothing
    // there, goes up, so it gives the same answer as the up arrow.
    const FixtureCase kCases[] = {
        {"up arrow", 1},
        {"tab: right first", 0},
        {"shift+tab: left, then up", 1},
        {"tab without neighbours keeps the selection", 5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("KeyNavigationCases", "Keys"));
}

// The key that submits a text field is released afterwards, and that release would select the
// field again. The submit therefore leaves a mark that one release uses up, and the next release
// selects as usual.
TEST(UIKeyReaction, PressClickSelectAndSubmittingKey)
{
    StartUIKitRuntime();
    // Messages: 1 pressed, 2 released, 3 clicked.
    const FixtureCase kCases[] = {
        {"no key: no messages", 0},
        {"no selection", 1},
        {"press and click: messages", 3},
        {"pressed", 1},
        {"released", 2},
        {"clicked", 3},
        {"not selected", 1},
        {"both, input focused: no messages", 0},
        {"not selected", 1},
        {"both: messages", 3},
        {"pressed", 1},
        {"released", 2},
        {"clicked", 3},
        {"selected", 1},
        {"field found", 1},
        {"submit marks the release", 1},
        {"release does not select", 1},
        {"mark cleared", 0},
        {"next release selects", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("KeyNavigationCases", "Reactions"));
}

TEST(UIChildNavigator, WarningsAndPagingOverASortedGrid)
{
    StartUIKitRuntime();
    // Starts after the runtime, so that the exact comparison below sees the navigator's own
    // messages and none from the start.
    LogCapture capture;
    // Centred children: 0 A, 1 B, 2 C.
    const FixtureCase kCases[] = {
        {"no scroll area: switched off", 0},
        {"start centres the nearest", 0},
        {"registered with the area", 1},
        {"left swipe: next by name", 1},
        {"the area springs to", -100},
        {"right swipe: back", 0},
        {"right swipe on the first: stays", 0},
        {"short swipe: nearest", 0},
        {"listener calls", 5},
        {"unsorted: nearest kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("KeyNavigationCases", "Navigator"));
    // The first warning belongs to the row without a scroll area and the second to the unsorted
    // grid. An exact list also proves that the paging in between logged nothing.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "UIChildNavigator The child navigator needs a scroll area above it; it is disabled",
                  "The child navigator pages only over a sorted grid; it centres the nearest child"}));
}
