// Particle world collision over the physics module on Bullet: 10,000 particles bouncing on a
// static floor of tiles, every particle casting its ray each step (quality 0) against the budget of
// 100 rays and the voxel cache (quality 1). BM_CollisionQ1 prints how many times cheaper
// its step is (goal: at least 20) and, after a simulated ten-minute fly-through of 1,000
// particles bouncing across the floor, how many entries the never-cleared cache holds.

#include <benchmark/benchmark.h>

#include <chrono>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/BoxCollider.h"

namespace
{
constexpr float kStep = 0.02f;
constexpr int kParticles = 10000;

struct CollisionWorld
{
    CollisionWorld()
    {
        static PhysicsBenchmarkRuntime runtime(&kParticlesSubsystem);
        GameObject& floor = scene.CreateGameObject("floor");
        floor.GetTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        scene.AddComponent<BoxCollider>(floor, ClassID::BoxCollider)
            .SetSize(Vector3f(20000.0f, 1.0f, 20000.0f));
        runtime.manager->FixedUpdate();
    }

    ParticleSystem& AddSystem(int32_t quality, int count, const Vector3f& velocity)
    {
        GameObject& gameObject = scene.CreateGameObject("particles");
        auto& system = scene.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
        system.Stop();
        system.Clear(false);
        system.GetEmissionModule().SetEnabled(false);
        system.GetSettings().moveWithTransform = false;
        system.GetInitialModule().maxNumParticles = count;
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = kCollisionWorld;
        collision.quality = quality;
        system.Play();
        for (int i = 0; i < count; ++i)
        {
            SystemParticleRecord record{};
            record.position =
                Vector3f(static_cast<float>(i % 100) - 50.0f, 0.5f + 0.003f * static_cast<float>(i % 997),
                         static_cast<float>(i / 100) - 50.0f);
            record.velocity = velocity;
            record.size = 0.1f;
            record.lifetime = 1e9f;
            record.startLifetime = 1e9f;
            system.EmitParticle(record);
        }
        return system;
    }

    SceneBuilder scene;
};

double g_Q0NanosecondsPerStep = 0.0;

double TimeSteps(benchmark::State& state, ParticleSystem& system, int32_t budget)
{
    double seconds = 0.0;
    int64_t steps = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        system.UpdateOnce(kStep, false, false,
                          budget == 0 ? static_cast<int32_t>(system.GetParticleCount()) : budget);
        seconds += SecondsSince(start);
        ++steps;
    }
    return steps > 0 ? seconds * 1e9 / static_cast<double>(steps) : 0.0;
}

void BM_CollisionQ0(benchmark::State& state)
{
    CollisionWorld world;
    ParticleSystem& system = world.AddSystem(0, kParticles, Vector3f(0.0f, -1.0f, 0.0f));
    g_Q0NanosecondsPerStep = TimeSteps(state, system, 0);
    state.counters["particles"] = static_cast<double>(system.GetParticleCount());
}

void BM_CollisionQ1(benchmark::State& state)
{
    CollisionWorld world;
    ParticleSystem& system = world.AddSystem(1, kParticles, Vector3f(0.0f, -1.0f, 0.0f));
    const double q1 = TimeSteps(state, system, 100);
    if (q1 > 0.0 && g_Q0NanosecondsPerStep > 0.0)
        state.counters["ratio_q0_to_q1"] = g_Q0NanosecondsPerStep / q1;
    state.counters["cache_entries"] =
        static_cast<double>(system.GetCollisionModule().GetVoxelCache().GetEntryCount());

    // Ten minutes of 1,000 particles drifting along +x at 2 m/s, bouncing on the floor under
    // gravity.
    ParticleSystem& flyer = world.AddSystem(1, 1000, Vector3f(2.0f, -1.0f, 0.0f));
    flyer.GetInitialModule().gravityModifier = 1.0f;
    for (int step = 0; step < static_cast<int>(600.0f / kStep); ++step)
    {
        flyer.UpdateOnce(kStep, false, false, 100);
    }
    state.counters["cache_entries_after_10_min"] =
        static_cast<double>(flyer.GetCollisionModule().GetVoxelCache().GetEntryCount());
}

BENCHMARK(BM_CollisionQ0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollisionQ1)->Unit(benchmark::kMicrosecond);
} // namespace
