// The draw batch's shared index arrays, shader names and clip properties.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIDrawBatchIndices, QuadsAsTwoTrianglesSharedByLengthElevenKept)
{
    StartUIKitRuntime();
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
