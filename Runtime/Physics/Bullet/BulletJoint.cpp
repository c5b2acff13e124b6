// The kit's joints over Bullet constraints: frames, limits, motors, springs, the radial
// distance row and the break test.

#include "Runtime/Physics/Bullet/Internal/BulletJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletSDK.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"

namespace PhysKit
{
namespace
{
// Builds revolute and distance joints as Bullet constraints and keeps them in step with their
// descriptors. CreateBulletJoint checks a descriptor and makes the joint, whose constructor calls
// Rebuild: it makes the constraint, applies the settings, then adds it to the world. Later changes
// store the new values and run ApplySettings on the same constraint. BeforeStep has to run ahead
// of each simulation step, since it adds the spring forces and sizes the motor impulse from the
// step's length; CheckBreak belongs after the step, when Bullet has written the feedback it reads.
// The joint owns its constraint, and Detach takes it out of the world before freeing it.
constexpr float kJointPi = 3.1415927f;

// The reported file and line are those of this function, so only the message tells one refusal
// from another.
void ReportJointRefusal(BulletScene& scene, const char* message)
{
    scene.GetSDK().GetOutput().reportError(1, message, __FILE__, __LINE__);
}

// One radial row between the anchors: a unilateral limit against the nearer end of the
// range (equal ends make it a rod). Bullet has no distance limit of its own.
class BulletDistanceConstraint final : public btTypedConstraint
{
public:
    // MAX_CONSTRAINT_TYPE lies past Bullet's own constraint kinds, so the type names none of them.
    // Anchors are in each body's local space. Both ends of the range start switched off, so the
    // constraint adds no row until SetRange is called.
    BulletDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& anchorA,
                             const btVector3& anchorB)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB), m_AnchorA(anchorA), m_AnchorB(anchorB)
    {
    }

    void SetAnchors(const btVector3& anchorA, const btVector3& anchorB)
    {
        m_AnchorA = anchorA;
        m_AnchorB = anchorB;
    }
    void SetRange(float minimum, float maximum, bool minOn, bool maxOn)
    {
        m_Min = minimum;
        m_Max = maximum;
        m_MinOn = minOn;
        m_MaxOn = maxOn;
    }
    // Recomputed from the body's present transform at each call, so solver rows and spring forces
    // follow the bodies without a cached anchor going stale.
    btVector3 WorldAnchorA() const { return m_rbA.getWorldTransform() * m_AnchorA; }
    btVector3 WorldAnchorB() const { return m_rbB.getWorldTransform() * m_AnchorB; }

