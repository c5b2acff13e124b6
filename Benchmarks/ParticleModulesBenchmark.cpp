// The particle modules against their limits: the constant velocity pass against a copy of
// the bytes it touches, the compiled random-pair velocity pass against the same pass through
// MinMaxCurve::Evaluate, and a parked system's catch-up against stepping it frame by frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "Benchmarks/ParticleBenchmarkRuntime.h"
#include "Benchmarks/StreamCopyPeer.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The constant pass reads and writes the animated velocities.
constexpr int64_t kConstantBytesPerParticle = 24;

// Reads the monotonic clock, so a change of system time cannot disturb a measurement. The result
// covers everything since start, and callers divide it by the iteration count themselves.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Spreads the particles evenly over a 2 second life, so one pass meets the curves at many
// different ages. With a count of 4 the lifetimes are 2.0, 1.5, 1.0 and 0.5; the last particle
// still has 2 / count left, so none starts at zero. A count of 0 skips the loop and with it the
// division.
ParticleArrays MakeStore(uint32_t count)
{
    ParticleArrays store;
    store.Resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        store.positions[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.velocities[i] = Vector3f(0.0f, 0.0f, 1.0f);
        store.animatedVelocities[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // The multiplier is odd, so the unsigned product, which wraps modulo 2^32, differs for
        // every index and no two particles share a seed.
        store.randomSeeds[i] = i * 2654435761u;
        store.startLifetimes[i] = 2.0f;
        store.lifetimes[i] = 2.0f * static_cast<float>(count - i) / static_cast<float>(count);
    }
    return store;
}

// Gives the curve a maximum of a, b, a and a minimum of -a, b, -a at times 0, 0.5 and 1. For a = 1
// and b = 2 the range is [-1, 1] at both ends and closes to the single value 2 in the middle.
void SetRandomCurves(MinMaxCurve& curve, float a, float b)
{
    curve.minMaxState = kMinMaxTwoCurves;
    curve.scalar = 1.0f;
    // The maximum has to come first, because a changes sign at the end of each pass.
    for (AnimationCurve* c : {&curve.maxCurve, &curve.minCurve})
    {
        auto& keys = c->GetKeys();
        keys.clear();
        keys.push_back(Keyframe(0.0f, a));
        keys.push_back(Keyframe(0.5f, b));
        keys.push_back(Keyframe(1.0f, a));
        c->ResetCaches();
        a = -a;
    }
    // Built last, when the state, the scalar and both key lists have their final values; a later
    // change to the keys needs another build.
    curve.fastReady = curve.BuildFast();
}

std::map<int64_t, double> g_CopyBytesPerSecond;
std::map<int64_t, double> g_GenericSeconds;

// Moves as many bytes as the constant pass is credited with: 240,000 for 10,000 particles and
// 2,400,000 for 100,000.
void BM_StreamCopy(benchmark::State& state)
{
    g_CopyBytesPerSecond[state.range(0)] =
        TimeStreamCopy(state, static_cast<size_t>(state.range(0) * kConstantBytesPerParticle));
}
BENCHMARK(BM_StreamCopy)->Arg(10000)->Arg(100000);

void BM_VelocityConstant(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    ParticleArrays store = MakeStore(count);
    ParticleSystemSettings settings;
    ParticleSystemPlayState playState;
    VelocityModule velocity;
    velocity.y.scalar = 2.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        velocity.Update(settings, playState, store, 0, count);
        // Makes the compiler treat the stored velocities as observed, so it cannot drop or merge
        // passes whose results are not read.
        benchmark::ClobberMemory();
    }
    const double bytesPerSecond =
        static_cast<double>(state.iterations()) * count * kConstantBytesPerParticle / Seconds(start);
    state.SetBytesProcessed(state.iterations() * count * kConstantBytesPerParticle);
    const double copy = g_CopyBytesPerSecond[state.range(0)];
    // A rate over a rate, so higher is better: 2.4 GB/s against a copy at 4.8 GB/s gives 0.5.
    state.counters["ratio_to_copy"] = copy > 0.0 ? bytesPerSecond / copy : 0.0;
}
BENCHMARK(BM_VelocityConstant)->Arg(10000)->Arg(100000);

// Both curve benchmarks build this same starting state, so their times differ by the evaluation
// path and not by the data. Each axis gets its own pair of curves.
struct CurveFixture
{
    explicit CurveFixture(uint32_t n) : count(n), store(MakeStore(n))
    {
        SetRandomCurves(velocity.x, 1.0f, 2.0f);
        SetRandomCurves(velocity.y, 0.5f, -1.0f);
        SetRandomCurves(velocity.z, 2.0f, 0.0f);
    }
    uint32_t count;
    ParticleArrays store;
    ParticleSystemSettings settings;
    ParticleSystemPlayState playState;
    VelocityModule velocity;
};

