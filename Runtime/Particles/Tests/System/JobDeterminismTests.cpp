// The frame's jobs may run on any worker in any order: each touches only its own system, so
// the stores come out bit for bit the same whatever the worker count.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

namespace
{
constexpr int kSystems = 64;
constexpr int kFrames = 300;

template <class T> void AppendBytes(std::vector<uint8_t>& bytes, const dynamic_array<T>& array)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(array.data());
    bytes.insert(bytes.end(), begin, begin + array.size() * sizeof(T));
}

// 64 systems of seed 1234 with rates, lifetimes, spaces and movements of their own, run for
// 300 frames of 1/60 s; every live array of every store, and the play states' times.
std::vector<uint8_t> RunSystems(int32_t workers)
{
    JobScheduler scheduler(workers, 16, -1);
    // The scheduler and the queue are declared before the builder, so they are destroyed after it
    // and outlive the systems whose jobs they run.
    SchedulerJobQueue queue(&scheduler);
    SetParticleJobQueue(&queue);
    SceneBuilder builder;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
    {
        ParticleSystem& system = AddStoppedSystem(builder, "system");
        ParticleSystemSettings& settings = system.GetSettings();
        settings.randomSeed = 1234;
        // The choices below use different divisors of i, so that spaces, lengths, looping, speeds
        // and rates combine differently from system to system.
        settings.moveWithTransform = i % 2 == 0;
        settings.lengthInSec = 1.0f + 0.25f * static_cast<float>(i % 5);
        settings.looping = i % 7 != 0;
        InitialModule& initial = system.GetInitialModule();
        // The first keys of the two curves give the range: 0.5 to 1.5 s for system 0, up to 0.5 to
        // 7.8 s for system 63.
        initial.startLifetime.minMaxState = kMinMaxTwoScalars;
        initial.startLifetime.minCurve.GetKeys()[0].value = 0.5f;
        initial.startLifetime.maxCurve.GetKeys()[0].value = 1.5f + 0.1f * static_cast<float>(i);
        initial.startSpeed.scalar = 0.5f + static_cast<float>(i % 3);
        initial.inheritVelocity = 0.5f;
        EmissionModule& emission = system.GetEmissionModule();
        // Of the systems that emit over distance, the frame loop moves just those whose index also
        // divides by three, such as 9 and 21; system 1 stands still.
        emission.type = i % 4 == 1 ? kEmissionOverDistance : kEmissionOverTime;
        emission.rate.scalar = 10.0f + 7.0f * static_cast<float>(i % 9);
        emission.burstCount = 1;
        emission.burstTimes[0] = 0.5f;
        // The modules are reseeded after randomSeed is set and before Play, so both runs start
        // from the same random state.
        initial.ResetSeed(settings);
        system.GetShapeModule().ResetSeed(settings);
        system.Play();
        systems.push_back(&system);
    }
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (int i = 0; i < kSystems; i += 3)
        {
            Transform& transform = *systems[static_cast<size_t>(i)]->GetGameObject().GetTransform();
            // The moves come before the frame, on the calling thread, while no job is running. At
            // 0.05 units a frame the object reaches x = 14.95 in frame 299.
            transform.SetPosition(Vector3f(0.05f * static_cast<float>(frame), static_cast<float>(i), 0.0f));
        }
        RunParticleFrame(1.0f / 60.0f);
    }
    std::vector<uint8_t> bytes;
    for (ParticleSystem* system : systems)
    {
        const ParticleArrays& store = system->GetParticles();
        // Two loops are needed because one initializer list can hold pointers to arrays of one
        // element type only.
        for (const auto* array : {&store.positions, &store.velocities, &store.animatedVelocities})
            AppendBytes(bytes, *array);
        for (const auto* array : {&store.rotations, &store.sizes, &store.lifetimes, &store.startLifetimes})
            AppendBytes(bytes, *array);
        AppendBytes(bytes, store.colors);
        AppendBytes(bytes, store.randomSeeds);
        const float time = system->GetPlayState().time;
        const auto* timeBytes = reinterpret_cast<const uint8_t*>(&time);
        bytes.insert(bytes.end(), timeBytes, timeBytes + sizeof(time));
    }
    // The queue is a local, so it has to be uninstalled before it goes, or the particle code would
    // keep a dangling pointer.
    SetParticleJobQueue(nullptr);
    return bytes;
}

TEST(ParticleJobs, WorkerCountLeavesTheStoresBitIdentical)
{
    const std::vector<uint8_t> inline_ = RunSystems(0);
    const std::vector<uint8_t> workers = RunSystems(8);
    // Two empty results would compare equal, so at least an average of 1000 bytes a system is
    // demanded first. The size check after it keeps memcmp within both buffers.
    ASSERT_GT(inline_.size(), size_t{64 * 1000});
    ASSERT_EQ(inline_.size(), workers.size());
    EXPECT_EQ(0, std::memcmp(inline_.data(), workers.data(), inline_.size()));
}
} // namespace