    // The solver calls this before getInfo2 to learn the row count. It also stores the length,
    // normal, target and chosen end that getInfo2 reads, so the two calls have to stay paired in
    // this order.
    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = 0;
        info->nub = 6;
        const btVector3 line = WorldAnchorB() - WorldAnchorA();
        m_Length = line.length();
        // Anchors that coincide give no direction to divide out, so the joint adds no row for that
        // step; the same holds when both ends are off.
        if (m_Length < 1e-6f || (!m_MinOn && !m_MaxOn))
            return;
        m_Normal = line / m_Length;
        // The end the anchors are nearer to acts; its row lets them approach it, never pass.
        const bool nearerMax =
            m_MaxOn && (!m_MinOn || std::fabs(m_Length - m_Max) <= std::fabs(m_Length - m_Min));
        // With a range of 1 to 3, a length of 2.5 is 0.5 from the maximum and 1.5 from the
        // minimum, so the target is 3. At 1.2 the target is 1. A tie, at length 2, goes to the
        // maximum.
        m_Target = nearerMax ? m_Max : m_Min;
        m_RowIsMax = nearerMax;
        info->m_numConstraintRows = 1;
        info->nub = 5;
    }

    // Fills the single row from the values getInfo1 stored; it works out afresh only the lever
    // arms from each centre of mass.
    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 relativeA = WorldAnchorA() - m_rbA.getCenterOfMassPosition();
        const btVector3 relativeB = WorldAnchorB() - m_rbB.getCenterOfMassPosition();
        // J.v is the anchors' closing speed (minus the distance's growth).
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = m_Normal[i];
            if (info->m_J2linearAxis != nullptr)
                info->m_J2linearAxis[i] = -m_Normal[i];
        }
        // The speed an anchor gains along the normal from its body's spin is the angular velocity
        // dotted with (lever x normal). Body B's term is negated, as its linear axis is.
        const btVector3 angularA = relativeA.cross(m_Normal);
        const btVector3 angularB = -relativeB.cross(m_Normal);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1angularAxis[i] = angularA[i];
            info->m_J2angularAxis[i] = angularB[i];
        }
        // Positive when the anchors are farther apart than the target. With a maximum of 3, erp
        // 0.2 and fps 60, length 3.2 gives 0.2 * 60 * 0.2 = 2.4, a closing speed. Length 2.5 gives
        // 60 * -0.5 = -30: the anchors may part at up to 30, which reaches the end in exactly one
        // step.
        const float error = m_Length - m_Target;
        const bool violated = m_RowIsMax ? error > 0.0f : error < 0.0f;
        // Past the end the error is corrected at the solver's rate; short of it the anchors
        // may close the whole gap within the step.
        info->m_constraintError[0] = (violated ? info->erp : 1.0f) * info->fps * error;
        // A positive impulse pulls the anchors together: the far end only pulls, the near
        // end only pushes, and equal ends do both.
        const bool rod = m_MinOn && m_MaxOn && m_Min == m_Max;
        info->m_lowerLimit[0] = rod || !m_RowIsMax ? -SIMD_INFINITY : 0.0f;
        info->m_upperLimit[0] = rod || m_RowIsMax ? SIMD_INFINITY : 0.0f;
    }

    // The base class declares both parameter calls pure virtual. This row has no tunable
    // parameters, so setting does nothing and reading gives 0.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

private:
    btVector3 m_AnchorA;
    btVector3 m_AnchorB;
    btVector3 m_Normal{1.0f, 0.0f, 0.0f};
    // Length, target, normal and m_RowIsMax are scratch values of the current solver setup; the
    // range and its switches are the lasting settings.
    float m_Length = 0.0f;
    float m_Target = 0.0f;
    float m_Min = 0.0f;
    float m_Max = 0.0f;
    bool m_MinOn = false;
    bool m_MaxOn = false;
    bool m_RowIsMax = true;
};

// Static and kinematic bodies (Bullet's shared fixed body among them) take no force: their
// sums would only grow, never cleared.
void ApplyForce(btRigidBody& body, const btVector3& force, const btVector3& at)
{
    if (!body.isStaticOrKinematicObject())
        body.applyForce(force, at);
}

void ApplyTorque(btRigidBody& body, const btVector3& torque)
{
    if (!body.isStaticOrKinematicObject())
        body.applyTorque(torque);
}

// A joint with both limits at kMaxReal can't break. UseFeedback relies on this to ask Bullet for
// feedback only when a limit could be exceeded.
bool HasFiniteLimit(const JointDesc& desc)
{
    return desc.maxForce < kMaxReal || desc.maxTorque < kMaxReal;
}
} // namespace

BulletJointBase::~BulletJointBase()
{
    Detach();
}

// A side without an actor is tied to Bullet's shared fixed body. That body sits at the identity
// transform, so the side's anchor and axis are then in world space.
btRigidBody& BulletJointBase::BodyOf(int side) const
{
    Actor* actor = m_Desc.actor[side];
    return actor != nullptr ? static_cast<BulletActor*>(actor)->GetBody() : btTypedConstraint::getFixedBody();
}

// Builds a right-handed frame in the actor's space with the joint axis as x, the normal as y and
// their cross product as z.
btTransform BulletJointBase::FrameOf(int side) const
{
    btVector3 axis = ToBullet(m_Desc.localAxis[side]).normalized();
    btVector3 normal = ToBullet(m_Desc.localNormal[side]);
    // Removes the part of the normal that lies along the axis, so the two are perpendicular: axis
    // (1, 0, 0) with normal (1, 1, 0) leaves (0, 1, 0). A normal parallel to the axis leaves
    // nothing and is set to zero for the test below.
    normal -= axis * axis.dot(normal);
    normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0.0f, 0.0f, 0.0f);
    if (normal.isZero())
    {
        // btPlaneSpace1 writes two unit vectors perpendicular to the axis. The first replaces the
        // unusable normal, the second isn't needed.
        btVector3 other;
        btPlaneSpace1(axis, normal, other);
    }
    const btVector3 third = axis.cross(normal);
    // btMatrix3x3 takes its elements row by row, so the three vectors end up as columns.
    const btMatrix3x3 basis(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(),
                            normal.z(), third.z());
    return btTransform(basis, ToBullet(m_Desc.localAnchor[side]));
}

