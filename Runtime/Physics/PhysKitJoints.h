#pragma once

// The physics kit's joints: the descriptors of its three joint kinds (revolute, distance,
// six-degree), their live objects and the common validity test. Part of PhysKit.h, which
// includes it; nothing else should.
//
// A joint links two actors through one frame on each (anchor, axis and normal in the actor's
// own space; for a missing actor, the world). The kit breaks a joint whose constraint force
// or torque exceeds its limits after a step: the joint stops acting, its state becomes
// kJointBroken and the scene's UserNotify hears of it.

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace PhysKit
{
class Actor;
class RevoluteJoint;
class DistanceJoint;
class D6Joint;

// The largest float: the kit's "no limit".
inline constexpr float kMaxReal = 3.4028235e38f;

enum JointType : int32_t
{
    kJointRevolute = 0,
    kJointDistance = 1,
    kJointD6 = 2,
};

enum JointState : int32_t
{
    // Made but not acting (an actor of it was released).
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2,
};

// Joint flag bits.
enum JointFlag : uint32_t
{
    // The two actors' shapes collide with each other.
    kJointCollisionEnabled = 1,
    // Drawn by the kit's debug view; on in a new descriptor.
    kJointVisualization = 2,
};

// What all three descriptors share. Side 0 and side 1: a null actor is the world, and its
// frame is then in world space.
struct JointDesc
{
    Actor* actor[2] = {nullptr, nullptr};
    Vector3f localNormal[2] = {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)};
    Vector3f localAxis[2] = {Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    Vector3f localAnchor[2] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    float maxForce = kMaxReal;
    float maxTorque = kMaxReal;
    // The engine's object behind the joint; the kit never reads it.
    void* userData = nullptr;
    uint32_t jointFlags = kJointVisualization;

    JointType getType() const { return m_Type; }
    // The kit's test: finite frames with non-zero axes and normals, two different actors, at
    // least one of them dynamic.
    bool isValid() const;

protected:
    explicit JointDesc(JointType type) : m_Type(type) {}

private:
    JointType m_Type;
};

// One end of an angle range: the angle (radians), its bounce (0..1) and hardness (0..1).
struct JointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};

struct JointLimitPairDesc
{
    JointLimitDesc low;
    JointLimitDesc high;
};

// Drives the joint's relative speed (radians per second) with at most maxForce; with freeSpin
// it drives but never brakes.
struct MotorDesc
{
    float velTarget = kMaxReal;
    float maxForce = 0.0f;
    bool freeSpin = false;
};

struct SpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    // The angle (revolute) or distance (distance joint) the spring pulls towards.
    float targetValue = 0.0f;
};

enum RevoluteJointFlag : uint32_t
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4,
};

// One rotation about the axis; the angle is side 0's rotation about it relative to side 1.
struct RevoluteJointDesc : JointDesc
{
    RevoluteJointDesc() : JointDesc(kJointRevolute) {}
    JointLimitPairDesc limit;
    MotorDesc motor;
    SpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
    bool isValid() const;
};

enum DistanceJointFlag : uint32_t
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4,
};

// Keeps the distance between the two anchors in [minDistance, maxDistance]; the spring pulls
// it towards its target value within that range.
struct DistanceJointDesc : JointDesc
{
    DistanceJointDesc() : JointDesc(kJointDistance) {}
    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    SpringDesc spring;
    uint32_t flags = 0;
    // Also: distances and spring constants at least 0, the minimum not above the maximum
    // when both are on.
    bool isValid() const;
};

enum D6Motion : int32_t
{
    kD6MotionLocked = 0,
    kD6MotionLimited = 1,
    kD6MotionFree = 2,
};

// A limit that may give: its value (a distance, or radians), its bounce (0..1), and a spring
// and damping that make it soft (0 for a hard limit).
struct SoftJointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct SoftJointLimitPairDesc
{
    SoftJointLimitDesc low;
    SoftJointLimitDesc high;
};

// Drive type bits.
enum D6JointDriveType : uint32_t
{
    kD6DrivePosition = 1,
    kD6DriveVelocity = 2,
};

