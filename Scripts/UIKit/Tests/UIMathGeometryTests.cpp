// UIMath's geometric half: pivots, pixel and texture-coordinate rectangles with their
// rounding, constraining, distances to quads, widget bounds over a scene that has a disabled
// widget, an inactive subtree, clipping, disabled and plain panels, and placement when no
// camera renders the layer.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Checks UIMath through the UIMathGeometryCases fixtures, from pure arithmetic on rectangles to
// bounds and placement that need a scene. Each test starts the runtime, has one fixture method
// build its case and answer a flat array of doubles, and compares that with its table by place.
// Vectors and boxes are spread over consecutive rows, so one value too many or too few shifts the
// rows after it. The placement test also checks the log.
TEST(UIMathGeometry, PivotsRectanglesConstraintsAndDistances)
{
    StartUIKitRuntime();
    // Pivots are numbered row by row from TopLeft 0 to BottomRight 8, and numbers outside that
    // give (0, 0). Back from an offset, only the ends count as edges: 0.0001 is already the middle
    // row. Pixel rectangles count y from the top and texture coordinates from the bottom, so y is
    // 1 - (0 + 16) / 64 = 0.75. A texture width of 0 gives the rectangle back undivided. Halves
    // round to the even number: 0.5 to 0, but 1.5 to 2.
    const FixtureCase kCases[] = {
        {"PivotToOffset(-1).x", 0},
        {"PivotToOffset(-1).y", 0},
        {"PivotToOffset(TopLeft).x", 0},
        {"PivotToOffset(TopLeft).y", 1},
        {"PivotToOffset(Top).x", 0.5},
        {"PivotToOffset(Top).y", 1},
        {"PivotToOffset(TopRight).x", 1},
        {"PivotToOffset(TopRight).y", 1},
        {"PivotToOffset(Left).x", 0},
        {"PivotToOffset(Left).y", 0.5},
        {"PivotToOffset(Center).x", 0.5},
        {"PivotToOffset(Center).y", 0.5},
        {"PivotToOffset(Right).x", 1},
        {"PivotToOffset(Right).y", 0.5},
        {"PivotToOffset(BottomLeft).x", 0},
        {"PivotToOffset(BottomLeft).y", 0},
        {"PivotToOffset(Bottom).x", 0.5},
        {"PivotToOffset(Bottom).y", 0},
        {"PivotToOffset(BottomRight).x", 1},
        {"PivotToOffset(BottomRight).y", 0},
        {"PivotToOffset(9).x", 0},
        {"PivotToOffset(9).y", 0},
        {"OffsetToPivot((0.5, 0.5)): Center", 4},
        {"OffsetToPivot((0.3, 1)): Top", 1},
        {"OffsetToPivot((1, 0.0001)): Right", 5},
        {"OffsetToPivot((0, 0)): BottomLeft", 6},
        {"OffsetToPivot((1, 1)): TopRight", 2},
        {"PixelRectToUV((0,0,32,16), 128, 64).x", 0},
        {"PixelRectToUV.y", 0.75},
        {"PixelRectToUV.width", 0.25},
        {"PixelRectToUV.height", 0.25},
        {"PixelRectToUV with width 0: x", 0},
        {"PixelRectToUV with width 0: y", 0},
        {"PixelRectToUV with width 0: width", 32},
        {"PixelRectToUV with width 0: height", 16},
        {"UVRectToPixels back: x", 0},
        {"UVRectToPixels back: y", 0},
        {"UVRectToPixels back: width", 32},
        {"UVRectToPixels back: height", 16},
        {"UVRectToPixels rounded: 0.5 texel to the even 0", 0},
        {"UVRectToPixels rounded: y", 0},
        {"UVRectToPixels rounded: 1.5 texels to 2 (width)", 2},
        {"UVRectToPixels rounded: height", 64},
        {"SnapUVRectToTexels: x", 1.0 / 128},
        {"SnapUVRectToTexels: y", 0.5},
        {"SnapUVRectToTexels: width", 31.0 / 128},
        {"SnapUVRectToTexels: height", 0.25},
        {"GetConstrainOffset [-100,0] in [10,60]: x", 60},
        {"GetConstrainOffset [20,30] in [10,60]: y", 0},
        {"GetConstrainOffset [50,150] in [10,60]: x", -40},
        {"GetConstrainOffset [0,100] covering [10,60]: y", 0},
        {"GetConstrainOffset inside: x", 0},
        {"GetConstrainOffset inside: y", 0},
        {"DistanceToQuad inside", 0},
        {"DistanceToQuad right of the square", 5},
        {"DistanceToQuad beyond a corner", 5},
        {"DistanceToQuad of four equal corners", 5},
    };
    // The constraint rows also cover a box larger than its area, which is moved just far enough to
    // cover it: [-100, 0] plus 60 is [-40, 60], and [50, 150] minus 40 is [10, 110], both over
    // [10, 60]. A box that already covers the area, such as [0, 100], gets 0.
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIMathGeometryCases", "Rectangles"));
}

