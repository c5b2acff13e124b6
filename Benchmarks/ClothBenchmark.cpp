// The cloth's costs against their peers, each printing a ratio:
// - a 33 x 33 InteractiveCloth's fixed step (its random acceleration, the kit's step and the
//   receive-buffer write) against a bare Bullet soft body of the same mesh and settings, in
//   alternating blocks (goal 1.2);
// - the renderer's buffer fill of 2,000 drawn vertices with all six channels against a memcpy
//   of the same bytes (goal 2), with the heap allocations per fill (goal 0).

#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/JointStepRatio.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Cloth/ClothClasses.h"
#include "Runtime/Physics/Cloth/ClothRenderer.h"
#include "Runtime/Physics/Cloth/InteractiveCloth.h"

namespace
{
// Times cloth stepping and cloth buffer filling, each against a cheaper peer run in the same loop.
// MakeGrid builds the engine's mesh for both benchmarks; EngineCloth and BareCloth hang the same
// sheet by one edge in separate worlds, and the first benchmark calls their Step in blocks. The
// second installs a device whose buffers report themselves lost, so that repeated draws refill
// them, and puts the old device back at the end. A sheet of 33 vertices a side has 1,089 vertices
// and 32 * 32 * 2 = 2,048 triangles.
constexpr int kSide = 33;

// Built on the first call with the cloth subsystem added, then shared by both benchmarks until the
// program exits.
PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime(&kClothSubsystem);
    return runtime;
}

// A side x side grid of vertices in the x-z plane, one unit across, with the given channels.
Mesh* MakeGrid(int columns, int rows, bool allChannels)
{
    std::vector<Vector3f> points, normals;
    std::vector<Vector2f> uvs;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<uint32_t> indices;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x)
        {
            // Dividing by the count less one makes the last vertex land exactly on 1. Both counts
            // therefore have to be at least 2.
            const float u = float(x) / float(columns - 1), v = float(z) / float(rows - 1);
            points.emplace_back(u, 0.0f, v);
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            uvs.emplace_back(u, v);
            tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
            colors.push_back(ColorRGBA32{0xFF8040C0u});
        }
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < columns; ++x)
        {
            // In a 33-wide grid the first cell has a = 0, b = 1, c = 33, d = 34, giving triangles
            // 0, 33, 1 and 1, 33, 34. This winding faces up, in line with the normals, and
            // BareCloth repeats it.
            const uint32_t a = uint32_t(z * columns + x), b = a + 1, c = a + uint32_t(columns), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    // The caller owns the mesh and has to destroy it.
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
    const uint32_t n = uint32_t(points.size());
    mesh->SetVertices(points.data(), n);
    mesh->SetNormals(normals.data(), n);
    mesh->SetUV(0, uvs.data(), n);
    // Without this the mesh has positions, normals and one UV set; with it, the six channels that
    // the buffer fill measures.
    if (allChannels)
    {
        mesh->SetUV(1, uvs.data(), n);
        mesh->SetTangents(tangents.data(), n);
        mesh->SetColors32(colors.data(), n);
    }
    mesh->SetSubMeshIndices(0, indices.data(), uint32_t(indices.size()), kPrimitiveTriangles, 0);
    return mesh;
}

// The engine's cloth, its edge z = 0 held by a static box.
struct EngineCloth
{
    EngineCloth()
    {
        GetRuntime();
        mesh = MakeGrid(kSide, kSide, false);
        GameObject& bar = scene.CreateGameObject("bar");
        bar.GetTransform()->SetPosition(Vector3f(0.5f, 2.0f, 0.0f));
        auto& box = scene.AddComponent<BoxCollider>(bar, ClassID::BoxCollider);
        // Reaches 0.01 to each side of z = 0, while the second row of vertices lies at 1/32 =
        // 0.031, so only the edge row is inside the box. In x it runs from -0.1 to 1.1 and covers
        // the whole edge.
        box.SetSize(Vector3f(1.2f, 0.1f, 0.02f));
        GameObject& object = scene.CreateGameObject("cloth");
        object.GetTransform()->SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
        cloth = &scene.AddComponent<Vexel::InteractiveCloth>(object, ClassID::InteractiveCloth);
        cloth->SetMesh(PPtr<Mesh>(mesh->GetInstanceID()));
        // Comes last because which vertices lie in the box depends on the mesh, the box's size and
        // both positions.
        cloth->AttachToCollider(&box, false, false);
    }
    // The mesh was made outside the scene, so it is destroyed here by hand.
    ~EngineCloth() { DestroyObjectChecked(mesh); }
    void Step()
    {
        // Both calls belong to the measured cost: the cloth's own update, then the physics
        // manager's.
        cloth->FixedUpdate();
        GetRuntime().manager->FixedUpdate();
    }

