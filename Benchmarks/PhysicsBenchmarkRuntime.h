#pragma once

// The 3D physics benchmarks' engine: the object model with the physics module (and any rows
// a program adds), a time manager and a loaded physics manager in the manager context;
// started once per program.

#include <benchmark/benchmark.h>

#include <chrono>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/TimeManager.h"

struct PhysicsBenchmarkRuntime
{
    explicit PhysicsBenchmarkRuntime(const EngineSubsystem* extraRow = nullptr)
    {
        const EngineSubsystem* rows[] = {&kPhysicsSubsystem, extraRow};
        StartObjectModel(ResolveEngineSubsystems(std::span(rows, extraRow != nullptr ? 2 : 1)));
        SetManagerPtrInContext(kTimeManagerIndex, CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject,
                                                                      kCreateObjectDefault));
        manager = static_cast<PhysicsManager*>(
            CreateObjectOfClass(ClassID::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kPhysicsManagerIndex, manager);
        manager->PostLoad(kPostLoadCreatedFromCode);
    }

    PhysicsManager* manager;
};

inline double SecondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Blocks of `block` runs, bare then engine (prepare, untimed, before each engine block), for the
// state's iterations: the engine's time over the bare one, also the state's "ratio" counter.
// bareSeconds: the mean of one bare run.
template <class Bare, class Prepare, class Engine>
double AlternatingBlockRatio(benchmark::State& state, int block, Bare&& bare, Prepare&& prepare,
                             Engine&& engine, double& bareSeconds)
{
    double engineTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < block; ++i)
            bare();
        bareTime += SecondsSince(start);
        prepare();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < block; ++i)
            engine();
        engineTime += SecondsSince(start);
    }
    const double ratio = bareTime > 0.0 ? engineTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    bareSeconds = bareTime / (static_cast<double>(state.iterations()) * block);
    return ratio;
}
