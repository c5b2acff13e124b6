/*
 * These tests place particles on the vertices, edges and triangles of a mesh and check how the
 * shape's cache follows that mesh. A global environment starts the needed subsystems and a time
 * manager before the first test runs. The fixture builds small meshes and systems that use them,
 * then runs the shape's start step on particles with known values. A separate test at the end
 * follows a wind zone from the scene into a system's snapshot and on to a particle's velocity.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The meshes the shapes emit from and the wind zones, with the time manager they read.
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                            &kShaderAssetsSubsystem,   &kMeshesSubsystem,
                                            &kSceneLightingSubsystem,  &kParticlesSubsystem};

// The runtime is started once for the whole test program and not for each test, so the tests share
// its class registrations and its time manager.
class ShapeMeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kRows);
        // The time manager is created by class ID, which needs the classes that StartSceneRuntime
        // has set up. It is reset before it goes into the context, where other code can find it.
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// The initialiser runs before main, early enough for the environment to be registered when the
// tests start. GoogleTest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ShapeMeshEnvironment);

// A right triangle with legs of length 2 in the plane z = 0. Its area is 2, and its slanted edge
// is the line x + y = 2; the tests below rely on both.
const Vector3f kTriangle[3] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
// The third colour has an alpha of 0x80, so the tint is tested on a partly transparent vertex as
// well.
const ColorRGBA32 kVertexColors[3] = {{0xff0000ffu}, {0xff00ff00u}, {0x80ff0000u}};

// Keeps a list of the meshes a test makes and deletes them afterwards. A test that deletes a mesh
// itself has to take it off this list.
class ShapeMeshTest : public testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override
    {
        // The meshes go while the device is still set; clearing the device first would leave their
        // deletion without one.
        for (Mesh* mesh : meshes)
            DeleteObject(mesh);
        SetGfxDevice(nullptr);
    }

    Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices, bool colors,
                   int32_t topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        meshes.push_back(mesh);
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        // The colour table always holds three entries, so a mesh with colours needs exactly three
        // vertices.
        if (colors)
            mesh->SetColors32(kVertexColors, 3);
        mesh->ReplaceSubMeshIndices(0, static_cast<uint32_t>(indices.size()), indices.data(), topology,
                                    kIndicesFrom16Bit);
        return mesh;
    }

    ParticleSystem& SystemOn(Mesh* mesh, int32_t placement)
    {
        ParticleSystem& system =
            builder.AddComponent<ParticleSystem>(builder.CreateGameObject("system"), ClassID::ParticleSystem);
        ShapeModule& shape = system.GetShapeModule();
        shape.type = kShapeMesh;
        shape.placementMode = placement;
        // The shape refers to the mesh by instance ID, and ID 0 stands for no mesh.
        shape.mesh = PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0);
        // The shape's fields were written directly, so PostLoad comes last, once the type,
        // placement and mesh it works from are in place.
        shape.PostLoad(system.GetSettings());
        return system;
    }

    // n particles at (5, 5, 5) moving along +z, coloured grey, placed by the system's shape.
    ParticleArrays Place(ParticleSystem& system, uint32_t n = 300)
    {
        ParticleArrays store = MakeStore(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            store.positions[i] = Vector3f(5.0f, 5.0f, 5.0f);
            store.velocities[i] = Vector3f(0.0f, 0.0f, 1.0f);
            store.colors[i] = ColorRGBA32{0x80808080u};
        }
        // The identity matrix keeps the mesh's own coordinates, so a placed particle ends up at
        // (5, 5, 5) plus a point of the mesh. Starting away from the origin shows that the point
        // is added and does not replace the position.
        Matrix4x4f M;
        M.SetIdentity();
        system.GetShapeModule().Start(system.GetPlayState(), store, M, 0);
        return store;
    }

    NullGfxDevice device;
    SceneBuilder builder;
    std::vector<Mesh*> meshes;
};

// Works out the expected colour channel by channel as c * (v + 1) >> 8. Adding 1 makes a full
// vertex channel neutral: 128 with 255 stays 128, with 0 it becomes 0, and with 128 it becomes 64.
uint32_t Tint(uint32_t color, uint32_t vertex)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((color >> shift) & 0xffu) * (((vertex >> shift) & 0xffu) + 1u) >> 8) << shift;
    return out;
}

TEST_F(ShapeMeshTest, VerticesCarryTheirPositionAndTintTheColour)
{
    ParticleSystem& system =
        SystemOn(MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2}, true), kPlaceOnVertices);
    const ParticleArrays store = Place(system);
    int hits[3] = {};
    for (uint32_t i = 0; i < store.GetCount(); ++i)
    {
        // The value -1 stands for no match, so a particle that lies on none of the three vertices
        // stops the test. Exact comparison works because the coordinates are small whole numbers.
        int vertex = -1;
        for (int v = 0; v < 3; ++v)
            if (store.positions[i] == Vector3f(5.0f, 5.0f, 5.0f) + kTriangle[v])
                vertex = v;
        ASSERT_NE(-1, vertex) << i;
        ++hits[vertex];
        EXPECT_EQ(Tint(0x80808080u, kVertexColors[vertex].rgba), store.colors[i].rgba);
        // The mesh has no normals: no direction, so no start velocity.
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), store.velocities[i]);
    }
    // An even spread of 300 particles gives about 100 to each vertex. The bound of 50 leaves ample
    // room for chance and still catches a vertex that is hardly ever picked.
    for (const int count : hits)
        EXPECT_GT(count, 50);
}

TEST_F(ShapeMeshTest, WithoutVertexColoursTheColoursStay)
{
    ParticleSystem& system =
        SystemOn(MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2}, false), kPlaceOnTriangles);
    const ParticleArrays store = Place(system);
    for (uint32_t i = 0; i < store.GetCount(); ++i)
    {
        EXPECT_EQ(0x80808080u, store.colors[i].rgba);
        // With the start position taken off, the point must lie inside the triangle: x and y not
        // negative and x + y at most 2, give or take rounding.
        const Vector3f p = store.positions[i] - Vector3f(5.0f, 5.0f, 5.0f);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.x + p.y, 2.0f + 1e-5f);
    }
}

// Only two of the triangle's three edges are used. A particle in the middle of the third one, from
// V0 to V1 along y = 0, would match neither condition and fail.
TEST_F(ShapeMeshTest, EdgesAreTheTwoTheOneBitRuleChooses)
{
    ParticleSystem& system = SystemOn(MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2}, false), kPlaceOnEdges);
    const ParticleArrays store = Place(system);
    int onFirst = 0;
    int onSecond = 0;
    for (uint32_t i = 0; i < store.GetCount(); ++i)
    {
        const Vector3f p = store.positions[i] - Vector3f(5.0f, 5.0f, 5.0f);
        // Opposite the second vertex: x = 0 (V0 to V2); opposite the first: x + y = 2.
        const bool first = std::fabs(p.x) < 1e-5f;
        const bool second = std::fabs(p.x + p.y - 2.0f) < 1e-5f;
        EXPECT_TRUE(first || second) << p.x << " " << p.y;
        // The two counts are kept apart because a particle at the corner (0, 2) lies on both edges
        // and counts for each.
        onFirst += first ? 1 : 0;
        onSecond += second ? 1 : 0;
    }
    EXPECT_GT(onFirst, 50);
    EXPECT_GT(onSecond, 50);
}

// A missing mesh and one made of quads are treated alike: the shape caches no mesh, and the
// particles keep the position and velocity they came with.
TEST_F(ShapeMeshTest, NoMeshOrAnUnsupportedTopologyPlacesNothing)
{
    for (Mesh* mesh : {static_cast<Mesh*>(nullptr),
                       MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2, 0}, false, kPrimitiveQuads)})
    {
        ParticleSystem& system = SystemOn(mesh, kPlaceOnTriangles);
        EXPECT_EQ(nullptr, system.GetShapeModule().GetCachedMesh());
        const ParticleArrays store = Place(system, 4);
        for (uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Vector3f(5.0f, 5.0f, 5.0f), store.positions[i]);
            EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), store.velocities[i]);
        }
    }
}

// The shape is not told about either change. The area goes from 2 * 2 / 2 = 2 to 4 * 4 / 2 = 8 as
// soon as the mesh gets new vertices, and the cached positions change with it.
TEST_F(ShapeMeshTest, TheCacheFollowsTheMesh)
{
    Mesh* mesh = MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2}, false);
    ParticleSystem& system = SystemOn(mesh, kPlaceOnVertices);
    const ShapeModule& shape = system.GetShapeModule();
    EXPECT_FLOAT_EQ(2.0f, shape.GetTotalArea());
    const Vector3f bigger[3] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    mesh->SetVertices(bigger, 3);
    EXPECT_FLOAT_EQ(8.0f, shape.GetTotalArea());
    EXPECT_EQ(bigger[1], shape.GetVertexCache()[1].position);

    DeleteObject(mesh);
    // The list still holds the deleted mesh, and TearDown would delete it a second time.
    meshes.clear();
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    const ParticleArrays store = Place(system, 4);
    // With its mesh gone the shape behaves as if it never had one, so the particle stays where it
    // was.
    EXPECT_EQ(Vector3f(5.0f, 5.0f, 5.0f), store.positions[0]);
}

TEST_F(ShapeMeshTest, TrianglesPastTheVerticesAreDropped)
{
    // A strip whose last index lies past the three vertices.
    Mesh* mesh = MakeMesh({kTriangle, kTriangle + 3}, {0, 1, 2, 7}, false, kPrimitiveTriangleStrip);
    ParticleSystem& system = SystemOn(mesh, kPlaceOnTriangles);
    const ShapeModule& shape = system.GetShapeModule();
    // The case needs a mesh that has kept the bad index. If SetVertices or the index upload left
    // fewer than four indices, there is nothing to test.
    if (mesh->GetSubMeshIndexCount(0) < 4)
        GTEST_SKIP() << "the mesh refused the index past its vertices";
    // The strip describes two triangles, 0-1-2 and one that uses index 7. Only the first is
    // cached, and the total area of 2 shows that the dropped one adds nothing to it.
    EXPECT_EQ(1u, shape.GetTriangleCache().size());
    EXPECT_FLOAT_EQ(2.0f, shape.GetTotalArea());
    const ParticleArrays store = Place(system);
    EXPECT_EQ(300u, store.GetCount());
}
// Follows one directional zone through a whole round: PrepareUpdate copies it into the play state,
// Update applies the copy to a particle, and ReleaseWindZones empties the list again.
TEST(WindZoneSnapshot, TakesTheZonesOfTheScene)
{
    SceneBuilder builder;
    GameObject& windObject = builder.CreateGameObject("wind");
    WindZone& zone = builder.AddComponent<WindZone>(windObject, ClassID::WindZone);
    zone.SetMode(WindZone::kDirectional);
    zone.SetWindMain(2.0f);
    // Without a pulse the strength stays at the main value of 2, whatever the time, so it can be
    // compared exactly.
    zone.SetWindPulseMagnitude(0.0f);
    zone.SetEnabled(true);
    ParticleSystem& system =
        builder.AddComponent<ParticleSystem>(builder.CreateGameObject("system"), ClassID::ParticleSystem);
    ExternalForcesModule& wind = system.GetExternalForcesModule();
    wind.SetEnabled(true);
    wind.multiplier = 0.5f;
    system.PrepareUpdate(0.02f, false);
    const ParticleSystemPlayState& state = system.GetPlayState();
    ASSERT_EQ(1u, state.windZones.size());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), state.windZones[0].direction);
    EXPECT_FLOAT_EQ(2.0f, state.windZones[0].strength);
    ParticleArrays store = MakeStore(1);
    // The gain in velocity is strength * multiplier * step = 2 * 0.5 * 0.02 = 0.02 along the
    // zone's direction.
    wind.Update(system.GetSettings(), state, store, 0, 1, 0.02f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.02f), store.velocities[0]);
    ExternalForcesModule::ReleaseWindZones(system.GetPlayState());
    EXPECT_TRUE(system.GetPlayState().windZones.empty());
}
} // namespace