    SceneBuilder scene;
    Mesh* mesh = nullptr;
    Vexel::InteractiveCloth* cloth = nullptr;
};

// The same mesh and settings as a bare soft body: stretching 1, bending links made and off,
// damping off, friction 0.5, thickness 0.2 as the margin, five position iterations, the
// density over the area as its mass, the edge z = 0 pinned.
struct BareCloth
{
    BareCloth()
    {
        // Soft bodies read gravity from this world info, not from the gravity set on the world.
        world.getWorldInfo().m_gravity = btVector3(0.0f, -9.81f, 0.0f);
        std::vector<btScalar> points;
        std::vector<int> triangles;
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x)
                points.insert(points.end(), {float(x) / float(kSide - 1), 2.0f, float(z) / float(kSide - 1)});
        for (int z = 0; z + 1 < kSide; ++z)
            for (int x = 0; x + 1 < kSide; ++x)
            {
                const int a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        // The last argument turns off the random shuffling of links and faces, so the solver
        // visits them in the same order in every run.
        body = btSoftBodyHelpers::CreateFromTriMesh(world.getWorldInfo(), points.data(), triangles.data(),
                                                    int(triangles.size() / 3), false);
        body->m_materials[0]->m_kLST = 1.0f;
        btSoftBody::Material* bending = body->appendMaterial();
        // Links this weak hardly pull but are still solved, so their cost stays in the measure.
        // Zero would not do, as Bullet divides by the stiffness when it prepares a link.
        bending->m_kLST = 1e-4f;
        body->generateBendingConstraints(2, bending);
        body->m_cfg.kDF = 0.5f;
        body->m_cfg.kDP = 0.0f;
        body->m_cfg.kCHR = 0.0f;
        body->m_cfg.kAHR = 0.2f;
        // The solver goes over the links once per iteration, so a change here without the same on
        // the engine's side would skew the ratio.
        body->m_cfg.piterations = 5;
        body->getCollisionShape()->setMargin(0.2f);
        // Spreads the mass by face area. It has to come before the pinning below, because it
        // recomputes each node's mass and would free the edge again.
        body->setTotalMass(1.0f, true);
        // Points were added row by row, so nodes 0 to 32 are the edge z = 0. Bullet treats a mass
        // of zero as immovable.
        for (int x = 0; x < kSide; ++x)
            body->setMass(x, 0.0f);
        // A cloth that has come to rest would otherwise fall asleep, and its steps would then cost
        // next to nothing.
        body->forceActivationState(DISABLE_DEACTIVATION);
        world.addSoftBody(body);
        // Half extents, equal to the engine box's 1.2 x 0.1 x 0.02.
        btBoxShape* barShape = new btBoxShape(btVector3(0.6f, 0.05f, 0.01f));
        shape.reset(barShape);
        bar.setCollisionShape(barShape);
        bar.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 2.0f, 0.0f)));
        world.addCollisionObject(&bar);
    }
    // The world does not own the body, so it is removed and then deleted. The bar is removed as
    // well, since it is destroyed before the world that would still list it.
    ~BareCloth()
    {
        world.removeCollisionObject(&bar);
        world.removeSoftBody(body);
        delete body;
    }
    // With zero substeps Bullet advances by exactly the given time in a single step, with no
    // accumulation or interpolation.
    void Step() { world.stepSimulation(kJointBenchmarkStep, 0, kJointBenchmarkStep); }

    // Takes the engine's solver iteration count so that both worlds do equal work, and is declared
    // first because the reference below binds to its world.
    BareBulletWorld bare{GetRuntime().manager->GetSolverIterationCount()};
    btSoftRigidDynamicsWorld& world = bare.world;
    btSoftBody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject bar;
};

