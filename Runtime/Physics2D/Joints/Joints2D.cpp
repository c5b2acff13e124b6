/*
 * Translates the stored settings of the distance, hinge, slider, spring and wheel joints into
 * Box2D definitions and carries later changes to the live joint. Values are clamped on load by
 * CheckConsistency and again in the setters, so CreateJoint can use the fields directly. A setter
 * edits the live joint where Box2D has a call for it and otherwise goes through RecreateJoint;
 * without a joint it just stores the value. Fields hold angles in degrees while Box2D works in
 * radians, so conversion happens at this boundary, in both directions. The hinge and slider also
 * carry a reference angle across a rebuild.
 */
#include "Runtime/Physics2D/Joints/Joints2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr float kJointDegToRad = 0.017453292f;
constexpr float kJointRadToDeg = 57.29578f;
constexpr float kJointValueLimit = 1000000.0f;
// Equal to Box2D's linear slop at its default scale, the shortest length its distance joint
// accepts.
constexpr float kMinimumDistance = 0.005f;

// Clamped into [low, high]; a value that is not a number becomes the nearest to zero.
float KeepJointValue(float value, float low, float high)
{
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would hand it back
    // unchanged. With a range starting at 0.005, NaN ends as 0.005; infinities end at the range's
    // bounds.
    if (std::isnan(value))
        value = 0.0f;
    return std::clamp(value, low, high);
}

float JointBodyAngle(b2Body* body)
{
    return body != nullptr ? body->GetAngle() : 0.0f;
}

// Box2D 2.4 clamps each of min and max against the other: the order makes any target stick.
void SetRigidLength(b2DistanceJoint& joint, float length)
{
    joint.SetLength(length);
    // Going from 5 to 2, this first call is held at 5 by the old minimum, the minimum then drops
    // to 2, and the last call brings the maximum to 2. Going from 2 to 5, this call opens the room
    // the minimum needs.
    joint.SetMaxLength(length);
    joint.SetMinLength(length);
    joint.SetMaxLength(length);
}

// What the hinge's revolute joint and the slider's prismatic joint have alike: the motor and
// limit switches, the motor's speed (converted like an angle) and the reference angle a
// rebuild that keeps the joint's state carries over.
template <class Joint> void EnableJointMotor(b2Joint* joint, bool use)
{
    // The cast is unchecked: the template argument must be the Box2D type that the component's own
    // CreateJoint makes.
    if (joint != nullptr)
        static_cast<Joint*>(joint)->EnableMotor(use);
}

template <class Joint> void EnableJointLimit(b2Joint* joint, bool use)
{
    if (joint != nullptr)
        static_cast<Joint*>(joint)->EnableLimit(use);
}

// The joint with its motor on at the motor's speed, for the caller to give its strength;
// null without a joint.
template <class Joint> Joint* StartJointMotor(b2Joint* joint, const JointMotor2D& motor)
{
    if (joint == nullptr)
        return nullptr;
    auto* typed = static_cast<Joint*>(joint);
    typed->EnableMotor(true);
    typed->SetMotorSpeed(motor.m_MotorSpeed * kJointDegToRad);
    // Strength is left out because its setter differs: SetMaxMotorTorque on a revolute joint,
    // SetMaxMotorForce on a prismatic one.
    return typed;
}

// The joint with its limit on, for the caller to set its range; null without a joint.
template <class Joint> Joint* StartJointLimit(b2Joint* joint)
{
    if (joint == nullptr)
        return nullptr;
    auto* typed = static_cast<Joint*>(joint);
    typed->EnableLimit(true);
    return typed;
}

template <class Joint> void SaveReferenceAngle(b2Joint* joint, bool keepState, float& saved, bool& keep)
{
    // Rewritten on each destroy, so a saved angle serves the creation that directly follows. A
    // second destroy, with no joint left, clears the flag again, and so does keepState false.
    keep = keepState && joint != nullptr;
    if (keep)
        saved = static_cast<Joint*>(joint)->GetReferenceAngle();
}
} // namespace

