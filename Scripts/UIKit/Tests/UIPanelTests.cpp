// The panel: render queues, batch grouping and refills, ordering, clipping and constraint;
// the UI root's active height; the position spring and the alpha animator.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// The update count separates one pass a frame from one pass a panel: 3 panels over 2 frames give 6
// updates, where a pass started by each panel would give 18.
TEST(UIPanelQueues, SequentialFixedAndFromStartOnePassAFrame)
{
    StartUIKitRuntime();
    // A sequential panel takes one queue a batch and starts after the last one used: 3000 to 3002,
    // then 3003 and 3004. A fixed panel gives its three batches the same 4000, and the next
    // sequential panel goes on at 4001. Starting from 3500 still counts up, so two batches end at
    // 3501 and the next panel gets 3502. Rows with an empty label continue the row above.
    const FixtureCase kCases[] = {
        {"sequential, depth 0, 3 batches", 3000},
        {"", 3001},
        {"", 3002},
        {"sequential, depth 1, 2 batches", 3003},
        {"", 3004},
        {"fixed from 4000, 3 batches", 4000},
        {"", 4000},
        {"", 4000},
        {"then sequential", 4001},
        {"from start 3500 after a panel ending at 3002", 3500},
        {"", 3501},
        {"next sequential", 3502},
        {"3 panels, 2 frames: updates", 6},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "Queues"));
}

// Regrouping is the costly path, so the rows tell it apart from refilling one batch. A widget that
// fits an existing batch's depth range and material joins it, and an interior one leaves by
// marking its batch dirty. Another material, or the loss of the widget at the first depth, asks
// for a regroup.
TEST(UIPanelBatches, GroupingJoiningRemovalReleaseAndUnlinkedBareWidgets)
{
    StartUIKitRuntime();
    // Widgets share a batch when no other material lies between them in depth. A, B and C
    // alternate m1, m2, m1 and need three batches; with B moved to 4, A and C become neighbours
    // and two batches hold 2 and 1 widgets.
    const FixtureCase kCases[] = {
        {"A(1, m1) B(2, m2) C(3, m1): batches", 3},
        {"", 1},
        {"", 1},
        {"", 1},
        {"B moved to 4: batches", 2},
        {"A + C", 2},
        {"B", 1},
        {"C in the first", 1},
        {"depth 5 between 4 and 6, same material: no regroup", 0},
        {"joins the earlier batch", 1},
        {"which refilled with both", 2},
        {"another material: regroup requested", 1},
        {"regrouped next pass", 1},
        {"interior widget removed: no regroup", 0},
        {"its batch dirty", 1},
        {"its link cleared", 1},
        {"first-depth widget removed: regroup", 1},
        {"the remaining widget drawn", 1},
        {"last panel disabled: active batches", 0},
        {"class frame", -1},
        {"a drawn widget is linked", 1},
        {"bare after regroup: no link to the released batch", 1},
        {"nothing drawn", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "Grouping"));
}

TEST(UIPanelOrder, CompareAndNextUnusedDepth)
{
    StartUIKitRuntime();
    // A comparison with a missing panel gives 0 on either side, like a panel against itself. Equal
    // depths fall back to the instance id, which keeps the order definite. The next depth is one
    // above the highest, 7 + 1 = 8, and 0 when there is no panel.
    const FixtureCase kCases[] = {
        {"no panels: next depth", 0},
        {"equal depths: lower instance id first", 1},
        {"(x, x)", 0},
        {"(x, none)", 0},
        {"(none, y)", 0},
        {"depths 0 and 7: next depth", 8},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "Ordering"));
}

TEST(UIPanelClipping, BoundsVisibilityConstraintPlacementAndCullingPause)
{
    StartUIKitRuntime();
    // The region is centre and size, so x runs from 10 - 150 = -140 to 10 + 150 = 160, and a point
    // exactly on the edge counts as inside. ConstrainOnly hides nothing but still constrains: a
    // target 20 wide stops at 160 - 10 = 150. PlaceRect rounds the corner, 10.4 to 10 and 20.6 to
    // 21, and brings odd sizes down to even ones, 101 to 100 and 3 to 2.
    const FixtureCase kCases[] = {
        {"region (0, 0, 300, 200), offset (10, 0): min x", -140},
        {"min y", -100},
        {"max x", 160},
        {"max y", 100},
        {"(160, 100) visible", 1},
        {"(160.01, 0) not", 0},
        {"alpha 0.0009: nothing visible", 0},
        {"ConstrainOnly: far point visible", 1},
        {"but the target is constrained", 1},
        {"into the region (right edge 160 minus half of 20)", 150},
        {"nested soft clips", 2},
        {"PlaceRect(10.4, 20.6, 101, 3): x", 10},
        {"y", 21},
        {"width", 100},
        {"height", 2},
        {"soft border padding: further in by", 4},
        {"offset change of 0.0009: stored", 0},
        {"no callback", 0},
        {"first change: paused until", 0.001},
        {"second: now + 0.15", 0.15},
        {"two callbacks", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "Clipping"));
}

