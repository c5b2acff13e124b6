// The sprite base: stretched, nine-slice, tiled, per-side and filled geometry, its settings,
// minimum sizes, mirroring and vertex colours.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UISpriteBaseGeometry, ZeroBordersNineSliceOrderTilesAndUnknownModes)
{
    StartUIKitRuntime();
    // Nine-slice quads run column by column from the bottom up, so with the centre shown the
    // fourth to sixth are the middle column. Its x range of -40 to 30 leaves borders of 10 and 20
    // on a width of 100. Tiles are cut at the far edges: 100 / 40 needs three columns, the last 20
    // wide with u ending at 20 / 40 = 0.5, and 50 / 40 needs two rows, the last 10 high with v
    // ending at 0.25.
    const FixtureCase kCases[] = {
        {"NineSlice with zero borders: one quad", 1},
        {"PerSide with zero borders: one quad", 1},
        {"as Stretched: x0", -50},
        {"y0", -25},
        {"x1", 50},
        {"y1", 25},
        {"NineSlice, centre hidden", 8},
        {"NineSlice, centre shown", 9},
        {"fourth quad, the middle column's bottom cell: x0", -40},
        {"y0", -25},
        {"x1", 30},
        {"y1", -20},
        {"its uvs: u0", 0.1},
        {"v0", 0},
        {"u1", 0.8},
        {"v1", 0.05},
        {"sixth quad, the middle column's top cell: top", 25},
        {"Tiled 100 x 50, tile 40 x 40", 6},
        {"the third column: x0", 30},
        {"y0", -25},
        {"x1 (20 wide)", 50},
        {"y1", 15},
        {"its u end mid-tile", 0.5},
        {"the second row: x0", -50},
        {"y0", 15},
        {"x1", -10},
        {"y1 (10 high)", 25},
        {"its v end", 0.25},
        {"Tiled with a 1.5-unit tile", 0},
        {"Tiled without a main texture", 0},
        {"PerSide with a 1.5-unit tile still draws", 1},
        {"draw mode 7", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteCases", "Modes"));
}

TEST(UISpriteBaseSettings, FillAmountMinimumSizesMirrorAndColours)
{
    StartUIKitRuntime();
    // Minimum sizes are even: borders 3 + 4 = 7 go up to 8, while 5 x 0.5 = 2.5 gives 2. Mirroring
    // swaps the borders along with the uvs, so the left column takes the right border's width of 2
    // and samples u from 1 to 0.98. Linear space converts the colour but leaves alpha alone.
    const FixtureCase kCases[] = {
        {"SetFillAmount(-0.5)", 0},
        {"SetFillAmount(2)", 1},
        {"the same value again: changed flag", 0},
        {"NineSlice borders 3 and 4: minimum width", 8},
        {"pixel size 0.5, left 5", 2},
        {"Stretched", 2},
        {"MirrorX, left 10, right 2: the left column's width", 2},
        {"it samples the texture's right edge: u0", 1},
        {"u1", 0.98},
        {"linear space, colour 0.5: red channel", 55},
        {"alpha", 255},
        {"gamma space: red channel", 127},
        {"premultiplied, alpha 0.5: red", 127},
        {"alpha", 127},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteCases", "Settings"));
}

TEST(UISpriteBaseFills, BarsAndSweeps)
{
    StartUIKitRuntime();
    // Bars cut the 100-unit width: -50 + 25 = -25, or 50 - 25 = 25 when inverted. A full sweep
    // works on quarters, so 0.125 fills half of the top-left one. Its corner 0 slides from (-50,
    // 0) to (-50, 50) and meets corner 1, which turns the quad into a triangle. Fills very near 0
    // or 1 count as empty or full.
    const FixtureCase kCases[] = {
        {"fill 0.0009: nothing", 0},
        {"fill 1: one quad", 1},
        {"HorizontalBar 0.25: x1", -25},
        {"ub", 0.25},
        {"inverted: x0", 25},
        {"ua", 0.75},
        {"FullSweep 0.25: one quad", 1},
        {"the top-left quarter: x0", -50},
        {"y0", 0},
        {"x1", 0},
        {"y1", 50},
        {"FullSweep 0.5: two quads", 2},
        {"bottom-left: x0", -50},
        {"y0", -50},
        {"x1", 0},
        {"y1", 0},
        {"then top-left: x0", -50},
        {"y0", 0},
        {"x1", 0},
        {"y1", 50},
        {"FullSweep inverted 0.25: one quad", 1},
        {"the top-right quarter: x0", 0},
        {"y0", 0},
        {"x1", 50},
        {"y1", 50},
        {"HalfSweep 0.5: one quad", 1},
        {"the left half: x0", -50},
        {"y0", -50},
        {"x1", 0},
        {"y1", 50},
        {"QuarterSweep 0.9995: one quad", 1},
        {"the full quad: x0", -50},
        {"y0", -50},
        {"x1", 50},
        {"y1", 50},
        {"FullSweep 0.125: one quad", 1},
        {"corner 0 moved onto the diagonal: x", -50},
        {"y", 50},
        {"corner 1: x", -50},
        {"y", 50},
        {"corner 2: x", 0},
        {"y", 50},
        {"corner 3, the centre: x", 0},
        {"y", 0},
        {"the uvs cut the same way", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteCases", "Fills"));
}

TEST(UISpriteBaseGeometry, TiledRegionsStopAtTheVertexLimitWithOneError)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Full tiling would need 50,000 x 50,000 quads. At four vertices each, 16,249 quads use
    // 64,996, and one more would make 65,000 and pass the limit.
    const FixtureCase kCases[] = {
        {"Tiled 100,000 x 100,000, 2-unit tiles: quads up to 64,999 vertices", 16249},
        {"PerSide with a tiled centre", 16249},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteCases", "TileLimit"));
    // Compares the whole log, so a message repeated per tile, or any unrelated one, fails the test
    // as well.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Sprite tiles stopped at 64999 vertices in Huge",
                                   "Sprite tiles stopped at 64999 vertices in HugeSide",
                               }));
}