JointMotor2D ClampMotor2D(const JointMotor2D& motor)
{
    JointMotor2D kept;
    kept.m_MotorSpeed = KeepJointValue(motor.m_MotorSpeed, -kJointValueLimit, kJointValueLimit);
    // A strength has no direction, so negatives become 0; the sign of the speed gives the
    // direction.
    kept.m_MaximumMotorForce = KeepJointValue(motor.m_MaximumMotorForce, 0.0f, kJointValueLimit);
    return kept;
}

JointAngleLimits2D ClampAngleLimits2D(const JointAngleLimits2D& limits)
{
    JointAngleLimits2D kept;
    // The two angles are not put in order here. The hinge sorts them when it hands them to Box2D,
    // and the stored pair stays as given.
    kept.m_LowerAngle = KeepJointValue(limits.m_LowerAngle, -kJointValueLimit, kJointValueLimit);
    kept.m_UpperAngle = KeepJointValue(limits.m_UpperAngle, -kJointValueLimit, kJointValueLimit);
    return kept;
}

JointTranslationLimits2D ClampTranslationLimits2D(const JointTranslationLimits2D& limits)
{
    JointTranslationLimits2D kept;
    kept.m_LowerTranslation = KeepJointValue(limits.m_LowerTranslation, -kJointValueLimit, kJointValueLimit);
    // Box2D asserts that lower does not exceed upper, so the upper bound is raised if needed:
    // lower 3 with upper 1 becomes 3 and 3.
    kept.m_UpperTranslation =
        std::max(KeepJointValue(limits.m_UpperTranslation, -kJointValueLimit, kJointValueLimit),
                 kept.m_LowerTranslation);
    return kept;
}

JointSuspension2D ClampSuspension2D(const JointSuspension2D& suspension)
{
    JointSuspension2D kept;
    // 0 lets the spring oscillate undamped and 1 is critical damping.
    kept.m_DampingRatio = KeepJointValue(suspension.m_DampingRatio, 0.0f, 1.0f);
    kept.m_Frequency = KeepJointValue(suspension.m_Frequency, 0.0f, kJointValueLimit);
    kept.m_Angle = KeepJointValue(suspension.m_Angle, -kJointValueLimit, kJointValueLimit);
    return kept;
}

int32_t ComputeLimitState2D(bool enabled, float value, float lower, float upper, float slop)
{
    if (!enabled)
        return kJointLimitInactive;
    // Tested before the bounds, since a value on a nearly closed range would otherwise be reported
    // as at the lower one. With a slop of 0.005, a range narrower than 0.01 counts as equal.
    if (std::fabs(upper - lower) < 2.0f * slop)
        return kJointLimitEqual;
    // Both bounds are inclusive: in the range 0 to 2, a value of 2 is at the upper limit and 1 is
    // inactive.
    if (value <= lower)
        return kJointLimitAtLower;
    if (value >= upper)
        return kJointLimitAtUpper;
    return kJointLimitInactive;
}

// Distance -----------------------------------------------------------------------------------

IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

template <class TransferFunction> void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    TRANSFER(m_Distance);
    TRANSFER(m_MaxDistanceOnly);
    transfer.Align();
}

void DistanceJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    // NaN or anything below 0.005 in loaded data becomes 0.005.
    m_Distance = KeepJointValue(m_Distance, kMinimumDistance, kJointValueLimit);
}

void DistanceJoint2D::CreateJoint()
{
    if (!IsCreatable() || !IsConnectedBodyReady())
        return;
    b2DistanceJointDef def;
    def.localAnchorA = GetLocalAnchorA();
    def.localAnchorB = GetLocalAnchorB();
    def.length = m_Distance;
    // With a distance of 3, maximum-only allows any length from 0 to 3, like a rope; otherwise
    // both ends are 3, like a rod.
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    def.maxLength = m_Distance;
    // No stiffness means no spring pull: the length range alone constrains the bodies.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    CreateWorldJoint(def);
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = KeepJointValue(distance, kMinimumDistance, kJointValueLimit);
    if (m_Joint == nullptr)
        return;
    auto* joint = static_cast<b2DistanceJoint*>(m_Joint);
    if (m_MaxDistanceOnly)
    {
        // One call is enough here, because the minimum was created at the bottom of the range and
        // cannot hold the new maximum up.
        joint->SetMaxLength(m_Distance);
        joint->SetLength(m_Distance);
    }
    else
        SetRigidLength(*joint, m_Distance);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly)
{
    if (m_MaxDistanceOnly == maxOnly)
        return;
    m_MaxDistanceOnly = maxOnly;
    // The switch changes the minimum length, which is set by building the joint anew.
    if (m_Joint != nullptr)
        RecreateJoint();
}