// Can be called repeatedly: without a constraint it returns at once. The world keeps a raw pointer
// to the constraint, so removal comes before deletion.
void BulletJointBase::Detach()
{
    if (m_Constraint == nullptr)
        return;
    if (m_InWorld)
        m_Scene.GetWorld().removeConstraint(m_Constraint);
    m_InWorld = false;
    KitDelete(m_Constraint);
    m_Constraint = nullptr;
}

// Sleeping bodies aren't simulated and wouldn't respond to a changed joint. Static sides and empty
// sides are left alone.
void BulletJointBase::Wake()
{
    for (int side = 0; side < 2; ++side)
        if (m_Desc.actor[side] != nullptr && m_Desc.actor[side]->isDynamic())
            BodyOf(side).activate(true);
}

// Starts over with a new constraint, which is needed when the actors change because a Bullet
// constraint is bound to its two bodies for life. A broken joint goes back to simulating.
void BulletJointBase::Rebuild()
{
    Detach();
    // Bullet's body A is side 1.
    m_Constraint = MakeConstraint(BodyOf(1), BodyOf(0));
    ApplySettings();
    m_State = kJointSimulating;
    // Bullet's second argument disables collisions between the linked bodies, hence the inverted
    // test of the flag.
    m_Scene.GetWorld().addConstraint(m_Constraint, (m_Desc.jointFlags & kJointCollisionEnabled) == 0);
    m_InWorld = true;
    Wake();
}

// Returns false when the existing constraint can't carry the new descriptor: there is none, the
// joint isn't simulating, or an actor on either side has changed.
bool BulletJointBase::UpdateInPlace(const Actor* const before[2], uint32_t flagsBefore)
{
    if (m_Constraint == nullptr || m_State != kJointSimulating || before[0] != m_Desc.actor[0] ||
        before[1] != m_Desc.actor[1])
        return false;
    if ((flagsBefore ^ m_Desc.jointFlags) & kJointCollisionEnabled)
    {
        // Bullet takes the collision choice only while adding a constraint, so a changed flag
        // means removing and adding the same object again.
        m_Scene.GetWorld().removeConstraint(m_Constraint);
        m_Scene.GetWorld().addConstraint(m_Constraint, (m_Desc.jointFlags & kJointCollisionEnabled) == 0);
    }
    ApplySettings();
    Wake();
    return true;
}

// Bullet writes the applied forces into m_Feedback through this pointer during the solve.
// CheckBreak tests needsFeedback, so a joint without finite limits skips the break test too.
void BulletJointBase::UseFeedback()
{
    const bool feedback = HasFiniteLimit(m_Desc);
    m_Constraint->setJointFeedback(feedback ? &m_Feedback : nullptr);
    m_Constraint->enableFeedback(feedback);
}

void BulletJointBase::Refuse(const char* message)
{
    ReportJointRefusal(m_Scene, message);
}

void BulletJointBase::SetBreakable(float maxForce, float maxTorque)
{
    m_Desc.maxForce = maxForce;
    m_Desc.maxTorque = maxTorque;
    if (!(maxForce >= 0.0f) || !(maxTorque >= 0.0f))
        ReportJointRefusal(m_Scene, "Joint break force and torque must be at least 0.");
    // New limits can switch feedback on or off: giving a finite force to a joint that had none
    // makes ApplySettings start the feedback CheckBreak needs.
    if (m_Constraint != nullptr)
        ApplySettings();
}

// Drops the constraint before the actor pointers are cleared. The descriptor's other values stay,
// and the setters can still change them without a constraint.
void BulletJointBase::Unbind()
{
    Detach();
    m_Desc.actor[0] = m_Desc.actor[1] = nullptr;
    m_State = kJointUnbound;
}

