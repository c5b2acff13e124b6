// The per-tree shading values, the billboard quads, the imposter atlas layout and the detail
// window, each against the values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Terrain/DetailWindow.h"
#include "Runtime/Terrain/TreeBillboardMesh.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposterLayout.h"
#include "Runtime/Terrain/TreeShading.h"

namespace
{
constexpr float kDegree = 3.14159265f / 180.0f;

Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    return RotateVectorByQuat(q, v);
}
} // namespace

TEST(TreeShadingTest, FadeAndSquashAcrossTheBand)
{
    // A band that starts at 50 and runs for 5 has its middle at 52.5, hence 0.5; up to 50 the fade
    // is held at 1, and at 55 it has reached 0.
    struct Case
    {
        float distance, fade;
    } cases[] = {{0.0f, 1.0f}, {50.0f, 1.0f}, {52.5f, 0.5f}, {55.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(TreeCrossFade(c.distance, 50.0f, 5.0f), c.fade, 1e-5f) << c.distance;
    EXPECT_NEAR(TreeSquash(0.5f), 0.52f, 1e-6f);
    // A band of zero length must not end in a division by zero: even at 70, well past the start,
    // the fade stays 1.
    EXPECT_FLOAT_EQ(TreeCrossFade(70.0f, 50.0f, 0.0f), 1.0f);
}

TEST(TreeShadingTest, TintTakesTheLightmapColour)
{
    // Red is the lowest byte and alpha the highest, so 0xFF0080FF reads as r 255, g 128, b 0, a
    // 255.
    ColorRGBA32 colour{0xFF0080FFu}, white{0xFFFFFFFFu}, black{0u};
    const ColorRGBAf tint = TreeTint(colour, white);
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(tint.b, 0.0f);
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
    EXPECT_FLOAT_EQ(TreeTint(colour, black).r, 0.0f);
}

TEST(TreeShadingTest, WindBendsTheTreeDownwind)
{
    // Without wind the rotation must be the identity, whose w is 1, although position and time are
    // not zero: the sway may not act on its own.
    const Quaternionf calm = TreeBendRotation(Vector4f(0, 0, 0, 0), 1.0f, 12.0f, 7.0f, 3.0f);
    EXPECT_NEAR(calm.w, 1.0f, 1e-6f);

    // One directional zone (1, 0, 0, 1), bend factor 1, fade 1.
    const float x = 12.0f, z = 7.0f, time = 3.0f, k = kDegree;
    // These noise arguments repeat the ones the bend is expected to use, so both must change
    // together; for x 12 and time 3 the first is 2.64 - 14.1 = -11.46.
    const float swayX = PerlinNoise2D(x * 0.22f - time * 4.7f, x * 9.005f);
    const float swayZ = PerlinNoise2D(z * 0.22f - time * 4.3f, z * 9.005f);
    const Quaternionf q1 = EulerToQuaternion(
        Vector3f((swayX + 0.69f) / 1.483f * 0.7f * k, 0.0f, (swayZ + 0.69f) / 1.483f * 0.5f * k));
    const Quaternionf bend = TreeBendRotation(Vector4f(1, 0, 0, 1), 1.0f, x, z, time);
    // Undo the sway: what is left turns 7 degrees about -z, up leaning towards +x.
    const Vector3f up = Rotate(bend, Rotate(Conjugate(q1), Vector3f(0, 1, 0)));
    // sin 7 degrees is 0.1219 and cos 7 degrees is 0.9925; a lean against the wind would flip the
    // sign of x.
    EXPECT_NEAR(up.x, std::sin(7.0f * kDegree), 1e-5f);
    EXPECT_NEAR(up.y, std::cos(7.0f * kDegree), 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);
}

TEST(TreeShadingTest, LightsFillFourSlots)
{
    TreeLightVectors lights;
    ClearTreeLightSlots(lights, 0);
    for (const ColorRGBAf& c : lights.colors)
        EXPECT_EQ(c.r + c.g + c.b + c.a, 0.0f);
    SetTreeLightSlot(lights, 0, Vector3f(0, 0, 1), ColorRGBAf{0.04f, 0.5f, 2.0f, 1.0f}, 1.0f, true);
    // The colour is stored in linear space: 0.04 lies on the straight part of the sRGB curve, 0.04
    // / 12.92 = 0.003096, 0.5 goes through the curved part, and 2.0, above the curve's range,
    // matches a plain power, 2 ^ 2.4 = 5.278.
    EXPECT_NEAR(lights.colors[0].r, 0.0030960f, 1e-6f);
    EXPECT_NEAR(lights.colors[0].g, 0.21404f, 1e-5f);
    EXPECT_NEAR(lights.colors[0].b, 5.2780f, 1e-3f);
    EXPECT_FLOAT_EQ(lights.colors[0].a, 1.0f);
    EXPECT_FLOAT_EQ(lights.directions[0].z, -1.0f);
    EXPECT_FLOAT_EQ(lights.directions[0].w, 0.0f);
    SetTreeLightSlot(lights, 4, Vector3f(0, 0, 1), ColorRGBAf{1, 1, 1, 1}, 1.0f, false); // a fifth: ignored
    SetTreeLightSlot(lights, 1, Vector3f(0, 1, 0), ColorRGBAf{1, 1, 1, 1}, 2.0f, false);
    ClearTreeLightSlots(lights, 1);
    EXPECT_EQ(lights.colors[1].r, 0.0f);
    EXPECT_FLOAT_EQ(lights.directions[1].y, -1.0f); // the direction stays
}

TEST(TreeBillboardMeshTest, OneTreeGivesOneQuad)
{
    std::vector<TreeInstance> trees(1);
    // Positions are fractions of the terrain size, so on 100 by 10 by 100 this tree stands at (10,
    // 0, 5), which all four vertices share.
    trees[0].position = Vector3f(0.1f, 0.0f, 0.05f);
    trees[0].widthScale = trees[0].heightScale = 1.0f;
    trees[0].color = ColorRGBA32{0xFFFFFFFFu};
    trees[0].lightmapColor = ColorRGBA32{0xFFFFFFFFu};
    // The mesh build reads the prototype count but not the bounds, so a default box will do; with
    // a count of 0 the tree would be unknown and its quad empty.
    const AABB box;
    TreeSet set;
    set.instances = trees.data();
    set.instanceCount = 1;
    set.prototypeBounds = &box;
    set.prototypeCount = 1;
    set.terrainSize = Vector3f(100.0f, 10.0f, 100.0f);
    const float H = 10.0f, W = 3.8f, T = 10.0f;
    const Vector4f area(0.25f, 0.0f, 0.5f, 1.0f);
    TreeBillboardSource source{&set, &H, &W, &T, &area, 1};

    Mesh* mesh = CreateMeshObject(0, kMemTerrain);
    const int32_t list[] = {0};
    BuildTreeBillboardMesh(*mesh, source, list, 1, true);
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    Vector2f uv[4], uv2[4];
    Vector3f positions[4];
    mesh->GetUV(0, uv);
    mesh->GetUV(1, uv2);
    mesh->GetVertices(positions);
    // The larger of height 10 and width 3.8 sets the second coordinate, half of 10 to either side;
    // the first runs from 0.25 to 0.25 + 0.5.
    const Vector2f expectedUV[4] = {{0.25f, -5}, {0.75f, -5}, {0.25f, 5}, {0.75f, 5}};
    // Half the width is 1.9, and a visible height equal to the full height puts the bottom at 0
    // and the top at 10.
    const Vector2f expectedUV2[4] = {{-1.9f, 0}, {1.9f, 0}, {-1.9f, 10}, {1.9f, 10}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR(positions[v].x, 10.0f, 1e-4f);
        EXPECT_NEAR(positions[v].z, 5.0f, 1e-4f);
        EXPECT_NEAR(uv[v].x, expectedUV[v].x, 1e-6f);
        EXPECT_NEAR(uv[v].y, expectedUV[v].y, 1e-6f);
        EXPECT_NEAR(uv2[v].x, expectedUV2[v].x, 1e-6f);
        EXPECT_NEAR(uv2[v].y, expectedUV2[v].y, 1e-6f);
    }
    const AABB bounds = mesh->GetLocalAABB();
    EXPECT_NEAR(bounds.m_Center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y, 5.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.z, 5.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.x, 1.9f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.y, 5.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.z, 1.9f, 1e-4f);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 0);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()),
              (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));

    // Without indices the quads are there and sub-mesh 0 is empty.
    BuildTreeBillboardMesh(*mesh, source, list, 1, false);
    // The mesh held six indices from the first build, so this also checks that a refill drops
    // them.
    EXPECT_EQ(mesh->GetSubMeshIndexCount(0), 0u);
    DeleteObject(mesh);
}

