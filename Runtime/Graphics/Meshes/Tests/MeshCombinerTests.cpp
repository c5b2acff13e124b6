/*
 * Checks CombineMeshes by building small meshes in code, combining them and reading the target
 * back. MakeQuad supplies most of the geometry, Input wraps a mesh with its transform and sub-mesh
 * index, and Triangles and Positions copy the result into std::vector so that it can be compared
 * with literals. Of the two flags after the target, the first merges the inputs into one sub-mesh
 * and the second applies their matrices. Where messages are checked, a LogCapture is made after
 * the meshes are built and before the call. The tests own their meshes and delete them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/MeshCombiner.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"

namespace
{
// Masks for GetAvailableChannels, which has one bit per channel at the position given by the
// channel constant.
constexpr uint32_t kNormalBit = 1u << kShaderChannelNormal;
constexpr uint32_t kColorBit = 1u << kShaderChannelColor;
constexpr uint32_t kUVBit = 1u << kShaderChannelTexCoord0;

// A unit quad in the xy plane at x offset `at`, two triangles (0, 1, 2), (0, 2, 3), with uv
// (0.25, 0.25) everywhere; normals (0, 0, 1) and red colours when asked.
Mesh* MakeQuad(const char* name, float at, bool withNormals = false, bool withColors = false)
{
    Mesh* mesh = NewMesh();
    mesh->SetName(name);
    // The corners run counter-clockwise from (at, 0), so vertex 2 is the far corner (at + 1, 1,
    // 0). Several tests look that corner up, as index 2 or, for a quad that comes second in the
    // target, as index 6.
    const Vector3f positions[4] = {{at, 0, 0}, {at + 1, 0, 0}, {at + 1, 1, 0}, {at, 1, 0}};
    mesh->SetVertices(positions, 4);
    const Vector2f uvs[4] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}};
    mesh->SetUV(0, uvs, 4);
    // A channel that isn't asked for is left out of the mesh altogether, not set to zeros, so that
    // a test can see what the combiner fills in for it.
    if (withNormals)
    {
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh->SetNormals(normals, 4);
    }
    if (withColors)
    {
        const ColorRGBA32 red[4] = {{0xFF0000FFu}, {0xFF0000FFu}, {0xFF0000FFu}, {0xFF0000FFu}};
        mesh->SetColors32(red, 4);
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetSubMeshIndices(0, indices, 6, kPrimitiveTriangles, kSubMeshIndices16Bit);
    return mesh;
}

std::vector<uint32_t> Triangles(const Mesh& mesh, uint32_t subMesh)
{
    // GetTriangles fills the engine's own array type, and the copy to std::vector allows a direct
    // comparison with a braced list.
    dynamic_array<uint32_t> triangles;
    mesh.GetTriangles(triangles, subMesh);
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

std::vector<Vector3f> Positions(const Mesh& mesh)
{
    // The vector gets its full size first because GetVertices writes through a bare pointer and
    // can't grow it.
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    return positions;
}

// The defaults describe the plain case: no movement and the first sub-mesh. The lightmap tiling
// keeps the value CombineInstance starts with, and a test that needs another sets it on the
// result.
CombineInstance Input(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f::identity, int32_t subMesh = 0)
{
    CombineInstance input;
    input.mesh = mesh;
    input.transform = transform;
    input.subMeshIndex = subMesh;
    return input;
}

// Puts the scale on the diagonal. A negative factor gives a mirroring matrix and a zero factor one
// that has no inverse, and both are used below.
Matrix4x4f Scaled(const Vector3f& scale)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = scale.x;
    m.Get(1, 1) = scale.y;
    m.Get(2, 2) = scale.z;
    return m;
}

Matrix4x4f Translated(const Vector3f& by)
{
    // Get takes row, then column, so the translation sits in the last column.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 3) = by.x;
    m.Get(1, 3) = by.y;
    m.Get(2, 3) = by.z;
    return m;
}
} // namespace

TEST(MeshCombinerTest, MergedQuadsShareOneSubMeshWithFilledChannels)
{
    Mesh* first = MakeQuad("a", 0, true, true);
    Mesh* second = MakeQuad("b", 5);
    Mesh* target = NewMesh();
    target->SetName("T");
    // Only the second quad moves, by 2 in z, and it alone lacks normals and colours, so the target
    // shows both moved positions and filled channels.
    const CombineInstance inputs[2] = {Input(first), Input(second, Translated(Vector3f(0, 0, 2)))};
    LogCapture log;
    CombineMeshes(inputs, 2, *target, true, true);
    EXPECT_TRUE(log.Empty());
    EXPECT_STREQ("T", target->GetName());
    ASSERT_EQ(8u, target->GetVertexCount());
    ASSERT_EQ(1u, target->GetSubMeshCount());
    // The second quad's indices are raised by the four vertices before it: 0, 1, 2 becomes 4, 5,
    // 6.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), Triangles(*target, 0));
    // Vertex 6 is the second quad's vertex 2: (5 + 1, 1, 0) plus (0, 0, 2) gives (6, 1, 2).
    EXPECT_EQ(Vector3f(6, 1, 2), Positions(*target)[6]);
    // One input with a channel is enough for the target to have it.
    ASSERT_EQ(kNormalBit | kColorBit | kUVBit,
              target->GetAvailableChannels() & (kNormalBit | kColorBit | kUVBit));
    std::vector<Vector3f> normals(8);
    target->GetNormals(normals.data());
    EXPECT_EQ(Vector3f(0, 0, 1), normals[3]);
    // Vertices 4 to 7 come from the input without normals and get (0, 1, 0) as the default, while
    // missing colours become opaque white.
    EXPECT_EQ(Vector3f(0, 1, 0), normals[4]);
    std::vector<ColorRGBA32> colors(8);
    target->GetColors32(colors.data());
    EXPECT_EQ(0xFF0000FFu, colors[0].rgba);
    EXPECT_EQ(0xFFFFFFFFu, colors[7].rgba);
    // The bounds must cover the moved positions, not the source ones, so the maximum has z = 2.
    EXPECT_EQ(Vector3f(6, 1, 2), target->GetLocalAABB().GetMax());
    DeleteObject(target);
    DeleteObject(second);
    DeleteObject(first);
}

// Without merging, sub-mesh i of the target belongs to input i. A null input is reported by its
// index and keeps an empty sub-mesh, so that the inputs after it don't shift.
TEST(MeshCombinerTest, UnmergedInputsGiveOneSubMeshEachAndSkipNullOnes)
{
    Mesh* quad = MakeQuad("q", 0);
    Mesh* target = NewMesh();
    // The same mesh may appear more than once; its vertices are then copied once per input, which
    // gives the 8 counted below.
    const CombineInstance inputs[3] = {Input(quad), Input(nullptr), Input(quad, Scaled(Vector3f(-1, 1, 1)))};
    LogCapture log;
    CombineMeshes(inputs, 3, *target, false, false);
    EXPECT_EQ(std::vector<std::string>{"Combine mesh instance 1 is null."}, log.Texts());
    ASSERT_EQ(3u, target->GetSubMeshCount());
    EXPECT_EQ(8u, target->GetVertexCount());
    EXPECT_TRUE(Triangles(*target, 1).empty());
    // The mirrored input is written last index first, so each triangle's winding flips.
    EXPECT_EQ((std::vector<uint32_t>{7, 6, 4, 6, 5, 4}), Triangles(*target, 2));
    // Without matrices the positions are copied as they are.
    EXPECT_EQ(Vector3f(1, 0, 0), Positions(*target)[5]);
    DeleteObject(target);
    DeleteObject(quad);
}

// A bad sub-mesh index drops only its own input. The message names the index and the mesh, and the
// valid input after it starts at vertex 0 because the dropped one adds no vertices.
TEST(MeshCombinerTest, InvalidSubMeshIndexSkipsThatInput)
{
    Mesh* quad = MakeQuad("M", 0);
    Mesh* target = NewMesh();
    const CombineInstance inputs[2] = {Input(quad, Matrix4x4f::identity, 4), Input(quad)};
    LogCapture log;
    CombineMeshes(inputs, 2, *target, true, true);
    EXPECT_EQ(std::vector<std::string>{"Submesh index 4 is invalid for mesh M."}, log.Texts());
    EXPECT_EQ(4u, target->GetVertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), Triangles(*target, 0));
    DeleteObject(target);
    DeleteObject(quad);
}

TEST(MeshCombinerTest, AnInputWithoutVerticesAddsNothingUnderMatrices)
{
    // Vertex data holding no vertices, its positions stored in half precision so that they are
    // copied out first (into no floats at all).
    ChannelsLayout halfPositions = kFullPrecisionChannelsLayout;
    // Only the position channel is switched to half precision, with three components.
    halfPositions.channels[kShaderChannelVertex] = {kFormatFloat16, 3};
    Mesh* empty = NewMesh();
    empty->ResizeVertices(0, 1u << kShaderChannelVertex, kSingleStreamLayout, halfPositions);
    // The data pointer must be non-null and a sub-mesh must exist, or the combiner could skip this
    // input for another reason than the one under test.
    ASSERT_NE(nullptr, empty->GetVertexData().GetDataPtr());
    ASSERT_EQ(1u, empty->GetSubMeshCount());
    Mesh* quad = MakeQuad("M", 0);
    Mesh* target = NewMesh();
    // Runs twice into the same target: empty with empty gives 0 vertices, then quad with empty
    // gives 4. The second run also shows that a target left with no vertices can be combined into
    // again.
    for (const CombineInstance& first : {Input(empty), Input(quad)})
    {
        const CombineInstance inputs[2] = {first, Input(empty, Translated({1, 2, 3}))};
        CombineMeshes(inputs, 2, *target, true, true);
        EXPECT_EQ(first.mesh == quad ? 4u : 0u, target->GetVertexCount());
    }
    // After the second run the quad's far corner is still (1, 1, 0), so the empty input's
    // translation by (1, 2, 3) has touched nothing.
    EXPECT_EQ(Vector3f(1, 1, 0), Positions(*target)[2]);
    DeleteObject(target);
    DeleteObject(quad);
    DeleteObject(empty);
}

TEST(MeshCombinerTest, LightmapTilingMakesSecondUVsFromTheFirst)
{
    Mesh* quad = MakeQuad("q", 0);
    Mesh* target = NewMesh();
    CombineInstance input = Input(quad);
    // x and y scale the first uv, z and w are added to it. With uv 0.25 that is 0.25 * 2 + 0.5 = 1
    // in both components. MakeQuad sets no second uv, so the values read from channel 1 are made
    // by the combiner.
    input.lightmapTilingOffset = Vector4f(2, 2, 0.5f, 0.5f);
    CombineMeshes(&input, 1, *target, true, true);
    std::vector<Vector2f> uv2(4);
    target->GetUV(1, uv2.data());
    EXPECT_EQ(Vector2f(1, 1), uv2[2]);
    DeleteObject(target);
    DeleteObject(quad);
}

TEST(MeshCombinerTest, SkinsAppendBindPosesAndOffsetBoneIndices)
{
    Mesh* first = MakeQuad("a", 0);
    Mesh* second = MakeQuad("b", 1);
    // The first four numbers are weights and the last four bone indices: full weight on bone 2.
    const BoneInfluence influence = {{1, 0, 0, 0}, {2, 0, 0, 0}};
    const BoneInfluence skin[4] = {influence, influence, influence, influence};
    first->SetBoneWeights(skin, 4);
    second->SetBoneWeights(skin, 4);
    const Matrix4x4f poses[3] = {Matrix4x4f::identity, Matrix4x4f::identity, Translated(Vector3f(1, 2, 3))};
    first->SetBindposes(poses, 3);
    // The second mesh takes the last two poses, so its pose 1 is the translation by (1, 2, 3),
    // which tells it apart from the identities.
    second->SetBindposes(poses + 1, 2);
    first->m_BoneNameHashes = {11, 12, 13};
    second->m_RootBoneNameHash = 77;
    Mesh* target = NewMesh();
    // A null first input: the root bone comes from the first valid input's mesh.
    const CombineInstance inputs[3] = {Input(nullptr), Input(second), Input(first)};
    LogCapture log;
    CombineMeshes(inputs, 3, *target, true, true);
    ASSERT_EQ(5u, target->GetBindPose().size());
    // The second mesh is the first valid input, so its poses lead and the translation lands at
    // index 1, where row 1 of the last column holds 2.
    EXPECT_EQ(2.0f, target->GetBindPose()[1].Get(1, 3));
    // The mesh without bone name hashes gets a 0 for each of its two bind poses, which keeps the
    // hashes in step with the poses.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 11, 12, 13}),
              std::vector<uint32_t>(target->m_BoneNameHashes.begin(), target->m_BoneNameHashes.end()));
    ASSERT_EQ(8u, target->GetSkin().size());
    EXPECT_EQ(2, target->GetSkin()[0].boneIndex[0]);
    // The second valid input follows the first one's two bind poses.
    EXPECT_EQ(4, target->GetSkin()[4].boneIndex[0]);
    EXPECT_EQ(77u, target->m_RootBoneNameHash);
    DeleteObject(target);
    DeleteObject(second);
    DeleteObject(first);
}

// A refusal must come before the target is touched. Each case breaks one condition and expects
// exactly one message, naming the mesh at fault, even where an unreadable mesh is passed twice.
TEST(MeshCombinerTest, RefusalsLeaveTheTargetUnchanged)
{
    struct Case
    {
        bool targetReadable;
        bool targetIsInput;
        bool inputReadable;
        const char* message;
    };
    const Case cases[] = {
        {false, false, true, "Cannot combine into mesh that does not allow access: T"},
        {true, true, true, "Cannot combine into a mesh that is also in the CombineInstances input: T"},
        {true, false, false, "Cannot combine mesh that does not allow access: q"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Mesh* quad = MakeQuad("q", 0);
        // The target starts at x = 3 and the input at 0, so a target that had been overwritten
        // would show in its first position, though both have four vertices.
        Mesh* target = MakeQuad("T", 3);
        // The flags are changed only after the quads are filled.
        target->m_IsReadable = c.targetReadable;
        quad->m_IsReadable = c.inputReadable;
        const CombineInstance inputs[2] = {Input(quad), Input(c.targetIsInput ? target : quad)};
        LogCapture log;
        CombineMeshes(inputs, 2, *target, true, true);
        EXPECT_EQ(std::vector<std::string>{c.message}, log.Texts());
        EXPECT_EQ(4u, target->GetVertexCount());
        EXPECT_EQ(Vector3f(3, 0, 0), Positions(*target)[0]);
        DeleteObject(target);
        DeleteObject(quad);
    }
}

// The limit applies to the sum over the inputs: 40000 vertices fit in one mesh, but two copies
// make 80000. Vertices count even when no index uses them; here just three are used.
TEST(MeshCombinerTest, TooManyVerticesAreRefusedBeforeAnyChange)
{
    Mesh* big = NewMesh();
    big->SetName("big");
    std::vector<Vector3f> positions(40000, Vector3f(1, 2, 3));
    big->SetVertices(positions.data(), 40000);
    const uint16_t triangle[3] = {0, 1, 2};
    big->SetSubMeshIndices(0, triangle, 3, kPrimitiveTriangles, kSubMeshIndices16Bit);
    Mesh* target = MakeQuad("T", 0);
    const CombineInstance inputs[2] = {Input(big), Input(big)};
    LogCapture log;
    CombineMeshes(inputs, 2, *target, true, true);
    EXPECT_EQ(
        std::vector<std::string>{"Cannot combine meshes: 80000 vertices exceed the 65536 a mesh may have"},
        log.Texts());
    EXPECT_EQ(4u, target->GetVertexCount());
    DeleteObject(target);
    DeleteObject(big);
}

// Four quad indices and a four-index strip both become two triangles, or six indices. Three inputs
// therefore give 18, and the last six belong to the third input, whose vertices start at 8.
TEST(MeshCombinerTest, QuadAndStripSubMeshesComeBackAsTriangles)
{
    Mesh* quads = MakeQuad("quads", 0);
    const uint16_t quad[4] = {0, 1, 2, 3};
    quads->SetSubMeshIndices(0, quad, 4, kPrimitiveQuads, kSubMeshIndices16Bit);
    Mesh* strip = MakeQuad("strip", 0);
    const uint16_t stripIndices[4] = {0, 1, 3, 2};
    strip->SetSubMeshIndices(0, stripIndices, 4, kPrimitiveTriangleStrip, kSubMeshIndices16Bit);
    Mesh* target = NewMesh();
    const CombineInstance inputs[3] = {Input(quads), Input(strip), Input(quads)};
    CombineMeshes(inputs, 3, *target, true, true);
    const std::vector<uint32_t> triangles = Triangles(*target, 0);
    ASSERT_EQ(18u, triangles.size());
    EXPECT_EQ((std::vector<uint32_t>{8, 9, 10, 8, 10, 11}),
              std::vector<uint32_t>(triangles.begin() + 12, triangles.end()));
    DeleteObject(target);
    DeleteObject(strip);
    DeleteObject(quads);
}

TEST(MeshCombinerTest, NormalsFlattenedByTheTransformBecomeZero)
{
    Mesh* quad = MakeQuad("q", 0, true);
    Mesh* target = NewMesh();
    // Non-uniform scale: the normal matrix is the inverse transpose, normals are renormalised.
    const CombineInstance inputs[2] = {Input(quad, Scaled(Vector3f(1, 1, 0))),
                                       Input(quad, Scaled(Vector3f(2, 1, 4)))};
    CombineMeshes(inputs, 2, *target, true, true);
    std::vector<Vector3f> normals(8);
    target->GetNormals(normals.data());
    EXPECT_EQ(Vector3f(0, 0, 0), normals[0]);
    EXPECT_NEAR(1.0f, normals[4].z, 1e-6f);
    DeleteObject(target);
    DeleteObject(quad);
}

// An input whose normals and uv are stored at half precision is read through the converting
// getters (float channels are read in place): the values come out the same as from a
// full-precision input, and the merged sub-mesh's box is that of every position.
TEST(MeshCombinerTest, HalfPrecisionChannelsCombineAsFullPrecisionOnes)
{
    Mesh* full = MakeQuad("full", 0, true);
    Mesh* half = MakeQuad("half", 3, true);
    // Stores the same four vertices again in another layout. The values 0, 1 and 0.25 are exact in
    // half precision, so the comparisons below need no tolerance.
    half->ResizeVertices(4, half->GetAvailableChannels(), half->GetStreamsLayout(),
                         kHalfPrecisionChannelsLayout);
    // If these formats were still float, the test would pass without taking the converting path.
    ASSERT_EQ(half->GetVertexData().GetChannel(kShaderChannelNormal).format, kFormatFloat16);
    ASSERT_EQ(half->GetVertexData().GetChannel(kShaderChannelTexCoord0).format, kFormatFloat16);
    Mesh* target = NewMesh();
    const CombineInstance inputs[2] = {Input(full), Input(half, Translated(Vector3f(0, 1, 0)))};
    CombineMeshes(inputs, 2, *target, true, true);
    ASSERT_EQ(8u, target->GetVertexCount());
    std::vector<Vector3f> normals(8);
    target->GetNormals(normals.data());
    std::vector<Vector2f> uvs(8);
    target->GetUV(0, uvs.data());
    for (uint32_t v = 0; v < 8; ++v)
    {
        EXPECT_EQ(Vector3f(0, 0, 1), normals[v]) << v;
        EXPECT_EQ(Vector2f(0.25f, 0.25f), uvs[v]) << v;
    }
    // The half-precision quad's far corner (4, 1, 0) moves up by 1 to (4, 2, 0), which is also the
    // maximum of the bounds; the minimum comes from the other quad.
    EXPECT_EQ(Vector3f(4, 2, 0), Positions(*target)[6]);
    EXPECT_EQ(Vector3f(4, 2, 0), target->GetLocalAABB().GetMax());
    EXPECT_EQ(Vector3f(0, 0, 0), target->GetLocalAABB().GetMin());
    EXPECT_EQ(target->GetLocalAABB().GetMax(), target->GetSubMesh(0).localAABB.GetMax());
    DeleteObject(target);
    DeleteObject(half);
    DeleteObject(full);
}
