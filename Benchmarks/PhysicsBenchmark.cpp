// The 3D physics fixed step with no bodies against a bare Bullet step of the same kind of
// world (a soft-rigid world over a dynamic-tree broadphase), side by side in one run. The
// fixed step's blocks are counted while it runs: it must allocate nothing.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <chrono>
#include <cstdio>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kFixedStep = 0.02f;

struct PhysicsRuntime
{
    PhysicsRuntime()
    {
        static constexpr EngineSubsystem kSubsystems[] = {
            {.name = "3D physics", .startModule = &InstallPhysicsModuleStartup},
            {.name = "Scene graph", .install = &InstallSceneClasses},
            {.name = "Named objects", .install = &InstallNamedClasses},
            {.name = "Player managers", .install = &InstallPlayerManagerClasses},
        };
        StartObjectModel(kSubsystems);
        SetManagerPtrInContext(kTimeManagerIndex, CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject,
                                                                      kCreateObjectDefault));
        manager = static_cast<PhysicsManager*>(
            CreateObjectOfClass(ClassID::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kPhysicsManagerIndex, manager);
        manager->PostLoad(kPostLoadCreatedFromCode);
    }

    PhysicsManager* manager;
};

PhysicsRuntime& GetRuntime()
{
    static PhysicsRuntime runtime;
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

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        managerTime += Seconds(start);
    }
    g_BareNanoseconds = bareTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock);
    state.counters["ratio"] = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    std::fprintf(stderr, "empty fixed step / bare stepSimulation: %.3f (bare %.1f ns a step)\n",
                 bareTime > 0.0 ? managerTime / bareTime : 0.0, g_BareNanoseconds);
}
} // namespace

BENCHMARK(BM_BareStepSimulation);
BENCHMARK(BM_EmptyFixedStep);
BENCHMARK(BM_EmptyFixedStepRatio)->Iterations(200);