// Hinge --------------------------------------------------------------------------------------

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

template <class TransferFunction> void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    TRANSFER(m_UseMotor);
    transfer.Align();
    TRANSFER(m_Motor);
    TRANSFER(m_UseLimits);
    transfer.Align();
    TRANSFER(m_AngleLimits);
}

void HingeJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void HingeJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Motor = ClampMotor2D(m_Motor);
    m_AngleLimits = ClampAngleLimits2D(m_AngleLimits);
}

void HingeJoint2D::CreateJoint()
{
    if (!IsCreatable() || !IsConnectedBodyReady())
        return;
    // Both bodies are fetched before the definition is filled, because the reference angle depends
    // on their current rotations.
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2RevoluteJointDef def;
    def.localAnchorA = GetLocalAnchorA();
    def.localAnchorB = GetLocalAnchorB();
    // The reference is the relative rotation that counts as joint angle 0. If a hinge turned by 30
    // degrees were measured again on a rebuild, its angle would jump to 0 and its limits would
    // shift by 30 degrees; the saved value prevents that.
    def.referenceAngle =
        m_KeepReferenceAngle ? m_SavedReferenceAngle : JointBodyAngle(bodyB) - JointBodyAngle(bodyA);
    def.enableLimit = m_UseLimits;
    const float lower = m_AngleLimits.m_LowerAngle * kJointDegToRad;
    const float upper = m_AngleLimits.m_UpperAngle * kJointDegToRad;
    // Sorted because the stored angles may be reversed: 30 and -10 degrees become -0.1745 and
    // 0.5236 radians.
    def.lowerAngle = std::min(lower, upper);
    def.upperAngle = std::max(lower, upper);
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kJointDegToRad;
    // The same field serves as a torque here and as a force on the slider.
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateWorldJoint(def, bodyA, bodyB);
}

void HingeJoint2D::DestroyJoint(bool keepState)
{
    // Must precede the base call, which destroys the joint the angle is read from.
    SaveReferenceAngle<b2RevoluteJoint>(m_Joint, keepState, m_SavedReferenceAngle, m_KeepReferenceAngle);
    AnchoredJoint2D::DestroyJoint(keepState);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    // Speed and strength need no update: the joint received them when it was created or in
    // SetMotor, even while the motor was off.
    EnableJointMotor<b2RevoluteJoint>(m_Joint, use);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableJointLimit<b2RevoluteJoint>(m_Joint, use);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampMotor2D(motor);
    // Setting a motor also switches it on; a caller that wants it off has to call
    // SetUseMotor(false) afterwards.
    m_UseMotor = true;
    if (auto* joint = StartJointMotor<b2RevoluteJoint>(m_Joint, m_Motor))
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits = ClampAngleLimits2D(limits);
    // Giving limits turns them on as well, whether or not a joint is live.
    m_UseLimits = true;
    if (auto* joint = StartJointLimit<b2RevoluteJoint>(m_Joint))
    {
        const float lower = m_AngleLimits.m_LowerAngle * kJointDegToRad;
        const float upper = m_AngleLimits.m_UpperAngle * kJointDegToRad;
        // Sorted as in CreateJoint, since Box2D asserts the order here too.
        joint->SetLimits(std::min(lower, upper), std::max(lower, upper));
    }
}

int32_t HingeJoint2D::GetLimitState() const
{
    if (m_Joint == nullptr)
        return kJointLimitInactive;
    const auto* joint = static_cast<const b2RevoluteJoint*>(m_Joint);
    // Compared in radians. Box2D's angular slop is 2 degrees, so limits less than 4 degrees apart
    // count as equal.
    return ComputeLimitState2D(joint->IsLimitEnabled(), joint->GetJointAngle(), joint->GetLowerLimit(),
                               joint->GetUpperLimit(), b2_angularSlop);
}