TEST(UIPanelClipping, HalfPixelCorrectionByPlatformShaderLevelAndDevice)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"platform 8: off", 0},
        {"platform 2, shader level 30: on", 1},
        {"platform 10, level 40, another device: off", 0},
        {"platform 7, level 50, the listed device: on", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "HalfPixel"));
}

TEST(UIScreenRootHeights, FlexibleConstrainedAndDegenerateScreens)
{
    StartUIKitRuntime();
    // Most rows come in pairs, the active height and then the pixel adjustment. Flexible roots
    // clamp the height, so 240 becomes 320 with 320 / 240 = 1.333. The constrained rows agree with
    // a manual size of 1280 x 720: fitting the width of 1024 x 768 gives 1280 x 768 / 1024 = 960
    // and 960 / 768 = 1.25. The scale is 2 / 320 = 0.00625, and a height of 1 is raised to 2
    // before dividing, 320 / 2 = 160.
    const FixtureCase kCases[] = {
        {"flexible 480 x 320", 320},
        {"", 1},
        {"flexible height 240", 320},
        {"", 1.333333},
        {"flexible height 2048", 1536},
        {"", 0.75},
        {"flexible, shrink portrait, 320 x 480", 720},
        {"", 1},
        {"fit height, 1136 x 640", 720},
        {"", 1.125},
        {"fit width, 1024 x 768", 960},
        {"", 1.25},
        {"both, 960 x 640", 853},
        {"", 1.332813},
        {"neither, 960 x 640", 720},
        {"", 1.125},
        {"neither, 2048 x 768", 480},
        {"", 0.625},
        {"constrained, width 0: manual height", 720},
        {"adjustment 1", 1},
        {"flexible, height 0: minimum height", 320},
        {"adjustment 1", 1},
        {"flexible 480 x 320: scale", 0.00625},
        {"adjustment for height 1 uses 2", 160},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenRootCases", "ActiveHeights"));
}

TEST(UIScreenRootStart, CameraFitBelowWarnsDisablesPinsAndKeepsScale)
{
    StartUIKitRuntime();
    // The capture begins after the runtime has started, so messages from the start cannot disturb
    // the exact list compared below.
    LogCapture capture;
    const FixtureCase kCases[] = {
        {"fit disabled", 0},
        {"camera size", 1},
        {"root scale untouched", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenRootCases", "CameraFitBelow"));
    // The whole list is compared, so a second warning or any other message fails the test as well
    // as a missing one.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "A UI root does not scale itself while an orthographic camera fit is below it; "
                  "the fit is disabled and its camera pinned to size 1"}));
}

TEST(UIAnimators, SpringThresholdsRetargetSnapAndAlpha)
{
    StartUIKitRuntime();
    // The same distance of 100 gives a threshold of 10 in world space and 0.1 in local space.
    // Starting on the target still notifies once before the spring disables itself, so a caller
    // waiting for the end is not left hanging.
    const FixtureCase kCases[] = {
        {"world space, 100 away: threshold", 10},
        {"snapped only within it", 1},
        {"at the target exactly", 100},
        {"local space, 100 away: threshold", 0.1},
        {"retarget keeps it", 0.1},
        {"target = position: notified once", 1},
        {"and disabled", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AnimatorCases", "Springs"));
    // Widget and panel are read in turn on two successive frames, which shows that the animator
    // drives either kind of target to the same alpha.
    const FixtureCase kAlpha[] = {
        {"widget", 0.25},
        {"panel", 0.25},
        {"next frame: widget", 0.5},
        {"panel", 0.5},
    };
    ExpectFixtureCases(kAlpha, CallKitFixtureArray("AnimatorCases", "Alpha"));
}

// A root panel under a camera of the 3D event types (0 and 1) takes one kinematic body without
// gravity; the 2D type, no event camera, a nested panel and an object with a body of its own
// take none. The bodies are the physics module's own.
TEST(UIPanelEventBody, RootPanelsUnderA3DEventCameraOnly)
{
    StartUIKitRuntime();
    // Rows come in threes, body count, kinematic and gravity, with the last row on its own. Where
    // no body exists the other two read 0 and are labelled with a dash. The object that brought
    // its own body keeps it as it was, not kinematic and with gravity.
    const FixtureCase kCases[] = {
        {"type 0: one body", 1},
        {"kinematic", 1},
        {"no gravity", 0},
        {"type 1: one body", 1},
        {"kinematic", 1},
        {"no gravity", 0},
        {"type 2: none", 0},
        {"-", 0},
        {"-", 0},
        {"no event camera: none", 0},
        {"-", 0},
        {"-", 0},
        {"nested: none", 0},
        {"-", 0},
        {"-", 0},
        {"own body: still one", 1},
        {"not kinematic", 0},
        {"its gravity", 1},
        {"a widget's box below the type 0 panel is on its body", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("PanelCases", "EventBodies"));
}
