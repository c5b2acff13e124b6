// VexelEngine.Joint2D, AnchoredJoint2D and the five concrete 2D joints: the connected body and
// its collision switch, the anchors, each joint's settings (the joint records cross by
// reference, laid out as natively) and the live joint's read-outs, which are zero while the
// joint does not exist. `this` is converted first everywhere.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
// Connects the managed joint classes to their native counterparts through one table of named
// calls. Most rows pair a converter, which turns the managed `this` into a native joint or raises,
// with a native member function, and the accessor templates generate the code between them. Only
// the connected body has functions of its own, because it crosses as a managed wrapper and may be
// absent. AddJoint2DInternalCalls hands the finished table to the scripting runtime.
constexpr auto kJointOf = &ScriptingObjectToNativeOrRaise<Joint2D>;
// The converters are constexpr because they are passed as template arguments to the accessor
// templates, which need a constant expression.
constexpr auto kAnchoredOf = &ScriptingObjectToNativeOrRaise<AnchoredJoint2D>;
// The concrete converters are also used with members inherited from AnchoredJoint2D, as in the
// reaction force rows. The wrapper is then still converted as the concrete joint, not just as its
// base.
constexpr auto kSpringOf = &ScriptingObjectToNativeOrRaise<SpringJoint2D>;
constexpr auto kDistanceOf = &ScriptingObjectToNativeOrRaise<DistanceJoint2D>;
constexpr auto kHingeOf = &ScriptingObjectToNativeOrRaise<HingeJoint2D>;
constexpr auto kSliderOf = &ScriptingObjectToNativeOrRaise<SliderJoint2D>;
constexpr auto kWheelOf = &ScriptingObjectToNativeOrRaise<WheelJoint2D>;

// These records are read and written in place through a reference, so the managed structs must
// have the same size. The asserts check size only: two swapped fields of equal size would still
// compile, so a change of field order has to be made on the managed side too.
static_assert(sizeof(JointMotor2D) == 8 && sizeof(JointAngleLimits2D) == 8);
// The suspension record is the larger one at 12 bytes; the other three take 8.
static_assert(sizeof(JointTranslationLimits2D) == 8 && sizeof(JointSuspension2D) == 12);

// Returns managed null when the joint has no connected body, so the wrapper lookup is made only
// for a body that exists.
ScriptingObjectPtr ConnectedBody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = kJointOf(self)->GetConnectedBody();
    return body != nullptr ? Scripting::GetManagedWrapper(body) : nullptr;
}

// A null or destroyed body connects the joint to the ground.
void SetConnectedBody(ScriptingObjectPtr self, ScriptingObjectPtr wrapper)
{
    // The joint is converted before the body, so a dead joint raises before anything is changed.
    // The body goes through the converter that does not raise, which is what lets null through as
    // a valid value.
    Joint2D& joint = *kJointOf(self);
    joint.SetConnectedBody(ScriptingObjectToNative<Rigidbody2D>(wrapper));
}

// Each of these holds one managed class name, and its Call adds a method name and a function to
// make a table row. They must stay above the table: objects in one file are initialised from top
// to bottom, and the table's rows are built from them.
const ScriptingClassCalls kJoint("VexelEngine.Joint2D");
// The anchors are registered here once, under the class that declares them, and serve each joint
// derived from it; the concrete classes have no anchor rows.
const ScriptingClassCalls kAnchored("VexelEngine.AnchoredJoint2D");
const ScriptingClassCalls kSpring("VexelEngine.SpringJoint2D");
const ScriptingClassCalls kDistance("VexelEngine.DistanceJoint2D");
// The hinge has the widest set: motor, limits, live readings, reaction force and torque, and motor
// torque. Limit state, reference angle, joint angle and joint speed have getters only, as they are
// results rather than settings.
const ScriptingClassCalls kHinge("VexelEngine.HingeJoint2D");
// The slider reports a motor force where the hinge and wheel report a motor torque, and a
// translation where the hinge has an angle. It has no reaction rows.
const ScriptingClassCalls kSlider("VexelEngine.SliderJoint2D");
// The wheel has a suspension record in place of limits, and like the slider it has no reaction
// rows.
const ScriptingClassCalls kWheel("VexelEngine.WheelJoint2D");

