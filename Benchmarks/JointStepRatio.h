#pragma once

// What the joint benchmarks share: a bare Bullet world built like the kit's scenes, and the
// engine's fixed step timed against the bare world's step in alternating blocks.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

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

// The bare side of a joint benchmark: boxes of one size and their joints in a bare world, taken
// out of it again (joints first) when it goes.
template <class Joint> struct BareJointedBoxes
{
    BareJointedBoxes(int solverIterations, float halfSize)
        : bare(solverIterations), shape(btVector3(halfSize, halfSize, halfSize))
    {
    }
    ~BareJointedBoxes()
    {
        for (auto& joint : joints)
            world.removeConstraint(joint.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    BareJointedBoxes(const BareJointedBoxes&) = delete;
    BareJointedBoxes& operator=(const BareJointedBoxes&) = delete;

    BareBulletWorld bare;
    btDynamicsWorld& world = bare.world;
    btBoxShape shape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<Joint>> joints;
};

// Blocks of 200 steps, bare then engine (woken first); the engine's time over the bare one,
// also the state's "ratio" counter. bareStepSeconds: the bare world's mean step.
template <class Engine>
double AlternatingStepRatio(benchmark::State& state, Engine& engine, btDynamicsWorld& bare,
                            PhysicsManager& manager, double& bareStepSeconds)
{
    return AlternatingBlockRatio(
        state, 200, [&] { bare.stepSimulation(kJointBenchmarkStep, 0, kJointBenchmarkStep); },
        [&] { engine.Wake(); }, [&] { manager.FixedUpdate(); }, bareStepSeconds);
}
