// VexelEngine.Transform: local and world placement, the hierarchy and sibling order, space
// conversions and the native rotations. Vectors, quaternions and matrices cross by
// reference. Every member raises NullReferenceException for a dead wrapper; the composite
// moves (Translate, Rotate, RotateAround with a point) are managed code over these calls.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptingMatrix.h"

namespace
{
// Shorter axes leave the rotation as it is.
constexpr float kMinimumAxisSqrLength = 1e-5f;
// Compared with a plain length, whereas the limit above is for a squared one: 1e-5 squared there
// means an axis of about 0.0032.
constexpr float kMinimumLookDistance = 1e-5f;

ScriptingObjectPtr WrapperOf(Transform* transform)
{
    return Scripting::GetManagedWrapper(transform);
}

// Valid indices run from 0 to the count less one: with three children, 2 is the last and both 3
// and -1 raise. Raising does not come back here, so GetChild sees only valid indices.
Transform& ChildOrRaise(ScriptingObjectPtr self, int32_t index)
{
    Transform& transform = *kTransformOf(self);
    if (index < 0 || index >= transform.GetChildrenCount())
        RaiseVexelException("Transform child out of bounds");
    return *transform.GetChild(index);
}

// Stops at the first child the hierarchy refuses to let go, which would otherwise stay
// first for ever.
void DetachChildren(Transform& transform)
{
    while (transform.GetChildrenCount() > 0)
    {
        // The first child is taken each time because a detached one leaves the list and the next
        // moves up. Counting an index upwards would skip every second child.
        Transform* child = transform.GetChild(0);
        // Children keep their world placement, so detaching does not move them visibly.
        if (child == nullptr || !child->SetParent(nullptr, kWorldPositionStays))
            return;
    }
}

// The axis in the transform's own space, angle in radians: the rotation is applied after
// the local rotation.
void RotateAboutOwnAxis(Transform& transform, const Vector3f& axis, float angle)
{
    // Written as a negated comparison so that an axis with NaN in it is refused too. An axis of
    // length 0.003 has the square 0.000009 and is ignored; one of 0.004 gives 0.000016 and turns.
    if (!(SqrMagnitude(axis) > kMinimumAxisSqrLength))
        return;
    // Normalized first, so the axis gives only the direction and its length does not change the
    // angle.
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(axis), angle);
    // The turn stands on the right, which makes the axis count in the transform's own space; on
    // the left it would count in the parent's. Normalizing keeps rounding errors from piling up
    // over many small turns.
    transform.SetLocalRotation(NormalizeSafe(transform.GetLocalRotation() * turn));
}

// A direction the look rotation cannot use (along up) falls back to the shortest turn from
// forward; a target at the transform's own position changes nothing.
void LookAt(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp)
{
    // Both points are in world space, and so is the rotation set below; the parent's rotation must
    // not be added again.
    const Vector3f direction = worldPosition - transform.GetPosition();
    Quaternionf rotation;
    // Tried first, since it alone honours worldUp. For a target straight above, direction (0, 5,
    // 0) with up (0, 1, 0), it fails and the next branch turns forward (0, 0, 1) onto (0, 1, 0).
    if (LookRotationToQuaternion(direction, worldUp, rotation))
        transform.SetRotation(rotation);
    else if (Magnitude(direction) > kMinimumLookDistance)
        transform.SetRotation(FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), Normalize(direction)));
}

// One body for two script names, RotateAround and RotateAroundInternal. Unlike RotateAboutOwnAxis
// it passes the axis on without a length check of its own.
void RotateAroundWorldAxis(ScriptingObjectPtr self, const Vector3f& axis, float angle)
{
    kTransformOf(self)->RotateAround(axis, angle);
}

const ScriptingClassCalls kTransform("VexelEngine.Transform");