// Each iteration times 100 bare steps and then 100 engine steps, so a drift in the machine's speed
// falls on both sums alike. Over 20 iterations each side takes 2,000 steps.
void BM_ClothStepRatio(benchmark::State& state)
{
    EngineCloth engine;
    BareCloth bare;
    constexpr int kBlock = 100;
    double engineTime = 0.0, bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare.Step();
        bareTime += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            engine.Step();
        engineTime += SecondsSince(start);
    }
    const double ratio = bareTime > 0.0 ? engineTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr,
                 "cloth step 33x33: engine / bare soft body = %.3f (goal <= 1.2), bare step %.1f us\n", ratio,
                 1e6 * bareTime / (double(state.iterations()) * kBlock));
}
BENCHMARK(BM_ClothStepRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

// A buffer whose data counts as lost at every draw, so that each draw refills it, and whose
// draws are not recorded.
class RefillingVBO final : public NullVBO
{
public:
    bool IsVertexBufferLost() const override { return true; }
    void DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, int32_t, uint32_t, uint32_t) override {}
};

class RefillingDevice final : public NullGfxDevice
{
public:
    // Makes the renderer's buffers of the refilling kind, without which repeated draws could reuse
    // data already written.
    VBO* CreateVBO() override
    {
        VBO* vbo = VEXEL_NEW(RefillingVBO, kMemGfxDevice);
        RegisterVBO(vbo);
        return vbo;
    }
};

void BM_ClothBufferFillRatio(benchmark::State& state)
{
    GetRuntime();
    RefillingDevice device;
    GfxDevice* previous = GetGfxDevice();
    // The inner block makes the scene, and the renderer with it, go away while this device is
    // still the current one.
    SetGfxDevice(&device);
    {
        // 40 x 50 = 2,000 vertices.
        Mesh* mesh = MakeGrid(40, 50, true);
        SceneBuilder scene;
        GameObject& object = scene.CreateGameObject("cloth");
        auto& cloth = scene.AddComponent<Vexel::InteractiveCloth>(object, ClassID::InteractiveCloth);
        cloth.SetMesh(PPtr<Mesh>(mesh->GetInstanceID()));
        auto& renderer = scene.AddComponent<Vexel::ClothRenderer>(object, ClassID::ClothRenderer);
        renderer.PostLoad(kPostLoadCreatedFromCode);
        renderer.UpdateTransformInfo();
        VertexChannelMap channels;
        // The six lowest bits, one for each channel.
        channels.channelMask = 0x3F;
        const uint32_t vertices = cloth.GetRenderVertexCount();
        // 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes a vertex, so 2,000 vertices make 120,000 bytes.
        const size_t bytes = size_t(vertices) * (12 + 12 + 4 + 8 + 8 + 16);
        std::vector<uint8_t> source(bytes, 1), target(bytes);
        // An untimed first draw keeps one-time set-up out of both the timing and the allocation
        // count.
        renderer.Render(0, channels);
        constexpr int kBlock = 200;
        double fillTime = 0.0, copyTime = 0.0;
        uint64_t allocations = 0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlock; ++i)
            {
                std::memcpy(target.data(), source.data(), bytes);
                benchmark::DoNotOptimize(target.data());
                // Together with the line above, this keeps the compiler from dropping copies whose
                // result is never read.
                benchmark::ClobberMemory();
            }
            copyTime += SecondsSince(start);
            // Read outside the timed span, as is the second reading after the clock stops.
            const uint64_t before = GetAllocationCount();
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlock; ++i)
                renderer.Render(0, channels);
            fillTime += SecondsSince(start);
            allocations += GetAllocationCount() - before;
        }
        const double ratio = copyTime > 0.0 ? fillTime / copyTime : 0.0;
        // Averaged over 20 * 200 = 4,000 fills: one allocation in each fill gives 1.00, while a
        // single stray one gives 0.00025 and prints as 0.00.
        const double perFill = double(allocations) / (double(state.iterations()) * kBlock);
        state.counters["ratio"] = ratio;
        state.counters["allocations"] = perFill;
        std::fprintf(stderr,
                     "cloth buffer fill, %u vertices, 6 channels: fill / memcpy = %.3f (goal <= 2), "
                     "allocations per fill %.2f%s\n",
                     vertices, ratio, perFill,
                     AllocationCountingAvailable() ? "" : " (counting unavailable)");
        DestroyObjectChecked(mesh);
    }
    // The device is a local, so the global pointer has to be put back before it goes out of scope.
    SetGfxDevice(previous);
}
BENCHMARK(BM_ClothBufferFillRatio)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
