// VexelEngine.Bounds: containment and distance through the native box kernels; the managed
// box has the native box's layout and comes by reference.

#include <mono/metadata/object.h>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
const ScriptingClassCalls kBounds("VexelEngine.Bounds");

const ScriptingInternalCall kBoundsCalls[] = {
    kBounds.Call("INTERNAL_CALL_Internal_Contains",
                 [](const AABB& box, const Vector3f& point) -> MonoBoolean
                 { return box.IsInside(point) ? 1 : 0; }),
    kBounds.Call("INTERNAL_CALL_Internal_SqrDistance",
                 [](const AABB& box, const Vector3f& point) { return SqrDistancePointAABB(point, box); }),
};
} // namespace

void AddBoundsInternalCalls()
{
    AddScriptingInternalCalls(kBoundsCalls);
}