// The strings must match the managed declarations exactly, including their uneven prefixes: the
// reaction force rows carry the class name, as in
// "SpringJoint2D_CUSTOM_INTERNAL_GetReactionForce", while the torque rows do not. Plain numbers
// and switches use get_ and set_, and vectors and records use INTERNAL_get_ and INTERNAL_set_.
// When a row is copied to another joint, the class, the converter and the member all have to
// change together.
const ScriptingInternalCall kJoint2DCalls[] = {
    kJoint.Call("get_connectedBody", &ConnectedBody),
    kJoint.Call("set_connectedBody", &SetConnectedBody),
    kJoint.Call("get_collideConnected", ScriptingGetter<kJointOf, &Joint2D::GetCollideConnected>),
    kJoint.Call("set_collideConnected", ScriptingSetter<kJointOf, &Joint2D::SetCollideConnected>),
    kAnchored.Call("INTERNAL_get_anchor", ScriptingGetter<kAnchoredOf, &AnchoredJoint2D::GetAnchor>),
    kAnchored.Call("INTERNAL_set_anchor", ScriptingSetter<kAnchoredOf, &AnchoredJoint2D::SetAnchor>),
    kAnchored.Call("INTERNAL_get_connectedAnchor",
                   ScriptingGetter<kAnchoredOf, &AnchoredJoint2D::GetConnectedAnchor>),
    kAnchored.Call("INTERNAL_set_connectedAnchor",
                   ScriptingSetter<kAnchoredOf, &AnchoredJoint2D::SetConnectedAnchor>),

    kSpring.Call("get_distance", ScriptingGetter<kSpringOf, &SpringJoint2D::GetDistance>),
    kSpring.Call("set_distance", ScriptingSetter<kSpringOf, &SpringJoint2D::SetDistance>),
    kSpring.Call("get_dampingRatio", ScriptingGetter<kSpringOf, &SpringJoint2D::GetDampingRatio>),
    kSpring.Call("set_dampingRatio", ScriptingSetter<kSpringOf, &SpringJoint2D::SetDampingRatio>),
    kSpring.Call("get_frequency", ScriptingGetter<kSpringOf, &SpringJoint2D::GetFrequency>),
    kSpring.Call("set_frequency", ScriptingSetter<kSpringOf, &SpringJoint2D::SetFrequency>),
    kSpring.Call("SpringJoint2D_CUSTOM_INTERNAL_GetReactionForce",
                 ScriptingMemberCall<kSpringOf, &AnchoredJoint2D::GetReactionForce>),
    kSpring.Call("INTERNAL_CALL_GetReactionTorque",
                 ScriptingMemberCall<kSpringOf, &AnchoredJoint2D::GetReactionTorque>),

    kDistance.Call("get_distance", ScriptingGetter<kDistanceOf, &DistanceJoint2D::GetDistance>),
    kDistance.Call("set_distance", ScriptingSetter<kDistanceOf, &DistanceJoint2D::SetDistance>),
    kDistance.Call("get_maxDistanceOnly", ScriptingGetter<kDistanceOf, &DistanceJoint2D::GetMaxDistanceOnly>),
    kDistance.Call("set_maxDistanceOnly", ScriptingSetter<kDistanceOf, &DistanceJoint2D::SetMaxDistanceOnly>),
    kDistance.Call("DistanceJoint2D_CUSTOM_INTERNAL_GetReactionForce",
                   ScriptingMemberCall<kDistanceOf, &AnchoredJoint2D::GetReactionForce>),
    kDistance.Call("INTERNAL_CALL_GetReactionTorque",
                   ScriptingMemberCall<kDistanceOf, &AnchoredJoint2D::GetReactionTorque>),

    kHinge.Call("get_useMotor", ScriptingGetter<kHingeOf, &HingeJoint2D::GetUseMotor>),
    kHinge.Call("set_useMotor", ScriptingSetter<kHingeOf, &HingeJoint2D::SetUseMotor>),
    kHinge.Call("get_useLimits", ScriptingGetter<kHingeOf, &HingeJoint2D::GetUseLimits>),
    kHinge.Call("set_useLimits", ScriptingSetter<kHingeOf, &HingeJoint2D::SetUseLimits>),
    kHinge.Call("INTERNAL_get_motor", ScriptingGetter<kHingeOf, &HingeJoint2D::GetMotor>),
    kHinge.Call("INTERNAL_set_motor", ScriptingSetter<kHingeOf, &HingeJoint2D::SetMotor>),
    kHinge.Call("INTERNAL_get_limits", ScriptingGetter<kHingeOf, &HingeJoint2D::GetLimits>),
    kHinge.Call("INTERNAL_set_limits", ScriptingSetter<kHingeOf, &HingeJoint2D::SetLimits>),
    kHinge.Call("get_limitState", ScriptingGetter<kHingeOf, &HingeJoint2D::GetLimitState>),
    kHinge.Call("get_referenceAngle", ScriptingGetter<kHingeOf, &HingeJoint2D::GetReferenceAngle>),
    kHinge.Call("get_jointAngle", ScriptingGetter<kHingeOf, &HingeJoint2D::GetJointAngle>),
    kHinge.Call("get_jointSpeed", ScriptingGetter<kHingeOf, &HingeJoint2D::GetJointSpeed>),
    kHinge.Call("HingeJoint2D_CUSTOM_INTERNAL_GetReactionForce",
                ScriptingMemberCall<kHingeOf, &AnchoredJoint2D::GetReactionForce>),
    kHinge.Call("INTERNAL_CALL_GetReactionTorque",
                ScriptingMemberCall<kHingeOf, &AnchoredJoint2D::GetReactionTorque>),
    kHinge.Call("INTERNAL_CALL_GetMotorTorque", ScriptingMemberCall<kHingeOf, &HingeJoint2D::GetMotorTorque>),

    kSlider.Call("get_angle", ScriptingGetter<kSliderOf, &SliderJoint2D::GetAngle>),
    kSlider.Call("set_angle", ScriptingSetter<kSliderOf, &SliderJoint2D::SetAngle>),
    kSlider.Call("get_useMotor", ScriptingGetter<kSliderOf, &SliderJoint2D::GetUseMotor>),
    kSlider.Call("set_useMotor", ScriptingSetter<kSliderOf, &SliderJoint2D::SetUseMotor>),
    kSlider.Call("get_useLimits", ScriptingGetter<kSliderOf, &SliderJoint2D::GetUseLimits>),
    kSlider.Call("set_useLimits", ScriptingSetter<kSliderOf, &SliderJoint2D::SetUseLimits>),
    kSlider.Call("INTERNAL_get_motor", ScriptingGetter<kSliderOf, &SliderJoint2D::GetMotor>),
    kSlider.Call("INTERNAL_set_motor", ScriptingSetter<kSliderOf, &SliderJoint2D::SetMotor>),
    kSlider.Call("INTERNAL_get_limits", ScriptingGetter<kSliderOf, &SliderJoint2D::GetLimits>),
    kSlider.Call("INTERNAL_set_limits", ScriptingSetter<kSliderOf, &SliderJoint2D::SetLimits>),
    kSlider.Call("get_limitState", ScriptingGetter<kSliderOf, &SliderJoint2D::GetLimitState>),
    kSlider.Call("get_referenceAngle", ScriptingGetter<kSliderOf, &SliderJoint2D::GetReferenceAngle>),
    kSlider.Call("get_jointTranslation", ScriptingGetter<kSliderOf, &SliderJoint2D::GetJointTranslation>),
    kSlider.Call("get_jointSpeed", ScriptingGetter<kSliderOf, &SliderJoint2D::GetJointSpeed>),
    kSlider.Call("INTERNAL_CALL_GetMotorForce",
                 ScriptingMemberCall<kSliderOf, &SliderJoint2D::GetMotorForce>),

    kWheel.Call("INTERNAL_get_suspension", ScriptingGetter<kWheelOf, &WheelJoint2D::GetSuspension>),
    kWheel.Call("INTERNAL_set_suspension", ScriptingSetter<kWheelOf, &WheelJoint2D::SetSuspension>),
    kWheel.Call("get_useMotor", ScriptingGetter<kWheelOf, &WheelJoint2D::GetUseMotor>),
    kWheel.Call("set_useMotor", ScriptingSetter<kWheelOf, &WheelJoint2D::SetUseMotor>),
    kWheel.Call("INTERNAL_get_motor", ScriptingGetter<kWheelOf, &WheelJoint2D::GetMotor>),
    kWheel.Call("INTERNAL_set_motor", ScriptingSetter<kWheelOf, &WheelJoint2D::SetMotor>),
    kWheel.Call("get_jointTranslation", ScriptingGetter<kWheelOf, &WheelJoint2D::GetJointTranslation>),
    kWheel.Call("get_jointSpeed", ScriptingGetter<kWheelOf, &WheelJoint2D::GetJointSpeed>),
    kWheel.Call("INTERNAL_CALL_GetMotorTorque", ScriptingMemberCall<kWheelOf, &WheelJoint2D::GetMotorTorque>),
};
} // namespace

// The one function here that is visible outside the file; the table and helpers stay in the
// unnamed namespace, so other binding files can reuse their names.
void AddJoint2DInternalCalls()
{
    // The array is passed whole, without a separate count, so a new row needs no other change
    // here. The table has static lifetime and outlives this call.
    AddScriptingInternalCalls(kJoint2DCalls);
}