// Each entry resolves its object through kTransformOf, which is where a dead wrapper raises. The
// parent given to set_parent is converted by ScriptingObjectToNative instead, so that argument
// does not take the raising path; SetParent's result is not reported to the script.
const ScriptingInternalCall kTransformCalls[] = {
    kTransform.Call("INTERNAL_get_position", ScriptingGetter<kTransformOf, &Transform::GetPosition>),
    kTransform.Call("INTERNAL_set_position", ScriptingSetter<kTransformOf, &Transform::SetPosition>),
    kTransform.Call("INTERNAL_get_localPosition",
                    ScriptingGetter<kTransformOf, &Transform::GetLocalPosition>),
    kTransform.Call("INTERNAL_set_localPosition",
                    ScriptingSetter<kTransformOf, &Transform::SetLocalPosition>),
    kTransform.Call("INTERNAL_get_localEulerAngles",
                    ScriptingGetter<kTransformOf, &Transform::GetLocalEulerAngles>),
    kTransform.Call("INTERNAL_set_localEulerAngles",
                    ScriptingSetter<kTransformOf, &Transform::SetLocalEulerAngles>),
    kTransform.Call("INTERNAL_get_rotation", ScriptingGetter<kTransformOf, &Transform::GetRotation>),
    kTransform.Call("INTERNAL_set_rotation", ScriptingSetter<kTransformOf, &Transform::SetRotation>),
    kTransform.Call("INTERNAL_get_localRotation",
                    ScriptingGetter<kTransformOf, &Transform::GetLocalRotation>),
    kTransform.Call("INTERNAL_set_localRotation",
                    ScriptingSetter<kTransformOf, &Transform::SetLocalRotation>),
    kTransform.Call("INTERNAL_get_localScale", ScriptingGetter<kTransformOf, &Transform::GetLocalScale>),
    kTransform.Call("INTERNAL_set_localScale", ScriptingSetter<kTransformOf, &Transform::SetLocalScale>),
    kTransform.Call("INTERNAL_get_lossyScale", ScriptingGetter<kTransformOf, &Transform::GetWorldScale>),
    kTransform.Call("INTERNAL_get_worldToLocalMatrix", [](ScriptingObjectPtr self, ScriptingMatrix4x4& result)
                    { result = ToScripting(kTransformOf(self)->GetWorldToLocalMatrix()); }),
    kTransform.Call("INTERNAL_get_localToWorldMatrix", [](ScriptingObjectPtr self, ScriptingMatrix4x4& result)
                    { result = ToScripting(kTransformOf(self)->GetLocalToWorldMatrix()); }),
    kTransform.Call("get_parent",
                    [](ScriptingObjectPtr self) { return WrapperOf(kTransformOf(self)->GetParent()); }),
    kTransform.Call(
        "set_parent", [](ScriptingObjectPtr self, ScriptingObjectPtr parent)
        { kTransformOf(self)->SetParent(ScriptingObjectToNative<Transform>(parent), kWorldPositionStays); }),
    kTransform.Call("get_root",
                    [](ScriptingObjectPtr self) { return WrapperOf(&kTransformOf(self)->GetRoot()); }),
    kTransform.Call("get_childCount", ScriptingGetter<kTransformOf, &Transform::GetChildrenCount>),
    kTransform.Call("GetChildCount", ScriptingGetter<kTransformOf, &Transform::GetChildrenCount>),
    kTransform.Call("GetChild", [](ScriptingObjectPtr self, int32_t index)
                    { return WrapperOf(&ChildOrRaise(self, index)); }),
    kTransform.Call("DetachChildren", [](ScriptingObjectPtr self) { DetachChildren(*kTransformOf(self)); }),
    kTransform.Call("SetAsFirstSibling", ScriptingMemberCall<kTransformOf, &Transform::SetAsFirstSibling>),
    kTransform.Call("SetAsLastSibling", ScriptingMemberCall<kTransformOf, &Transform::SetAsLastSibling>),
    kTransform.Call("SetSiblingIndex", ScriptingMemberCall<kTransformOf, &Transform::SetSiblingIndex>),
    kTransform.Call("GetSiblingIndex", ScriptingMemberCall<kTransformOf, &Transform::GetSiblingIndex>),
    kTransform.Call("Find",
                    [](ScriptingObjectPtr self, ScriptingStringPtr path)
                    {
                        // Resolved before the path is converted, so a dead wrapper raises whatever
                        // path was passed.
                        Transform& transform = *kTransformOf(self);
                        return WrapperOf(transform.FindChildByPath(ScriptingStringToStd(path).c_str()));
                    }),
    kTransform.Call("IsChildOf",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr parent) -> MonoBoolean
                    {
                        const Transform& transform = *kTransformOf(self);
                        // The parent goes through kTransformOf as well, so a dead one raises
                        // instead of answering false. A transform counts as a child of itself.
                        return IsChildOrSameTransform(transform, *kTransformOf(parent)) ? 1 : 0;
                    }),
    kTransform.Call("get_hasChanged", ScriptingGetter<kTransformOf, &Transform::GetHasChanged>),
    kTransform.Call("set_hasChanged", ScriptingSetter<kTransformOf, &Transform::SetHasChanged>),
    kTransform.Call("INTERNAL_CALL_TransformDirection",
                    ScriptingMemberCall<kTransformOf, &Transform::TransformDirection>),
    kTransform.Call("INTERNAL_CALL_InverseTransformDirection",
                    ScriptingMemberCall<kTransformOf, &Transform::InverseTransformDirection>),
    kTransform.Call("INTERNAL_CALL_TransformPoint",
                    ScriptingMemberCall<kTransformOf, &Transform::TransformPoint>),
    kTransform.Call("INTERNAL_CALL_InverseTransformPoint",
                    ScriptingMemberCall<kTransformOf, &Transform::InverseTransformPoint>),
    kTransform.Call("INTERNAL_CALL_LookAt",
                    [](ScriptingObjectPtr self, const Vector3f& worldPosition, const Vector3f& worldUp)
                    { LookAt(*kTransformOf(self), worldPosition, worldUp); }),
    kTransform.Call("INTERNAL_CALL_RotateAroundInternal", &RotateAroundWorldAxis),
    kTransform.Call("INTERNAL_CALL_RotateAround", &RotateAroundWorldAxis),
    kTransform.Call("INTERNAL_CALL_RotateAroundLocal",
                    [](ScriptingObjectPtr self, const Vector3f& axis, float angle)
                    { RotateAboutOwnAxis(*kTransformOf(self), axis, angle); }),
};
} // namespace

void AddTransformInternalCalls()
{
    // Hands over the whole table at once; an entry added to it needs no further change here.
    AddScriptingInternalCalls(kTransformCalls);
}
