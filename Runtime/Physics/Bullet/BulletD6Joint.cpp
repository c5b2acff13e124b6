// The kit's six-degree joint over btGeneric6DofSpring2Constraint: motions, soft limits,
// drives and their targets.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>

#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletJoint.h"

namespace PhysKit
{
namespace
{
// Axes 0-2 the translations, 3 the twist (about the frame's x), 4 and 5 the swings.
enum D6Axis
{
    // The values double as Bullet's axis numbers and as array indices, with translations below
    // kAxisTwist and rotations from it on. Subtracting kAxisTwist turns a rotation into x, y or z,
    // so the order must not change.
    kAxisX,
    kAxisY,
    kAxisZ,
    kAxisTwist,
    kAxisSwing1,
    kAxisSwing2,
};

// An unchecked cast, valid because MakeConstraint creates no other constraint type.
btGeneric6DofSpring2Constraint& Constraint6(btTypedConstraint& constraint)
{
    return static_cast<btGeneric6DofSpring2Constraint&>(constraint);
}

D6Motion MotionOf(const D6JointDesc& d, int axis)
{
    // Listed in the order of D6Axis, which indexes it.
    const D6Motion motions[6] = {d.xMotion,     d.yMotion,      d.zMotion,
                                 d.twistMotion, d.swing1Motion, d.swing2Motion};
    return motions[axis];
}

// The high argument matters for the twist alone, which has a limit for each end. The translations
// share one limit, and each swing has one for both ends.
const SoftJointLimitDesc& LimitOf(const D6JointDesc& d, int axis, bool high)
{
    if (axis < kAxisTwist)
        return d.linearLimit;
    if (axis == kAxisTwist)
        return high ? d.twistLimit.high : d.twistLimit.low;
    return axis == kAxisSwing1 ? d.swing1Limit : d.swing2Limit;
}

// The range of a limited motion: +-the limit, the twist its pair (low above high exchanged).
void LimitRange(const D6JointDesc& d, int axis, float& low, float& high)
{
    if (axis == kAxisTwist)
    {
        // A pair given as low 0.5 and high -0.5 becomes -0.5 to 0.5. Unordered, Bullet would take
        // it for a free axis.
        low = std::fmin(d.twistLimit.low.value, d.twistLimit.high.value);
        high = std::fmax(d.twistLimit.low.value, d.twistLimit.high.value);
        return;
    }
    // The absolute value keeps the range ordered: a limit of -0.3 still gives -0.3 to 0.3.
    const float value = std::fabs(LimitOf(d, axis, false).value);
    low = -value;
    high = value;
}

const JointDriveDesc& DriveOf(const D6JointDesc& d, int axis)
{
    switch (axis)
    {
    case kAxisX:
        return d.xDrive;
    case kAxisY:
        return d.yDrive;
    case kAxisZ:
        return d.zDrive;
    default:
        // With the slerp flag one drive serves all three rotations, and the twist and swing drives
        // are ignored.
        if ((d.flags & kD6SlerpDrive) != 0)
            return d.slerpDrive;
        return axis == kAxisTwist ? d.twistDrive : d.swingDrive;
    }
}

// The orientation target as the constraint's angles (x, then y, then z, as RO_XYZ reads them).
btVector3 TargetAngles(const Quaternionf& q)
{
    btQuaternion rotation(q.x, q.y, q.z, q.w);
    // A quaternion of almost zero length cannot be normalized, so it counts as no rotation.
    if (rotation.length2() < 1e-10f)
        return btVector3(0.0f, 0.0f, 0.0f);
    const btMatrix3x3 m(rotation.normalized());
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sy = btClamped(m[0][2], btScalar(-1.0f), btScalar(1.0f));
    // A quarter turn about x has m[1][2] = -1 and m[2][2] = 0, so the first angle is atan2(1, 0) =
    // 1.5708 and the others are 0.
    return btVector3(std::atan2(-m[1][2], m[2][2]), std::asin(sy), std::atan2(-m[0][1], m[0][0]));
}
} // namespace

BulletD6Joint::BulletD6Joint(BulletScene& scene, const D6JointDesc& desc)
    : BulletJointBase(scene, m_D6), m_D6(desc)
{
    // The base is constructed before m_D6 is copied, so work that reads the descriptor has to wait
    // for this body.
    Rebuild();
}

btTypedConstraint* BulletD6Joint::MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB)
{
    // Frame 1 goes with bodyA and frame 0 with bodyB. ApplySettings passes the frames in the same
    // order, and the sign changes for the angles depend on it.
    return KitNew<btGeneric6DofSpring2Constraint>(bodyA, bodyB, FrameOf(1), FrameOf(0), RO_XYZ);
}