TEST(TreeBillboardMeshTest, LongListsAreCutInto16BitChunks)
{
    EXPECT_EQ(TreeBillboardChunkCount(0), 0);
    // 16383 trees fill one mesh exactly and one more opens a second: (16384 + 16382) / 16383 = 2.
    EXPECT_EQ(TreeBillboardChunkCount(16383), 1);
    EXPECT_EQ(TreeBillboardChunkCount(16384), 2);
    std::vector<TreeInstance> trees(16390);
    std::vector<int32_t> list(trees.size());
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = int32_t(i);
    TreeSet set;
    set.instances = trees.data();
    set.instanceCount = int32_t(trees.size());
    // With no prototypes in the set and an area count of 0 the null arrays are never read; the
    // trees still get their four vertices each.
    TreeBillboardSource source{&set, nullptr, nullptr, nullptr, nullptr, 0};
    Mesh* mesh = CreateMeshObject(0, kMemTerrain);
    BuildTreeBillboardMesh(*mesh, source, list.data(), int32_t(list.size()), true);
    EXPECT_EQ(mesh->GetVertexCount(), 4u * 16383u);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 0);
    ASSERT_EQ(indices.size(), 6u * 16383u);
    // The last index is 65531, which still fits 16 bits; the 7 trees past the limit are left out.
    EXPECT_EQ(indices.back(), 4u * 16382u + 3u);
    DeleteObject(mesh);
}

