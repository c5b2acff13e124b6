// VexelEngine.Joint, HingeJoint, SpringJoint, CharacterJoint and ConfigurableJoint, and the
// checked layouts of the joint value types. `this` is converted first everywhere (a dead or
// null joint raises before anything changes); values reach the components unchecked.

#include <cstddef>

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/Joints/CharacterJoint.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Joints/SpringJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Connects the managed joint classes to their native components. Each row of kJointCalls pairs a
// managed method name with a native function: most come from ScriptingGetter or ScriptingSetter,
// built from a converter and a member pointer, and the rest are written out where an enum
// argument, an object reference or a bool needs extra work. A call runs through one of the
// converters below, which raises on failure, and then into the component's accessor. Struct values
// cross by pointer, so the value layouts at the end tie native offsets to managed field names.
// AddJointInternalCalls registers both tables.
constexpr auto kJointOf = &ScriptingObjectToNativeOrRaise<Joint>;
constexpr auto kHingeOf = &ScriptingObjectToNativeOrRaise<HingeJoint>;
constexpr auto kSpringOf = &ScriptingObjectToNativeOrRaise<SpringJoint>;
constexpr auto kCharacterOf = &ScriptingObjectToNativeOrRaise<CharacterJoint>;
constexpr auto kConfigurableOf = &ScriptingObjectToNativeOrRaise<ConfigurableJoint>;

// Looks the body up by instance ID with a class test, so the wrapper is asked for on a tested
// Rigidbody and not on whatever the joint's reference was last resolved to.
ScriptingObjectPtr ConnectedBody(ScriptingObjectPtr self)
{
    const Joint& joint = *kJointOf(self);
    return Scripting::GetManagedWrapper(
        scripting_detail::DereferenceWithClassTest<Rigidbody>(joint.GetConnectedBody().GetInstanceID()));
}

// A destroyed body keeps its instance ID: the joint then acts as unconnected.
void SetConnectedBody(ScriptingObjectPtr self, ScriptingObjectPtr body)
{
    Joint& joint = *kJointOf(self);
    // Takes only the ID from the body, without the raising conversion that `self` gets. The joint
    // thus stores a reference by ID, not a pointer that could dangle.
    joint.SetConnectedBody(PPtr<Rigidbody>(ScriptingObjectGetInstanceID(body)));
}

// The managed bool is one byte of the slot; the other three may hold anything.
void SetHingeMotor(ScriptingObjectPtr self, const JointMotor* motor)
{
    HingeJoint& hinge = *kHingeOf(self);
    // The script's struct is const and belongs to the caller, so the flag is cleaned in a copy.
    // Velocity and force pass through unchanged.
    JointMotor copy = *motor;
    // The mask keeps the byte that holds the bool on a little-endian target. A slot of 0xCDCDCD00
    // gives 0 and 0xCDCDCD01 gives 1; without the mask the first would also count as true.
    copy.freeSpin = (static_cast<uint32_t>(copy.freeSpin) & 0xFFu) != 0 ? 1 : 0;
    hinge.SetMotor(copy);
}

// The axis is a template argument, not a parameter, so each instantiation is a plain function with
// exactly the managed signature and its address can go straight into the table.
template <ConfigurableJoint::Motion M> int32_t GetMotion(ScriptingObjectPtr self)
{
    return kConfigurableOf(self)->GetMotion(M);
}
template <ConfigurableJoint::Motion M> void SetMotion(ScriptingObjectPtr self, int32_t value)
{
    kConfigurableOf(self)->SetMotion(M, value);
}
// The struct comes back through a pointer. If the conversion of `self` raises, the assignment is
// never reached and *result keeps its old contents.
template <ConfigurableJoint::Limit L> void GetLimit(ScriptingObjectPtr self, SoftJointLimit* result)
{
    *result = kConfigurableOf(self)->GetLimit(L);
}
// Copies the whole struct out of managed memory, which is only right while SoftJointLimit matches
// the managed type; kSoftJointLimitFields records that match.
template <ConfigurableJoint::Limit L> void SetLimit(ScriptingObjectPtr self, const SoftJointLimit* value)
{
    kConfigurableOf(self)->SetLimit(L, *value);
}
// Follows the same pattern as the limits, with the drive picked at compile time; kJointDriveFields
// describes the struct copied here and in SetDrive.
template <ConfigurableJoint::Drive D> void GetDrive(ScriptingObjectPtr self, JointDrive* result)
{
    *result = kConfigurableOf(self)->GetDrive(D);
}
template <ConfigurableJoint::Drive D> void SetDrive(ScriptingObjectPtr self, const JointDrive* value)
{
    kConfigurableOf(self)->SetDrive(D, *value);
}

