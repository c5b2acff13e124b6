// VexelEngine.Vector3: the members computed by the core's vector kernels. Vectors cross by
// reference in the native Vector3f layout; results come back through an out reference.

#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/InterpolationClamp.h"

namespace
{
const ScriptingClassCalls kVector3("VexelEngine.Vector3");

const ScriptingInternalCall kVector3Calls[] = {
    kVector3.Call("INTERNAL_CALL_Slerp",
                  [](const Vector3f& from, const Vector3f& to, float t, Vector3f& result)
                  { result = SlerpVector3(from, to, ClampInterpolation(t)); }),
    kVector3.Call("INTERNAL_CALL_Internal_OrthoNormalize2",
                  [](Vector3f& a, Vector3f& b) { OrthoNormalize(a, b); }),
    kVector3.Call("INTERNAL_CALL_Internal_OrthoNormalize3",
                  [](Vector3f& a, Vector3f& b, Vector3f& c) { OrthoNormalize3(a, b, c); }),
    kVector3.Call("INTERNAL_CALL_RotateTowards",
                  [](const Vector3f& current, const Vector3f& target, float maxRadiansDelta,
                     float maxMagnitudeDelta, Vector3f& result)
                  { result = RotateTowards(current, target, maxRadiansDelta, maxMagnitudeDelta); }),
};
} // namespace

void AddVector3InternalCalls()
{
    AddScriptingInternalCalls(kVector3Calls);
}
