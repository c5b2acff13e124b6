/*
 * Checks the generated meshes by their geometry instead of by stored vertex data. One test covers
 * counts, closedness and outward winding of all three volumes, the next how closely the spheres
 * enclose the unit sphere, and the last that the scaled pyramid contains a spot light's cone. Each
 * calls MakeLightVolumes() afresh, and the first and last also rely on the order of its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "Tools/LightVolumes/LightVolumes.h"

namespace
{
TEST(LightVolumes, AreClosedOutwardMeshesOfTheExpectedSize)
{
    // Listed in the order MakeLightVolumes returns them. The icosphere has 20 * 4 * 4 = 320
    // triangles.
    const struct
    {
        const char* name;
        size_t vertices;
        size_t triangles;
    } expected[] = {{"icosahedron.fbx", 12, 20}, {"icosphere.fbx", 162, 320}, {"pyramid.fbx", 5, 6}};
    const std::vector<LightVolume> volumes = MakeLightVolumes();
    ASSERT_EQ(volumes.size(), 3u);
    for (size_t v = 0; v < volumes.size(); ++v)
    {
        const LightVolume& volume = volumes[v];
        SCOPED_TRACE(volume.name);
        EXPECT_STREQ(volume.name, expected[v].name);
        EXPECT_EQ(volume.positions.size(), expected[v].vertices);
        EXPECT_EQ(volume.normals.size(), expected[v].vertices);
        EXPECT_EQ(volume.indices.size(), expected[v].triangles * 3);
        // Closed and consistently wound: every directed edge once, its reverse once.
        std::map<std::pair<uint16_t, uint16_t>, int> edges;
        // The remainder joins the third corner back to the first, so a triangle (a, b, c) adds the
        // edges ab, bc and ca.
        for (size_t f = 0; f < volume.indices.size(); f += 3)
            for (int e = 0; e < 3; ++e)
                ++edges[{volume.indices[f + e], volume.indices[f + (e + 1) % 3]}];
        // A face wound the wrong way repeats an edge direction of its neighbour, giving a count of
        // 2; a hole leaves an edge without its reverse.
        for (const auto& [edge, count] : edges)
        {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
        }
        // Outward: every face's plane has the volume's centroid behind it.
        Vector3f centroid = Vector3f::zero;
        // The average of the vertices lies strictly inside a convex solid. For the pyramid it is
        // (0, 0, 0.8); the origin would not do, being its apex.
        for (const Vector3f& p : volume.positions)
            centroid += p / static_cast<float>(volume.positions.size());
        for (size_t f = 0; f < volume.indices.size(); f += 3)
        {
            const Vector3f& a = volume.positions[volume.indices[f]];
            const Vector3f normal = Cross(volume.positions[volume.indices[f + 1]] - a,
                                          volume.positions[volume.indices[f + 2]] - a);
            // Strictly greater, so a triangle without area fails as well: its normal is zero.
            EXPECT_GT(Dot(normal, a - centroid), 0.0f) << "face " << f / 3;
        }
    }
}

TEST(LightVolumes, TheSpheresCoverTheUnitSphereTightly)
{
    for (const LightVolume& volume : MakeLightVolumes())
    {
        // The pyramid's side planes pass through the origin, so its nearest distance is 0 by
        // design.
        if (std::string(volume.name) == "pyramid.fbx")
            continue;
        SCOPED_TRACE(volume.name);
        // Checked from both sides: below 1 the lit sphere would stick out of the mesh, above 1 the
        // mesh would be larger than needed.
        EXPECT_NEAR(NearestFaceDistance(volume), 1.0f, 1e-5f);
    }
}

// Scaled by the tangent of the half angle across and by the range along, the pyramid holds
// every point of the cone up to the range.
TEST(LightVolumes, ThePyramidHoldsTheSpotCone)
{
    const LightVolume pyramid = MakeLightVolumes()[2];
    // Radians: roughly 6, 29 and 69 degrees.
    for (const float halfAngle : {0.1f, 0.5f, 1.2f})
    {
        const float tangent = std::tan(halfAngle);
        for (int i = 0; i < 16; ++i)
        {
            // Sixteen steps of this size make one full turn.
            const float turn = static_cast<float>(i) * 0.3926991f;
            // A point on the cone's rim at distance 1 (the range).
            const Vector3f rim(std::sin(halfAngle) * std::cos(turn), std::sin(halfAngle) * std::sin(turn),
                               std::cos(halfAngle));
            // Undoes the pyramid's scaling instead of scaling every plane. As sin / tan = cos, the
            // point becomes cos(halfAngle) * (cos(turn), sin(turn), 1); for 0.5 and turn 0 that is
            // about (0.878, 0, 0.878), exactly on a side face.
            const Vector3f local(rim.x / tangent, rim.y / tangent, rim.z);
            for (size_t f = 0; f < pyramid.indices.size(); f += 3)
            {
                const Vector3f& a = pyramid.positions[pyramid.indices[f]];
                const Vector3f normal = Cross(pyramid.positions[pyramid.indices[f + 1]] - a,
                                              pyramid.positions[pyramid.indices[f + 2]] - a);
                // The solid is convex, so a point on or behind every face plane is inside. The
                // small allowance is needed because some rim points lie on a face.
                EXPECT_LE(Dot(normal, local - a), 1e-5f) << halfAngle << " " << i;
            }
        }
    }
}
} // namespace
