// The particle systems' step against its limits: ageing and integration against a plain
// copy of the same bytes on one core, and the frame cycle of 64 systems of 1,000 particles
// with 8 workers against the same frame run inline, side by side.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Benchmarks/ParticleBenchmarkRuntime.h"
#include "Benchmarks/StreamCopyPeer.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleJobQueue.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Per particle, ageing reads and writes the lifetime (8 bytes) and integration reads the
// three velocities' worth of position, velocity and animated velocity and writes the
// position (48 bytes).
constexpr int64_t kBytesPerParticle = 56;

ParticleSystem& AddSystem(SceneBuilder& builder)
{
    GameObject& gameObject = builder.CreateGameObject("system");
    return builder.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
}

// The copy's bytes per second by particle count, for the ratio of the pass that follows.
std::map<int64_t, double> g_CopyBytesPerSecond;

double BytesPerSecond(const benchmark::State& state, int64_t bytesPerIteration, double seconds)
{
    return static_cast<double>(state.iterations()) * static_cast<double>(bytesPerIteration) / seconds;
}

// Half the bytes read and half written, as the pass moves them.
void BM_StreamCopy(benchmark::State& state)
{
    g_CopyBytesPerSecond[state.range(0)] =
        TimeStreamCopy(state, static_cast<size_t>(state.range(0) * kBytesPerParticle));
}
BENCHMARK(BM_StreamCopy)->Arg(1000)->Arg(10000)->Arg(100000);

// Long-lived particles, so that the pass ages and moves them all and kills none. Its
// ratio is to the copy of the same count (run first).
void BM_AgeAndIntegrate(benchmark::State& state)
{
    StartParticleRuntime();
    SceneBuilder builder;
    ParticleSystem& system = AddSystem(builder);
    ParticleArrays& store = system.GetStores().live;
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    store.Resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        store.positions[i] = Vector3f(0.0f, 0.0f, 0.0f);
        store.velocities[i] = Vector3f(1.0f, 2.0f, 3.0f);
        store.animatedVelocities[i] = Vector3f(0.0f, 0.5f, 0.0f);
        store.lifetimes[i] = 1e30f;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        system.AgeAndIntegrate(store, 0, 1e-3f);
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(state.iterations() * count * kBytesPerParticle);
    const double copy = g_CopyBytesPerSecond[state.range(0)];
    state.counters["ratio_to_copy"] =
        copy > 0.0 ? BytesPerSecond(state, count * kBytesPerParticle, seconds) / copy : 0.0;
}
BENCHMARK(BM_AgeAndIntegrate)->Arg(1000)->Arg(10000)->Arg(100000);

// 64 systems emitting 1,000 particles a second that live a second, so each holds about its
// cap of 1,000: one set runs its frames inline, another with 8 workers, frame by frame.
struct FrameSet
{
    explicit FrameSet(int32_t workers) : scheduler(workers, 16, -1), queue(&scheduler)
    {
        for (int i = 0; i < 64; ++i)
        {
            ParticleSystem& system = AddSystem(builder);
            system.GetSettings().randomSeed = 1234;
            system.GetEmissionModule().rate.scalar = 1000.0f;
            system.GetInitialModule().gravityModifier = 1.0f;
            system.Play();
            systems.push_back(&system);
        }
    }
    double RunFrame()
    {
        SetParticleJobQueue(&queue);
        for (ParticleSystem* system : systems)
            system->Play();
        const auto start = std::chrono::steady_clock::now();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SetParticleJobQueue(nullptr);
        return seconds;
    }
    // Plays only its own systems: the other set's wait outside the list.
    void Park()
    {
        for (ParticleSystem* system : systems)
            system->Pause();
    }

    SceneBuilder builder;
    JobScheduler scheduler;
    SchedulerJobQueue queue;
    std::vector<ParticleSystem*> systems;
};

void AdvanceClock()
{
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + 1.0 / 60.0);
}

void BM_FrameCycle(benchmark::State& state)
{
    StartParticleRuntime();
    FrameSet inlineSet(0);
    inlineSet.Park();
    FrameSet workerSet(8);
    workerSet.Park();
    auto frame = [&](FrameSet& set)
    {
        AdvanceClock();
        const double seconds = set.RunFrame();
        set.Park();
        return seconds;
    };
    for (int i = 0; i < 90; ++i)
    {
        frame(inlineSet);
        frame(workerSet);
    }
    double inlineSeconds = 0.0;
    double workerSeconds = 0.0;
    for (auto _ : state)
    {
        inlineSeconds += frame(inlineSet);
        const double seconds = frame(workerSet);
        workerSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["inline_us"] = 1e6 * inlineSeconds / static_cast<double>(state.iterations());
    state.counters["workers_us"] = 1e6 * workerSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_inline"] = workerSeconds / inlineSeconds;
    state.counters["particles"] = static_cast<double>(workerSet.systems[0]->GetParticleCount());
}
BENCHMARK(BM_FrameCycle)->Name("BM_FrameCycle/64x1000")->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
