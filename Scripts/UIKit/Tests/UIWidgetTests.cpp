// The rect base's anchoring, the widget's sizes, placement, visibility and geometry, the
// geometry buffers, the edge moves and drag resizing, and the event sink.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIRectAnchoring, ChainsApplyOncePerFrameTargetsFirstAndAnchorsStoreTheirOffsets)
{
    StartUIKitRuntime();
    // 111 packs three counters into one number, with A as ones, B as tens and C as hundreds, so a
    // B applied twice would show as 121. Targets go first because a rect placed before its target
    // would use last frame's position. Set rounds halves upward: -2.5 gives -2 and 2.5 gives 3. In
    // SnapToClosest(5, -5, 7) the first two are equally near, neither wins, and the last choice is
    // taken: factor 1, offset 7.
    const FixtureCase kCases[] = {
        {"A on B on C, one Update of A: C, B, A in that order", 1},
        {"each applied once (A + 10 B + 100 C)", 111},
        {"a second Update in the frame: no rect update", 0},
        {"no anchor targets: not anchored", 0},
        {"and never applied", 0},
        {"AnchorTo(g, 10, 20, 30, 40): left relative", 0},
        {"left absolute", 10},
        {"bottom relative", 0},
        {"bottom absolute", 20},
        {"right relative", 1},
        {"right absolute", 30},
        {"top relative", 1},
        {"top absolute", 40},
        {"Set(r, -2.5)", -2},
        {"Set(r, 2.5)", 3},
        {"SnapToClosest(5, -5, 7): factor", 1},
        {"offset", 7},
        {"perspective camera looking away: the near/far midpoint", 5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Anchoring"));
}

TEST(UIRectAnchoring, EnableDisableAndRefreshModes)
{
    StartUIKitRuntime();
    // The last rows count how often the anchors were applied. In AtStart mode the count stays at 1
    // through RefreshAnchors, and AnchorTo makes the next Update raise it to 2.
    const FixtureCase kCases[] = {
        {"a started child rect is in its parent's list", 1},
        {"disabled, it leaves", 0},
        {"enabled again, it rejoins", 1},
        {"WhenEnabled: applied once after the enable", 1},
        {"AtStart: applied once", 1},
        {"RefreshAnchors does nothing", 1},
        {"AnchorTo arms the next Update", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Lifecycle"));
}

TEST(UIWidgetSizes, MinimumsCentredPivotsAspectRulesAndPivotChanges)
{
    StartUIKitRuntime();
    // Anchored 50 in on both sides of 200, the width is 200 - 50 - 50 = 100. With a centred pivot
    // both edges must move by the same whole pixel: asking for 103 adds 3, the odd pixel is
    // dropped, and the offsets become 49 and -49, giving 102. Asking for 101 therefore changes
    // nothing. In Free mode the height is raised to 2 before the ratio is taken, so 300 x 0 gives
    // 300 / 2 = 150 and no division by zero.
    const FixtureCase kCases[] = {
        {"unanchored SetWidth(1): the minimum", 2},
        {"anchored 50 in on both sides of 200", 100},
        {"Center pivot, 100 -> 103: the odd pixel dropped", 102},
        {"the left edge moved 1", 49},
        {"the right edge moved 1", -49},
        {"re-applying the anchors keeps the width", 102},
        {"and the centre", 0},
        {"100 -> 101: nothing", 100},
        {"FromHeight: SetWidth ignored", 40},
        {"FromHeight ratio 2: SetHeight(50) gives width", 100},
        {"Free SetSize(300, 150): ratio", 2},
        {"Free SetSize(300, 0): height raised to the minimum", 2},
        {"and the ratio stays finite", 150},
        {"SetPivot Center -> TopLeft: corners within 0.5", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Sizes"));
}

TEST(UIWidgetGeometry, ScaleUpgradeMovesVisibilityMismatchedFillsAndEditModeDepths)
{
    StartUIKitRuntime();
    LogCapture capture;
    // A scale other than 1 is read as the size itself, not as a factor: (200, 50, 1) makes the
    // widget 200 x 50 and resets the scale to 1. Small changes are ignored, so a move of 0.0009
    // does not count and an alpha of 0.0005 is already invisible. Vanishing still takes one more
    // rebuild, which is the one that drops the old vertices.
    const FixtureCase kCases[] = {
        {"100 x 100 with scale (200, 50, 1): width", 200},
        {"height", 50},
        {"scale x", 1},
        {"scale y", 1},
        {"scale z", 1},
        {"first rebuild: copy the geometry", 1},
        {"four vertices in panel space", 4},
        {"moved 0.0009: not moved", 0},
        {"4 vertices, 3 uvs: nothing appended", 0},
        {"alpha 0.0005: not visible", 0},
        {"the next rebuild drops the geometry", 1},
        {"no vertices left", 0},
        {"GetHitDepth, depth 3 in a panel of depth 2", 2003},
        {"SetDepth in edit mode: panel sorted", 1},
        {"and rebuilt", 1},
        {"base SetMaterial: the type's name first", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "InPanel"));
    // Four vertices with three uvs would leave the buffers out of step for the widgets appended
    // after it, so the whole widget is dropped. The message names its path, and it is expected
    // once.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                   "Widget geometry dropped: the uv or colour count differs from the vertex "
                                   "count in Panel/Quad"});
}

TEST(UIWidgetGeometry, EqualDepthsOrderByMaterial)
{
    StartUIKitRuntime();
    // A negative result sorts first, so widgets with a material come before those without.
    // Swapping the two arguments has to negate the answer, since a sort given a contradictory
    // order may leave equal depths in an unpredictable sequence.
    const FixtureCase kCases[] = {
        {"the same material", 0},        {"none against a material", 1},
        {"a material against none", -1}, {"two materials: swapping negates", 1},
        {"by instance identifier", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Ordering"));
}

TEST(UIMeshBuffers, EmptyGeometryRotatedNormalsAndShorterRefills)
{
    StartUIKitRuntime();
    // A quarter turn about z leaves the normal (0, 0, -1) as it is and takes the tangent from the
    // x axis to the y axis. The tangent's w is a sign, not a direction, so it stays -1. The refill
    // rows check that a buffer which held 8 vertices and now holds 4 does not append leftovers.
    const FixtureCase kCases[] = {
        {"no vertices: nothing appended, normals or not", 0},
        {"rotated 90 about z: normal x", 0},
        {"normal y", 0},
        {"normal z", -1},
        {"tangent x", 0},
        {"tangent y", 1},
        {"tangent z", 0},
        {"tangent w", -1},
        {"(1, 0, 0) turned: x", 0},
        {"y", 1},
        {"z", 0},
        {"a refill of 4 after 8 appends 4", 4},
        {"with 4 normals", 4},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Buffers"));
}

TEST(UIMathEdges, ShiftsEdgeMovesAndDragResizing)
{
    StartUIKitRuntime();
    // Shifts round halves upward: (0.5, -0.5) moves by (1, 0), then (2.5, -1.5) by (3, -1), ending
    // at (4, -1). A centred pivot takes even changes: edges moved by -3 and +3 widen 20 to 26, but
    // +3 on one side counts as 2, giving 22 and a centre shift of 1.
    const FixtureCase kCases[] = {
        {"ShiftRect(0.5, -0.5): x", 1},
        {"y", 0},
        {"z", 0},
        {"then (2.5, -1.5): x", 4},
        {"y", -1},
        {"z", 0},
        {"no anchor set: not refreshed", 0},
        {"anchored: refreshed once", 1},
        {"left offset shifted", 1},
        {"top offset shifted", 2},
        {"Left pivot 20, right edge +5: width", 25},
        {"the transform stays", 0},
        {"Center 20, (-3, 0, 3, 0)", 26},
        {"Center 20, (0, 0, 3, 0)", 22},
        {"the centre moves 1", 1},
        {"drag Center to 25", 24},
        {"drag Center to 15", 14},
        {"drag Center to 80 past a maximum of 50", 80},
        {"Left pivot, minimum 15, left edge +10: width", 15},
        {"the left edge moved 5", 5},
        {"turned 90, Right handle dragged (0, 10)", 30},
        {"re-applying the anchors reproduces the moved rectangle", 1},
    };
    // A dragged centred size goes down to the even number, so 25 gives 24 and 15 gives 14. With a
    // minimum of 15, a left edge moved by 10 on a width of 20 stops after 5. The drag is turned
    // into the widget's own axes first, which is why (0, 10) on a widget turned by 90 degrees
    // widens it to 30.
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "EdgeMoves"));
}

TEST(UIEventSink, MessagesReachTheirDelegatesWithTheSinksObject)
{
    StartUIKitRuntime();
    // A message without a delegate has to pass without an exception, as a sink is usually given a
    // few of its delegates. Asking twice must not add a second component, or the delegates could
    // be split between two sinks.
    const FixtureCase kCases[] = {
        {"each message reached its delegate; missing ones ignored", 1},
        {"GetOrAdd twice: the same sink", 1},
        {"one component", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("WidgetCases", "Sink"));
}