float HingeJoint2D::GetReferenceAngle() const
{
    return m_Joint != nullptr
               ? static_cast<const b2RevoluteJoint*>(m_Joint)->GetReferenceAngle() * kJointRadToDeg
               : 0.0f;
}

float HingeJoint2D::GetJointAngle() const
{
    return m_Joint != nullptr ? static_cast<const b2RevoluteJoint*>(m_Joint)->GetJointAngle() * kJointRadToDeg
                              : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const
{
    return m_Joint != nullptr ? static_cast<const b2RevoluteJoint*>(m_Joint)->GetJointSpeed() * kJointRadToDeg
                              : 0.0f;
}

float HingeJoint2D::GetMotorTorque(float timeStep) const
{
    if (m_Joint == nullptr || !IsUsableStep(timeStep))
        return 0.0f;
    // Box2D wants the inverse of the step; IsUsableStep has already ruled out zero, negative and
    // NaN steps.
    return static_cast<const b2RevoluteJoint*>(m_Joint)->GetMotorTorque(1.0f / timeStep);
}

// Slider -------------------------------------------------------------------------------------

IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

template <class TransferFunction> void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    AnchoredJoint2D::Transfer(transfer);
    TRANSFER(m_Angle);
    TRANSFER(m_UseMotor);
    transfer.Align();
    TRANSFER(m_Motor);
    TRANSFER(m_UseLimits);
    transfer.Align();
    TRANSFER(m_TranslationLimits);
}

void SliderJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Angle = 0.0f;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void SliderJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Angle = KeepJointValue(m_Angle, -kJointValueLimit, kJointValueLimit);
    m_Motor = ClampMotor2D(m_Motor);
    // Also puts loaded limits in order, which CreateJoint relies on because it passes them on
    // unsorted.
    m_TranslationLimits = ClampTranslationLimits2D(m_TranslationLimits);
}

void SliderJoint2D::CreateJoint()
{
    if (!IsCreatable() || !IsConnectedBodyReady())
        return;
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2PrismaticJointDef def;
    def.localAnchorA = GetLocalAnchorA();
    def.localAnchorB = GetLocalAnchorB();
    const float angle = m_Angle * kJointDegToRad;
    // A unit vector in body A's frame: 0 degrees slides along its x axis, 90 degrees along its y
    // axis.
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    // A prismatic joint holds the relative rotation at this angle. Keeping it over a rebuild stops
    // a small rotation error at that moment from becoming the new rest pose.
    def.referenceAngle =
        m_KeepReferenceAngle ? m_SavedReferenceAngle : JointBodyAngle(bodyB) - JointBodyAngle(bodyA);
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    def.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    // The motor speed is converted like an angle, and read back the same way.
    def.motorSpeed = m_Motor.m_MotorSpeed * kJointDegToRad;
    CreateWorldJoint(def, bodyA, bodyB);
}

