// Scrolling and dragging controls: the scroll area (placement, drags, release, wheel, bars,
// notifications), the drag mover, the resize handle, the scroll relay, the drag camera mover
// and the event relay, driven by their handlers with the event camera's pointer set by hand.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Each scale case gives five rows, so a new case has to add all five or the later rows shift. The
// reset rows show y = 1 meaning bottom, and in-between values going to the nearest of 0, 0.5 and
// 1: (0.3, 0.9) becomes (0.5, 1), bottom, and (0.8, 0.1) becomes (1, 0), top right.
TEST(UIScrollArea, StoredFormsAreConvertedOnce)
{
    StartUIKitRuntime();
    // Per legacy scale: movement, axis scale x and y, legacy scale left (squared), clipping.
    const FixtureCase kCases[] = {
        {"(1, 0): horizontal", 0},
        {"axis x", 1},
        {"axis y", 0},
        {"zeroed", 1},
        {"no clip: constrain only", 4},
        {"(0, 1): vertical", 1},
        {"axis x", 1},
        {"axis y", 0},
        {"zeroed", 1},
        {"clipping", 4},
        {"(1, 1): both", 2},
        {"axis x", 1},
        {"axis y", 0},
        {"zeroed", 1},
        {"clipping", 4},
        {"(0.5, 2): custom", 3},
        {"axis x", 0.5},
        {"axis y", 2},
        {"zeroed", 1},
        {"clipping", 4},
        {"tiny: left as it was", 1},
        {"axis x", 1},
        {"axis y", 0},
        {"kept", 0},
        {"clipping", 4},
        {"reset (0, 1): bottom left", 6},
        {"zeroed", 0},
        {"(0.3, 0.9) snapped: bottom", 7},
        {"zeroed", 0},
        {"(0.8, 0.1) snapped: top right", 2},
        {"zeroed", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "Conversions"));
}

// A bar size of 0.4 with 600 units of travel means a view of 400 over content of 1000. Content and
// clip offset move by opposite amounts, 600 and -600, so the clip centre stays at world y 0 while
// the content scrolls beneath it. Positions past 1 clamp to the bottom, and a view of zero height
// must give plain zeros.
TEST(UIScrollArea, ScrollToResetToPivotAndBars)
{
    StartUIKitRuntime();
    // Per placement: content y, clip offset y, vertical bar value, bar size, clip centre's
    // world y.
    const FixtureCase kCases[] = {
        {"top: content", 0},
        {"clip", 0},
        {"bar", 0},
        {"size", 0.4},
        {"centre", 0},
        {"bottom: content", 600},
        {"clip", -600},
        {"bar", 1},
        {"size", 0.4},
        {"centre", 0},
        {"past 1: content", 600},
        {"clip", -600},
        {"bar", 1},
        {"size", 0.4},
        {"centre", 0},
        {"reset, top left: content", 0},
        {"clip", 0},
        {"bar", 0},
        {"size", 0.4},
        {"centre", 0},
        {"reset, bottom left", 600},
        {"disabled: reset ignored", 600},
        {"narrower than the view: value", 0.5},
        {"size", 0.995},
        {"zero height: x", 0},
        {"y", 0},
        {"z", 0},
        {"clip x", 0},
        {"clip y", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "Positioning"));
}

TEST(UIScrollArea, DragReleaseClampAndWheel)
{
    StartUIKitRuntime();
    // Axis scales multiply the finger's movement: with (0.5, 2), a move of (30, 20) becomes (15,
    // 40). A deferred start loses the travel spent on reaching the threshold, so it ends at 20
    // where the immediate start reaches 60. Offsets of 0.3 are too small to clamp, while 0.5 is
    // corrected. A wheel step against the current scroll replaces it, giving -0.25 instead of
    // cancelling to 0.
    const FixtureCase kCases[] = {
        {"deferred start: threshold then 20", 20},
        {"immediate start", 60},
        {"horizontal: x", 30},
        {"y dropped", 0},
        {"z", 0},
        {"custom (0.5, 2): x", 15},
        {"y", 40},
        {"z", 0},
        {"to the top end", -40},
        {"past it: half the finger", -10},
        {"spring-back on release", 1},
        {"strength", 8},
        {"whole-unit target", 0},
        {"sprung back: content near 0", 1},
        {"clip near 0", 1},
        {"no inertia: clamped", 0},
        {"momentum x", 0},
        {"y", 0},
        {"z", 0},
        {"inertia: clamped", 0},
        {"clamped axis momentum", 0},
        {"offset 0.3: clamps", 0},
        {"unmoved", -0.3},
        {"offset 0.5: clamps", 1},
        {"moved", 0},
        {"wheel +1", 0.25},
        {"wheel -1 restarts", -0.25},
        {"gain 0: ignored", -0.25},
        {"bounds walked once per press", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "Dragging"));
}

TEST(UIScrollArea, LockWhenFittingBarFadingAndNotifications)
{
    StartUIKitRuntime();
    // The bar alpha falls by 3 per second when idle, 1 - 0.3 = 0.7 and then 1 - 0.9 = 0.1, and
    // rises by 6 per second during a drag, 0.1 + 0.6 = 0.7. Releasing after the content has gone
    // must still clear the pressed and drag flags and report the finished drag. The stopped
    // notification waits until movement ends and is not repeated on later frames.
    const FixtureCase kCases[] = {
        {"fitting content: no move", 0},
        {"no press stored", 0},
        {"bar unchanged", 1},
        {"scrollable press stored", 1},
        {"content gone, release: pressed cleared", 0},
        {"drag started cleared", 0},
        {"drag finished", 1},
        {"next press and release", 2},
        {"idle bar after 0.1 s", 0.7},
        {"after 0.3 s", 0.1},
        {"dragging, 0.1 s later", 0.7},
        {"stopped: not while moving", 0},
        {"once at rest", 1},
        {"and only once", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "LocksBarsAndNotifications"));
}

