// VexelEngine.Bounds: containment, distance and the ray test through the native box kernels;
// the managed box and ray have the native layouts and come by reference.

#include <mono/metadata/object.h>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Geometry/Ray.h"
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
    // A ray that starts inside hits with the negative distance back to the entry face.
    kBounds.Call("INTERNAL_CALL_Internal_IntersectRay",
                 [](const Ray& ray, const AABB& box, float& distance) -> MonoBoolean
                 { return IntersectRayAABB(ray, box, distance) ? 1 : 0; }),
};
} // namespace

void AddBoundsInternalCalls()
{
    AddScriptingInternalCalls(kBoundsCalls);
}
