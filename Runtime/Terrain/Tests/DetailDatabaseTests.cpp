/*
 * Exercises the terrain detail pipeline end to end: layer maps go into a DetailDatabase, which
 * splits them into patches of cells, turns them into meshes, and hands these to a DetailRenderer
 * that keeps and queues the ones near a camera. DetailDatabaseTest owns the terrain data, a scene
 * object registered as its user and the created textures and meshes; DetailRendererTest adds a
 * larger, fully populated grid on top. The helpers work in a fixed order: resolution, then
 * prototypes, then cells. Terrain messages and the message hook are shared state outside the
 * fixtures, so they are cleared around set-up and after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Makes an 8 x 8 texture of one colour. The caller owns it, so tests pass the result through Keep.
Texture2D* SmallTexture(uint32_t rgba)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
    // Writes a whole texel per uint32_t. On a little-endian machine the low byte is red, so
    // 0xFF00FF00 is opaque green and 0xFF0000FF opaque red.
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetRawImageData());
    std::fill(pixels, pixels + 64, rgba);
    return texture;
}

// Holds one terrain data for the length of a test, with short forms of the database calls that
// take and return whole maps.
class DetailDatabaseTest : public testing::Test
{
protected:
    DetailDatabaseTest() : m_Data(CreateTerrainData())
    {
        // Messages are recorded outside the fixture, so leftovers of an earlier test would spoil
        // the counts here.
        ClearTerrainMessages();
        GameObject& user = m_Scene.CreateGameObject("user");
        m_Scene.AddTestComponent(user);
        m_Data.AddUser(&user);
    }
    // The body runs before the members are destroyed, so the scene and its user object still exist
    // while the terrain data goes.
    ~DetailDatabaseTest() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
        DestroyTerrainData(m_Data);
    }

    DetailDatabase& Details() { return m_Data.GetDetailDatabase(); }
    // Hands the object to the fixture, which deletes it at the end of the test, and returns it so
    // that a creating call can be wrapped in place. Keep an object once only, as the list is not
    // checked for duplicates.
    template <class T> T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // S 8, P 4 and `count` textured prototypes of the render mode.
    void SetUpGrid(size_t count, int32_t renderMode = 2)
    {
        // 32 cells in patches of 8 give a 4 x 4 patch grid, the base of the patch indices used in
        // the tests.
        Details().SetDetailResolution(32, 8);
        dynamic_array<DetailPrototype> prototypes(kMemTerrain);
        prototypes.resize_initialized(count);
        for (DetailPrototype& prototype : prototypes)
        {
            prototype.prototypeTexture = PPtr<Texture2D>(Keep(SmallTexture(0xFF00FF00u))->GetInstanceID());
            prototype.renderMode = renderMode;
        }
        Details().SetDetailPrototypes(prototypes);
        // Setting the resolution and the prototypes may announce changes as well; dropping those
        // lets a test count just the messages of its own calls.
        ClearTerrainMessages();
    }
    // Writes one value to every cell of the region. The value is passed on unclamped, so that
    // tests can send 300 or -5.
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t layer, int32_t value)
    {
        const std::vector<int32_t> map(size_t(w) * h, value);
        Details().SetLayers(x, y, w, h, layer, map.data());
    }
    // Reads the layer over the full resolution as a row-by-row square map, zero-filled beforehand
    // so that cells left unwritten read as 0.
    std::vector<int32_t> Layer(int32_t layer)
    {
        const int32_t r = Details().GetResolution();
        std::vector<int32_t> map(size_t(r) * r, 0);
        Details().GetLayer(0, 0, r, r, layer, map.data());
        return map;
    }
    // Asks twice: a null output only returns the count, which sizes the vector for the second
    // call. With no layer in the region the result is empty.
    std::vector<int32_t> Supported(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        std::vector<int32_t> layers(size_t(Details().GetSupportedLayers(x, y, w, h, nullptr)));
        Details().GetSupportedLayers(x, y, w, h, layers.data());
        return layers;
    }

    TerrainData& m_Data;
    SceneBuilder m_Scene;
    std::vector<Object*> m_Objects;
};

TEST_F(DetailDatabaseTest, ResolutionSplitsIntoPatches)
{
    // The patch count divides by the requested patch size, while the samples are clamped to
    // 8..1000: 4096 by 2000 gives 2 patches of 1000 samples, 1024 by 4 gives 256 of 8. A zero or
    // negative request counts as 8. A request above the resolution leaves 0 patches.
    const struct
    {
        int32_t resolution, perPatch, patches, samples;
    } cases[] = {{1024, 8, 128, 8},     {1024, 4, 256, 8}, {4096, 2000, 2, 1000},
                 {1024, 2000, 0, 1000}, {1024, 0, 128, 8}, {1024, -3, 128, 8}};
    for (const auto& c : cases)
    {
        Details().SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(Details().GetPatchCount(), c.patches) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(Details().GetPatchSamples(), c.samples) << c.resolution << " " << c.perPatch;
        EXPECT_EQ(Details().GetPatches().size(), size_t(c.patches) * c.patches);
    }
    LogCapture log;
    int32_t map[1] = {1};
    // Gives layer 0 a prototype, so that the calls below meet the zero resolution and not a bad
    // layer index.
    SetUpGrid(1);
    Details().SetDetailResolution(1024, 2000);
    EXPECT_EQ(Details().GetSupportedLayers(0, 0, 8, 8, nullptr), 0);
    Details().GetLayer(0, 0, 1, 1, 0, map);
    Details().SetLayers(0, 0, 1, 1, 0, map);
    // One error for each of the three calls: listing, reading and writing.
    EXPECT_EQ(log.Count("Terrain has zero detail resolution"), 3);
}

TEST_F(DetailDatabaseTest, LayersAreWrittenOverTheirRegion)
{
    SetUpGrid(3);
    // Cells 5..14 both ways, 100 in all. The value 300 does not fit a stored count and is expected
    // back as 255.
    Fill(5, 5, 10, 10, 1, 300);
    const std::vector<int32_t> map = Layer(1);
    EXPECT_EQ(std::count(map.begin(), map.end(), 255), 100);
    EXPECT_EQ(std::count(map.begin(), map.end(), 0), 32 * 32 - 100);
    for (int32_t py = 0; py < 4; ++py)
        for (int32_t px = 0; px < 4; ++px)
        {
            const DetailPatch& patch = Details().GetPatches()[size_t(px + py * 4)];
            // With 8 cells to a patch, cells 5..14 fall in patches 0 and 1 on each axis, so 4 of
            // the 16 patches list the layer and the others stay without one.
            const bool touched = px <= 1 && py <= 1;
            EXPECT_EQ(patch.layerIndices.size(), touched ? 1u : 0u) << px << " " << py;
            // SetLayers has already cleared the flag again by the time it returns; the dirty state
            // can be seen only from inside the announcement.
            EXPECT_FALSE(patch.dirty);
        }
    // One write gives one message, however many patches it touches.
    ASSERT_EQ(TerrainMessages().size(), 1u);
    EXPECT_EQ(TerrainMessages()[0].flags, 16);
    EXPECT_EQ(Supported(0, 0, 32, 32), std::vector<int32_t>{1});
    // A region wholly outside the 32 x 32 cells is answered with no layers, not with those of the
    // nearest patch.
    EXPECT_TRUE(Supported(100, 100, 4, 4).empty());

    Fill(6, 6, 1, 1, 1, -5);
    // Negative counts are stored as 0.
    EXPECT_EQ(Layer(1)[6 * 32 + 6], 0);
    // Zeros over the whole layer remove it from every patch.
    Fill(0, 0, 32, 32, 1, 0);
    EXPECT_TRUE(Supported(0, 0, 32, 32).empty());
    for (const DetailPatch& patch : Details().GetPatches())
        EXPECT_TRUE(patch.numberOfObjects.empty());

    ClearTerrainMessages();
    LogCapture log;
    // Three prototypes make 0..2 the valid layers, so 3 is the first index past the end. A refused
    // write must log, announce nothing and leave the patches as they were.
    for (int32_t layer : {3, -1})
        Fill(0, 0, 4, 4, layer, 7);
    EXPECT_EQ(log.Count("Detail index out of bounds in DetailDatabase.SetLayers"), 2);
    EXPECT_TRUE(TerrainMessages().empty());
    EXPECT_TRUE(Supported(0, 0, 32, 32).empty());
}

TEST_F(DetailDatabaseTest, DitherRoundsByTheCellsEntry)
{
    // Entry of (x, y) is kDither[x & 7][y & 7]; (0, 0) is 1, (0, 3) 61, (1, 0) 33, (7, 7) 22.
    const struct
    {
        int32_t x, y, objects;
    } cases[] = {{0, 0, 1}, {0, 3, 2}, {1, 0, 2}, {7, 7, 1}, {3, 1, 1}, {2, 1, 2}};
    // 3 objects at density 0.5 make 1.5, and the cell's entry decides the half: 1 and 22 round
    // down to 1 object, 33 and 61 round up to 2. At density 1.0 nothing is left to round, so the
    // cell has no influence.
    for (const auto& c : cases)
    {
        EXPECT_EQ(DitheredObjectCount(3, 0.5f, c.x, c.y), c.objects) << c.x << " " << c.y;
        EXPECT_EQ(DitheredObjectCount(3, 1.0f, c.x, c.y), 3);
    }
    // Each cell gives 1 or 2 objects, so subtracting 1 counts the cells rounded up. Exactly 32 of
    // 64 keeps the average over an 8 x 8 block at the wanted 1.5.
    int32_t up = 0;
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 8; ++y)
            up += DitheredObjectCount(3, 0.5f, x, y) - 1;
    EXPECT_EQ(up, 32);
}

TEST_F(DetailDatabaseTest, GeneratorFollowsItsRecurrence)
{
    DetailRandom random;
    random.Seed(5);
    // The product wraps modulo 2^32, hence the unsigned constants.
    EXPECT_EQ(random.y, 1812433253u * 5u + 1u);
    // The state is copied before the first Next, so that the recurrence written out below starts
    // from the same four words and can be compared step by step.
    uint32_t x = random.x, y = random.y, z = random.z, w = random.w;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        EXPECT_EQ(random.Next(), w);
    }
    const float f = random.NextFloat();
    EXPECT_GE(f, 0.0f);
    // The upper end is inclusive: code that scales this value to an index has to allow for exactly
    // 1.
    EXPECT_LE(f, 1.0f);
}

// Folds positions, colours and index bytes, in that order, into one number. It hashes raw float
// bytes, so even a last-bit change in a position gives another result. Normals, tangents and
// texture coordinates are not covered.
uint64_t Checksum(const Mesh& mesh)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    std::vector<ColorRGBA32> colors(mesh.GetVertexCount());
    mesh.GetColors32(colors.data());
    uint64_t sum = 1469598103934665603ull;
    auto mix = [&sum](const void* data, size_t bytes)
    {
        for (size_t i = 0; i < bytes; ++i)
            sum = (sum ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    };
    mix(positions.data(), positions.size() * sizeof(Vector3f));
    mix(colors.data(), colors.size() * sizeof(ColorRGBA32));
    mix(mesh.GetIndexBuffer().data(), mesh.GetIndexBuffer().size());
    return sum;
}

TEST_F(DetailDatabaseTest, PatchMeshesAreDeterministicAndCapped)
{
    m_Data.GetHeightmap().SetResolution(33);
    // Height resolution and size are fixed up front because the expected checksum below depends on
    // the placement they lead to.
    m_Data.GetHeightmap().SetSize(Vector3f(100.0f, 10.0f, 100.0f));
    SetUpGrid(2);
    Fill(0, 0, 8, 8, 0, 3);
    const Vector3f size(100.0f, 10.0f, 100.0f);
    Mesh* first = Keep(Details().BuildPatchMesh(0, 0, size, 0, 2, 1.0f));
    Mesh* second = Keep(Details().BuildPatchMesh(0, 0, size, 0, 2, 1.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 64 cells of 3 objects make 192 quads: 768 vertices and 1152 indices.
    EXPECT_EQ(first->GetVertexCount(), 64u * 3 * 4);
    EXPECT_EQ(first->GetTotalIndexCount(), 64u * 3 * 6);
    EXPECT_EQ(first->GetHideFlags(), 13u);
    EXPECT_EQ(first->GetAvailableChannels(), 0x1Fu);
    EXPECT_EQ(Checksum(*first), Checksum(*second));
    // Placement, noise, tint and indices as they have always come out.
    EXPECT_EQ(Checksum(*first), 9302983074211077531ull);
    // Top corners carry the object's tint; bottom ones 160 of it and no wave weight.
    std::vector<ColorRGBA32> colors(first->GetVertexCount());
    first->GetColors32(colors.data());
    // Vertices come in fours per quad: q is a bottom corner, q + 1 the top corner above it, q + 3
    // the other bottom corner.
    for (size_t q = 0; q < colors.size(); q += 4)
        for (int c = 0; c < 4; ++c)
        {
            const uint32_t top = (colors[q + 1].rgba >> (8 * c)) & 0xFF;
            const uint32_t bottom = (colors[q].rgba >> (8 * c)) & 0xFF;
            // A top channel of 255 gives 160 * 256 / 256 = 160 below, one of 127 gives 80. Channel
            // 3 is the wave weight, 0 at the bottom so that the foot of the quad stays put.
            ASSERT_EQ(bottom, c == 3 ? 0u : 160u * (top + 1) / 256) << q << " " << c;
        }
    // Positions lie inside the patch (a quarter of the terrain) and every quad stands upright.
    std::vector<Vector3f> positions(first->GetVertexCount());
    first->GetVertices(positions.data());
    for (const Vector3f& p : positions)
    {
        // Patch 0 spans 0..25 units in x; the 2 units of slack on each side leave room for quads
        // that stand near the border and reach across it.
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 27.0f);
    }
    // Each object is an upright quad turned about the up axis; the default bounds (1..2 for
    // both) give width = height at each object's noise.
    for (size_t q = 0; q < positions.size(); q += 4)
    {
        // Edges from the first corner: bottom runs along the ground, side goes straight up. The
        // width has to be measured in the xz plane because the quad is turned at random.
        const Vector3f bottom = positions[q + 3] - positions[q], side = positions[q + 1] - positions[q];
        const float width = std::sqrt(bottom.x * bottom.x + bottom.z * bottom.z);
        EXPECT_NEAR(bottom.y, 0.0f, 1e-4f);
        EXPECT_NEAR(side.x, 0.0f, 1e-4f);
        EXPECT_NEAR(side.z, 0.0f, 1e-4f);
        EXPECT_NEAR(width, side.y, 1e-4f);
        EXPECT_GT(width, 0.5f);
    }
    // Other modes, empty patches and densities that round to nothing give no mesh.
    EXPECT_EQ(Details().BuildPatchMesh(0, 0, size, 0, 1, 1.0f), nullptr);
    // Nothing was written to patch (3, 3), the far corner of the grid.
    EXPECT_EQ(Details().BuildPatchMesh(3, 3, size, 0, 2, 1.0f), nullptr);
    EXPECT_EQ(Details().BuildPatchMesh(0, 0, size, 0, 2, 0.0f), nullptr);

    // 255 objects in all 64 cells: 16320 quads stop at 50000 vertices.
    Fill(0, 0, 8, 8, 1, 255);
    // Emptying layer 0 leaves the 255s of layer 1 as the patch's only objects.
    Fill(0, 0, 8, 8, 0, 0);
    Mesh* full = Keep(Details().BuildPatchMesh(0, 0, size, 0, 2, 1.0f));
    ASSERT_NE(full, nullptr);
    // Uncapped, 16320 quads would need 65280 vertices. The cap of 50000 is 12500 whole quads, and
    // so 75000 indices.
    EXPECT_EQ(full->GetVertexCount(), 50000u);
    EXPECT_EQ(full->GetTotalIndexCount(), 75000u);
}

TEST_F(DetailDatabaseTest, BillboardsShareTheirGroundPoint)
{
    m_Data.GetHeightmap().SetResolution(33);
    SetUpGrid(1, 0);
    // Cell (8, 8) is the first cell of patch (1, 1), so that patch holds a single object and its
    // mesh a single quad.
    Fill(8, 8, 1, 1, 0, 1);
    const Vector3f size(64.0f, 10.0f, 64.0f);
    Mesh* mesh = Keep(Details().BuildPatchMesh(1, 1, size, 0, 0, 1.0f));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x3Fu);
    std::vector<Vector3f> positions(4);
    std::vector<Vector4f> tangents(4);
    std::vector<Vector3f> normals(4);
    mesh->GetVertices(positions.data());
    mesh->GetTangents(tangents.data());
    mesh->GetNormals(normals.data());
    // The corners are not spread in the positions; their offsets travel in the tangents, to be
    // applied when the billboard is turned to the camera.
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(positions[j].x, positions[0].x);
    // Corner 2 is the top right one, so its tangent gives the half width w and the full height h.
    // The others follow as (-w, 0), (-w, h) and (w, 0).
    const float w = tangents[2].x, h = tangents[2].y;
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(h, 0.0f);
    EXPECT_EQ(tangents[0].x, -w);
    EXPECT_EQ(tangents[0].y, 0.0f);
    EXPECT_EQ(tangents[1].y, h);
    EXPECT_EQ(tangents[3].x, w);
    EXPECT_EQ(tangents[1].z, 0.0f);
    EXPECT_EQ(tangents[1].w, 0.0f);
    EXPECT_NEAR(normals[0].y, 1.0f, 1e-5f);
    // The bounds hold the expanded billboard.
    const AABB& bounds = mesh->GetLocalAABB();
    // Upwards the billboard runs from the ground to h, an extent of h / 2. Sideways the bounds
    // take the larger of w and h, since the positions alone would have no width.
    EXPECT_NEAR(bounds.m_Extent.y, h / 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.x, std::max(w, h), 1e-4f);
}

TEST_F(DetailDatabaseTest, PrototypesGetGeometryAndAtlasPlaces)
{
    Details().SetDetailResolution(32, 8);
    dynamic_array<DetailPrototype> prototypes(kMemTerrain);
    prototypes.resize_initialized(3);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(Keep(SmallTexture(0xFF0000FFu))->GetInstanceID());
    prototypes[2].prototypeTexture = PPtr<Texture2D>(Keep(SmallTexture(0xFFFF0000u))->GetInstanceID());
    // The middle one has no texture; a prefab that is missing gives nothing either.
    prototypes[1].usePrototypeMesh = 1;
    Details().SetDetailPrototypes(prototypes);
    ASSERT_EQ(TerrainMessages().size(), 1u);
    EXPECT_EQ(TerrainMessages()[0].flags, 8);
    // Setting the prototypes also builds their geometry and the atlas at once, so nothing is left
    // dirty.
    EXPECT_FALSE(Details().ArePrototypesDirty());
    Texture2D* atlas = Details().GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetHideFlags(), 13u);
    EXPECT_EQ(atlas->GetWrapMode(), 1);
    const dynamic_array<DetailPrototype>& built = Details().GetDetailPrototypes();
    EXPECT_TRUE(built[1].vertices.empty());
    EXPECT_TRUE(built[1].normals.empty());
    // Both textured prototypes become one quad each, in spite of the empty one between them: the
    // array keeps its length, so layer indices go on matching.
    for (size_t i : {size_t(0), size_t(2)})
    {
        ASSERT_EQ(built[i].vertices.size(), 4u);
        ASSERT_EQ(built[i].triangles.size(), 6u);
        // 0xA0 is 160: the same darker foot with zero wave weight that the patch meshes show,
        // under a white top.
        EXPECT_EQ(built[i].colors[0].rgba, 0x00A0A0A0u);
        EXPECT_EQ(built[i].colors[1].rgba, 0xFFFFFFFFu);
        for (const Vector2f& uv : built[i].uvs)
        {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
        }
    }
    // The two textures take different halves of the atlas.
    EXPECT_NE(built[0].uvs[2].x + built[0].uvs[2].y, built[2].uvs[2].x + built[2].uvs[2].y);
}

TEST_F(DetailDatabaseTest, StoredPatchesThatDisagreeAreRepaired)
{
    SetUpGrid(1);
    Fill(0, 0, 4, 4, 0, 2);
    // Patch 0 lists one layer and so needs 64 counts; 3 do not match.
    Details().GetPatches()[0].numberOfObjects.resize_initialized(3);
    // The opposite case: patch 1 names a layer but has no counts for it.
    Details().GetPatches()[1].layerIndices.push_back(9);
    {
        LogCapture log;
        Details().CheckStoredPatches();
        // Two bad patches are reported in a single message.
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    EXPECT_TRUE(Details().GetPatches()[0].numberOfObjects.empty());
    // A 4 x 4 grid needs 16 patches. With 3 the patch array as a whole cannot be used, so the grid
    // is dropped instead of single patches.
    Details().GetPatches().resize_initialized(3);
    {
        LogCapture log;
        Details().CheckStoredPatches();
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    EXPECT_EQ(Details().GetPatchCount(), 0);
    EXPECT_TRUE(Details().GetPatches().empty());
    // A local layer naming a removed prototype is skipped by generation and listing.
    Details().SetDetailResolution(32, 8);
    // Works only because the resolution has just been set again: on a grid of zero patches
    // SetLayers logs an error.
    Fill(0, 0, 8, 8, 0, 1);
    // Just prototype 0 exists, so 7 stands for one that was removed after the patch was stored.
    Details().GetPatches()[0].layerIndices[0] = 7;
    EXPECT_TRUE(Supported(0, 0, 8, 8).empty());
    EXPECT_EQ(Details().BuildPatchMesh(0, 0, Vector3f(1, 1, 1), 0, 2, 1.0f), nullptr);
    // Skipping does not erase: the 64 counts of the unknown layer stay in the patch.
    EXPECT_EQ(Details().GetPatches()[0].numberOfObjects.size(), 64u);
}
// A detail renderer over 16 x 16 patches of 6.25 units, every cell holding one mode-2 object.
class DetailRendererTest : public DetailDatabaseTest
{
protected:
    DetailRendererTest()
    {
        m_Data.GetHeightmap().SetResolution(33);
        m_Data.GetHeightmap().SetSize(Vector3f(100.0f, 10.0f, 100.0f));
        SetUpGrid(1);
        // Replaces the 4 x 4 grid of SetUpGrid and keeps its prototype. It has to come before the
        // fill, which covers cells up to 127.
        Details().SetDetailResolution(128, 8);
        Fill(0, 0, 128, 128, 0, 1);
        // Starts with no patch flagged, so that a later ReloadDirtyDetails drops just what the
        // test itself changes.
        Details().ResetDirtyDetails();
    }
    // All planes face up from a million units below, so frustum culling rejects nothing and the
    // distance alone decides what is drawn. A frame time of 1 second keeps the wave numbers easy
    // to follow.
    static DetailFrameView View(const Vector3f& position)
    {
        DetailFrameView view;
        view.position = position;
        for (Plane& plane : view.planes)
            plane = Plane(Vector3f(0.0f, 1.0f, 0.0f), 1e6f);
        view.deltaTime = 1.0f;
        return view;
    }
    // Counts over all modes the records that hold a mesh. Records without one exist too, for modes
    // in which a patch has no objects.
    static size_t Meshes(const DetailRenderer& renderer)
    {
        size_t count = 0;
        for (int32_t mode = 0; mode < DetailRenderer::kModeCount; ++mode)
            for (const auto& [key, record] : renderer.GetPatches(mode))
                count += record.mesh != nullptr;
        return count;
    }
};

TEST_F(DetailRendererTest, CollectingKeepsTheWindowAroundTheCamera)
{
    // Being a local, the renderer goes before the fixture deletes the terrain data it refers to.
    DetailRenderer renderer(PPtr<TerrainData>(m_Data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), -1);
    // Taken before the first Render, so that the difference is the meshes made by this renderer.
    const int32_t before = FindAllDerivedObjectIDs(ClassID::Mesh, nullptr, false);
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, true);
    // rx = ceil(16 x 10 / 100) + 1 = 3 around patch 0: patches 0..3 both ways, one mode with meshes.
    EXPECT_EQ(Meshes(renderer), 16u);
    EXPECT_EQ(FindAllDerivedObjectIDs(ClassID::Mesh, nullptr, false), before + 16);
    // No billboard shader: mode 0 is neither fetched nor made.
    EXPECT_TRUE(renderer.GetPatches(0).empty());
    // Mode 1 is looked up and recorded for all 16 patches although it yields no mesh, which keeps
    // Meshes at 16.
    EXPECT_EQ(renderer.GetPatches(1).size(), 16u);
    const uint64_t first = Checksum(*renderer.GetPatches(2).at(0).mesh);
    EXPECT_FALSE(renderer.GetQueued(2).empty());
    for (const DetailPatchRecord* record : renderer.GetQueued(2))
        EXPECT_TRUE(record->visible);

    // 90 / 6.25 puts the camera in patch 14. The window 11..17 is cut at 15, leaving 5 x 5
    // patches, and patch 0 is collected.
    renderer.Render(View(Vector3f(90.0f, 5.0f, 90.0f)), 10.0f, 0, 1.0f, true);
    EXPECT_EQ(renderer.GetPatches(2).count(0), 0u);
    EXPECT_EQ(Meshes(renderer), 25u); // patches 11..15 (the window clamped at the edge)
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, true);
    ASSERT_EQ(renderer.GetPatches(2).count(0), 1u);
    // Collecting loses nothing: the patch made again on return is identical to the first.
    EXPECT_EQ(Checksum(*renderer.GetPatches(2).at(0).mesh), first);
}

TEST_F(DetailRendererTest, WithoutCollectingEveryPatchIsMadeAndDirtyOnesReload)
{
    DetailRenderer renderer(PPtr<TerrainData>(m_Data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), -1);
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, false);
    // All 16 x 16 patches, however far from the camera.
    EXPECT_EQ(Meshes(renderer), 256u);
    // Only patches within the window and the distance are drawn.
    for (const DetailPatchRecord* record : renderer.GetQueued(2))
        EXPECT_LE(std::max(record->x, record->z), 3);
    EXPECT_FALSE(renderer.GetQueued(2).empty());

    Mesh* kept = renderer.GetPatches(2).at(5).mesh;
    // The dirty flags live while the change is announced.
    OnTerrainMessage() = [&renderer](GameObject&, int32_t flags)
    {
        // Runs inside Fill, between the flags being set and cleared. Calling ReloadDirtyDetails
        // after Fill would find nothing to drop.
        if (flags & kTerrainChangedRemoveDirtyDetails)
            renderer.ReloadDirtyDetails();
    };
    Fill(0, 0, 8, 8, 0, 2); // patch (0, 0) only
    // The hook outlives this test and its lambda refers to the local renderer, so it must be unset
    // before the renderer goes.
    OnTerrainMessage() = nullptr;
    EXPECT_EQ(renderer.GetPatches(2).count(0), 0u);
    // The same pointer as before: an untouched patch keeps its mesh and is not rebuilt.
    EXPECT_EQ(renderer.GetPatches(2).at(5).mesh, kept);
    EXPECT_EQ(Meshes(renderer), 255u);
    renderer.ReloadAllDetails();
    EXPECT_EQ(Meshes(renderer), 0u);
}

TEST_F(DetailRendererTest, WavesAndCameraVectors)
{
    DetailRenderer renderer(PPtr<TerrainData>(m_Data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), -1);
    Details().SetWavingGrassStrength(0.0f);
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, true);
    // With zero strength the wave clock stands still, although a second has passed.
    EXPECT_EQ(renderer.GetWaveTime(), 0.0f);
    Details().SetWavingGrassStrength(0.5f);
    Details().SetWavingGrassSpeed(0.5f);
    Details().SetWavingGrassAmount(0.5f);
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, true);
    EXPECT_FLOAT_EQ(renderer.GetWaveTime(), 0.025f);
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        // The clock, speed and amount terms come from the settings of 0.5; mode 1 gets no amount.
        // The last component is the squared detail distance, 10 * 10 = 100, and the camera
        // position's w below is its reciprocal, 0.01.
        const Vector4f wave = renderer.GetWaveAndDistance(mode);
        EXPECT_FLOAT_EQ(wave.x, 0.025f);
        EXPECT_FLOAT_EQ(wave.y, 0.2f);
        EXPECT_FLOAT_EQ(wave.z, mode == 1 ? 0.0f : 3.0f);
        EXPECT_FLOAT_EQ(wave.w, 100.0f);
    }
    EXPECT_FLOAT_EQ(renderer.GetCameraPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(renderer.GetCameraPosition().w, 0.01f);
    EXPECT_EQ(renderer.GetRenderCount(), 2);

    DetailFrameView down = View(Vector3f(0.0f, 50.0f, 0.0f));
    // Looking straight down makes the view direction parallel to the world's up axis. Their cross
    // product has zero length, and normalising it carelessly would give NaN in up or right.
    down.forward = Vector3f(0.0f, -1.0f, 0.0f);
    down.up = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f up, right;
    ComputeDetailCameraVectors(down, up, right);
    for (int a = 0; a < 3; ++a)
        EXPECT_TRUE(std::isfinite(up[a]) && std::isfinite(right[a]));
    DetailFrameView level = View(Vector3f(0.0f, 50.0f, 0.0f));
    ComputeDetailCameraVectors(level, up, right);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    EXPECT_FLOAT_EQ(right.x, 1.0f);

    // A terrain without x size draws nothing.
    m_Data.GetHeightmap().SetSize(Vector3f(0.0f, 10.0f, 100.0f));
    // The patch window divides by the x size, so a zero size has to end the frame before that,
    // with the queue of the previous Render emptied.
    renderer.Render(View(Vector3f(3.0f, 5.0f, 3.0f)), 10.0f, 0, 1.0f, true);
    EXPECT_TRUE(renderer.GetQueued(2).empty());
}
} // namespace
