#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "Tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace
{
// A position rounded so that the copies of a vertex along a texture seam meet.
using WeldedPoint = std::tuple<long, long, long>;
WeldedPoint Weld(const Vector3f& p)
{
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

const struct
{
    const char* name;
    Vector3f extent;
    // Solid primitives are closed; the plane and the quad have an edge.
    bool closed;
} kExpected[] = {
    {"New-Sphere.fbx", {0.5f, 0.5f, 0.5f}, true},   {"New-Capsule.fbx", {0.5f, 1.0f, 0.5f}, true},
    {"New-Cylinder.fbx", {0.5f, 1.0f, 0.5f}, true}, {"Cube.fbx", {0.5f, 0.5f, 0.5f}, true},
    {"New-Plane.fbx", {5.0f, 0.0f, 5.0f}, false},   {"Quad.fbx", {0.5f, 0.5f, 0.0f}, false},
};

TEST(PrimitiveMeshes, HaveTheirNamesSizesAndEveryChannel)
{
    const std::vector<PrimitiveMesh> meshes = MakePrimitiveMeshes();
    ASSERT_EQ(meshes.size(), std::size(kExpected));
    for (size_t m = 0; m < meshes.size(); ++m)
    {
        const PrimitiveMesh& mesh = meshes[m];
        SCOPED_TRACE(mesh.name);
        EXPECT_STREQ(mesh.name, kExpected[m].name);
        const size_t count = mesh.positions.size();
        ASSERT_GT(count, 0u);
        EXPECT_EQ(mesh.normals.size(), count);
        EXPECT_EQ(mesh.uvs.size(), count);
        EXPECT_EQ(mesh.tangents.size(), count);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), count);
        Vector3f extent = Vector3f::zero;
        for (size_t v = 0; v < count; ++v)
        {
            extent = Vector3f(std::max(extent.x, std::fabs(mesh.positions[v].x)),
                              std::max(extent.y, std::fabs(mesh.positions[v].y)),
                              std::max(extent.z, std::fabs(mesh.positions[v].z)));
            EXPECT_NEAR(Magnitude(mesh.normals[v]), 1.0f, 1e-5f) << v;
            const Vector3f tangent(mesh.tangents[v].x, mesh.tangents[v].y, mesh.tangents[v].z);
            EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-5f) << v;
            EXPECT_NEAR(Dot(tangent, mesh.normals[v]), 0.0f, 1e-5f) << v;
            EXPECT_EQ(std::fabs(mesh.tangents[v].w), 1.0f) << v;
            EXPECT_TRUE(mesh.uvs[v].x >= 0.0f && mesh.uvs[v].x <= 1.0f && mesh.uvs[v].y >= 0.0f &&
                        mesh.uvs[v].y <= 1.0f)
                << v;
        }
        EXPECT_NEAR(extent.x, kExpected[m].extent.x, 1e-5f);
        EXPECT_NEAR(extent.y, kExpected[m].extent.y, 1e-5f);
        EXPECT_NEAR(extent.z, kExpected[m].extent.z, 1e-5f);
    }
    EXPECT_EQ(meshes[4].positions.size(), 11u * 11u);
    EXPECT_EQ(meshes[4].indices.size(), 10u * 10u * 6u);
    EXPECT_EQ(meshes[5].indices.size(), 6u);
}

// Every face's normal agrees with its vertices' normals (outward), and the solid ones are
// closed and consistently wound once the seam copies are welded: every directed edge once,
// its reverse once.
TEST(PrimitiveMeshes, AreWoundOutwardsAndTheSolidOnesAreClosed)
{
    const std::vector<PrimitiveMesh> meshes = MakePrimitiveMeshes();
    for (size_t m = 0; m < meshes.size(); ++m)
    {
        const PrimitiveMesh& mesh = meshes[m];
        SCOPED_TRACE(mesh.name);
        const auto& p = mesh.positions;
        std::map<std::pair<WeldedPoint, WeldedPoint>, int> edges;
        for (size_t f = 0; f < mesh.indices.size(); f += 3)
        {
            const uint16_t a = mesh.indices[f], b = mesh.indices[f + 1], c = mesh.indices[f + 2];
            const Vector3f face = Cross(p[b] - p[a], p[c] - p[a]);
            EXPECT_GT(Magnitude(face), 0.0f) << "face " << f / 3;
            for (const uint16_t v : {a, b, c})
                EXPECT_GT(Dot(face, mesh.normals[v]), 0.0f) << "face " << f / 3;
            for (int e = 0; e < 3; ++e)
                ++edges[{Weld(p[mesh.indices[f + e]]), Weld(p[mesh.indices[f + (e + 1) % 3]])}];
        }
        if (!kExpected[m].closed)
            continue;
        for (const auto& [edge, count] : edges)
        {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
        }
    }
}

// The round ones keep their radius: the sphere's points lie 0.5 from the centre, the side
// of the capsule and the cylinder 0.5 from the axis.
TEST(PrimitiveMeshes, TheRoundOnesKeepTheirRadius)
{
    const std::vector<PrimitiveMesh> meshes = MakePrimitiveMeshes();
    for (const Vector3f& p : meshes[0].positions)
        EXPECT_NEAR(Magnitude(p), 0.5f, 1e-5f);
    for (const Vector3f& p : meshes[1].positions)
    {
        const float side = std::max(0.0f, std::fabs(p.y) - 0.5f);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z + side * side), 0.5f, 1e-5f);
    }
    for (size_t v = 0; v < meshes[2].positions.size(); ++v)
    {
        if (meshes[2].normals[v].y != 0.0f)
            continue;
        EXPECT_NEAR(std::hypot(meshes[2].positions[v].x, meshes[2].positions[v].z), 0.5f, 1e-5f);
    }
}
} // namespace
