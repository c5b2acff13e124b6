// Layouts of a transform's children: the grid (cells, sorting, lookups, pivot shift, springs),
// the table (cell boxes, rows, pivot, requests) and the wrap recycler (wrapping, index range,
// culling), run by the C# fixtures and compared here.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Runs the layout fixtures of LayoutCases and compares the doubles they answer with tables of
// label and expected number. Labels repeat or are empty, so a row is known by its place: a value
// added to a fixture needs its row at the same place here. Yes/no facts stand as 1 and 0. The
// runtime starts once per process, so each test starts it before calling its fixture and relies on
// no other test.
TEST(UIGridLayout, CellsPivotAndInactiveChildren)
{
    StartUIKitRuntime();
    // The centred grid steps 100 across and 50 down. Five children in rows of 2 make 3 rows, so
    // the pivot shift is half the span between the outer cells, (-50, 50): child 4, in column 0 of
    // row 2, goes from (0, -100) to (-50, -50).
    const FixtureCase kCases[] = {
        {"rows of 2, centred: 0 x", -50},
        {"y", 50},
        {"1 x", 50},
        {"y", 50},
        {"2 x", -50},
        {"y", 0},
        {"3 x", 50},
        {"y", 0},
        {"4 x", -50},
        {"y", -50},
        {"one line: 0 x", 0},
        {"y", 0},
        {"1 x", 200},
        {"y", 0},
        {"2 x", 400},
        {"y", 0},
        {"columns of 2: 0 x", 0},
        {"y", 0},
        {"1 x", 0},
        {"y", -50},
        {"2 x", 100},
        {"y", 0},
        {"inactive child takes a cell", 200},
        {"hidden inactive, centred: 0 x", -50},
        {"y", 0},
        {"left-out child keeps x", 7},
        {"y", 7},
        {"2 x", 50},
        {"y", 0},
        {"legacy flag: by name", 1},
        {"flag cleared", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "GridPlacement"));
}

TEST(UIGridLayout, SortingLookupsAndMembership)
{
    StartUIKitRuntime();
    // Item 10 falls between item 1 and Item 2, so digits are not compared as numbers; an ordinal
    // comparison would put the lower-case item 1 after Item_3. Leaving the grid does not unparent
    // a child.
    const FixtureCase kCases[] = {
        {"culture order: item 1", 4},
        {"Item 10", 3},
        {"Item 2", 2},
        {"Ítem 4", 1},
        {"Item_3", 0},
        {"by x", -10},
        {"", 20},
        {"", 30},
        {"by y, higher first", 30},
        {"", 20},
        {"", -10},
        {"custom: names descending", 2},
        {"", 1},
        {"", 0},
        {"index -1: none", 1},
        {"past the end: none", 1},
        {"index 0", 1},
        {"stranger's index", -1},
        {"stranger not removed", 0},
        {"nothing placed", 7},
        {"child removed", 1},
        {"rest placed", 100},
        {"removed child keeps its parent", 1},
        {"added child placed last", 300},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "GridChildren"));
}

TEST(UIGridLayout, PivotShiftGoesToARunningSpringOnly)
{
    StartUIKitRuntime();
    // The shift goes to one place only: into a running spring's target while the position stays 0,
    // or into the position while a stopped spring's old target stays 3.
    const FixtureCase kCases[] = {
        {"child in place shifted", -50},     {"moving child springs", 1},
        {"its target shifted", 50},          {"its position untouched", 0},
        {"real time, bars kept in step", 1}, {"stopped spring: position shifted", 50},
        {"its target untouched", 3},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "GridSpring"));
}

TEST(UITableLayout, CellsRowsAndPivot)
{
    StartUIKitRuntime();
    // Columns have their own widths, so x grows by 90, then 60. In two columns, children 1 and 3
    // share the centre 165, though child 1 had 145 in the single row. Centring adds (-110, 40)
    // throughout: (55, -45) becomes (-55, -5).
    const FixtureCase kCases[] = {
        {"one row down: 0 x", 55},
        {"y", -45},
        {"1 x", 145},
        {"y", -45},
        {"2 x", 205},
        {"y", -45},
        {"rows up: 0 x", 55},
        {"y", 45},
        {"1 x", 145},
        {"y", 45},
        {"2 x", 205},
        {"y", 45},
        {"two columns: 0 x", 55},
        {"y", -45},
        {"1 x", 165},
        {"y", -45},
        {"second row: 2 x", 55},
        {"y", -120},
        {"3 x", 165},
        {"y", -120},
        {"centred: 0 x", -55},
        {"y", -5},
        {"1 x", 35},
        {"y", -5},
        {"2 x", 95},
        {"y", -5},
        {"skipped child keeps x", 7},
        {"y", 7},
        {"inactive child measured when not skipped", 205},
        {"scaled cell: 0 x", 105},
        {"y", -55},
        {"1 x", 235},
        {"y", -55},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "TablePlacement"));
}

