// A chain of 20 boxes on hinges (the first hinged to the world) swinging under gravity: the
// engine's fixed step against a bare Bullet world holding the same bodies and hinge
// constraints, side by side in one run (alternating blocks, every body kept awake on both
// sides), printing the ratio.

#include <cstdio>
#include <memory>
#include <vector>

#include "Benchmarks/JointStepRatio.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr int kLinks = 20;
// Links 0.5 m apart along x, hinged about z at their left ends.
constexpr float kSpacing = 0.5f;
constexpr float kHalfSize = 0.2f;

PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime;
    return runtime;
}

struct EngineChain
{
    EngineChain()
    {
        GetRuntime();
        Rigidbody* previous = nullptr;
        for (int i = 0; i < kLinks; ++i)
        {
            GameObject& link = scene.CreateGameObject("Link");
            link.GetTransform()->SetPosition(Vector3f(kSpacing * static_cast<float>(i + 1), 0.0f, 0.0f));
            scene.AddComponent<BoxCollider>(link, ClassID::BoxCollider)
                .SetSize(Vector3f(2.0f * kHalfSize, 2.0f * kHalfSize, 2.0f * kHalfSize));
            Rigidbody& body = scene.AddComponent<Rigidbody>(link, ClassID::Rigidbody);
            auto& hinge = scene.AddComponent<HingeJoint>(link, ClassID::HingeJoint);
            hinge.SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
            hinge.SetAnchor(Vector3f(-kSpacing, 0.0f, 0.0f));
            if (previous != nullptr)
                hinge.SetConnectedBody(PPtr<Rigidbody>(previous->GetInstanceID()));
            bodies.push_back(&body);
            previous = &body;
        }
    }
    void Wake()
    {
        for (Rigidbody* body : bodies)
            body->WakeUp();
    }

    SceneBuilder scene;
    std::vector<Rigidbody*> bodies;
};

struct BareChain : BareJointedBoxes<btHingeConstraint>
{
    BareChain() : BareJointedBoxes(GetRuntime().manager->GetSolverIterationCount(), kHalfSize)
    {
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody* previous = nullptr;
        for (int i = 0; i < kLinks; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(kSpacing * static_cast<float>(i + 1), 0.0f, 0.0f));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
            // The hinge point: the previous link's origin, or the world's.
            const btTransform own(btQuaternion::getIdentity(), btVector3(-kSpacing, 0.0f, 0.0f));
            const btTransform other = btTransform::getIdentity();
            btRigidBody& partner = previous != nullptr ? *previous : btTypedConstraint::getFixedBody();
            joints.push_back(std::make_unique<btHingeConstraint>(body, partner, own, other, false));
            world.addConstraint(joints.back().get(), true);
            previous = &body;
        }
    }
};

void BM_HingeChainStepRatio(benchmark::State& state)
{
    EngineChain engine;
    BareChain bare;
    double bareStep = 0.0;
    const double ratio = AlternatingStepRatio(state, engine, bare.world, *GetRuntime().manager, bareStep);
    std::fprintf(stderr,
                 "20-link hinge chain: engine fixed step / bare Bullet step: %.3f (bare %.1f us a step)\n",
                 ratio, bareStep * 1e6);
}
} // namespace

BENCHMARK(BM_HingeChainStepRatio)->Iterations(20);