// These five must stay above kJointCalls. Namespace-scope objects in one source file that need
// run-time initialisation are set up in order of definition, and the table's initialiser calls
// Call on them.
const ScriptingClassCalls kJoint("VexelEngine.Joint");
const ScriptingClassCalls kHinge("VexelEngine.HingeJoint");
const ScriptingClassCalls kSpring("VexelEngine.SpringJoint");
const ScriptingClassCalls kCharacter("VexelEngine.CharacterJoint");
const ScriptingClassCalls kConfigurable("VexelEngine.ConfigurableJoint");

// Expands to two rows with a comma between them and none after, so each use adds its own. The name
// must be a string literal, since it is joined to the prefix by literal concatenation:
// "breakForce" gives "get_breakForce" and "set_breakForce".
#define JOINT_PROPERTY(table, of, type, name, getter, setter)                                                \
    table.Call("get_" name, ScriptingGetter<of, &type::getter>),                                             \
        table.Call("set_" name, ScriptingSetter<of, &type::setter>)
// The same pair under the INTERNAL_ prefix, used for struct-valued properties such as "axis",
// which gives "INTERNAL_get_axis" and "INTERNAL_set_axis". Choosing the wrong one of the two
// macros registers a name the managed class does not declare.
#define JOINT_VALUE_PROPERTY(table, of, type, name, getter, setter)                                          \
    table.Call("INTERNAL_get_" name, ScriptingGetter<of, &type::getter>),                                    \
        table.Call("INTERNAL_set_" name, ScriptingSetter<of, &type::setter>)
// Motions travel as int32_t by value, so they take the unprefixed names. The second argument is a
// bare enumerator, because the macro puts ConfigurableJoint:: in front of it.
#define CONFIGURABLE_MOTION(name, motion)                                                                    \
    kConfigurable.Call("get_" name, &GetMotion<ConfigurableJoint::motion>),                                  \
        kConfigurable.Call("set_" name, &SetMotion<ConfigurableJoint::motion>)
// Limits are structs passed by pointer, hence the INTERNAL_ names, unlike the motions.
#define CONFIGURABLE_LIMIT(name, limit)                                                                      \
    kConfigurable.Call("INTERNAL_get_" name, &GetLimit<ConfigurableJoint::limit>),                           \
        kConfigurable.Call("INTERNAL_set_" name, &SetLimit<ConfigurableJoint::limit>)
#define CONFIGURABLE_DRIVE(name, drive)                                                                      \
    kConfigurable.Call("INTERNAL_get_" name, &GetDrive<ConfigurableJoint::drive>),                           \
        kConfigurable.Call("INTERNAL_set_" name, &SetDrive<ConfigurableJoint::drive>)
// This macro and the next two fix the table, converter and class together, so a row cannot pair
// one joint's converter with another's member.
#define CONFIGURABLE_PROPERTY(name, getter, setter)                                                          \
    JOINT_PROPERTY(kConfigurable, kConfigurableOf, ConfigurableJoint, name, getter, setter)
#define CONFIGURABLE_VALUE_PROPERTY(name, getter, setter)                                                    \
    JOINT_VALUE_PROPERTY(kConfigurable, kConfigurableOf, ConfigurableJoint, name, getter, setter)
#define CHARACTER_VALUE_PROPERTY(name, getter, setter)                                                       \
    JOINT_VALUE_PROPERTY(kCharacter, kCharacterOf, CharacterJoint, name, getter, setter)

