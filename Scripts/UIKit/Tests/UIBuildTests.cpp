// The real clock and the panel spring, the debug overlay, and UI roots, widgets and atlas
// sprites built in code.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Checks through managed fixtures how the panel spring moves and ends, what the debug overlay
// keeps and draws, and which cameras, panels and widgets the build calls create. Numeric results
// are matched to table rows by position, overlay results as whole strings. Logs are captured where
// a fixture provokes a message on purpose, and are searched for a fragment rather than compared in
// full.
TEST(UISpringMover, PausedSnapClipShiftRestartNoPanelAndThrowingCallback)
{
    StartUIKitRuntime();
    LogCapture log;
    // The spring runs on real time, so it advances at time scale 0. Moving the panel by (3, -2)
    // shifts the clip offset the opposite way, from (10, 10) to (7, 12), which keeps the visible
    // area in place. A callback may call Begin again, and one that throws must still leave no
    // current mover behind.
    const FixtureCase kCases[] = {
        {"Begin: target", 100},
        {"strength", 10},
        {"no callback", 1},
        {"time scale 0: real delta", 0.016},
        {"the mover advanced", 1},
        {"0.05 away: on the target", 0},
        {"disabled", 0},
        {"one callback", 1},
        {"current inside the callback", 1},
        {"current after it", 1},
        {"Begin on a finished mover: the same component", 1},
        {"enabled again", 1},
        {"callback cleared", 1},
        {"step (3, -2, 0): position", 3},
        {"", -2},
        {"", 0},
        {"clip offset (10, 10) moved by (-3, +2)", 7},
        {"", 12},
        {"Begin inside the callback: moving again", 1},
        {"new target", 50},
        {"and it moves", 1},
        {"no panel: on the target", 0.02},
        {"finished once", 1},
        {"disabled", 0},
        {"throwing callback: no current left", 1},
        {"disabled", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpringMoverCases", "Movers"));
    // The exception has to be logged, not lost. Only a fragment is searched for, since the logged
    // text may carry more around the message.
    bool thrown = false;
    for (const std::string& text : log.Texts())
        thrown = thrown || text.find("from the callback") != std::string::npos;
    EXPECT_TRUE(thrown);
}

TEST(UIDebugOverlay, BoundedLinesValuesAndBounds)
{
    StartUIKitRuntime();
    LogCapture log;
    const std::vector<std::string> expected = {
        "not playing: lines 0, overlay False, hovered False",
        "lines 21: line 2 .. line 22, overlay True",
        "values: 1, a, 2.5, ",
        "line -1 -2 1 1 -2 1 1 0 0 1 0 1",
        "line -1 -2 1 -1 2 1 1 0 0 1 0 1",
        "line 1 -2 1 1 2 1 1 0 0 1 0 1",
        "line -1 2 1 1 2 1 1 0 0 1 0 1",
    };
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("SpringMoverCases", "Overlay")), expected);
    EXPECT_EQ(log.Count("not kept"), 1);
}

TEST(UIBuildRoots, CamerasListenerKindsRejectedRootsAndAttaching)
{
    StartUIKitRuntime();
    // The camera mask is a bit and not a layer number: layer 5 gives 1 << 5 = 32. A new camera
    // goes one above the highest depth, 3 + 1 = 4, and then clears depth only, so the picture
    // below it stays visible. An older camera gives up the kit layer, which would otherwise be
    // drawn twice.
    const FixtureCase kCases[] = {
        {"the kit layer", 5},
        {"no cameras: a root", 1},
        {"named as 2D", 1},
        {"on the kit layer", 5},
        {"scaling mode 0", 0},
        {"camera clears with a colour", 2},
        {"depth 0", 0},
        {"mask: the kit layer's bit", 32},
        {"orthographic", 1},
        {"near -10", -10},
        {"far 10", 10},
        {"size 1", 1},
        {"grey background", 0.5},
        {"", 0.5},
        {"", 0.5},
        {"", 1},
        {"the camera object named by its type", 1},
        {"a listener added", 1},
        {"under a colour camera at depth 3: depth only", 3},
        {"depth 4", 4},
        {"mask", 32},
        {"perspective", 0},
        {"near 0.1", 0.1},
        {"far 4", 4},
        {"local position", 0},
        {"", 0},
        {"", -700},
        {"scaling mode 1", 1},
        {"named as 3D", 1},
        {"no second listener", 0},
        {"the old camera loses the kit layer", 1},
        {"2D request, perspective root: another panel", 1},
        {"two roots", 2},
        {"the transform not attached", 1},
        {"top object holds the panel: a new panel", 1},
        {"on that object", 1},
        {"two panels there", 2},
        {"not re-parented", 1},
        {"a foreign tree: the found panel", 1},
        {"attached under it", 1},
        {"at its origin", 0},
        {"", 0},
        {"", 0},
        {"scale 1", 1},
        {"", 1},
        {"", 1},
        {"on the panel's layer", 5},
        {"its children too", 5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIBuildCases", "Roots"));
}

TEST(UIBuildWidgets, NextDepthSizeLayerNameAndSpriteKinds)
{
    StartUIKitRuntime();
    // A new widget goes above the depths in use, so 0..4 gives 5. A sprite is sliced only if the
    // atlas has it with a border; a missing sprite or a null atlas still keeps the requested name.
    const FixtureCase kCases[] = {
        {"over depths 0..4: depth 5", 5},
        {"width 100", 100},
        {"height 100", 100},
        {"the parent's layer", 8},
        {"named by the type label", 1},
        {"under the parent", 1},
        {"bordered sprite: sliced", 1},
        {"atlas set", 1},
        {"name set", 1},
        {"plain sprite: simple", 0},
        {"", 1},
        {"", 1},
        {"missing sprite: simple", 0},
        {"", 1},
        {"", 1},
        {"null atlas: simple", 0},
        {"no atlas", 1},
        {"name still set", 1},
        {"next depth", 9},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIBuildCases", "Widgets"));
}
