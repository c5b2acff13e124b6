// Ten boxes each held to the world by a six-degree joint with drives on all six motions (a
// position and a velocity drive each, towards a target away from the start): the engine's
// fixed step against a bare Bullet world holding the same bodies and constraints, side by
// side in one run (alternating blocks, every body kept awake on both sides), printing the
// ratio.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Benchmarks/JointStepRatio.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Builds the same row of driven boxes twice, once from engine components and once from Bullet
// objects, and compares the time of their steps. EngineDrives and BareDrives take spacing, size,
// spring, damper and force from the constants below, but each writes its own targets, so a change
// to one must be mirrored in the other. The benchmark hands both to AlternatingStepRatio, which
// returns the ratio and fills in the bare step's time.
constexpr int kJoints = 10;
// Boxes 1 m apart along x, so that they never touch.
constexpr float kSpacing = 1.0f;
// Boxes are 2 x 0.2 = 0.4 m wide, which leaves 0.6 m between neighbours at the start.
constexpr float kHalfSize = 0.2f;
constexpr float kSpring = 20.0f;
constexpr float kDamper = 2.0f;
constexpr float kForce = 50.0f;

// The runtime starts on the first call and is shared from then on, so both sides can ask for it in
// either order.
PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime;
    return runtime;
}

struct EngineDrives
{
    EngineDrives()
    {
        // Called for its effect: the runtime has to be up before the physics components below are
        // made.
        GetRuntime();
        for (int i = 0; i < kJoints; ++i)
        {
            GameObject& object = scene.CreateGameObject("Driven");
            object.GetTransform()->SetPosition(Vector3f(kSpacing * static_cast<float>(i), 0.0f, 0.0f));
            scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider)
                .SetSize(Vector3f(2.0f * kHalfSize, 2.0f * kHalfSize, 2.0f * kHalfSize));
            bodies.push_back(&scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody));
            auto& joint = scene.AddComponent<ConfigurableJoint>(object, ClassID::ConfigurableJoint);
            const JointDrive drive{3, kSpring, kDamper, kForce};
            for (int d = 0; d < ConfigurableJoint::kDriveCount; ++d)
                joint.SetDrive(static_cast<ConfigurableJoint::Drive>(d), drive);
            joint.SetTargetPosition(Vector3f(0.1f, 0.2f, 0.3f));
            joint.SetTargetVelocity(Vector3f(0.1f, 0.0f, 0.0f));
            joint.SetTargetAngularVelocity(Vector3f(0.5f, 0.0f, 0.0f));
        }
    }
    // The counterpart of DISABLE_DEACTIVATION on the bare side. A sleeping body would skip solver
    // work and make the engine's step look cheaper than it is.
    void Wake()
    {
        for (Rigidbody* body : bodies)
            body->WakeUp();
    }

    SceneBuilder scene;
    // Borrowed pointers, kept so that Wake need not search the scene.
    std::vector<Rigidbody*> bodies;
};

struct BareDrives : BareJointedBoxes<btGeneric6DofSpring2Constraint>
{
    // The solver iteration count comes from the engine's manager, so both sides do the same number
    // of passes per step.
    BareDrives() : BareJointedBoxes(GetRuntime().manager->GetSolverIterationCount(), kHalfSize)
    {
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        // Entries 0 to 2 are the linear axes and 3 to 5 the angular ones, x first. The engine's
        // angular target velocity of 0.5 about x stands as -0.5 in entry 3.
        const float targets[6] = {0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f};
        const float speeds[6] = {0.1f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f};
        for (int i = 0; i < kJoints; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
            const btVector3 origin(kSpacing * static_cast<float>(i), 0.0f, 0.0f);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(origin);
            // The world keeps a plain pointer to the body, so this owner must hold it for as long
            // as the world uses it. Growth of the vector moves the owners and not the bodies.
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
            // The fixed body sits at the world origin, so its frame is the box's starting place.
            // For box 3 both frames start at x = 3, the offset is 0, and the targets count from
            // there.
            const btTransform atWorld(btQuaternion::getIdentity(), origin);
            joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(
                btTypedConstraint::getFixedBody(), body, atWorld, btTransform::getIdentity(), RO_XYZ));
            btGeneric6DofSpring2Constraint& joint = *joints.back();
            for (int axis = 0; axis < 6; ++axis)
            {
                // A lower limit above the upper one leaves the axis free; equal limits would lock
                // it and the drives could not move the box.
                joint.setLimit(axis, 1.0f, -1.0f);
                joint.enableSpring(axis, true);
                joint.setStiffness(axis, kSpring);
                joint.setDamping(axis, kDamper);
                joint.setEquilibriumPoint(axis, targets[axis]);
                // The motor works beside the spring on the same axis: the spring pulls towards the
                // position target, the motor towards the speed.
                joint.enableMotor(axis, true);
                joint.setTargetVelocity(axis, speeds[axis]);
                joint.setMaxMotorForce(axis, kForce);
            }
            // The second argument turns off collisions between the two linked bodies.
            world.addConstraint(&joint, true);
        }
    }
};

void BM_DrivenSixDegreeJointsStepRatio(benchmark::State& state)
{
    EngineDrives engine;
    BareDrives bare;
    // In seconds, hence the factor of 1e6 when it is printed.
    double bareStep = 0.0;
    const double ratio = AlternatingStepRatio(state, engine, bare.world, *GetRuntime().manager, bareStep);
    std::fprintf(stderr,
                 "10 driven six-degree joints: engine fixed step / bare Bullet step: %.3f (goal 1.1; bare "
                 "%.1f us a step)\n",
                 ratio, bareStep * 1e6);
}
} // namespace

// With a fixed count the library does not rerun the function to find one, which would rebuild both
// sides and print a ratio each time.
BENCHMARK(BM_DrivenSixDegreeJointsStepRatio)->Iterations(20);