TEST(TreeImposterLayoutTest, AtlasWidthAndStrips)
{
    struct Case
    {
        std::vector<float> aspects;
        int32_t width;
    } cases[] = {{{0.38f}, 128}, {{1.0f, 0.5f}, 512}, {std::vector<float>(40, 1.0f), 2048}, {{}, 1}};
    // The widths fit 256 texels per unit of aspect, rounded up to a power of two: 0.38 needs 97.28
    // and gets 128, 1.5 needs 384 and gets 512, while forty square strips would need 10240 and
    // stop at 2048.
    for (const Case& c : cases)
        EXPECT_EQ(ComputeImposterAtlasWidth(c.aspects), c.width) << c.aspects.size();
    const std::vector<Vector4f> areas = ComputeImposterAreas({0.38f}, 128);
    ASSERT_EQ(areas.size(), 1u);
    // One texel stays free at each end, so the strip starts at 1/128 and gives up 2/128 of its
    // width, leaving about 0.974.
    EXPECT_NEAR(areas[0].x, 1.0f / 128.0f, 1e-6f);
    EXPECT_EQ(areas[0].y, 0.0f);
    EXPECT_NEAR(areas[0].z, 97.28f / 98.28f - 2.0f / 128.0f, 1e-6f);
    EXPECT_EQ(areas[0].w, 1.0f);
    // A flat prototype's strip has no width (it is not rendered); a NaN aspect counts as 0.
    const std::vector<Vector4f> flat = ComputeImposterAreas({0.0f, NAN, 1.0f}, 256);
    EXPECT_LE(flat[0].z, 0.0f);
    EXPECT_LE(flat[1].z, 0.0f);
    EXPECT_GT(flat[2].z, 0.0f);
}

TEST(TreeImposterLayoutTest, BillboardFactorsAndRenderTurns)
{
    struct Case
    {
        float degrees, w2;
    } cases[] = {{30, 0.1f}, {65, 0.5f}, {90, 1.0f}, {320, 0.1f}};
    // 320 degrees is the same turn as -40, so it must give the low factor that 30 does.
    for (const Case& c : cases)
        EXPECT_NEAR(ComputeBillboardParams(c.degrees * kDegree).w2, c.w2, 1e-4f) << c.degrees;
    EXPECT_NEAR(ComputeBillboardParams(60.0f * kDegree).w1, 0.5f, 1e-5f);

    const float inf = INFINITY;
    EXPECT_TRUE(ImposterNeedsRender(0.0f, 0.0f, inf, inf));
    // A turn of 0.05 degrees is too small to render again for, while 0.1 degrees on the second
    // angle alone is enough.
    EXPECT_FALSE(ImposterNeedsRender(0.3f + 0.05f * kDegree, 1.0f, 0.3f, 1.0f));
    EXPECT_TRUE(ImposterNeedsRender(0.3f, 1.0f + 0.1f * kDegree, 0.3f, 1.0f));
    EXPECT_FALSE(ImposterNeedsRender(6.2831853f + 0.2f, 0.0f, 0.2f, 0.0f)); // a whole turn
}

TEST(DetailWindowTest, WindowAroundTheCameraPatch)
{
    // 80 units on 2000 with 128 patches: 7 either side.
    const DetailWindow w =
        ComputeDetailWindow(128, Vector3f(1000, 0, 1000), Vector3f(2000, 100, 2000), 80.0f);
    // A patch is 2000 / 128 = 15.625 units wide, so 80 units span 5.12 patches, and the camera at
    // 1000 is in patch 64, hence 57 to 71.
    EXPECT_EQ(w.rangeX, 7);
    EXPECT_EQ(w.rangeZ, 7);
    EXPECT_EQ(w.centreX, 64);
    EXPECT_EQ(w.minX, 57);
    EXPECT_EQ(w.maxX, 71);
    EXPECT_EQ(w.minZ, 57);
    EXPECT_EQ(w.maxZ, 71);

    // A float of 1e30 does not fit an int32_t and converting it is undefined in C++, so the values
    // must be limited before the cast.
    const DetailWindow corner =
        ComputeDetailWindow(128, Vector3f(0, 0, 1e30f), Vector3f(2000, 100, 2000), 1e30f);
    EXPECT_EQ(corner.minX, 0);
    EXPECT_EQ(corner.maxX, 127);
    EXPECT_EQ(corner.maxZ, 127);
    for (const Vector3f size : {Vector3f(0, 1, 10), Vector3f(10, 1, -1), Vector3f(NAN, 1, 10)})
        EXPECT_TRUE(ComputeDetailWindow(128, Vector3f(0, 0, 0), size, 80.0f).IsEmpty());
    EXPECT_TRUE(ComputeDetailWindow(0, Vector3f(0, 0, 0), Vector3f(10, 1, 10), 80.0f).IsEmpty());
}
