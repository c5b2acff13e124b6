// VexelEngine.Quaternion: construction, interpolation, inversion and decomposition through
// the core's rotation kernels, in single precision. Values cross by reference in the native
// Quaternionf and Vector3f layouts; results come back through an out reference.

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/InterpolationClamp.h"

namespace
{
// The axis need not be unit length; a vanishing or NaN axis gives the identity.
Quaternionf AxisAngleOfAnyLength(const Vector3f& axis, float halfAngle)
{
    const float length = Magnitude(axis);
    if (!(length > 1e-6f))
        return Quaternionf::identity;
    const float s = std::sin(halfAngle) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

// An up vector parallel to forward still gives a rotation that looks along forward.
Quaternionf LookRotationOrLog(const Vector3f& forward, const Vector3f& upwards)
{
    Quaternionf result = Quaternionf::identity;
    if (LookRotationToQuaternion(forward, upwards, result))
        return result;
    const float length = Magnitude(forward);
    if (length > Vector3f::epsilon)
    {
        Matrix3x3f m;
        m.SetFromToRotation(Vector3f::zAxis, forward / length);
        MatrixToQuaternion(m, result);
        return result;
    }
    LogString("Look rotation viewing vector is zero");
    return result;
}

// The decompositions read unit rotations: a near-zero one becomes the identity.
Quaternionf NormalizeForDecomposition(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf::identity : q / length;
}

Quaternionf NormalizedLerp(const Quaternionf& from, Quaternionf to, float t)
{
    if (Dot(from, to) < 0.0f)
        to = -to;
    const Quaternionf blend = from + t * (to - from);
    return blend / Magnitude(blend);
}

const ScriptingClassCalls kQuaternion("VexelEngine.Quaternion");

const ScriptingInternalCall kQuaternionCalls[] = {
    kQuaternion.Call("INTERNAL_CALL_AngleAxis", [](float angle, const Vector3f& axis, Quaternionf& result)
                     { result = AxisAngleOfAnyLength(axis, angle / 360.0f * 2.0f * kPI * 0.5f); }),
    kQuaternion.Call("INTERNAL_CALL_AxisAngle", [](const Vector3f& axis, float angle, Quaternionf& result)
                     { result = AxisAngleOfAnyLength(axis, angle * 0.5f); }),
    kQuaternion.Call("INTERNAL_CALL_FromToRotation",
                     [](const Vector3f& from, const Vector3f& to, Quaternionf& result)
                     { result = FromToQuaternion(from, to); }),
    kQuaternion.Call("INTERNAL_CALL_LookRotation",
                     [](const Vector3f& forward, const Vector3f& upwards, Quaternionf& result)
                     { result = LookRotationOrLog(forward, upwards); }),
    kQuaternion.Call("INTERNAL_CALL_Slerp",
                     [](const Quaternionf& from, const Quaternionf& to, float t, Quaternionf& result)
                     { result = QuaternionSlerp(from, to, ClampInterpolation(t)); }),
    kQuaternion.Call("INTERNAL_CALL_UnclampedSlerp",
                     [](const Quaternionf& from, const Quaternionf& to, float t, Quaternionf& result)
                     { result = QuaternionSlerp(from, to, t); }),
    kQuaternion.Call("INTERNAL_CALL_Lerp",
                     [](const Quaternionf& from, const Quaternionf& to, float t, Quaternionf& result)
                     { result = NormalizedLerp(from, to, ClampInterpolation(t)); }),
    kQuaternion.Call("INTERNAL_CALL_Inverse",
                     [](const Quaternionf& rotation, Quaternionf& result) { result = Conjugate(rotation); }),
    kQuaternion.Call("INTERNAL_CALL_Internal_ToEulerRad", [](const Quaternionf& rotation, Vector3f& result)
                     { result = QuaternionToEuler(NormalizeForDecomposition(rotation)); }),
    kQuaternion.Call("INTERNAL_CALL_Internal_FromEulerRad",
                     [](const Vector3f& euler, Quaternionf& result) { result = EulerToQuaternion(euler); }),
    kQuaternion.Call("INTERNAL_CALL_Internal_ToAxisAngleRad",
                     [](const Quaternionf& rotation, Vector3f& axis, float& angle)
                     {
                         const Quaternionf q = NormalizeForDecomposition(rotation);
                         angle = 2.0f * std::acos(q.w);
                         if (std::fabs(angle) < 1e-6f)
                             axis = Vector3f::xAxis;
                         else
                             axis = Vector3f(q.x, q.y, q.z) / std::sqrt(1.0f - q.w * q.w);
                     }),
};
} // namespace

void AddQuaternionInternalCalls()
{
    AddScriptingInternalCalls(kQuaternionCalls);
}