// Returns true only at the step where the joint breaks, since the state then leaves
// kJointSimulating. The impulse is written only in that case.
bool BulletJointBase::CheckBreak(float timeStep, float& impulse)
{
    if (m_Constraint == nullptr || m_State != kJointSimulating || !m_Constraint->needsFeedback())
        return false;
    // Side 0: the force on it, and the torque about its anchor.
    const bool side0IsA = Side0IsBodyA();
    // The joint kinds put side 0 in different places: the hinge passes it as body A, the distance
    // constraint as body B.
    const btVector3 force = side0IsA ? m_Feedback.m_appliedForceBodyA : m_Feedback.m_appliedForceBodyB;
    const btVector3 anchor = BodyOf(0).getWorldTransform() * ToBullet(m_Desc.localAnchor[0]);
    // Bullet's feedback torque is about the centre of mass. With lever (1, 0, 0) and force (0, 10,
    // 0), the force alone accounts for (0, 0, 10); subtracting it leaves the torque about the
    // anchor, so a plain pull doesn't count as torque.
    const btVector3 lever = anchor - BodyOf(0).getCenterOfMassPosition();
    const btVector3 torque =
        (side0IsA ? m_Feedback.m_appliedTorqueBodyA : m_Feedback.m_appliedTorqueBodyB) - lever.cross(force);
    const float forceSize = force.length();
    const float torqueSize = torque.length();
    // A load exactly at its limit holds. Written with negations, the test also treats a NaN load
    // as not exceeding.
    if (!(forceSize > m_Desc.maxForce) && !(torqueSize > m_Desc.maxTorque))
        return false;
    m_State = kJointBroken;
    // The constraint is switched off but stays in the world and allocated until Detach. A force of
    // 500 and a torque of 200 over a 0.02 step report an impulse of 10.
    m_Constraint->setEnabled(false);
    impulse = std::max(forceSize, torqueSize) * timeStep;
    return true;
}

BulletRevoluteJoint::BulletRevoluteJoint(BulletScene& scene, const RevoluteJointDesc& desc)
    : BulletJointBase(scene, m_Revolute), m_Revolute(desc)
{
    // Called here and not from the base constructor, because MakeConstraint and ApplySettings
    // belong to this class and read m_Revolute, which is set only by now.
    Rebuild();
}

btTypedConstraint* BulletRevoluteJoint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    // The hinge turns about its frames' z, and its angle and motor read body A relative to
    // body B: side 0 goes first.
    return KitNew<btHingeConstraint>(bodyB, bodyA, HingeFrameOf(0), HingeFrameOf(1), false);
}

btTransform BulletRevoluteJoint::HingeFrameOf(int side) const
{
    // (normal, axis x normal, axis): the axis on z, right-handed.
    const btTransform frame = FrameOf(side);
    const btMatrix3x3& basis = frame.getBasis();
    const btVector3 axis = basis.getColumn(0);
    const btVector3 normal = basis.getColumn(1);
    // Reordering the axes as (normal, axis x normal, axis) keeps the handedness, since normal x
    // (axis x normal) gives back the axis.
    const btVector3 second = axis.cross(normal);
    const btMatrix3x3 hinge(normal.x(), second.x(), axis.x(), normal.y(), second.y(), axis.y(), normal.z(),
                            second.z(), axis.z());
    return btTransform(hinge, frame.getOrigin());
}

void BulletRevoluteJoint::ApplySettings()
{
    auto& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
    // The frames are set again so that a moved anchor or axis takes effect without a new
    // constraint.
    hinge.setFrames(HingeFrameOf(0), HingeFrameOf(1));
    const RevoluteJointDesc& d = m_Revolute;
    if ((d.flags & kRevoluteLimitEnabled) != 0)
    {
        // The hinge's angles run within [-pi, pi].
        const float low = std::clamp(d.limit.low.value, -kJointPi, kJointPi);
        const float high = std::clamp(d.limit.high.value, -kJointPi, kJointPi);
        // Sorting matters beyond tidiness: Bullet reads a low end above the high end as a free
        // hinge, so swapped limits would switch the limit off.
        hinge.setLimit(std::min(low, high), std::max(low, high));
    }
    else
    {
        // Low above high: no limit.
        hinge.setLimit(1.0f, -1.0f);
    }
    // The impulse the motor may give comes from its force at each step (BeforeStep).
    hinge.enableAngularMotor((d.flags & kRevoluteMotorEnabled) != 0, d.motor.velTarget, 0.0f);
    UseFeedback();
}

