#pragma once

// The kit's joints over Bullet constraints. A missing actor is Bullet's fixed body. Each
// side's frame is (anchor; axis, normal, axis x normal).
// - Revolute: a btHingeConstraint (side 0 its body A, so that its angle and motor read side
//   0 relative to side 1; the axis on the frames' z), with the limits (Bullet's angles stop
//   at +-pi; the bounces are kept but not simulated), the motor (its impulse from the force
//   at each internal step; free spin is not simulated) and the spring as a torque about the
//   axis before each internal step. Bullet's six-degree constraints hold a swinging body of
//   small inertia at a long lever far less firmly.
// - Six-degree: a btGeneric6DofSpring2Constraint (BulletD6Joint.cpp), each motion locked,
//   limited or free; a soft limit's spring and damping become the limit rows' ERP and CFM at
//   each internal step; a position drive is the axis's spring towards its target, a velocity
//   drive its motor with the force limit; the slerp drive is three angular springs.
// - Distance: BulletDistanceConstraint, one radial row against the nearer end of the range;
//   the spring acts as a force along the anchors' line before each internal step.
// Break limits: a joint with a finite limit keeps a btJointFeedback; after each internal
// step a force above maxForce or a torque about the anchor above maxTorque disables the
// constraint, and once the step is over the scene reports it and releases it when the
// notification asks.

#include <btBulletDynamicsCommon.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletScene;

// What the three kinds share: the constraint in the world, its feedback and state.
class BulletJointBase
{
public:
    BulletJointBase(BulletScene& scene, JointDesc& desc) : m_Scene(scene), m_Desc(desc) {}
    virtual ~BulletJointBase();

    virtual Joint& AsJoint() = 0;
    JointState State() const { return m_State; }
    void* UserData() const { return m_Desc.userData; }
    void SetBreakable(float maxForce, float maxTorque);
    bool Uses(const Actor& actor) const { return m_Desc.actor[0] == &actor || m_Desc.actor[1] == &actor; }
    // The actor is going: the joint stops and forgets it.
    void Unbind();
    // After an internal step: true (and the impulse) when the limits broke the joint now.
    bool CheckBreak(float timeStep, float& impulse);
    // Before an internal step: forces of its own (the springs, the hinge motor's impulse).
    virtual void BeforeStep(float timeStep) { (void)timeStep; }

protected:
    // Builds the constraint for the descriptor just stored (the old one goes first).
    void Rebuild();
    // A reload: a refused descriptor is reported and changes nothing; one with the same
    // actors updates the constraint in place, other actors rebuild it.
    template <class Desc> void LoadChecked(Desc& kept, const Desc& desc, const char* refusal)
    {
        if (!desc.isValid())
        {
            Refuse(refusal);
            return;
        }
        const Actor* const before[2] = {kept.actor[0], kept.actor[1]};
        const uint32_t flagsBefore = kept.jointFlags;
        kept = desc;
        if (!UpdateInPlace(before, flagsBefore))
            Rebuild();
    }
    void Refuse(const char* message);
    // The feedback the break test reads, kept while a break limit is finite.
    void UseFeedback();
    // Brings the live constraint to the stored descriptor; false when it must be rebuilt
    // (other bodies).
    bool UpdateInPlace(const Actor* const before[2], uint32_t flagsBefore);
    // bodyA is side 1 and bodyB side 0 unless the kind says otherwise (Side0IsBodyA).
    virtual btTypedConstraint* MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) = 0;
    virtual bool Side0IsBodyA() const { return false; }
    virtual void ApplySettings() = 0;
    btRigidBody& BodyOf(int side) const;
    btTransform FrameOf(int side) const;
    void Detach();
    void Wake();

    BulletScene& m_Scene;
    JointDesc& m_Desc;
    btTypedConstraint* m_Constraint = nullptr;
    btJointFeedback m_Feedback;
    JointState m_State = kJointSimulating;
    bool m_InWorld = false;
};

class BulletRevoluteJoint final : public RevoluteJoint, public BulletJointBase
{
public:
    BulletRevoluteJoint(BulletScene& scene, const RevoluteJointDesc& desc);
    ~BulletRevoluteJoint() { Detach(); }

    Joint& AsJoint() override { return *this; }
    JointType getType() const override { return kJointRevolute; }
    JointState getState() const override { return State(); }
    void* getUserData() const override { return UserData(); }
    void setBreakable(float maxForce, float maxTorque) override { SetBreakable(maxForce, maxTorque); }
    void loadFromDesc(const RevoluteJointDesc& desc) override;
    void saveToDesc(RevoluteJointDesc& desc) const override { desc = m_Revolute; }
    void setLimits(const JointLimitPairDesc& limits) override;
    void setMotor(const MotorDesc& motor) override;
    void setSpring(const SpringDesc& spring) override;
    uint32_t getFlags() const override { return m_Revolute.flags; }
    void setFlags(uint32_t flags) override;
    float getAngle() const override;
    float getVelocity() const override;
    void BeforeStep(float timeStep) override;

private:
    btTypedConstraint* MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    bool Side0IsBodyA() const override { return true; }
    void ApplySettings() override;
    btTransform HingeFrameOf(int side) const;
    btVector3 WorldAxis() const;

    RevoluteJointDesc m_Revolute;
};

class BulletD6Joint final : public D6Joint, public BulletJointBase
{
public:
    BulletD6Joint(BulletScene& scene, const D6JointDesc& desc);
    ~BulletD6Joint() { Detach(); }

    Joint& AsJoint() override { return *this; }
    JointType getType() const override { return kJointD6; }
    JointState getState() const override { return State(); }
    void* getUserData() const override { return UserData(); }
    void setBreakable(float maxForce, float maxTorque) override { SetBreakable(maxForce, maxTorque); }
    void loadFromDesc(const D6JointDesc& desc) override;
    void saveToDesc(D6JointDesc& desc) const override { desc = m_D6; }
    void setDrivePosition(const Vector3f& position) override;
    void setDriveOrientation(const Quaternionf& orientation) override;
    void setDriveLinearVelocity(const Vector3f& velocity) override;
    void setDriveAngularVelocity(const Vector3f& velocity) override;
    void BeforeStep(float timeStep) override;

private:
    btTypedConstraint* MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    void ApplySettings() override;
    void ApplyDrives();
    // A new target: the drives again, both bodies woken.
    void RefreshDrives();

    D6JointDesc m_D6;
};

class BulletDistanceJoint final : public DistanceJoint, public BulletJointBase
{
public:
    BulletDistanceJoint(BulletScene& scene, const DistanceJointDesc& desc);
    ~BulletDistanceJoint() { Detach(); }

    Joint& AsJoint() override { return *this; }
    JointType getType() const override { return kJointDistance; }
    JointState getState() const override { return State(); }
    void* getUserData() const override { return UserData(); }
    void setBreakable(float maxForce, float maxTorque) override { SetBreakable(maxForce, maxTorque); }
    void loadFromDesc(const DistanceJointDesc& desc) override;
    void saveToDesc(DistanceJointDesc& desc) const override { desc = m_Distance; }
    void BeforeStep(float timeStep) override;

private:
    btTypedConstraint* MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    void ApplySettings() override;

    DistanceJointDesc m_Distance;
};

// A new joint of the descriptor's kind, or null (reported) when the kit refuses it.
BulletJointBase* CreateBulletJoint(BulletScene& scene, const JointDesc& desc);
// Destroys a joint CreateBulletJoint made (its block starts at the whole object, not at
// this base).
void DeleteBulletJoint(BulletJointBase* joint);
} // namespace PhysKit