TEST(UITableLayout, RequestsGiveOneLayoutPerFrame)
{
    StartUIKitRuntime();
    // The layout count is cumulative: 1 after the start, 2 after two requests together, 3 after
    // the empty table.
    const FixtureCase kCases[] = {
        {"start lays out", 1},
        {"then switches off", 0},
        {"false keeps a pending request", 1},
        {"two requests: one layout", 2},
        {"request served", 0},
        {"switched off again", 0},
        {"empty table still calls back", 3},
        {"its panel found", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "TableRequests"));
}

TEST(UIWrapRecycler, VerticalStripWrapsAndReports)
{
    StartUIKitRuntime();
    // Ten items 100 apart make a strip of 1000, and a wrapping item moves by that length: item 0
    // goes to -1000 and reports -1000 / 100 = -10. Under the range -19..0, item 9 would go from
    // -900 to 100, index 1, so it is held.
    const FixtureCase kCases[] = {
        {"start: 0", 0},
        {"1", -100},
        {"2", -200},
        {"3", -300},
        {"4", -400},
        {"5", -500},
        {"6", -600},
        {"7", -700},
        {"8", -800},
        {"9", -900},
        {"first pass reports all", 10},
        {"real 0", 0},
        {"-1", -1},
        {"-2", -2},
        {"-3", -3},
        {"-4", -4},
        {"-5", -5},
        {"-6", -6},
        {"-7", -7},
        {"-8", -8},
        {"-9", -9},
        {"first time over", 0},
        {"up 51: one report", 1},
        {"real index", -10},
        {"moved to", -1000},
        {"renamed", 1},
        {"no limit: not kept in view", 0},
        {"range -19..0, up 51: moved", -1000},
        {"not kept in view", 0},
        {"down 51: back to", 0},
        {"held below the range's top", -900},
        {"kept in view", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "WrapVertical"));
}

TEST(UIWrapRecycler, HorizontalRangeCullingAndBothAxes)
{
    StartUIKitRuntime();
    // With the view's middle at 0, an item wraps only beyond half the strip: item 5 stays at 500,
    // item 6 goes from 600 to -400. Culling also excludes its bound: items 2 and 8, at 200 and
    // -200, are off, while item 3 stays active because it is pressed.
    const FixtureCase kCases[] = {
        {"start: 0", 0},
        {"1", 100},
        {"2", 200},
        {"3", 300},
        {"4", 400},
        {"5", 500},
        {"6", 600},
        {"7", 700},
        {"8", 800},
        {"9", 900},
        {"range 0..19, right 51: held", 900},
        {"kept in view", 1},
        {"left 51: moved", 1000},
        {"renamed", 1},
        {"not kept in view", 0},
        {"culled: 0", 0},
        {"1", 100},
        {"2", 200},
        {"3", 300},
        {"4", 400},
        {"5", 500},
        {"6", -400},
        {"7", -300},
        {"8", -200},
        {"9", -100},
        {"0 active", 1},
        {"1", 1},
        {"2 on the bound", 0},
        {"3 pressed", 1},
        {"4", 0},
        {"5", 0},
        {"6", 0},
        {"7", 0},
        {"8 on the bound", 0},
        {"9", 1},
        {"both axes: nothing collected", 0},
        {"nothing moved", 900},
        {"no clip callback", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "WrapHorizontal"));
}

TEST(UIWrapRecycler, NoSpacingIsOneErrorAndNothingElse)
{
    StartUIKitRuntime();
    LogCapture capture;
    const FixtureCase kCases[] = {
        {"no callback", 0},
        {"nothing collected", 0},
        {"nothing moved", -900},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("LayoutCases", "WrapNoSpacing"));
    // The whole list is compared, so a second message fails the test just as a missing one does.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "The wrap recycler's item spacing must be above 0; nothing is wrapped"}));
}