TEST(UIMathGeometry, WidgetBoundsCountClipRectanglesAndEnabledWidgetsOfActiveObjects)
{
    // Edges are easier to follow than centres: content spans y from -92.5 - 117.5 = -210 to 25.
    // Counting inactive objects keeps the lower edge at -210 and raises the upper one to 50 + 260
    // = 310. Relative to the clipper the size stays the same and only the centre moves, from -92.5
    // to 107.5.
    StartUIKitRuntime();
    // Each case is a box: centre x, y, z, then size x, y, z.
    const FixtureCase kCases[] = {
        {"GetWidgetBounds(content): centre x", -127.5},
        {"centre y", -92.5},
        {"centre z", 0},
        {"size x: plain panel's widget to the shown widget", 355},
        {"size y: clip rectangle to the shown widget", 235},
        {"size z", 0},
        {"GetWidgetBoundsEx(content, inactive counted): centre x", -127.5},
        {"centre y", 50},
        {"centre z", 0},
        {"size x", 355},
        {"size y: up to the inactive child's widget", 520},
        {"size z", 0},
        {"GetWidgetBounds(clipping panel): its content is walked, centre x", 0},
        {"centre y", 0},
        {"centre z", 0},
        {"size x", 400},
        {"size y", 400},
        {"size z", 0},
        {"GetWidgetBoundsRelative(clipper, content): centre x", -127.5},
        {"centre y", 107.5},
        {"centre z", 0},
        {"size x", 355},
        {"size y", 235},
        {"size z", 0},
        {"GetWidgetBounds(no widgets): at the origin", 0},
        {"", 0},
        {"", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
        {"GetWidgetBounds(only a disabled widget): at the origin", 0},
        {"", 0},
        {"", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
        {"GetWidgetBounds(null): at the origin", 0},
        {"", 0},
        {"", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
        {"GetWorldWidgetBounds(content): every enabled active widget, centre x", 0},
        {"centre y", -47.5},
        {"centre z", 0},
        {"size x", 610},
        {"size y", 705},
        {"size z", 0},
        {"GetWorldWidgetBounds(only a disabled widget): its position x", 500},
        {"y", 0},
        {"z", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
        {"GetWorldWidgetBounds(no widgets): its position x", 7},
        {"y", 8},
        {"z", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
        {"GetWorldWidgetBounds(null): at the origin", 0},
        {"", 0},
        {"", 0},
        {"size 0", 0},
        {"", 0},
        {"", 0},
    };
    // The two families differ when they find no widget to count: GetWidgetBounds gives an empty
    // box at the origin, GetWorldWidgetBounds an empty box at the object's own position, such as
    // (7, 8, 0). For null both give the origin.
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIMathGeometryCases", "WidgetBounds"));
}

TEST(UIMathGeometry, WithoutACameraForTheLayerPlacementGivesTheInputBackAndWarnsOnce)
{
    StartUIKitRuntime();
    // Must exist before the fixture runs, or the warning would be missed.
    LogCapture capture;
    const FixtureCase kCases[] = {
        {"ScreenToLocalPixels: x unchanged", 12},
        {"ScreenToLocalPixels: y unchanged", 34},
        {"placement did nothing: x", 3},
        {"y", 4},
        {"z", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIMathGeometryCases", "PlacementWithoutCamera"));
    // Both the conversion and the placement run without a camera, yet the list holds a single
    // warning; one per call would fail here.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"No camera renders the UI layer 5"});
}