// Two hinge properties break the pairing: velocity and angle have getters only. The motor has a
// generated getter but a handwritten setter, as only the incoming bool needs cleaning.
// CharacterJoint and ConfigurableJoint both have targetRotation and targetAngularVelocity; the
// class name held by kCharacter or kConfigurable keeps those rows apart.
const ScriptingInternalCall kJointCalls[] = {
    kJoint.Call("get_connectedBody", &ConnectedBody),
    kJoint.Call("set_connectedBody", &SetConnectedBody),
    JOINT_VALUE_PROPERTY(kJoint, kJointOf, Joint, "axis", GetAxis, SetAxis),
    JOINT_VALUE_PROPERTY(kJoint, kJointOf, Joint, "anchor", GetAnchor, SetAnchor),
    JOINT_VALUE_PROPERTY(kJoint, kJointOf, Joint, "connectedAnchor", GetConnectedAnchor, SetConnectedAnchor),
    JOINT_PROPERTY(kJoint, kJointOf, Joint, "autoConfigureConnectedAnchor", GetAutoConfigureConnectedAnchor,
                   SetAutoConfigureConnectedAnchor),
    JOINT_PROPERTY(kJoint, kJointOf, Joint, "breakForce", GetBreakForce, SetBreakForce),
    JOINT_PROPERTY(kJoint, kJointOf, Joint, "breakTorque", GetBreakTorque, SetBreakTorque),
    JOINT_PROPERTY(kJoint, kJointOf, Joint, "enableCollision", GetEnableCollision, SetEnableCollision),

    kHinge.Call("INTERNAL_get_motor", ScriptingGetter<kHingeOf, &HingeJoint::GetMotor>),
    kHinge.Call("INTERNAL_set_motor", &SetHingeMotor),
    JOINT_VALUE_PROPERTY(kHinge, kHingeOf, HingeJoint, "limits", GetLimits, SetLimits),
    JOINT_VALUE_PROPERTY(kHinge, kHingeOf, HingeJoint, "spring", GetSpring, SetSpring),
    JOINT_PROPERTY(kHinge, kHingeOf, HingeJoint, "useMotor", GetUseMotor, SetUseMotor),
    JOINT_PROPERTY(kHinge, kHingeOf, HingeJoint, "useLimits", GetUseLimits, SetUseLimits),
    JOINT_PROPERTY(kHinge, kHingeOf, HingeJoint, "useSpring", GetUseSpring, SetUseSpring),
    kHinge.Call("get_velocity", ScriptingGetter<kHingeOf, &HingeJoint::GetVelocity>),
    kHinge.Call("get_angle", ScriptingGetter<kHingeOf, &HingeJoint::GetAngle>),

    JOINT_PROPERTY(kSpring, kSpringOf, SpringJoint, "spring", GetSpring, SetSpring),
    JOINT_PROPERTY(kSpring, kSpringOf, SpringJoint, "damper", GetDamper, SetDamper),
    JOINT_PROPERTY(kSpring, kSpringOf, SpringJoint, "minDistance", GetMinDistance, SetMinDistance),
    JOINT_PROPERTY(kSpring, kSpringOf, SpringJoint, "maxDistance", GetMaxDistance, SetMaxDistance),

    CHARACTER_VALUE_PROPERTY("swingAxis", GetSwingAxis, SetSwingAxis),
    CHARACTER_VALUE_PROPERTY("lowTwistLimit", GetLowTwistLimit, SetLowTwistLimit),
    CHARACTER_VALUE_PROPERTY("highTwistLimit", GetHighTwistLimit, SetHighTwistLimit),
    CHARACTER_VALUE_PROPERTY("swing1Limit", GetSwing1Limit, SetSwing1Limit),
    CHARACTER_VALUE_PROPERTY("swing2Limit", GetSwing2Limit, SetSwing2Limit),
    CHARACTER_VALUE_PROPERTY("targetRotation", GetTargetRotation, SetTargetRotation),
    CHARACTER_VALUE_PROPERTY("targetAngularVelocity", GetTargetAngularVelocity, SetTargetAngularVelocity),
    CHARACTER_VALUE_PROPERTY("rotationDrive", GetRotationDrive, SetRotationDrive),

    CONFIGURABLE_VALUE_PROPERTY("secondaryAxis", GetSecondaryAxis, SetSecondaryAxis),
    CONFIGURABLE_MOTION("xMotion", kMotionX),
    CONFIGURABLE_MOTION("yMotion", kMotionY),
    CONFIGURABLE_MOTION("zMotion", kMotionZ),
    CONFIGURABLE_MOTION("angularXMotion", kMotionAngularX),
    CONFIGURABLE_MOTION("angularYMotion", kMotionAngularY),
    CONFIGURABLE_MOTION("angularZMotion", kMotionAngularZ),
    CONFIGURABLE_LIMIT("linearLimit", kLinearLimit),
    CONFIGURABLE_LIMIT("lowAngularXLimit", kLowAngularXLimit),
    CONFIGURABLE_LIMIT("highAngularXLimit", kHighAngularXLimit),
    CONFIGURABLE_LIMIT("angularYLimit", kAngularYLimit),
    CONFIGURABLE_LIMIT("angularZLimit", kAngularZLimit),
    CONFIGURABLE_VALUE_PROPERTY("targetPosition", GetTargetPosition, SetTargetPosition),
    CONFIGURABLE_VALUE_PROPERTY("targetVelocity", GetTargetVelocity, SetTargetVelocity),
    CONFIGURABLE_DRIVE("xDrive", kXDrive),
    CONFIGURABLE_DRIVE("yDrive", kYDrive),
    CONFIGURABLE_DRIVE("zDrive", kZDrive),
    CONFIGURABLE_VALUE_PROPERTY("targetRotation", GetTargetRotation, SetTargetRotation),
    CONFIGURABLE_VALUE_PROPERTY("targetAngularVelocity", GetTargetAngularVelocity, SetTargetAngularVelocity),
    CONFIGURABLE_PROPERTY("rotationDriveMode", GetRotationDriveMode, SetRotationDriveMode),
    CONFIGURABLE_DRIVE("angularXDrive", kAngularXDrive),
    CONFIGURABLE_DRIVE("angularYZDrive", kAngularYZDrive),
    CONFIGURABLE_DRIVE("slerpDrive", kSlerpDrive),
    CONFIGURABLE_PROPERTY("projectionMode", GetProjectionMode, SetProjectionMode),
    CONFIGURABLE_PROPERTY("projectionDistance", GetProjectionDistance, SetProjectionDistance),
    CONFIGURABLE_PROPERTY("projectionAngle", GetProjectionAngle, SetProjectionAngle),
    CONFIGURABLE_PROPERTY("configuredInWorldSpace", GetConfiguredInWorldSpace, SetConfiguredInWorldSpace),
    CONFIGURABLE_PROPERTY("swapBodies", GetSwapBodies, SetSwapBodies),
};
#undef CHARACTER_VALUE_PROPERTY
#undef CONFIGURABLE_VALUE_PROPERTY
#undef CONFIGURABLE_PROPERTY
#undef CONFIGURABLE_DRIVE
#undef CONFIGURABLE_LIMIT
#undef CONFIGURABLE_MOTION
#undef JOINT_VALUE_PROPERTY
#undef JOINT_PROPERTY
// Counts rows after macro expansion: 16 for Joint, 14 for HingeJoint, 8 for SpringJoint, 16 for
// CharacterJoint and 56 for ConfigurableJoint make 110. A new get/set pair means raising it to
// 112; a lost row stops the build.
static_assert(sizeof(kJointCalls) / sizeof(kJointCalls[0]) == 110, "the managed joints' calls");