// Writes the whole descriptor into the existing constraint. Each axis is set whatever its motion,
// so nothing of an earlier limit remains.
void BulletD6Joint::ApplySettings()
{
    btGeneric6DofSpring2Constraint& constraint = Constraint6(*m_Constraint);
    constraint.setFrames(FrameOf(1), FrameOf(0));
    for (int axis = 0; axis < 6; ++axis)
    {
        const D6Motion motion = MotionOf(m_D6, axis);
        if (motion == kD6MotionLocked)
        {
            // Equal limits leave the axis no room, which locks it.
            constraint.setLimit(axis, 0.0f, 0.0f);
            continue;
        }
        if (motion == kD6MotionLimited)
        {
            // For angles setLimitReversed stores the negated, exchanged pair: -0.2 to 0.7 becomes
            // -0.7 to 0.2.
            float low, high;
            LimitRange(m_D6, axis, low, high);
            // Bullet's angles turn the other way: side 1 relative to side 0.
            if (axis < kAxisTwist)
                constraint.setLimit(axis, low, high);
            else
                constraint.setLimitReversed(axis, low, high);
            // Bullet keeps one bounce per axis, so a twist has to choose: its high limit's
            // restitution if the range reaches above 0, else the low one's. A range of -1 to -0.2
            // uses the low one.
            constraint.setBounce(axis, LimitOf(m_D6, axis, high > 0.0f).restitution);
        }
        else
        {
            // Lower above upper: free.
            constraint.setLimit(axis, 1.0f, -1.0f);
        }
    }
    ApplyDrives();
    UseFeedback();
}

// Maps a position drive to the axis spring and a velocity drive to its motor, and an axis may have
// both. Limits are left alone, so new targets can be applied without ApplySettings.
void BulletD6Joint::ApplyDrives()
{
    btGeneric6DofSpring2Constraint& constraint = Constraint6(*m_Constraint);
    const btVector3 angles = TargetAngles(m_D6.driveOrientation);
    for (int axis = 0; axis < 6; ++axis)
    {
        const JointDriveDesc& drive = DriveOf(m_D6, axis);
        // A locked axis gets neither spring nor motor, as they would only work against the lock.
        const bool driven = MotionOf(m_D6, axis) != kD6MotionLocked;
        const bool position = driven && (drive.driveType & kD6DrivePosition) != 0;
        const bool velocity = driven && (drive.driveType & kD6DriveVelocity) != 0;
        // Called with false as well, so a drive that was removed is switched off.
        constraint.enableSpring(axis, position);
        if (position)
        {
            constraint.setStiffness(axis, drive.spring);
            constraint.setDamping(axis, drive.damping);
            // The angles negated, as the limits are.
            constraint.setEquilibriumPoint(axis, axis < kAxisTwist ? m_D6.drivePosition[axis]
                                                                   : -angles[axis - kAxisTwist]);
        }
        constraint.enableMotor(axis, velocity);
        if (velocity)
        {
            const float target = axis < kAxisTwist ? m_D6.driveLinearVelocity[axis]
                                                   : m_D6.driveAngularVelocity[axis - kAxisTwist];
            // An angular motor turns side 1 relative to side 0: the opposite sign.
            constraint.setTargetVelocity(axis, axis < kAxisTwist ? target : -target);
            constraint.setMaxMotorForce(axis, drive.forceLimit);
        }
    }
}

// Has to run before each step, because the time step is part of both parameters.
void BulletD6Joint::BeforeStep(float timeStep)
{
    if (m_Constraint == nullptr || timeStep <= 0.0f)
        return;
    // A soft limit (spring > 0) is a spring and damper on the limit row: Bullet's ERP and CFM
    // of the step.
    for (int axis = 0; axis < 6; ++axis)
    {
        if (MotionOf(m_D6, axis) != kD6MotionLimited)
            continue;
        // Both ends share one row of parameters, so a twist takes its spring and damping from the
        // low limit.
        const SoftJointLimitDesc& limit = LimitOf(m_D6, axis, false);
        if (limit.spring <= 0.0f)
            continue;
        // A step of 0.02, spring 100 and damping 2 give hk = 2 and a denominator of 4, hence ERP
        // 0.5 and CFM 1 / (0.02 * 4) = 12.5. With step and spring above 0, the denominator is
        // positive for any damping that is not negative.
        const float hk = timeStep * limit.spring;
        const float denominator = hk + limit.damping;
        m_Constraint->setParam(BT_CONSTRAINT_STOP_ERP, hk / denominator, axis);
        m_Constraint->setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / (timeStep * denominator), axis);
    }
}

void BulletD6Joint::loadFromDesc(const D6JointDesc& desc)
{
    LoadChecked(m_D6, desc, "D6 joint descriptor is invalid.");
}

void BulletD6Joint::RefreshDrives()
{
    // Without a constraint the new target just stays in m_D6, where ApplyDrives will read it once
    // there is one.
    if (m_Constraint == nullptr)
        return;
    ApplyDrives();
    // Sleeping bodies would not follow the new target until something else woke them.
    Wake();
}

void BulletD6Joint::setDrivePosition(const Vector3f& position)
{
    // Stored before the refresh, which reads its targets from m_D6. The other drive setters keep
    // the same order.
    m_D6.drivePosition = position;
    RefreshDrives();
}

void BulletD6Joint::setDriveOrientation(const Quaternionf& orientation)
{
    m_D6.driveOrientation = orientation;
    RefreshDrives();
}

void BulletD6Joint::setDriveLinearVelocity(const Vector3f& velocity)
{
    m_D6.driveLinearVelocity = velocity;
    RefreshDrives();
}

void BulletD6Joint::setDriveAngularVelocity(const Vector3f& velocity)
{
    m_D6.driveAngularVelocity = velocity;
    RefreshDrives();
}
} // namespace PhysKit
