// The 2D physics fixed step (world step and pose write-back) of 500 awake bodies spread
// apart, against a bare b2World::Step of the same bodies, side by side in one run. The fixed
// step's labelled blocks are counted while it runs: it must allocate nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kFixedStep = 0.02f;
constexpr int kBodyCount = 500;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Body i: a unit box on a 25-wide grid 10 units apart, moving and turning slowly, all alike,
// so that no two ever touch.
b2Vec2 GridPosition(int i)
{
    return b2Vec2(static_cast<float>(i % 25) * 10.0f, static_cast<float>(i / 25) * 10.0f);
}

void SetUpBody(b2Body& body)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef def;
    def.shape = &box;
    def.density = 1.0f;
    body.CreateFixture(&def);
    body.SetLinearVelocity(b2Vec2(1.0f, 0.5f));
    body.SetAngularVelocity(0.3f);
    body.SetLinearDamping(0.0f);
    body.SetAngularDamping(0.0f);
    body.SetSleepingAllowed(false);
}

void InstallPhysics2DBenchmarkClasses()
{
    InstallPlayerManagerClasses();
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

Object& CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
    return *object;
}

struct Physics2DRuntime
{
    Physics2DRuntime()
    {
        StartSceneRuntime(&InstallPhysics2DBenchmarkClasses);
        static_cast<TimeManager&>(CreateManager(ClassID::TimeManager, kTimeManagerIndex))
            .SetFixedTimestep(kFixedStep);
        Physics2DSettings& settings =
            static_cast<Physics2DSettings&>(CreateManager(ClassID::Physics2DSettings, kPhysics2DSettingsIndex));
        settings.SetGravity(Vector2f(0.0f, -9.81f));
        settings.SetVelocityIterations(kVelocityIterations);
        settings.SetPositionIterations(kPositionIterations);
        for (int i = 0; i < kBodyCount; ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("Body");
            const b2Vec2 position = GridPosition(i);
            gameObject.GetTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
            Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
            body.SetSleepMode(kBodyNeverSleep);
            body.SetDrag(0.0f);
            body.SetAngularDrag(0.0f);
            SetUpBody(*body.GetBody());
            body.ComputeMassData();
        }
        manager = GetPhysics2DManager();
        // The first step files the bodies; later ones are steady.
        manager->FixedUpdate();
    }

    SceneBuilder scene;
    Physics2DManager* manager = nullptr;
};

Physics2DRuntime& GetRuntime()
{
    static Physics2DRuntime runtime;
    return runtime;
}

// The same bodies in a world of their own, stepped by hand.
struct BareWorld
{
    BareWorld()
    {
        b2BodyDef ground;
        world.CreateBody(&ground);
        for (int i = 0; i < kBodyCount; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = GridPosition(i);
            SetUpBody(*world.CreateBody(&def));
        }
        world.Step(kFixedStep, kVelocityIterations, kPositionIterations);
    }
    void Step() { world.Step(kFixedStep, kVelocityIterations, kPositionIterations); }

    b2World world{b2Vec2(0.0f, -9.81f)};
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_BareWorldStep(benchmark::State& state)
{
    GetRuntime();
    auto bare = std::make_unique<BareWorld>();
    for (auto _ : state)
        bare->Step();
}

void BM_FixedStep(benchmark::State& state)
{
    Physics2DManager& manager = *GetRuntime().manager;
    manager.FixedUpdate();
    const uint64_t before = GetLabelledAllocationCount();
    for (auto _ : state)
        manager.FixedUpdate();
    state.counters["allocations"] = static_cast<double>(GetLabelledAllocationCount() - before);
}

// Both sides in one run, in alternating blocks of equal length, so that the machine's load
// weighs on both alike; prints the ratio.
void BM_FixedStepRatio(benchmark::State& state)
{
    Physics2DManager& manager = *GetRuntime().manager;
    auto bare = std::make_unique<BareWorld>();
    constexpr int kBlock = 50;
    double managerTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare->Step();
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        managerTime += Seconds(start);
    }
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    const double bareNanoseconds = bareTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock);
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "fixed step of %d bodies / bare b2World::Step: %.3f (bare %.0f ns a step)\n", kBodyCount,
                 ratio, bareNanoseconds);
}
} // namespace

BENCHMARK(BM_BareWorldStep);
BENCHMARK(BM_FixedStep);
BENCHMARK(BM_FixedStepRatio)->Iterations(200);