// Bullet's motor is capped by impulse, not force: a maxForce of 100 over a 0.02 step allows 2.
// It's set anew each step because ApplySettings leaves it at 0.
void BulletRevoluteJoint::BeforeStep(float timeStep)
{
    if (m_Constraint == nullptr || m_State != kJointSimulating)
        return;
    auto& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
    if ((m_Revolute.flags & kRevoluteMotorEnabled) != 0)
        hinge.setMaxMotorImpulse(m_Revolute.motor.maxForce * timeStep);
    if ((m_Revolute.flags & kRevoluteSpringEnabled) == 0)
        return;
    // Bullet's hinge has no spring: a torque about the axis towards the target angle.
    const btVector3 axis = WorldAxis();
    // With spring 50, target 0, angle 0.2, damper 5 and speed 1 the torque is -10 - 5 = -15. Side
    // 0 gets it and side 1 its opposite, so the pair gains no net spin.
    const float torque = -m_Revolute.spring.spring * (hinge.getHingeAngle() - m_Revolute.spring.targetValue) -
                         m_Revolute.spring.damper * getVelocity();
    ApplyTorque(BodyOf(0), axis * torque);
    ApplyTorque(BodyOf(1), axis * -torque);
}

// Taken from side 1, and shared by the spring torque and getVelocity so that both measure along
// the same axis.
btVector3 BulletRevoluteJoint::WorldAxis() const
{
    return BodyOf(1).getWorldTransform().getBasis() * ToBullet(m_Revolute.localAxis[1]).normalized();
}

void BulletRevoluteJoint::loadFromDesc(const RevoluteJointDesc& desc)
{
    LoadChecked(m_Revolute, desc, "Revolute joint descriptor is invalid.");
}

void BulletRevoluteJoint::setLimits(const JointLimitPairDesc& limits)
{
    m_Revolute.limit = limits;
    if (m_Constraint != nullptr)
        ApplySettings();
}

void BulletRevoluteJoint::setMotor(const MotorDesc& motor)
{
    m_Revolute.motor = motor;
    if (m_Constraint != nullptr)
    {
        // The bodies are woken after the settings are in place, as a motor can't move a pair that
        // is asleep.
        ApplySettings();
        Wake();
    }
}

void BulletRevoluteJoint::setSpring(const SpringDesc& spring)
{
    m_Revolute.spring = spring;
    if (m_Constraint != nullptr)
        ApplySettings();
}

void BulletRevoluteJoint::setFlags(uint32_t flags)
{
    m_Revolute.flags = flags;
    if (m_Constraint != nullptr)
    {
        ApplySettings();
        Wake();
    }
}

float BulletRevoluteJoint::getAngle() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    return static_cast<btHingeConstraint&>(*m_Constraint).getHingeAngle();
}

// Spin of side 0 relative to side 1 about the joint axis; 0 when the joint has no constraint.
float BulletRevoluteJoint::getVelocity() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    return (BodyOf(0).getAngularVelocity() - BodyOf(1).getAngularVelocity()).dot(WorldAxis());
}

BulletDistanceJoint::BulletDistanceJoint(BulletScene& scene, const DistanceJointDesc& desc)
    : BulletJointBase(scene, m_Distance), m_Distance(desc)
{
    Rebuild();
}

btTypedConstraint* BulletDistanceJoint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    // Body A is side 1 here, so side 1's anchor goes first. ApplySettings and BeforeStep keep the
    // same pairing.
    return KitNew<BulletDistanceConstraint>(bodyA, bodyB, ToBullet(m_Distance.localAnchor[1]),
                                            ToBullet(m_Distance.localAnchor[0]));
}