void SliderJoint2D::DestroyJoint(bool keepState)
{
    // Saved while the joint still exists, as for the hinge.
    SaveReferenceAngle<b2PrismaticJoint>(m_Joint, keepState, m_SavedReferenceAngle, m_KeepReferenceAngle);
    AnchoredJoint2D::DestroyJoint(keepState);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = KeepJointValue(degrees, -kJointValueLimit, kJointValueLimit);
    if (m_Joint != nullptr)
        RecreateJoint();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableJointMotor<b2PrismaticJoint>(m_Joint, use);
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableJointLimit<b2PrismaticJoint>(m_Joint, use);
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampMotor2D(motor);
    m_UseMotor = true;
    if (auto* joint = StartJointMotor<b2PrismaticJoint>(m_Joint, m_Motor))
        joint->SetMaxMotorForce(m_Motor.m_MaximumMotorForce);
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits = ClampTranslationLimits2D(limits);
    m_UseLimits = true;
    if (auto* joint = StartJointLimit<b2PrismaticJoint>(m_Joint))
        joint->SetLimits(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
}

int32_t SliderJoint2D::GetLimitState() const
{
    if (m_Joint == nullptr)
        return kJointLimitInactive;
    const auto* joint = static_cast<const b2PrismaticJoint*>(m_Joint);
    // Translation is a length, so the linear slop applies: limits less than 0.01 apart count as
    // equal at Box2D's default scale.
    return ComputeLimitState2D(joint->IsLimitEnabled(), joint->GetJointTranslation(), joint->GetLowerLimit(),
                               joint->GetUpperLimit(), b2_linearSlop);
}

float SliderJoint2D::GetReferenceAngle() const
{
    return m_Joint != nullptr
               ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetReferenceAngle() * kJointRadToDeg
               : 0.0f;
}

float SliderJoint2D::GetJointTranslation() const
{
    // A length, so it is returned without the angle conversion that GetJointSpeed applies.
    return m_Joint != nullptr ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::GetJointSpeed() const
{
    // Undoes the factor used for the motor speed: a setting of 90 drives the joint at about 1.571
    // units per second, which reads back as 90.
    return m_Joint != nullptr
               ? static_cast<const b2PrismaticJoint*>(m_Joint)->GetJointSpeed() * kJointRadToDeg
               : 0.0f;
}

float SliderJoint2D::GetMotorForce(float timeStep) const
{
    if (m_Joint == nullptr || !IsUsableStep(timeStep))
        return 0.0f;
    return static_cast<const b2PrismaticJoint*>(m_Joint)->GetMotorForce(1.0f / timeStep);
}

// Spring -------------------------------------------------------------------------------------

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

template <class TransferFunction> void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    TRANSFER(m_Distance);
    TRANSFER(m_DampingRatio);
    TRANSFER(m_Frequency);
}

void SpringJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    // The same ranges as in the setters, so a loaded spring and an edited one obey one set of
    // rules.
    m_Distance = KeepJointValue(m_Distance, kMinimumDistance, kJointValueLimit);
    m_DampingRatio = KeepJointValue(m_DampingRatio, 0.0f, 1.0f);
    m_Frequency = KeepJointValue(m_Frequency, 0.0f, kJointValueLimit);
}

void SpringJoint2D::CreateJoint()
{
    if (!IsCreatable() || !IsConnectedBodyReady())
        return;
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2DistanceJointDef def;
    def.localAnchorA = GetLocalAnchorA();
    def.localAnchorB = GetLocalAnchorB();
    def.length = m_Distance;
    // Frequency 0 does not mean a limp spring: it selects the rigid form, with both lengths fixed
    // at m_Distance.
    if (m_Frequency > 0.0f)
    {
        def.minLength = 0.0f;
        // The length is left open, so the spring force alone pulls the bodies back towards
        // m_Distance.
        def.maxLength = FLT_MAX;
        // The result depends on the masses, hence the early body lookup. Two bodies of mass 2 act
        // as a reduced mass of 1; at frequency 1 and damping ratio 0.5 the stiffness is about 39.5
        // and the damping about 6.28. If one body has no mass, the other's is used alone.
        b2LinearStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, bodyA, bodyB);
    }
    else
    {
        def.minLength = m_Distance;
        def.maxLength = m_Distance;
        def.stiffness = 0.0f;
        def.damping = 0.0f;
    }
    CreateWorldJoint(def, bodyA, bodyB);
}

// Applies to a live joint the same two cases as CreateJoint, so the setters need no rebuild. A
// change to one of these methods has to be made in the other as well.
void SpringJoint2D::ApplySpring()
{
    if (m_Joint == nullptr)
        return;
    auto* joint = static_cast<b2DistanceJoint*>(m_Joint);
    if (m_Frequency > 0.0f)
    {
        joint->SetLength(m_Distance);
        // A joint that was rigid has equal minimum and maximum lengths; unless both are opened
        // again it would stay rigid whatever its stiffness.
        joint->SetMaxLength(FLT_MAX);
        joint->SetMinLength(0.0f);
        float stiffness = 0.0f;
        float damping = 0.0f;
        b2LinearStiffness(stiffness, damping, m_Frequency, m_DampingRatio, joint->GetBodyA(),
                          joint->GetBodyB());
        joint->SetStiffness(stiffness);
        joint->SetDamping(damping);
    }
    else
    {
        SetRigidLength(*joint, m_Distance);
        // Clears what an earlier positive frequency left on the joint.
        joint->SetStiffness(0.0f);
        joint->SetDamping(0.0f);
    }
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = KeepJointValue(distance, kMinimumDistance, kJointValueLimit);
    ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = KeepJointValue(ratio, 0.0f, 1.0f);
    ApplySpring();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = KeepJointValue(frequency, 0.0f, kJointValueLimit);
    // Crossing zero in either direction switches the live joint between soft and rigid.
    ApplySpring();
}