TEST(UIDragMover, RoundingScrollRestrictionAndPointers)
{
    StartUIKitRuntime();
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Letting go of a second
    // pointer must neither end the press nor move the target; the return from 200 to the edge at
    // 75 starts when the first pointer is released.
    const FixtureCase kCases[] = {
        {"local 2.5 rounds to", 2},
        {"3.5 rounds to", 4},
        {"default scroll movement: x", 0},
        {"y", 0},
        {"z", 0},
        {"scroll 1 of (0, 100, 0): x", 0},
        {"y", -5},
        {"z", 0},
        {"spring back: first step moves nothing", 0},
        {"follows past the clip", 200},
        {"second pointer: still pressed", 1},
        {"not moved", 200},
        {"released", 0},
        {"sprung back to the edge", 75},
        {"glide: first step moves nothing", 0},
        {"stops at the edge", 75},
        {"second pointer: still pressed", 1},
        {"not moved", 75},
        {"released", 0},
        {"stays", 75},
        {"perspective: moved", 1},
        {"along its own z", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "DragMovers"));
}

// Sizes are worked out from the state at drag start, so returning the pointer to its start
// restores 100 x 100 with no drift. The position moves by half the size change to pin the opposite
// corner: at (+30, -20) the width is 130 and x is 15, which leaves the left edge at 15 - 65 = -50.
// When shrinking is held at 100, the position must hold too. A ray parallel to the plane never
// meets it, so no drag begins.
TEST(UIResizeHandle, ResizesFromTheStartState)
{
    StartUIKitRuntime();
    // Per step: width, height, local position.
    const FixtureCase kCases[] = {
        {"drag start on the plane", 1},
        {"(+30, -20): width", 130},
        {"height", 120},
        {"x", 15},
        {"y", -10},
        {"z", 0},
        {"back at the start: width", 100},
        {"height", 100},
        {"x", 0},
        {"y", 0},
        {"z", 0},
        {"(-50, +50): width held", 100},
        {"height held", 100},
        {"x", 0},
        {"y", 0},
        {"z", 0},
        {"back again: width", 100},
        {"height", 100},
        {"x", 0},
        {"y", 0},
        {"z", 0},
        {"drag end", 0},
        {"ray along the plane: no drag", 0},
        {"width", 100},
        {"height", 100},
        {"x", 0},
        {"y", 0},
        {"z", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "ResizeHandles"));
}

TEST(UIScrollRelay, BindingFormerReferenceAndTheEventRelay)
{
    StartUIKitRuntime();
    // Declared ahead of the fixture call, because the messages checked at the end are logged while
    // the cases run.
    LogCapture capture;
    // An area found by searching the parents is marked automatic, and pressing another area
    // replaces it and drops that mark, so re-enabling keeps the new binding. The event relay must
    // clear its current reference even when a callback throws; otherwise the next message would be
    // taken for a nested one and ignored.
    const FixtureCase kCases[] = {
        {"found above at start", 1},
        {"marked automatic", 1},
        {"outside area pressed", 1},
        {"kept after the release", 1},
        {"no longer automatic", 0},
        {"kept after a re-enable", 1},
        {"wheel passed on", 0.25},
        {"disabled relay: not", 0.25},
        {"former reference moved in", 1},
        {"and cleared", 1},
        {"inside a callback: relay current", 1},
        {"nested click ran nothing", 1},
        {"current cleared", 1},
        {"click runs", 101},
        {"after a throwing callback: current cleared", 1},
        {"the next message runs", 201},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "Relays"));
    EXPECT_TRUE(capture.Has("release"));
}

TEST(UIDragCameraMover, BoundsRootSmoothStartAndScroll)
{
    StartUIKitRuntime();
    LogCapture capture;
    // The camera moves against the finger so that the scene seems to follow it. The first step of
    // each press is ignored, which is why x is still -10 after the second press begins. Scroll of
    // the same sign adds up to 2, and one step the other way starts again at -1 rather than
    // reducing it to 1.
    const FixtureCase kCases[] = {
        {"no root for bounds: disabled", 0},
        {"direct calls: not pressed", 0},
        {"not moved x", 0},
        {"y", 0},
        {"z", 0},
        {"no scroll", 0},
        {"with a root: running", 1},
        {"first step ignored", 0},
        {"then against the finger: x", -10},
        {"y", -5},
        {"z", 0},
        {"next press: first step ignored again", -10},
        {"scroll accumulates", 2},
        {"opposite sign restarts", -1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "CameraMovers"));
    // Ties the disabled state in the first row to its reason: the mover was asked to keep bounds
    // but had no root to measure.
    EXPECT_TRUE(capture.Has("Lost needs a root for bounds; the drag camera mover is disabled"));
}

TEST(UIScrollArea, TouchDragsThroughTheRelay)
{
    StartUIKitRuntime();
    // Three rows per start mode: distance, the flag during the drag, and the flag after release,
    // which must return to 0.
    const FixtureCase kCases[] = {
        {"deferred start: moved", 20},  {"dragging", 1}, {"released", 0},
        {"immediate start: moved", 61}, {"dragging", 1}, {"released", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "TouchDrags"));
}

// Expects the same numbers as the preceding touch test from a separate fixture, so a change to the
// drag threshold has to be made in both tables.
TEST(UIScrollArea, TouchDragsThroughTheRelayOnABoxColliderIn3D)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"deferred start: moved", 20},  {"dragging", 1}, {"released", 0},
        {"immediate start: moved", 61}, {"dragging", 1}, {"released", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScrollAreaCases", "TouchDrags3D"));
}