void BulletDistanceJoint::ApplySettings()
{
    auto& constraint = static_cast<BulletDistanceConstraint&>(*m_Constraint);
    constraint.SetAnchors(ToBullet(m_Distance.localAnchor[1]), ToBullet(m_Distance.localAnchor[0]));
    constraint.SetRange(m_Distance.minDistance, m_Distance.maxDistance,
                        (m_Distance.flags & kDistanceMinEnabled) != 0,
                        (m_Distance.flags & kDistanceMaxEnabled) != 0);
    UseFeedback();
}

void BulletDistanceJoint::loadFromDesc(const DistanceJointDesc& desc)
{
    LoadChecked(m_Distance, desc, "Distance joint descriptor is invalid.");
}

// The step length isn't needed: Bullet turns the accumulated forces into velocity with its own
// step.
void BulletDistanceJoint::BeforeStep(float)
{
    if (m_Constraint == nullptr || m_State != kJointSimulating ||
        (m_Distance.flags & kDistanceSpringEnabled) == 0)
        return;
    const auto& constraint = static_cast<const BulletDistanceConstraint&>(*m_Constraint);
    btRigidBody& bodyA = BodyOf(1);
    btRigidBody& bodyB = BodyOf(0);
    const btVector3 anchorA = constraint.WorldAnchorA();
    const btVector3 anchorB = constraint.WorldAnchorB();
    const btVector3 line = anchorB - anchorA;
    const float length = line.length();
    if (length < 1e-6f)
        return;
    const btVector3 direction = line / length;
    // The spring's rest length lies within the range the row keeps.
    float rest = m_Distance.spring.targetValue;
    if ((m_Distance.flags & kDistanceMinEnabled) != 0)
        rest = std::max(rest, m_Distance.minDistance);
    // A target of 5 with a range of 1 to 3 becomes 3; otherwise the spring would keep pulling
    // against the limit row.
    if ((m_Distance.flags & kDistanceMaxEnabled) != 0)
        rest = std::min(rest, m_Distance.maxDistance);
    const btVector3 relativeA = anchorA - bodyA.getCenterOfMassPosition();
    const btVector3 relativeB = anchorB - bodyB.getCenterOfMassPosition();
    const float growth =
        (bodyB.getVelocityInLocalPoint(relativeB) - bodyA.getVelocityInLocalPoint(relativeA)).dot(direction);
    // Positive draws the anchors together. With spring 100, length 2.5, rest 2, damper 10 and
    // growth 0.5 it's 50 + 5 = 55, applied to A towards B and to B towards A.
    const float pull = m_Distance.spring.spring * (length - rest) + m_Distance.spring.damper * growth;
    ApplyForce(bodyA, direction * pull, relativeA);
    ApplyForce(bodyB, direction * -pull, relativeB);
}

// The type picks the cast, and each case validates before building. An invalid descriptor or an
// unhandled type reaches the report at the end and gives null.
BulletJointBase* CreateBulletJoint(BulletScene& scene, const JointDesc& desc)
{
    switch (desc.getType())
    {
    case kJointRevolute:
    {
        const auto& revolute = static_cast<const RevoluteJointDesc&>(desc);
        if (!revolute.isValid())
            break;
        return KitNew<BulletRevoluteJoint>(scene, revolute);
    }
    case kJointDistance:
    {
        const auto& distance = static_cast<const DistanceJointDesc&>(desc);
        if (!distance.isValid())
            break;
        return KitNew<BulletDistanceJoint>(scene, distance);
    }
    case kJointD6:
    {
        const auto& d6 = static_cast<const D6JointDesc&>(desc);
        if (!d6.isValid())
            break;
        return KitNew<BulletD6Joint>(scene, d6);
    }
    }
    ReportJointRefusal(
        scene,
        "Joint descriptor is invalid: it needs finite frames and two different actors, one of them dynamic.");
    return nullptr;
}

void DeleteBulletJoint(BulletJointBase* joint)
{
    if (joint == nullptr)
        return;
    // The start of the complete object has to be found while it's still alive, as dynamic_cast
    // needs its type information. The destructor runs next, and the memory is freed last.
    void* block = dynamic_cast<void*>(joint);
    joint->~BulletJointBase();
    btAlignedFree(block);
}
} // namespace PhysKit