// The strings are the managed field names and must be spelled as the managed struct spells them:
// JointSpring's have no m_ prefix, the other four structs' do. The offsets follow the native
// struct by themselves.
const ScriptingValueField kJointSpringFields[] = {
    {"spring", offsetof(JointSpring, spring)},
    {"damper", offsetof(JointSpring, damper)},
    {"targetPosition", offsetof(JointSpring, targetPosition)},
};
// m_FreeSpin is a bool on the managed side but a wider slot in the native struct, which is why
// SetHingeMotor masks it.
const ScriptingValueField kJointMotorFields[] = {
    {"m_TargetVelocity", offsetof(JointMotor, targetVelocity)},
    {"m_Force", offsetof(JointMotor, force)},
    {"m_FreeSpin", offsetof(JointMotor, freeSpin)},
};
const ScriptingValueField kJointLimitsFields[] = {
    {"m_Min", offsetof(JointLimits, min)},
    {"m_MinBounce", offsetof(JointLimits, minBounce)},
    {"m_MinHardness", offsetof(JointLimits, minHardness)},
    {"m_Max", offsetof(JointLimits, max)},
    {"m_MaxBounce", offsetof(JointLimits, maxBounce)},
    {"m_MaxHardness", offsetof(JointLimits, maxHardness)},
};
const ScriptingValueField kSoftJointLimitFields[] = {
    {"m_Limit", offsetof(SoftJointLimit, limit)},
    {"m_Bounciness", offsetof(SoftJointLimit, bounciness)},
    {"m_Spring", offsetof(SoftJointLimit, spring)},
    {"m_Damper", offsetof(SoftJointLimit, damper)},
};
const ScriptingValueField kJointDriveFields[] = {
    {"m_Mode", offsetof(JointDrive, mode)},
    {"m_PositionSpring", offsetof(JointDrive, positionSpring)},
    {"m_PositionDamper", offsetof(JointDrive, positionDamper)},
    {"m_MaximumForce", offsetof(JointDrive, maximumForce)},
};
// Taking the array by reference lets N be deduced, so a new row is counted without further edits:
// kJointSpringFields gives 3 and kJointLimitsFields gives 6. The layout refers to the array and
// does not copy it, so the array needs static storage.
template <size_t N>
constexpr ScriptingValueLayout JointLayout(const char* name, size_t size,
                                           const ScriptingValueField (&fields)[N])
{
    return ScriptingValueLayout{"VexelEngine", name, size, fields, N};
}
// Each layout also carries the native size, so a member added to a native struct without a field
// row can still show up as a difference in size.
const ScriptingValueLayout kJointValueLayouts[] = {
    JointLayout("JointSpring", sizeof(JointSpring), kJointSpringFields),
    JointLayout("JointMotor", sizeof(JointMotor), kJointMotorFields),
    JointLayout("JointLimits", sizeof(JointLimits), kJointLimitsFields),
    JointLayout("SoftJointLimit", sizeof(SoftJointLimit), kSoftJointLimitFields),
    JointLayout("JointDrive", sizeof(JointDrive), kJointDriveFields),
};
} // namespace

void AddJointInternalCalls()
{
    AddScriptingInternalCalls(kJointCalls);
    // The struct getters and setters above copy through raw pointers, so their layouts are
    // registered along with the calls that depend on them.
    AddScriptingValueLayouts(kJointValueLayouts);
}
