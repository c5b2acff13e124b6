// The draw batch's shared index arrays, shader names and clip properties.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIDrawBatchIndices, QuadsAsTwoTrianglesSharedByLengthElevenKept)
{
    StartUIKitRuntime();
    // Each quad of four vertices takes six indices, so 8 vertices give 8 / 4 * 6 = 12. The rows
    // "0" to "11" read them in turn: 0,1,2,2,3,0 for the first quad, then the same pattern plus 4.
    const FixtureCase kCases[] = {
        {"8 vertices: index count", 12},
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"3", 2},
        {"4", 3},
        {"5", 0},
        {"6", 4},
        {"7", 5},
        {"8", 6},
        {"9", 6},
        {"10", 7},
        {"11", 4},
        {"the same length again: the cached array", 1},
        {"twelve lengths: arrays kept", 11},
        {"the oldest is gone: a new array", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "IndexCache"));
}

TEST(UIDrawBatchShaders, NamesNormalizedBeforeTheLookup)
{
    StartUIKitRuntime();
    // Apart from their labels these rows are bare yes flags, so a failure tells which naming rule
    // broke but not which name came out.
    const FixtureCase kCases[] = {
        {"a trailing \" 2\" dropped", 1},
        {"a trailing \" 0\" kept", 1},
        {"hidden prefix and single-clip suffix removed", 1},
        {"the old name renamed", 1},
        {"a name of two characters kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "ShaderNames"));
}

TEST(UIDrawBatchClipping, SharpnessRotationRangeAndEmptyClips)
{
    StartUIKitRuntime();
    // Sharpness is the half size over the softness, 20 / 4 = 5, with 1000 standing in at softness
    // 0. The range rows are -10 / 50, 4 / 20, 1 / 50 and 1 / 20. An empty clip divides by 0.0001,
    // hence the scale of 10000. An empty label is the second component of the row above it, so
    // values match rows by position, and a new row needs its value at the same place in the
    // fixture.
    const FixtureCase kCases[] = {
        {"softness 0 on x: sharpness", 1000},
        {"softness 4 on y, half height 20", 5},
        {"sin of the negated angle", 1},
        {"cos", 1},
        {"clip range (10, -4, 50, 20): -x / w", -0.2},
        {"-y / h", 0.2},
        {"1 / w", 0.02},
        {"1 / h", 0.05},
        {"half sizes 0 and -3: 0.0001 instead, offset", 0},
        {"", 0},
        {"scale", 10000},
        {"", 10000},
        {"no infinite sharpness", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "ClipProperties"));
}

TEST(UIDrawBatchUpload, WholeQuadsUpToTheLimitListsAlwaysEmptied)
{
    StartUIKitRuntime();
    // Declared after the start, so that messages logged by the start itself stay out of the exact
    // list compared at the end.
    LogCapture capture;
    // 64,996 is the largest multiple of 4 within the limit of 64,999: 16,249 quads, so 32,498
    // triangles and 97,494 indices. 65,000 vertices are whole quads too and fail on the limit
    // alone.
    const FixtureCase kCases[] = {
        {"64,996 vertices: triangles", 32498},
        {"indices", 97494},
        {"lists emptied", 0},
        {"65,000 vertices: nothing drawn", 0},
        {"6 vertices: lists emptied", 0},
        {"uvs 4 short: lists emptied", 0},
        {"nothing drawn", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "Uploads"));
    // The whole list is compared, so an extra message or another order fails as well. The last
    // number is the vertex count: 6 is no multiple of 4, while 8 fails only because its uvs are 4
    // short.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Too many vertices for one draw batch (at most 64999): 65000",
                                   "Draw batch geometry dropped: counts differ or are not whole quads: 6",
                                   "Draw batch geometry dropped: counts differ or are not whole quads: 8",
                               }));
}

TEST(UIDrawBatchPool, ParkedWhilePlayingReusedByCreateClearedByClearAll)
{
    StartUIKitRuntime();
    // The rows follow one object through its life, so each depends on those before it: the object
    // parked by the destroy is the one Create must hand back, active and renamed.
    const FixtureCase kCases[] = {
        {"render queue from the panel", 3100},
        {"counted for its panel", 1},
        {"destroyed while playing: active", 0},
        {"parked", 1},
        {"deactivated", 0},
        {"Create takes the parked object back", 1},
        {"active again", 1},
        {"renamed", 1},
        {"ClearAll: active", 0},
        {"none parked", 0},
        {"all deactivated", 0},
        {"disabled: panels and material forgotten", 1},
        {"depths reset", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "Pool"));
}

TEST(UIDrawBatchClipping, NoLivePanelSkipsTheClipStepsWithoutThrowing)
{
    StartUIKitRuntime();
    const FixtureCase kCases[] = {
        {"threw", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "NoPanel"));
}

TEST(UIDrawBatchUpload, OwnDynamicMeshOnAFilterAndRendererTrimmedClearedAndDestroyed)
{
    StartUIKitRuntime();
    LogCapture capture;
    // 20 of 32 slots are uploaded whole, giving 20 / 4 * 6 = 30 indices, but 8 of 32 are cut to an
    // exact copy. 65,536 slots are cut even for 40,000 vertices, where more than half are in use.
    const FixtureCase kCases[] = {
        {"no renderer yet: sorting order", 0},
        {"no mesh yet: triangles", 0},
        {"8 vertices: the batch's own mesh, not saved", 1},
        {"triangles 0,1,2,2,3,0,4,5,6,6,7,4", 1},
        {"32 slots for 8: an exact copy", 8},
        {"shown by the object's filter", 1},
        {"renderer added", 1},
        {"sorting order set", 5},
        {"on the renderer", 5},
        {"20 vertices: the same mesh", 1},
        {"the whole storage", 32},
        {"indices of 20", 30},
        {"triangles", 10},
        {"fixed queue, storage unchanged: not trimmed", 32},
        {"65,000 vertices: mesh cleared", 0},
        {"40,000 in 65,536 slots: an exact copy", 40000},
        {"uvs 4 short: mesh cleared", 0},
        {"the last indices kept", 1},
        {"disabled: shared materials", 0},
        {"destroyed with the batch", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("DrawBatchCases", "MeshSteps"));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "Too many vertices for one draw batch (at most 64999): 65000",
                                   "Draw batch geometry dropped: counts differ or are not whole quads: 8",
                               }));
}
