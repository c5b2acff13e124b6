#pragma once

// What the joint benchmarks share: a bare Bullet world built like the kit's scenes, and the
// engine's fixed step timed against the bare world's step in alternating blocks.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <chrono>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"

constexpr float kJointBenchmarkStep = 0.02f;

struct BareBulletWorld
{
    explicit BareBulletWorld(int solverIterations)
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = solverIterations;
    }

    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// Blocks of 200 steps, bare then engine (woken first); the engine's time over the bare one,
// also the state's "ratio" counter. bareStepSeconds: the bare world's mean step.
template <class Engine>
double AlternatingStepRatio(benchmark::State& state, Engine& engine, btDynamicsWorld& bare,
                            PhysicsManager& manager, double& bareStepSeconds)
{
    constexpr int kBlock = 200;
    double engineTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare.stepSimulation(kJointBenchmarkStep, 0, kJointBenchmarkStep);
        bareTime += SecondsSince(start);
        engine.Wake();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        engineTime += SecondsSince(start);
    }
    const double ratio = bareTime > 0.0 ? engineTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    bareStepSeconds = bareTime / (static_cast<double>(state.iterations()) * kBlock);
    return ratio;
}