// The same values through MinMaxCurve::Evaluate, particle by particle.
void BM_VelocityCurveGeneric(benchmark::State& state)
{
    CurveFixture f(static_cast<uint32_t>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < f.count; ++i)
        {
            const float t = f.store.NormalizedAge(i);
            // One draw per particle, with a separate component for each axis. It is repeated in
            // every pass, so its cost is part of the generic time.
            const Vector3f r = ParticleRandom3(f.store.randomSeeds[i], 0xe0fbd834u);
            f.store.animatedVelocities[i] += Vector3f(
                f.velocity.x.Evaluate(t, r.x), f.velocity.y.Evaluate(t, r.y), f.velocity.z.Evaluate(t, r.z));
        }
        benchmark::ClobberMemory();
    }
    g_GenericSeconds[state.range(0)] = Seconds(start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VelocityCurveGeneric)->Arg(10000)->Arg(100000);

void BM_VelocityCurveRandom(benchmark::State& state)
{
    CurveFixture f(static_cast<uint32_t>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        f.velocity.Update(f.settings, f.playState, f.store, 0, f.count);
        benchmark::ClobberMemory();
    }
    const double perPass = Seconds(start) / static_cast<double>(state.iterations());
    const double generic = g_GenericSeconds[state.range(0)];
    // Generic time over compiled time, so higher is better: 4 ms against 1 ms gives 4.
    state.counters["speedup_over_generic"] = generic > 0.0 ? generic / perPass : 0.0;
}
BENCHMARK(BM_VelocityCurveRandom)->Arg(10000)->Arg(100000);

// A local-space system emitting `rate` particles a second that live 2 seconds (Lmax).
ParticleSystem& AddProceduralSystem(SceneBuilder& builder, float rate)
{
    GameObject& gameObject = builder.CreateGameObject("system");
    ParticleSystem& system = builder.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
    // A fixed seed keeps the emitted particles the same from run to run.
    system.GetSettings().randomSeed = 99;
    system.GetInitialModule().startLifetime.scalar = 2.0f;
    // Well above the largest population used, 100,000, so the cap does not cut emission short.
    system.GetInitialModule().maxNumParticles = 1000000;
    system.GetEmissionModule().rate.scalar = rate;
    // Called after the seed, lifetime, cap and rate are set, so that the decision is taken on the
    // final configuration.
    system.ComputeProceduralSupport();
    return system;
}

std::map<int64_t, double> g_SteppedWindowSeconds;

// Stepping Lmax seconds at the fixed step, one step per frame.
void BM_SteppedFrame(benchmark::State& state)
{
    StartParticleRuntime();
    SceneBuilder builder;
    // The argument is the population at the end of the window: 10,000 gives a rate of 5,000 a
    // second, which over a 2 second life keeps about 10,000 alive.
    ParticleSystem& system = AddProceduralSystem(builder, static_cast<float>(state.range(0)) / 2.0f);
    const float h = GetTimeManager().GetFixedDeltaTime();
    // The cast drops any remainder shorter than a step; a step of 0.02 gives 100 steps.
    const int steps = static_cast<int>(2.0f / h);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        system.Play();
        for (int k = 0; k < steps; ++k)
            system.UpdateOnce(h, true, false, 0);
        benchmark::DoNotOptimize(system.GetParticleCount());
        state.PauseTiming();
        // Empties the system, so the next Play grows the population from nothing again.
        system.Stop();
        system.Clear(false);
        state.ResumeTiming();
    }
    g_SteppedWindowSeconds[state.range(0)] = Seconds(start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteppedFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One catch-up of the same window on the procedural path; a parked system is out of the
// update list, so a frame costs it nothing at all.
void BM_ProceduralReplay(benchmark::State& state)
{
    StartParticleRuntime();
    SceneBuilder builder;
    ParticleSystem& system = AddProceduralSystem(builder, static_cast<float>(state.range(0)) / 2.0f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // Covers the same 2 seconds that BM_SteppedFrame walks through step by step, at the same
        // rate for the same argument.
        system.Simulate(2.0f, true);
        benchmark::DoNotOptimize(system.GetParticleCount());
    }
    const double perCatchUp = Seconds(start) / static_cast<double>(state.iterations());
    const double stepped = g_SteppedWindowSeconds[state.range(0)];
    // Time over time, so lower is better: a catch-up of 0.05 ms against a window of 5 ms gives
    // 0.01.
    state.counters["ratio_to_stepped_window"] = stepped > 0.0 ? perCatchUp / stepped : 0.0;
    // A flag, not a time: 1 while the system is still in the update list, 0 once it is out.
    state.counters["parked_frame_cost"] = system.IsInUpdateList() ? 1.0 : 0.0;
}
BENCHMARK(BM_ProceduralReplay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
