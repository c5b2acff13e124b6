// The 3D physics fixed step with no bodies against a bare Bullet step of the same kind of
// world (a soft-rigid world over a dynamic-tree broadphase), side by side in one run. The
// fixed step's blocks are counted while it runs: it must allocate nothing. The manager's
// nearest-hit ray over 1,024 static boxes against a bare Bullet rayTest of the same world,
// side by side.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kFixedStep = 0.02f;

PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime;
    return runtime;
}

struct BareWorld
{
    BareWorld() { world.setGravity(btVector3(0.0f, -9.81f, 0.0f)); }

    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

double g_BareNanoseconds = 0.0;

void BM_BareStepSimulation(benchmark::State& state)
{
    GetRuntime();
    BareWorld bare;
    for (auto _ : state)
        bare.world.stepSimulation(kFixedStep, 0, kFixedStep);
}

void BM_EmptyFixedStep(benchmark::State& state)
{
    PhysicsManager& manager = *GetRuntime().manager;
    manager.FixedUpdate();
    const uint64_t before = GetLabelledAllocationCount();
    for (auto _ : state)
        manager.FixedUpdate();
    const uint64_t allocations = GetLabelledAllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
}

// Both sides in one run, in alternating blocks of equal length, so that the machine's load
// weighs on both alike; prints the ratio.
void BM_EmptyFixedStepRatio(benchmark::State& state)
{
    PhysicsManager& manager = *GetRuntime().manager;
    BareWorld bare;
    constexpr int kBlock = 2000;
    double managerTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare.world.stepSimulation(kFixedStep, 0, kFixedStep);
        bareTime += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        managerTime += SecondsSince(start);
    }
    g_BareNanoseconds = bareTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock);
    state.counters["ratio"] = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    std::fprintf(stderr, "empty fixed step / bare stepSimulation: %.3f (bare %.1f ns a step)\n",
                 bareTime > 0.0 ? managerTime / bareTime : 0.0, g_BareNanoseconds);
}
// A 32 x 32 grid of unit boxes at z = 10, 2 apart; rays from z = 0 along +z at the cells
// in turn, every fourth one between two boxes (a miss).
constexpr int kGridSide = 32;
constexpr int kRayCount = 4 * kGridSide * kGridSide;

Vector3f RayOrigin(int i)
{
    const int cell = (i * 7) % (kGridSide * kGridSide);
    const float offset = (i % 4) == 3 ? 1.0f : 0.0f;
    return Vector3f(2.0f * static_cast<float>(cell % kGridSide) + offset,
                    2.0f * static_cast<float>(cell / kGridSide), 0.0f);
}

struct BoxGrid
{
    BoxGrid()
    {
        GetRuntime();
        for (int i = 0; i < kGridSide * kGridSide; ++i)
        {
            const Vector3f position(2.0f * static_cast<float>(i % kGridSide),
                                    2.0f * static_cast<float>(i / kGridSide), 10.0f);
            GameObject& object = scene.CreateGameObject("Box");
            object.GetTransform()->SetPosition(position);
            scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
            auto* body = new btRigidBody(0.0f, nullptr, &shape);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
            bare.world.addRigidBody(body);
            bodies.push_back(body);
        }
    }
    ~BoxGrid()
    {
        for (btRigidBody* body : bodies)
        {
            bare.world.removeRigidBody(body);
            delete body;
        }
    }

    SceneBuilder scene;
    BareWorld bare;
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<btRigidBody*> bodies;
};

// Both sides in alternating blocks; prints the ratio and checks that both see the same hits.
void BM_ClosestRaycastRatio(benchmark::State& state)
{
    BoxGrid grid;
    PhysicsManager& manager = *GetRuntime().manager;
    double managerTime = 0.0;
    double bareTime = 0.0;
    int managerHits = 0;
    int bareHits = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRayCount; ++i)
        {
            const Vector3f origin = RayOrigin(i);
            const btVector3 from(origin.x, origin.y, origin.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, from + btVector3(0.0f, 0.0f, 100.0f));
            grid.bare.world.rayTest(from, callback.m_rayToWorld, callback);
            bareHits += callback.hasHit() ? 1 : 0;
        }
        bareTime += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRayCount; ++i)
        {
            PhysKit::RayHit hit;
            managerHits +=
                manager.Raycast({RayOrigin(i), Vector3f(0.0f, 0.0f, 1.0f)}, 100.0f, -1, hit) ? 1 : 0;
        }
        managerTime += SecondsSince(start);
    }
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["same hits"] = managerHits == bareHits ? 1.0 : 0.0;
    std::fprintf(stderr, "closest raycast / bare rayTest: %.3f (bare %.1f ns a ray, hits %d / %d)\n", ratio,
                 bareTime * 1e9 / (static_cast<double>(state.iterations()) * kRayCount), managerHits,
                 bareHits);
}
} // namespace

BENCHMARK(BM_BareStepSimulation);
BENCHMARK(BM_ClosestRaycastRatio)->Iterations(50);
BENCHMARK(BM_EmptyFixedStep);
BENCHMARK(BM_EmptyFixedStepRatio)->Iterations(200);