// A drive of one motion: a spring and damping towards the target position (position
// drive) and a motor towards the target velocity (velocity drive), at most forceLimit.
struct JointDriveDesc
{
    uint32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = kMaxReal;
};

enum D6JointFlag : uint32_t
{
    // The slerp drive turns all three rotations; otherwise the twist and swing drives do.
    kD6SlerpDrive = 1,
};

// Six motions of side 0 relative to side 1 in the joint frame (x along the axis, y along the
// normal): three translations, twist about the axis, swings about the other two. A limited
// translation stays within +-linearLimit along its axis; the twist within the twist pair,
// each swing within +-its limit (each rotation limited on its own, not a cone). Projection is
// stored and handed back only.
struct D6JointDesc : JointDesc
{
    D6JointDesc() : JointDesc(kJointD6) {}
    D6Motion xMotion = kD6MotionFree;
    D6Motion yMotion = kD6MotionFree;
    D6Motion zMotion = kD6MotionFree;
    D6Motion swing1Motion = kD6MotionFree;
    D6Motion swing2Motion = kD6MotionFree;
    D6Motion twistMotion = kD6MotionFree;
    SoftJointLimitDesc linearLimit;
    SoftJointLimitDesc swing1Limit;
    SoftJointLimitDesc swing2Limit;
    SoftJointLimitPairDesc twistLimit;
    JointDriveDesc xDrive;
    JointDriveDesc yDrive;
    JointDriveDesc zDrive;
    JointDriveDesc swingDrive;
    JointDriveDesc twistDrive;
    JointDriveDesc slerpDrive;
    // The targets, in side 1's joint frame.
    Vector3f drivePosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf driveOrientation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f driveLinearVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f driveAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
};

class Joint
{
public:
    virtual JointType getType() const = 0;
    virtual JointState getState() const = 0;
    // The engine's object behind the joint (its joint component); null when it has none.
    virtual void* getUserData() const = 0;
    // The force and torque above which the joint breaks.
    virtual void setBreakable(float maxForce, float maxTorque) = 0;
    // The typed joint, or null for another kind.
    virtual RevoluteJoint* isRevoluteJoint() { return nullptr; }
    virtual DistanceJoint* isDistanceJoint() { return nullptr; }
    virtual D6Joint* isD6Joint() { return nullptr; }

protected:
    ~Joint() = default;
};

// A descriptor the kit refuses (isValid) leaves the joint as it was and goes to the SDK's
// output stream.
class RevoluteJoint : public Joint
{
public:
    RevoluteJoint* isRevoluteJoint() override { return this; }
    virtual void loadFromDesc(const RevoluteJointDesc& desc) = 0;
    virtual void saveToDesc(RevoluteJointDesc& desc) const = 0;
    virtual void setLimits(const JointLimitPairDesc& limits) = 0;
    virtual void setMotor(const MotorDesc& motor) = 0;
    virtual void setSpring(const SpringDesc& spring) = 0;
    virtual uint32_t getFlags() const = 0;
    virtual void setFlags(uint32_t flags) = 0;
    // Radians and radians per second.
    virtual float getAngle() const = 0;
    virtual float getVelocity() const = 0;

protected:
    ~RevoluteJoint() = default;
};

class DistanceJoint : public Joint
{
public:
    DistanceJoint* isDistanceJoint() override { return this; }
    virtual void loadFromDesc(const DistanceJointDesc& desc) = 0;
    virtual void saveToDesc(DistanceJointDesc& desc) const = 0;

protected:
    ~DistanceJoint() = default;
};

class D6Joint : public Joint
{
public:
    D6Joint* isD6Joint() override { return this; }
    virtual void loadFromDesc(const D6JointDesc& desc) = 0;
    virtual void saveToDesc(D6JointDesc& desc) const = 0;
    // The drive targets alone (in side 1's joint frame).
    virtual void setDrivePosition(const Vector3f& position) = 0;
    virtual void setDriveOrientation(const Quaternionf& orientation) = 0;
    virtual void setDriveLinearVelocity(const Vector3f& velocity) = 0;
    virtual void setDriveAngularVelocity(const Vector3f& velocity) = 0;

protected:
    ~D6Joint() = default;
};
} // namespace PhysKit