// Wheel --------------------------------------------------------------------------------------

IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

template <class TransferFunction> void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    TRANSFER(m_Suspension);
    TRANSFER(m_UseMotor);
    transfer.Align();
    TRANSFER(m_Motor);
}

void WheelJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Suspension = JointSuspension2D();
    m_Motor = JointMotor2D();
    m_UseMotor = false;
}

void WheelJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    // Runs on load, so the stiffness computed in CreateJoint starts from a frequency and damping
    // ratio that are not negative.
    m_Suspension = ClampSuspension2D(m_Suspension);
    m_Motor = ClampMotor2D(m_Motor);
}

void WheelJoint2D::CreateJoint()
{
    // A wheel never attaches to the ground body.
    if (!IsCreatable() || GetConnectedBody() == nullptr || !IsConnectedBodyReady())
        return;
    // A connected body is certain by now. The check above asks for it separately because
    // IsConnectedBodyReady also accepts a joint with none set.
    b2Body* bodyA = GetBodyA();
    b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    b2WheelJointDef def;
    def.localAnchorA = GetLocalAnchorA();
    def.localAnchorB = GetLocalAnchorB();
    // Degrees to radians written out: 90 / 360 * 2 * pi is about 1.571, which makes the suspension
    // axis point along body A's y axis.
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    // At frequency 0 both results are 0 and the wheel slides freely along the axis, unlike the
    // spring joint, which becomes rigid.
    b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio,
                      bodyA, bodyB);
    // Travel along the axis has no stops; the suspension spring is what holds the wheel in place.
    def.enableLimit = false;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kJointDegToRad;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateWorldJoint(def, bodyA, bodyB);
}

// Stiffness is proportional to the reduced mass: if that doubles, the old value would give a lower
// frequency than the one set. It is recomputed on the live joint, which leaves the motor and the
// joint's current state in place.
void WheelJoint2D::OnBodyMassChanged()
{
    if (m_Joint == nullptr)
        return;
    auto* joint = static_cast<b2WheelJoint*>(m_Joint);
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio,
                      joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    // Kept within the load ranges: a negative stiffness or a NaN would reach the solver.
    m_Suspension = ClampSuspension2D(suspension);
    if (m_Joint != nullptr)
        RecreateJoint();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    if (m_Joint != nullptr)
        static_cast<b2WheelJoint*>(m_Joint)->EnableMotor(use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampMotor2D(motor);
    // Turns the motor on even without a joint, so the next CreateJoint starts with it running.
    m_UseMotor = true;
    if (m_Joint == nullptr)
        return;
    auto* joint = static_cast<b2WheelJoint*>(m_Joint);
    joint->EnableMotor(true);
    joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kJointDegToRad);
    joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
}

float WheelJoint2D::GetJointTranslation() const
{
    return m_Joint != nullptr ? static_cast<const b2WheelJoint*>(m_Joint)->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::GetJointSpeed() const
{
    // This is the wheel's spin, not its travel along the suspension, in degrees per second like
    // the motor speed setting.
    return m_Joint != nullptr
               ? static_cast<const b2WheelJoint*>(m_Joint)->GetJointAngularSpeed() * kJointRadToDeg
               : 0.0f;
}

float WheelJoint2D::GetMotorTorque(float timeStep) const
{
    if (m_Joint == nullptr || !IsUsableStep(timeStep))
        return 0.0f;
    // Reads the motor's share alone; the reaction of the joint as a whole comes from
    // GetReactionTorque.
    return static_cast<const b2WheelJoint*>(m_Joint)->GetMotorTorque(1.0f / timeStep);
}
