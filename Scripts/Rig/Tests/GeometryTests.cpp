// Attachments and their geometry: quad corners and texture coordinates, mesh texture
// coordinates, and the world vertices of each kind.

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
// The world matrix of the fixtures' bone turned by 90 degrees.
const float kCos90 = StoredCos(90);
} // namespace

TEST(RigGeometry, QuadCornersAndWorldVertices)
{
    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    const ScriptingArrayPtr results = CallRigFixture("GeometryFixtures", "Quads");
    const double expected[] = {
        // A new quad's corners.
        0, 0, 0, 0, 0, 0, 0, 0,
        // SetCornerUVs(0, 0, 1, 1), unrotated and rotated.
        0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0,
        // Scale and tint of a new quad.
        1, 1, 1, 1, 1, 1,
        // 100 x 50 over its whole source; then a packed 80 x 40 piece at margins (10, 5).
        -50, -25, -50, 25, 50, 25, 50, -25, -40, -20, -40, 20, 40, 20, 40, -20,
        // 20 x 10 at scale (2, 0.5), 90 degrees about (5, -3): corner (x, y) at (5 - y, -3 + x).
        7.5, -23, 2.5, -23, 2.5, 17, 7.5, 17,
        // The 100 x 50 quad on the bone at (10, 20) turned 90 degrees, skeleton at (10, 20):
        // corner (x, y) at (20 - y, 40 + x); elements 8 and 9 are not written.
        45, -10, -5, -10, -5, 90, 45, 90, 7, 7};
    ASSERT_EQ(GetScriptingArrayLength(results), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const double actual = *ScriptingArrayElementAddress<double>(results, i);
        // The turned values carry cos(90 degrees) of single-precision pi, about 4e-8.
        if (i >= 46)
            EXPECT_NEAR(expected[i], actual, 1e-5) << "element " << i;
        else
            EXPECT_EQ(expected[i], actual) << "element " << i;
    }
}

TEST(RigGeometry, MeshWorldVerticesWithDeformsAndWeights)
{
    // The weighted vertex, summed as the runtime does: (x a + y b + bone x) * weight per bone.
    const float firstX = Stored(0.0 + (2.0 * 1 + 3.0 * -0.0 + 2) * 0.25);
    const float firstY = Stored(0.0 + (2.0 * 0 + 3.0 * 1 + 3) * 0.25);
    const float vertexX = Stored(firstX + (-1.0 * kCos90 + 4.0 * -1.0 + 10.0) * 0.75);
    const float vertexY = Stored(firstY + (-1.0 * 1 + 4.0 * kCos90 + 20.0) * 0.75);
    const FixtureCase cases[] = {
        {"vertex 0 x", 12},
        {"vertex 0 y", 23},
        {"vertex 1 x", 13},
        {"vertex 1 y", 23},
        {"vertex 2 x", 12},
        {"vertex 2 y", 24},
        {"incomplete deform ignored", 12},
        {"", 23},
        {"", 13},
        {"", 23},
        {"", 12},
        {"", 24},
        {"complete deform", 17},
        {"", 28},
        {"", 18},
        {"", 28},
        {"", 17},
        {"", 29},
        {"boneRefs length", 5},
        {"boneWeights length", 9},
        {"weighted vertex x", Stored(vertexX + 10.0)},
        {"weighted vertex y", Stored(vertexY + 20.0)},
        {"weight 1 at the bone origin lands on it: x", 20},
        {"y", 40},
        {"deform off for vertex 0: x", Stored(vertexX + 10.0)},
        {"y", Stored(vertexY + 20.0)},
        {"deform (1, 0) in the turned bone's space: x",
         Stored(Stored(0.0 + (1.0 * kCos90 + 10.0) * 1) + 10.0)},
        {"y", 41},
    };
    ExpectRigFixtureCases("GeometryFixtures", "Meshes", cases);
}

TEST(RigGeometry, MeshTextureCoordinatesReuseTheirArray)
{
    const FixtureCase cases[] = {
        {"arrays of a new mesh are null", 1},
        // Piece (0.25, 0.5) to (0.75, 1).
        {"(0, 0)", 0.25},
        {"", 0.5},
        {"(1, 1)", 0.75},
        {"", 1},
        {"(0.5, 0.25)", 0.5},
        {"", 0.625},
        {"same array when the length matches", 1},
        // Rotated: (pu, pv) at (u + pv w, v + h - pu h).
        {"rotated (0, 0) at (u, v + h)", 0.25},
        {"", 1},
        {"rotated (1, 1)", 0.75},
        {"", 0.5},
        {"rotated (0.5, 0.25)", 0.375},
        {"", 0.75},
        {"a new array for another length", 2},
        {"weighted mesh (1, 0.5) in piece (0, 0) to (0.5, 0.5)", 0.5},
        {"", 0.25},
    };
    ExpectRigFixtureCases("GeometryFixtures", "MeshUVs", cases);
}
